/*
 * Keeps the viewer's structures and surfaces as SceneObject records in a list and publishes their
 * fields through tables of pointers, numbered separately for each kind. The tables own nothing:
 * they point into the records, the placement lists and the objects themselves. Adding an object
 * appends to the tables, and removing one rebuilds them from the remaining records. Pockets have
 * no record; their tables run in parallel under one key and are closed up by dropKey. The Renderer
 * constructor has to run first, since it creates the tables, the camera and the switches.
 */
#include "viewer/viewer_state.hpp"

#include "alignment/pocket_atoms.hpp"
#include "molecule/atom_list.hpp"
#include "molecule/pdb_atom.hpp"
#include "surface/surface_object.hpp"

#include <algorithm>
#include <initializer_list>
#include <list>
#include <type_traits>
#include <utility>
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

// Gives the value to its owner and returns the plain pointer. Whatever the owner held before is
// destroyed, so older pointers to it must no longer be used.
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

// The objects' records, whose switches the check boxes keep as live variables, and the
// owners of the pockets' switches, of the placement arrays and of the objects the
// viewer loaded. A list never moves what it holds, and frees one element when its
// object is removed.
std::list<SceneObject> objects;  // in order of addition
// Each pocket puts two values here: its draw switch and its entry number.
std::list<int> objectSwitches;   // the pockets'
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
    // For a unique_ptr the address of the object it holds is compared, for a plain element the
    // address of the element itself. A std::array starts at its first value, so the pointer that
    // newTranslation or newRotation returned finds its array again. The address is only compared
    // and never read through, so it may belong to something already freed.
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
    // Rebuilds the table by appending all but the dropped key: without key 1, the keys 0, 1, 2
    // become 0, 1, and what 2 held is now found under 1.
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

// The pocket of an alignment entry shown as this structure or as the surface of this entry.
int pocketOf(const AtomList* structure, int entry)
{
    // The tests for null and for a negative entry keep an object without a structure or entry from
    // matching a pocket by accident. The stored entry number is compared, not k, because removal
    // shifts keys but not stored numbers: once the pocket of entry 0 is gone, key 0 holds entry 1.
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
    // The owners let go first, while the tables still give the addresses under k; dropKey then
    // takes those dead pointers out of all seven tables.
    releaseSwitches({pocketDrawFlags.get(k), pocketEntries.get(k)});
    release(ownedPockets, scenePockets.get(k));
    release(ownedStructures, entryStructures.get(k));
    release(ownedHetAtoms, entryHetAtoms.get(k));
    dropKey(k, pocketDrawFlags, pocketEntries, scenePockets, pocketTranslations, pocketRotations, entryStructures,
            entryHetAtoms);
}

// The record whose draw switch this is, or objects.end().
std::list<SceneObject>::iterator recordOf(const int* draw)
{
    // Compares addresses, not values: the draw switch is a member of the record, so its address
    // identifies exactly one object.
    return std::find_if(objects.begin(), objects.end(), [draw](const SceneObject& object) { return &object.draw == draw; });
}

// Appends each value to the table before it: table, value, table, value, ...
template <class T, class... Rest>
void appendEach(TypedIdTable<T>& table, T* value, Rest&&... rest)
{
    table.append(value);
    if constexpr (sizeof...(rest) > 0)
        appendEach(std::forward<Rest>(rest)...);
}

// The record's values under the next number of its kind.
void fillTables(SceneObject& object)
{
    // Stores pointers into the record, not copies, so a switch changed through a table or a check
    // box changes the record too. The object must therefore already be in the list. Every table of
    // the kind gets one value, which keeps their keys in step.
    if (object.kind == SceneObjectKind::structure)
        appendEach(structureDrawFlags, &object.draw, structureLooks, &object.look, structureTranslations,
                   object.translation, structureRotations, object.rotation, sceneStructures, object.structure,
                   structureHetAtoms, object.hetAtoms);
    else
        appendEach(surfaceDrawFlags, &object.draw, surfaceTransparentFlags, &object.transparent, sceneSurfaces,
                   object.surface, surfaceTranslations, object.translation, surfaceRotations, object.rotation,
                   surfaceEntries, &object.entry);
}

template <class... T>
void emptyTables(TypedIdTable<T>&... tables)
{
    ((idTableFree(tables), tables = TypedIdTable<T>::create()), ...);
}

// Numbers the objects afresh in list order: with structures A, B, C and B erased, C moves from
// number 2 to 1. Addresses of the remaining switches stay the same, so check boxes tied to them
// keep working.
void refillTables()
{
    emptyTables(structureDrawFlags, structureLooks, structureTranslations, structureRotations, sceneStructures,
                structureHetAtoms, surfaceDrawFlags, surfaceTransparentFlags, sceneSurfaces, surfaceTranslations,
                surfaceRotations, surfaceEntries);
    for (SceneObject& object : objects)
        fillTables(object);
}

// Copies the record into the list before filling the tables, as they must point at the copy that
// stays and not at the caller's temporary.
SceneObject& appendRecord(const SceneObject& record)
{
    SceneObject& object = objects.emplace_back(record);
    fillTables(object);
    return object;
}

} // namespace

