#pragma once
// Atoms picked with the mouse in the viewer's drawing window. A click names the atom
// whose drawn sphere the pixel's ray meets first and labels it; Shift + click on
// another atom measures its distance from the atom picked before. Labels and
// measurements stay until cleared. Positions are in the scene's fitted frame: each
// object's own placement applied, the scene centre not taken off (the frame takes it
// off when it draws them). No OpenGL: pick_marks_drawing.hpp draws the marks.

#include "molecule/pdb_atom.hpp"
#include "scene_view/sphere_pick.hpp"

#include <array>
#include <optional>
#include <string>
#include <vector>

class AtomList;

struct SceneAtom {
    std::string entry;             // the file the atom was read from
    const AtomList* structure;     // its structure in the scene, or its entry's whole structure
    PdbAtom atom;                  // as read
    std::array<double, 3> fitted;  // placed by its object's rotation and translation
};

// The atom whose drawn sphere the ray meets first, among the atoms of the structures
// shown, in their looks, and the ball and stick atoms of the residues shown, with the
// radii they are drawn with. An atom drawn only as the end of sticks counts as its ball
// of ball and stick; a cartoon offers only its ligands. The ray is in the frame the
// camera turns: the scene centre taken off when centering is on. Surfaces do not hide
// atoms.
std::optional<SceneAtom> sceneAtomHit(const Ray& ray);

struct PickLabel {
    std::array<double, 3> at;  // fitted frame
    std::string text;          // UTF-8
    const AtomList* structure; // as SceneAtom's
};

struct Measurement {
    std::array<double, 3> from, to;  // fitted frame
    std::string text;                // the distance, shown at the middle
    const AtomList* fromStructure, *toStructure;
};

// A left click that did not drag, its ray as for sceneAtomHit; measure: Shift was held.
// A ray that meets no atom changes nothing.
void pickAtom(const Ray& ray, bool measure);
// Removes every label and measurement; the next Shift + click measures from nothing.
void clearPicks();
// Removes the labels of the structure's atoms (those of its alignment entry's residues
// too), the measurements from or to them, and the atom a Shift + click would measure
// from, when it is one of them; says nothing.
void forgetPicksOf(const AtomList* structure);

const std::vector<PickLabel>& pickLabels();
const std::vector<Measurement>& measurements();
