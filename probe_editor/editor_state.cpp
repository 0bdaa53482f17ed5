/*
 * Holds the editor's shared state and the probes' values. Constructing ObjRenderer resets it and
 * must come before the camera or the tables are used. appendPrimitive allocates one probe and
 * files pointers to its fields in the five tables of its kind, so a control and a table lookup
 * reach the same numbers. setExactValue and exactValue translate between the surface file's
 * coordinates and the centred floats, keeping each double beside the float it produced.
 */
#include "probe_editor/editor_state.hpp"

#include "probe_editor/editor_structure.hpp"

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
TypedIdTable<PrimitiveDetails> sphereDetails;
TypedIdTable<PrimitiveDetails> cubeDetails;

namespace {

// One allocation per primitive: controls keep pointers into it for the life of the program.
struct PrimitiveStorage {
    std::array<float, 3> position{0.0f, 0.0f, 0.0f};
    float size = 5.0f;
    int draw = 1;
    int transparent = 0;
    PrimitiveDetails details;
};
// Holding pointers lets the vector grow without moving a probe's fields, whose addresses the
// tables and controls keep.
std::vector<std::unique_ptr<PrimitiveStorage>> primitiveStorage;

} // namespace

ObjRenderer::ObjRenderer()
{
    editorSurface = nullptr;
    clearEditorStructure();
    *editorPlaceOnAtom = 0;
    *editorPlaceOnResidue = 0;
    editorWindow = 0;
    editorAspectRatio = 0.0f;
    editorCamera = std::make_unique<Camera>();
    // These point into the camera just made, so they have to be taken again whenever it is
    // replaced.
    editorTranslation = editorCamera->translation.data();
    editorRotation = editorCamera->rotation.data();
    editorDrawAxes = std::make_unique<int>(1);
    editorDrawSurface = std::make_unique<int>(1);
    editorSurfaceTransparent = std::make_unique<int>(1);
    editorBackgroundState = 0;
    editorOutputHeader.fill('\0');
    editorOutputHeaderEditText = nullptr;
    editorControlsWindow = nullptr;

    // New tables restart the keys at 0. Storage of earlier probes is not freed, so pointers still
    // held to it stay valid.
    for (TypedIdTable<float>* table : {&spherePositions, &sphereRadii, &cubePositions, &cubeSizes})
        *table = TypedIdTable<float>::create();
    for (TypedIdTable<int>* table : {&sphereDrawFlags, &sphereTransparentFlags, &cubeDrawFlags, &cubeTransparentFlags})
        *table = TypedIdTable<int>::create();
    sphereDetails = TypedIdTable<PrimitiveDetails>::create();
    cubeDetails = TypedIdTable<PrimitiveDetails>::create();
}

ObjRenderer::~ObjRenderer()
{
    editorCamera.reset();
    editorTranslation = nullptr;
    editorRotation = nullptr;
}

PrimitiveTables sphereTables()
{
    return {spherePositions, sphereRadii, sphereDrawFlags, sphereTransparentFlags, sphereDetails};
}

PrimitiveTables cubeTables() { return {cubePositions, cubeSizes, cubeDrawFlags, cubeTransparentFlags, cubeDetails}; }

PrimitiveValues appendPrimitive(const PrimitiveTables& tables)
{
    PrimitiveStorage& storage = *primitiveStorage.emplace_back(std::make_unique<PrimitiveStorage>());
    const PrimitiveValues values{storage.position.data(), &storage.size, &storage.draw, &storage.transparent,
                                 &storage.details};
    // One entry goes into each table of the kind, which keeps a single key valid in all five.
    tables.positions.append(values.position);
    tables.sizes.append(values.size);
    tables.drawFlags.append(values.draw);
    tables.transparentFlags.append(values.transparent);
    tables.details.append(values.details);
    return values;
}

PrimitiveValues primitiveValues(const PrimitiveTables& tables, int key)
{
    return {tables.positions.get(key), tables.sizes.get(key), tables.drawFlags.get(key),
            tables.transparentFlags.get(key), tables.details.get(key)};
}

namespace {

float& liveComponent(const PrimitiveValues& values, int component)
{
    return component < 3 ? values.position[component] : *values.size;
}

// A size is a length, not a place, so the centroid does not shift it.
double shift(int component, const std::array<double, 3>& centre) { return component < 3 ? centre[component] : 0.0; }

} // namespace

void setExactValue(const PrimitiveValues& values, int component, double value, const std::array<double, 3>& centre)
{
    // With the centroid at 10, a typed x of 12.1 is stored as the float nearest 2.1, while 12.1
    // itself is kept in exact.
    const auto stored = static_cast<float>(value - shift(component, centre));
    liveComponent(values, component) = stored;
    values.details->exact[component] = {value, stored, true};
}

double exactValue(const PrimitiveValues& values, int component, const std::array<double, 3>& centre)
{
    const float live = liveComponent(values, component);
    const ExactValue& exact = values.details->exact[component];
    // Any drag that changes the float ends the match: with the centroid at 10, a live 2.5 then
    // reads as 12.5. The set flag matters for a new probe, whose live 0 equals the default stored
    // 0; without it the position would read as 0 instead of the centroid.
    if (exact.set && exact.stored == live)
        return exact.value;
    return static_cast<double>(live) + shift(component, centre);
}
