#include "viewer/viewer_state.hpp"

#include "alignment/pocket_atoms.hpp"
#include "molecule/atom_list.hpp"
#include "molecule/pdb_atom.hpp"
#include "surface/surface_object.hpp"

#include <algorithm>
#include <initializer_list>
#include <list>
#include <type_traits>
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
TypedIdTable<int> pocketEntries;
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

// Owners of the switches that check boxes keep as live variables, of the placement
// arrays that the scene tables point to and of the objects the viewer loaded. A list
// never moves what it holds, and frees one element when its object is removed.
std::list<int> objectSwitches;
std::list<std::array<float, 3>> objectTranslations;
std::list<std::array<float, 16>> objectRotations;
std::list<std::unique_ptr<AtomList>> ownedStructures;
std::list<std::unique_ptr<SurfaceObject>> ownedSurfaces;
std::list<std::unique_ptr<std::vector<PdbAtom>>> ownedHetAtoms;
std::list<std::unique_ptr<PocketAtoms>> ownedPockets;

template <class T>
T* own(std::list<std::unique_ptr<T>>& owners, std::unique_ptr<T> object)
{
    return owners.emplace_back(std::move(object)).get();
}

// Frees the element at this address if the list holds it; objects that the caller
// owns (tests, benchmarks) are left alone.
template <class T>
void release(std::list<T>& owners, const void* address)
{
    owners.remove_if([address](const T& owned) {
        if constexpr (requires { owned.get(); })
            return static_cast<const void*>(owned.get()) == address;
        else
            return static_cast<const void*>(&owned) == address;
    });
}

// The tables without key, the keys after it moved up one.
template <class... T>
void dropKey(int key, TypedIdTable<T>&... tables)
{
    const auto drop = [key](auto& table) {
        auto kept = std::remove_reference_t<decltype(table)>::create();
        for (int i = 0; i < table.size(); ++i)
            if (i != key)
                kept.append(table.get(i));
        idTableFree(table);
        table = kept;
    };
    (drop(tables), ...);
}

template <class T>
int keyOf(const TypedIdTable<T>& table, const T* value)
{
    for (int i = 0; i < table.size(); ++i)
        if (table.get(i) == value)
            return i;
    return -1;
}

// The pocket of an alignment entry shown as this structure or as the surface of this entry.
int pocketOf(const AtomList* structure, int entry)
{
    for (int k = 0; k < scenePockets.size(); ++k)
        if ((structure != nullptr && entryStructures.get(k) == structure) ||
            (entry >= 0 && *pocketEntries.get(k) == entry))
            return k;
    return -1;
}

void releaseSwitches(std::initializer_list<const int*> switches)
{
    for (const int* value : switches)
        release(objectSwitches, value);
}

// An entry's placement is its pocket's and its object's: it goes with the object.
void removePocket(int k)
{
    releaseSwitches({pocketDrawFlags.get(k), pocketEntries.get(k)});
    release(ownedPockets, scenePockets.get(k));
    release(ownedStructures, entryStructures.get(k));
    release(ownedHetAtoms, entryHetAtoms.get(k));
    dropKey(k, pocketDrawFlags, pocketEntries, scenePockets, pocketTranslations, pocketRotations, entryStructures,
            entryHetAtoms);
}

void releasePlacement(const float* translation, const float* rotation)
{
    release(objectTranslations, translation);
    release(objectRotations, rotation);
}

void removeStructure(int n)
{
    if (const int k = pocketOf(sceneStructures.get(n), -1); k >= 0)
        removePocket(k);
    releaseSwitches({structureDrawFlags.get(n), structureLooks.get(n)});
    releasePlacement(structureTranslations.get(n), structureRotations.get(n));
    release(ownedStructures, sceneStructures.get(n));
    release(ownedHetAtoms, structureHetAtoms.get(n));
    dropKey(n, structureDrawFlags, structureLooks, structureTranslations, structureRotations, sceneStructures,
            structureHetAtoms);
}

void removeSurface(int m)
{
    if (const int k = pocketOf(nullptr, *surfaceEntries.get(m)); k >= 0)
        removePocket(k);
    releaseSwitches({surfaceDrawFlags.get(m), surfaceTransparentFlags.get(m), surfaceEntries.get(m)});
    releasePlacement(surfaceTranslations.get(m), surfaceRotations.get(m));
    release(ownedSurfaces, sceneSurfaces.get(m));
    dropKey(m, surfaceDrawFlags, surfaceTransparentFlags, surfaceTranslations, surfaceRotations, sceneSurfaces,
            surfaceEntries);
}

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
    pocketEntries = TypedIdTable<int>::create();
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

void setEveryStructureLook(StructureLook look)
{
    for (int i = 0; i < structureLooks.size(); ++i)
        *structureLooks.get(i) = static_cast<int>(look);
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
    surfaceEntries.set(m, &objectSwitches.emplace_back(entry));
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
    pocketEntries.set(n, &objectSwitches.emplace_back(n));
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

bool removeSceneObject(const int* draw)
{
    if (const int n = keyOf(structureDrawFlags, draw); n >= 0)
        removeStructure(n);
    else if (const int m = keyOf(surfaceDrawFlags, draw); m >= 0)
        removeSurface(m);
    else
        return false;
    return true;
}

std::optional<ObjectParts> objectParts(const int* draw)
{
    if (const int n = keyOf(structureDrawFlags, draw); n >= 0) {
        const int k = pocketOf(sceneStructures.get(n), -1);
        return ObjectParts{sceneStructures.get(n), nullptr, k >= 0 ? entryStructures.get(k) : nullptr};
    }
    if (const int m = keyOf(surfaceDrawFlags, draw); m >= 0) {
        const int k = pocketOf(nullptr, *surfaceEntries.get(m));
        return ObjectParts{nullptr, sceneSurfaces.get(m), k >= 0 ? entryStructures.get(k) : nullptr};
    }
    return std::nullopt;
}

AtomList* ownInScene(std::unique_ptr<AtomList> structure) { return own(ownedStructures, std::move(structure)); }

SurfaceObject* ownInScene(std::unique_ptr<SurfaceObject> surface) { return own(ownedSurfaces, std::move(surface)); }

std::vector<PdbAtom>* ownInScene(std::unique_ptr<std::vector<PdbAtom>> hetAtoms)
{
    return own(ownedHetAtoms, std::move(hetAtoms));
}

PocketAtoms* ownInScene(std::unique_ptr<PocketAtoms> pocket) { return own(ownedPockets, std::move(pocket)); }
