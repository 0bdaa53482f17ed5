#pragma once
// The state of the one viewer of the process: the scene and the camera. The
// variables are created by the Renderer constructor; every live variable of a
// control is a separately allocated value whose address stays fixed.

#include "common/typed_id_table.hpp"
#include "scene_view/camera.hpp"
#include "structure_drawing/structure_look.hpp"
#include "viewer/scene_object.hpp"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

class AtomList;
class PdbAtom;
class SurfaceObject;
struct PocketAtoms;

namespace controls {
class EditText;
class Window;
}

constexpr std::size_t outputHeaderSize = 30;
constexpr std::size_t newProteinNameSize = 50;

extern int backgroundState;          // 0: black, 1: white
extern char* outputHeader;           // outputHeaderSize bytes
extern char* newProteinName;         // newProteinNameSize bytes
extern Camera* viewerCamera;
extern float* globalTranslation;     // viewerCamera's translation
extern float* globalRotation;        // viewerCamera's rotation
extern int* drawAxes;
extern int* centering;               // exactly 1: the scene is drawn shifted by -sceneCenter
extern int* entryColouring;          // 1: each entry's surface in its entry colour (entry_colours.hpp)
// Each object's values in the tables of its kind, filled from its record (scene_object.hpp).
extern TypedIdTable<int> structureDrawFlags;
extern TypedIdTable<AtomList> sceneStructures;
extern TypedIdTable<std::vector<PdbAtom>> structureHetAtoms;  // each structure's HETATM records, or null
extern TypedIdTable<int> structureLooks;             // each structure's StructureLook
extern TypedIdTable<float> structureTranslations;
extern TypedIdTable<float> structureRotations;
extern TypedIdTable<int> surfaceDrawFlags;
extern TypedIdTable<int> surfaceTransparentFlags;
extern TypedIdTable<SurfaceObject> sceneSurfaces;
extern TypedIdTable<float> surfaceTranslations;
extern TypedIdTable<float> surfaceRotations;
extern TypedIdTable<int> surfaceEntries;   // the alignment entry of each surface; -1 for the others
extern double* sceneCenter;          // 3 doubles
// The residues and ligands of alignment entries, each with its entry's placement; not
// counted as objects (the scene centre and the object numbers know nothing of them).
extern TypedIdTable<int> pocketDrawFlags;             // the "residues" box, 0 at start
extern TypedIdTable<PocketAtoms> scenePockets;
extern TypedIdTable<int> pocketEntries;               // the alignment entry of each pocket
extern TypedIdTable<float> pocketTranslations;
extern TypedIdTable<float> pocketRotations;
// The whole structure of each alignment entry (ATOM and HETATM records), placed as its pocket.
extern TypedIdTable<AtomList> entryStructures;
extern TypedIdTable<std::vector<PdbAtom>> entryHetAtoms;

extern int mainWindow;
extern float aspectRatio;
extern controls::Window* controlsWindow;
extern controls::EditText* newProteinEditText;
extern controls::EditText* outputHeaderEditText;

class Renderer {
public:
    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
};

// The objects of one kind in number order: the record of object i is element i.
std::vector<SceneObject*> sceneObjectsOf(SceneObjectKind kind);

struct StructureSwitches {
    int* draw;  // 1
    int* look;  // a StructureLook: 0, space-filling
};
// Adds a structure, with its HETATM records when it has any, under the next number;
// returns its draw and look switches.
StructureSwitches appendStructure(AtomList* structure, float* translation, float* rotation,
                                  std::vector<PdbAtom>* hetAtoms = nullptr);

// Every structure of the scene in one look, as if chosen in each panel.
void setEveryStructureLook(StructureLook look);

struct SurfaceSwitches {
    int* draw;         // 1
    int* transparent;  // 0
};
// Adds a surface under the next number, of an alignment entry or (-1) of none; returns
// its draw and transparency switches.
SurfaceSwitches appendSurface(SurfaceObject* surface, float* translation, float* rotation, int entry = -1);

// Adds the pocket and the whole structure of an alignment entry under the next number,
// which is its entry number; returns the pocket's draw switch (0).
int* appendPocket(PocketAtoms* pocket, AtomList* structure, std::vector<PdbAtom>* hetAtoms, float* translation,
                  float* rotation);

// Takes the structure or surface whose draw switch this is out of the scene, with the
// pocket of its alignment entry; the objects after it move up one number, so the
// tables of each kind still hold the keys 0 .. n-1. Frees what the viewer owns of it
// (ownInScene below, its switches and placement); returns false, changing
// nothing, when no object has that switch. The scene centre stays where it is, so the
// other objects do not move on screen.
bool removeSceneObject(const int* draw);

// What the scene object with this draw switch shows, for those that keep something of
// it (caches, picks) to forget it before removeSceneObject frees it.
struct ObjectParts {
    const AtomList* structure = nullptr;       // a structure object
    const SurfaceObject* surface = nullptr;    // a surface object
    const AtomList* entryStructure = nullptr;  // the whole structure of its alignment entry, if any
};
std::optional<ObjectParts> objectParts(const int* draw);

// Folds one more object's centre into sceneCenter, a running mean over every object in the scene.
void foldIntoSceneCenter(const std::array<double, 3>& point);

// Placement arrays of new scene objects, owned by the viewer until their object is removed.
inline constexpr std::array<float, 16> identityRotation = identityMatrix;
float* newTranslation(const std::array<float, 3>& value);
float* newRotation(const std::array<float, 16>& value);
// Makes the scene the owner of an object that the viewer loaded or imported: it lives
// until the process ends or its scene object is removed.
AtomList* ownInScene(std::unique_ptr<AtomList> structure);
SurfaceObject* ownInScene(std::unique_ptr<SurfaceObject> surface);
std::vector<PdbAtom>* ownInScene(std::unique_ptr<std::vector<PdbAtom>> hetAtoms);
PocketAtoms* ownInScene(std::unique_ptr<PocketAtoms> pocket);
