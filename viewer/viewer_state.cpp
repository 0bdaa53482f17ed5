#include "viewer/viewer_state.hpp"

#include "molecule/atom_list.hpp"
#include "molecule/pdb_atom.hpp"
#include "surface/surface_object.hpp"

#include <deque>
#include <memory>
#include <vector>

int backgroundState;
char* outputHeader;
char* newProteinName;
Camera* viewerCamera;
float* globalTranslation;
float* globalRotation;
int* drawAxes;
int* centering;
int* entryColouring;
TypedIdTable<int> structureDrawFlags;
TypedIdTable<AtomList> sceneStructures;
TypedIdTable<std::vector<PdbAtom>> structureHetAtoms;
TypedIdTable<int> structureLooks;
TypedIdTable<float> structureTranslations;
TypedIdTable<float> structureRotations;
TypedIdTable<int> surfaceDrawFlags;
TypedIdTable<int> surfaceTransparentFlags;
TypedIdTable<SurfaceObject> sceneSurfaces;
TypedIdTable<float> surfaceTranslations;
TypedIdTable<float> surfaceRotations;
TypedIdTable<int> surfaceEntries;
TypedIdTable<int> pocketDrawFlags;
TypedIdTable<PocketAtoms> scenePockets;
TypedIdTable<float> pocketTranslations;
TypedIdTable<float> pocketRotations;
TypedIdTable<AtomList> entryStructures;
TypedIdTable<std::vector<PdbAtom>> entryHetAtoms;
double* sceneCenter;

int mainWindow;
float aspectRatio = 1.0f;
controls::Window* controlsWindow;
controls::EditText* newProteinEditText;
controls::EditText* outputHeaderEditText;

namespace {

// Owners of the state that the variables above point into.
std::unique_ptr<char[]> outputHeaderOwner, newProteinNameOwner;
std::unique_ptr<Camera> cameraOwner;
std::unique_ptr<int> drawAxesOwner, centeringOwner, entryColouringOwner;
std::unique_ptr<double[]> sceneCenterOwner;

template <class T>
T* own(std::unique_ptr<T>& owner, std::unique_ptr<T> value)
{
    owner = std::move(value);
    return owner.get();
}

template <class T>
T* own(std::unique_ptr<T[]>& owner, std::unique_ptr<T[]> value)
{
    owner = std::move(value);
    return owner.get();
}

// Owners of the switches that check boxes keep as live variables and of the
// placement arrays that the scene tables point to; a deque never moves what it
// holds, and nothing is removed from the scene.
std::deque<int> objectSwitches;
std::deque<int> objectEntries;
std::deque<std::array<float, 3>> objectTranslations;
std::deque<std::array<float, 16>> objectRotations;
std::vector<std::unique_ptr<AtomList>> loadedStructures;
std::vector<std::unique_ptr<SurfaceObject>> loadedSurfaces;
std::deque<std::vector<PdbAtom>> loadedHetAtoms;

} // namespace