// The state lives as long as the process: only the camera is released by the destructor.
Renderer::Renderer()
{
    backgroundState = 0;
    // make_unique fills the arrays with zeros, so both names start out empty.
    outputHeader = own(outputHeaderOwner, std::make_unique<char[]>(outputHeaderSize));
    newProteinName = own(newProteinNameOwner, std::make_unique<char[]>(newProteinNameSize));
    viewerCamera = own(cameraOwner, std::make_unique<Camera>());
    // Both point inside the camera and are valid only as long as it is, which is why the
    // destructor clears them along with it.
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
    // Starts at the origin, which the first call of foldIntoSceneCenter replaces entirely.
    sceneCenter = own(sceneCenterOwner, std::make_unique<double[]>(3));
    objects.clear();
}

Renderer::~Renderer()
{
    cameraOwner.reset();
    viewerCamera = nullptr;
    globalTranslation = nullptr;
    globalRotation = nullptr;
}

std::vector<SceneObject*> sceneObjectsOf(SceneObjectKind kind)
{
    // Walks the same list in the same order as refillTables, so positions here agree with the
    // table keys. The pointers hold until their object is removed.
    std::vector<SceneObject*> ofKind;
    for (SceneObject& object : objects)
        if (object.kind == kind)
            ofKind.push_back(&object);
    return ofKind;
}

StructureSwitches appendStructure(AtomList* structure, float* translation, float* rotation,
                                  std::vector<PdbAtom>* hetAtoms)
{
    SceneObject& object = appendRecord({.kind = SceneObjectKind::structure, .structure = structure,
                                        .hetAtoms = hetAtoms, .translation = translation, .rotation = rotation});
    // The address of the draw switch also serves as the object's handle: removeSceneObject and
    // objectParts find the record by it.
    return {&object.draw, &object.look};
}

void setEveryStructureLook(StructureLook look)
{
    for (SceneObject* object : sceneObjectsOf(SceneObjectKind::structure))
        object->look = static_cast<int>(look);
}

SurfaceSwitches appendSurface(SurfaceObject* surface, float* translation, float* rotation, int entry)
{
    SceneObject& object = appendRecord({.kind = SceneObjectKind::surface, .surface = surface, .entry = entry,
                                        .translation = translation, .rotation = rotation});
    return {&object.draw, &object.transparent};
}

int* appendPocket(PocketAtoms* pocket, AtomList* structure, std::vector<PdbAtom>* hetAtoms, float* translation,
                  float* rotation)
{
    // Read once before the first set, so that all seven tables get this pocket under the same key.
    const int n = scenePockets.size();
    int* draw = &objectSwitches.emplace_back(0);
    pocketDrawFlags.set(n, draw);
    pocketTranslations.set(n, translation);
    pocketRotations.set(n, rotation);
    scenePockets.set(n, pocket);
    // The entry number is a value of its own, so it stays with the pocket when keys move up.
    pocketEntries.set(n, &objectSwitches.emplace_back(n));
    entryStructures.set(n, structure);
    entryHetAtoms.set(n, hetAtoms);
    return draw;
}

void foldIntoSceneCenter(const std::array<double, 3>& point)
{
    // The weight is the number of objects already in the tables, so the mean comes out right when
    // the new object is appended after this call. With k = 2, a coordinate of 3 and a new point at
    // 9 give (3 * 2 + 9) / 3 = 5; with k = 0 the point itself becomes the centre.
    const double k = sceneSurfaces.size() + sceneStructures.size();
    for (int i = 0; i < 3; ++i)
        sceneCenter[i] = (sceneCenter[i] * k + point[i]) / (k + 1);
}

float* newTranslation(const std::array<float, 3>& value) { return objectTranslations.emplace_back(value).data(); }

float* newRotation(const std::array<float, 16>& value) { return objectRotations.emplace_back(value).data(); }

bool removeSceneObject(const int* draw)
{
    const auto object = recordOf(draw);
    if (object == objects.end())
        return false;
    // The pocket goes while the record still exists, since its structure and entry are what find
    // the pocket.
    if (const int k = pocketOf(object->structure, object->entry); k >= 0)
        removePocket(k);
    release(objectTranslations, object->translation);
    release(objectRotations, object->rotation);
    // removePocket may have freed this same structure and its HETATM records already; release then
    // finds no owner with that address and does nothing.
    release(ownedStructures, object->structure);
    release(ownedHetAtoms, object->hetAtoms);
    release(ownedSurfaces, object->surface);
    // From here on draw points into freed memory, and so do the tables until refillTables has
    // rebuilt them from the remaining records.
    objects.erase(object);
    refillTables();
    return true;
}

std::optional<ObjectParts> objectParts(const int* draw)
{
    const auto object = recordOf(draw);
    if (object == objects.end())
        return std::nullopt;
    // Uses the same lookup as removeSceneObject, so the entry structure reported is the one that
    // removal would take away. For an object without a pocket k is -1 and the pointer stays null.
    const int k = pocketOf(object->structure, object->entry);
    return ObjectParts{object->structure, object->surface, k >= 0 ? entryStructures.get(k) : nullptr};
}

// The four overloads differ only in the list that takes the object. The returned address is also
// what release later looks for.
AtomList* ownInScene(std::unique_ptr<AtomList> structure) { return own(ownedStructures, std::move(structure)); }

SurfaceObject* ownInScene(std::unique_ptr<SurfaceObject> surface) { return own(ownedSurfaces, std::move(surface)); }

std::vector<PdbAtom>* ownInScene(std::unique_ptr<std::vector<PdbAtom>> hetAtoms)
{
    return own(ownedHetAtoms, std::move(hetAtoms));
}

PocketAtoms* ownInScene(std::unique_ptr<PocketAtoms> pocket) { return own(ownedPockets, std::move(pocket)); }
