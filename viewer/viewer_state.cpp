#include "viewer/viewer_state.hpp"

#include "molecule/atom_list.hpp"
#include "surface/surface_object.hpp"

#include <deque>
#include <memory>
#include <vector>

int backgroundState;
char* outputHeader;
char* newProteinName;
float* globalTranslation;
float* globalRotation;
int* drawAxes;
int* centering;
IdTable structureDrawFlags;
IdTable sceneStructures;
IdTable structureTranslations;
IdTable structureRotations;
IdTable surfaceDrawFlags;
IdTable surfaceTransparentFlags;
IdTable sceneSurfaces;
IdTable surfaceTranslations;
IdTable surfaceRotations;
double* sceneCenter;

int mainWindow;
float aspectRatio = 1.0f;
controls::Window* controlsWindow;
controls::EditText* newProteinEditText;
controls::EditText* outputHeaderEditText;

namespace {

// Owners of the state that the variables above point into.
std::unique_ptr<char[]> outputHeaderOwner, newProteinNameOwner;
std::unique_ptr<float[]> globalTranslationOwner, globalRotationOwner;
std::unique_ptr<int> drawAxesOwner, centeringOwner;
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
std::deque<std::array<float, 3>> objectTranslations;
std::deque<std::array<float, 16>> objectRotations;
std::vector<std::unique_ptr<AtomList>> loadedStructures;
std::vector<std::unique_ptr<SurfaceObject>> loadedSurfaces;

} // namespace

// The state lives as long as the process: only the camera's two arrays are released
// by the destructor.
Renderer::Renderer()
{
    backgroundState = 0;
    outputHeader = own(outputHeaderOwner, std::make_unique<char[]>(outputHeaderSize));
    newProteinName = own(newProteinNameOwner, std::make_unique<char[]>(newProteinNameSize));
    globalTranslation = own(globalTranslationOwner, std::make_unique<float[]>(3));
    globalRotation = own(globalRotationOwner, std::make_unique<float[]>(16));
    for (int i = 0; i < 16; i += 5)
        globalRotation[i] = 1;
    drawAxes = own(drawAxesOwner, std::make_unique<int>(1));
    centering = own(centeringOwner, std::make_unique<int>(1));
    structureDrawFlags = idTableCreate(1, 4);
    sceneStructures = idTableCreate(1, 4);
    structureTranslations = idTableCreate(1, 4);
    structureRotations = idTableCreate(1, 4);
    surfaceDrawFlags = idTableCreate(1, 4);
    surfaceTransparentFlags = idTableCreate(1, 4);
    sceneSurfaces = idTableCreate(1, 4);
    surfaceTranslations = idTableCreate(1, 4);
    surfaceRotations = idTableCreate(1, 4);
    sceneCenter = own(sceneCenterOwner, std::make_unique<double[]>(3));
}

Renderer::~Renderer()
{
    globalTranslationOwner.reset();
    globalTranslation = nullptr;
    globalRotationOwner.reset();
    globalRotation = nullptr;
}

int* appendStructure(AtomList* structure, float* translation, float* rotation)
{
    const int n = idTableSize(sceneStructures);
    int* draw = &objectSwitches.emplace_back(1);
    structureDrawFlags = idTableSet(structureDrawFlags, n, draw);
    structureTranslations = idTableSet(structureTranslations, n, translation);
    structureRotations = idTableSet(structureRotations, n, rotation);
    sceneStructures = idTableSet(sceneStructures, n, structure);
    return draw;
}

SurfaceSwitches appendSurface(SurfaceObject* surface, float* translation, float* rotation)
{
    const int m = idTableSize(sceneSurfaces);
    const SurfaceSwitches switches{&objectSwitches.emplace_back(1), &objectSwitches.emplace_back(0)};
    surfaceDrawFlags = idTableSet(surfaceDrawFlags, m, switches.draw);
    surfaceTransparentFlags = idTableSet(surfaceTransparentFlags, m, switches.transparent);
    sceneSurfaces = idTableSet(sceneSurfaces, m, surface);
    surfaceTranslations = idTableSet(surfaceTranslations, m, translation);
    surfaceRotations = idTableSet(surfaceRotations, m, rotation);
    return switches;
}

void foldIntoSceneCenter(const std::array<double, 3>& point)
{
    const double k = idTableSize(sceneSurfaces) + idTableSize(sceneStructures);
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
