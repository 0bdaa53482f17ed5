#include "probe_editor/editor_state.hpp"

#include <vector>

const SurfaceObject* editorSurface = nullptr;
int editorWindow = 0;
float editorAspectRatio = 0.0f;
std::unique_ptr<Camera> editorCamera;
float* editorTranslation = nullptr;
float* editorRotation = nullptr;
std::unique_ptr<int> editorDrawAxes;
std::unique_ptr<int> editorDrawSurface;
std::unique_ptr<int> editorSurfaceTransparent;
int editorBackgroundState = 0;
std::array<char, kEditorOutputHeaderCapacity> editorOutputHeader{};
controls::EditText* editorOutputHeaderEditText = nullptr;
controls::Window* editorControlsWindow = nullptr;

TypedIdTable<float> spherePositions;
TypedIdTable<float> sphereRadii;
TypedIdTable<int> sphereDrawFlags;
TypedIdTable<int> sphereTransparentFlags;
TypedIdTable<float> cubePositions;
TypedIdTable<float> cubeSizes;
TypedIdTable<int> cubeDrawFlags;
TypedIdTable<int> cubeTransparentFlags;

namespace {

// One allocation per primitive: controls keep pointers into it for the life of the program.
struct PrimitiveStorage {
    std::array<float, 3> position{0.0f, 0.0f, 0.0f};
    float size = 5.0f;
    int draw = 1;
    int transparent = 0;
};
std::vector<std::unique_ptr<PrimitiveStorage>> primitiveStorage;

} // namespace

ObjRenderer::ObjRenderer()
{
    editorSurface = nullptr;
    editorWindow = 0;
    editorAspectRatio = 0.0f;
    editorCamera = std::make_unique<Camera>();
    editorTranslation = editorCamera->translation.data();
    editorRotation = editorCamera->rotation.data();
    editorDrawAxes = std::make_unique<int>(1);
    editorDrawSurface = std::make_unique<int>(1);
    editorSurfaceTransparent = std::make_unique<int>(1);
    editorBackgroundState = 0;
    editorOutputHeader.fill('\0');
    editorOutputHeaderEditText = nullptr;
    editorControlsWindow = nullptr;

    for (TypedIdTable<float>* table : {&spherePositions, &sphereRadii, &cubePositions, &cubeSizes})
        *table = TypedIdTable<float>::create();
    for (TypedIdTable<int>* table : {&sphereDrawFlags, &sphereTransparentFlags, &cubeDrawFlags, &cubeTransparentFlags})
        *table = TypedIdTable<int>::create();
}

ObjRenderer::~ObjRenderer()
{
    editorCamera.reset();
    editorTranslation = nullptr;
    editorRotation = nullptr;
}

PrimitiveValues appendPrimitive(TypedIdTable<float>& positions, TypedIdTable<float>& sizes,
                                TypedIdTable<int>& drawFlags, TypedIdTable<int>& transparentFlags)
{
    PrimitiveStorage& storage = *primitiveStorage.emplace_back(std::make_unique<PrimitiveStorage>());
    const PrimitiveValues values{storage.position.data(), &storage.size, &storage.draw, &storage.transparent};
    positions.append(values.position);
    sizes.append(values.size);
    drawFlags.append(values.draw);
    transparentFlags.append(values.transparent);
    return values;
}
