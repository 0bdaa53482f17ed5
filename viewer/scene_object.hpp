#pragma once
// One object of the viewer's scene, a structure or a surface, as one record: its kind,
// what it shows, its switches and its placement. The frame, the framing, picking,
// the pictures and the export read these records; the scene keeps them in order of
// addition and fills its tables (viewer_state.hpp) from them, each table pointing at
// the record's own values, which the object's panel edits as live variables.

#include "structure_drawing/structure_look.hpp"

#include <vector>

class AtomList;
class PdbAtom;
class SurfaceObject;

enum class SceneObjectKind { structure, surface };

struct SceneObject {
    SceneObjectKind kind;
    AtomList* structure = nullptr;             // a structure object's atoms
    std::vector<PdbAtom>* hetAtoms = nullptr;  // and its HETATM records, or null
    SurfaceObject* surface = nullptr;          // a surface object's surface
    int entry = -1;                            // its alignment entry, or -1
    int draw = 1;                              // the "draw " box
    int transparent = 0;                       // a surface's "trans" box
    int look = 0;                              // a structure's StructureLook
    // A point p of the object is placed at rotation * p + translation.
    float* translation = nullptr;              // 3 floats
    float* rotation = nullptr;                 // 16 floats, column-major

    bool shown() const { return draw != 0; }
    StructureLook structureLook() const { return static_cast<StructureLook>(look); }
};
