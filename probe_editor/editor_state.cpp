#include "probe_editor/editor_state.hpp"

#include <vector>

const SurfaceObject* editorSurface = nullptr;
int editorWindow = 0;
float editorAspectRatio = 0.0f;
std::unique_ptr<float[]> editorTranslation;
std::unique_ptr<float[]> editorRotation;
std::unique_ptr<int> editorDrawAxes;
std::unique_ptr<int> editorDrawSurface;
std::unique_ptr<int> editorSurfaceTransparent;
int editorBackgroundState = 0;
std::array<char, kEditorOutputHeaderCapacity> editorOutputHeader{};
controls::EditText* editorOutputHeaderEditText = nullptr;
controls::Window* editorControlsWindow = nullptr;

IdTable spherePositions = nullptr;
IdTable sphereRadii = nullptr;
IdTable sphereDrawFlags = nullptr;
IdTable sphereTransparentFlags = nullptr;
IdTable cubePositions = nullptr;
IdTable cubeSizes = nullptr;
IdTable cubeDrawFlags = nullptr;
IdTable cubeTransparentFlags = nullptr;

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
    editorTranslation = std::make_unique<float[]>(3);
    editorRotation = std::make_unique<float[]>(16);
    for (int i = 0; i < 4; ++i)
        editorRotation[5 * i] = 1.0f;
    editorDrawAxes = std::make_unique<int>(1);
    editorDrawSurface = std::make_unique<int>(1);
    editorSurfaceTransparent = std::make_unique<int>(1);
    editorBackgroundState = 0;
    editorOutputHeader.fill('\0');
    editorOutputHeaderEditText = nullptr;
    editorControlsWindow = nullptr;

    for (IdTable* table : {&spherePositions, &sphereRadii, &sphereDrawFlags, &sphereTransparentFlags,
                           &cubePositions, &cubeSizes, &cubeDrawFlags, &cubeTransparentFlags})
        *table = idTableCreate(1, 4);
}

ObjRenderer::~ObjRenderer()
{
    editorTranslation.reset();
    editorRotation.reset();
}

PrimitiveValues appendPrimitive(IdTable& positions, IdTable& sizes, IdTable& drawFlags,
                                IdTable& transparentFlags)
{
    PrimitiveStorage& storage = *primitiveStorage.emplace_back(std::make_unique<PrimitiveStorage>());
    const PrimitiveValues values{storage.position.data(), &storage.size, &storage.draw, &storage.transparent};
    positions = idTableAppend(positions, values.position);
    sizes = idTableAppend(sizes, values.size);
    drawFlags = idTableAppend(drawFlags, values.draw);
    transparentFlags = idTableAppend(transparentFlags, values.transparent);
    return values;
}