// The state lives as long as the process: only the camera is released by the destructor.
Renderer::Renderer()
{
    backgroundState = 0;
    outputHeader = own(outputHeaderOwner, std::make_unique<char[]>(outputHeaderSize));
    newProteinName = own(newProteinNameOwner, std::make_unique<char[]>(newProteinNameSize));
    viewerCamera = own(cameraOwner, std::make_unique<Camera>());
    globalTranslation = viewerCamera->translation.data();
    globalRotation = viewerCamera->rotation.data();
    drawAxes = own(drawAxesOwner, std::make_unique<int>(1));
    centering = own(centeringOwner, std::make_unique<int>(1));
    entryColouring = own(entryColouringOwner, std::make_unique<int>(0));
    structureDrawFlags = TypedIdTable<int>::create();
    sceneStructures = TypedIdTable<AtomList>::create();
    structureHetAtoms = TypedIdTable<std::vector<PdbAtom>>::create();
    structureLooks = TypedIdTable<int>::create();
    structureTranslations = TypedIdTable<float>::create();
    structureRotations = TypedIdTable<float>::create();
    surfaceDrawFlags = TypedIdTable<int>::create();
    surfaceTransparentFlags = TypedIdTable<int>::create();
    sceneSurfaces = TypedIdTable<SurfaceObject>::create();
    surfaceTranslations = TypedIdTable<float>::create();
    surfaceRotations = TypedIdTable<float>::create();
    surfaceEntries = TypedIdTable<int>::create();
    pocketDrawFlags = TypedIdTable<int>::create();
    scenePockets = TypedIdTable<PocketAtoms>::create();
    pocketTranslations = TypedIdTable<float>::create();
    pocketRotations = TypedIdTable<float>::create();
    entryStructures = TypedIdTable<AtomList>::create();
    entryHetAtoms = TypedIdTable<std::vector<PdbAtom>>::create();
    sceneCenter = own(sceneCenterOwner, std::make_unique<double[]>(3));
}

Renderer::~Renderer()
{
    cameraOwner.reset();
    viewerCamera = nullptr;
    globalTranslation = nullptr;
    globalRotation = nullptr;
}

StructureSwitches appendStructure(AtomList* structure, float* translation, float* rotation,
                                  std::vector<PdbAtom>* hetAtoms)
{
    const int n = sceneStructures.size();
    int* draw = &objectSwitches.emplace_back(1);
    int* look = &objectSwitches.emplace_back(0);
    structureDrawFlags.set(n, draw);
    structureLooks.set(n, look);
    structureTranslations.set(n, translation);
    structureRotations.set(n, rotation);
    sceneStructures.set(n, structure);
    structureHetAtoms.set(n, hetAtoms);
    return {draw, look};
}

SurfaceSwitches appendSurface(SurfaceObject* surface, float* translation, float* rotation, int entry)
{
    const int m = sceneSurfaces.size();
    const SurfaceSwitches switches{&objectSwitches.emplace_back(1), &objectSwitches.emplace_back(0)};
    surfaceDrawFlags.set(m, switches.draw);
    surfaceTransparentFlags.set(m, switches.transparent);
    sceneSurfaces.set(m, surface);
    surfaceTranslations.set(m, translation);
    surfaceRotations.set(m, rotation);
    surfaceEntries.set(m, &objectEntries.emplace_back(entry));
    return switches;
}

int* appendPocket(PocketAtoms* pocket, AtomList* structure, std::vector<PdbAtom>* hetAtoms, float* translation,
                  float* rotation)
{
    const int n = scenePockets.size();
    int* draw = &objectSwitches.emplace_back(0);
    pocketDrawFlags.set(n, draw);
    pocketTranslations.set(n, translation);
    pocketRotations.set(n, rotation);
    scenePockets.set(n, pocket);
    entryStructures.set(n, structure);
    entryHetAtoms.set(n, hetAtoms);
    return draw;
}

void foldIntoSceneCenter(const std::array<double, 3>& point)
{
    const double k = sceneSurfaces.size() + sceneStructures.size();
    for (int i = 0; i < 3; ++i)
        sceneCenter[i] = (sceneCenter[i] * k + point[i]) / (k + 1);
}

float* newTranslation(const std::array<float, 3>& value) { return objectTranslations.emplace_back(value).data(); }

float* newRotation(const std::array<float, 16>& value) { return objectRotations.emplace_back(value).data(); }

AtomList* keepForever(std::unique_ptr<AtomList> structure)
{
    return loadedStructures.emplace_back(std::move(structure)).get();
}

SurfaceObject* keepForever(std::unique_ptr<SurfaceObject> surface)
{
    return loadedSurfaces.emplace_back(std::move(surface)).get();
}

std::vector<PdbAtom>* keepForever(std::vector<PdbAtom> hetAtoms)
{
    return &loadedHetAtoms.emplace_back(std::move(hetAtoms));
}
