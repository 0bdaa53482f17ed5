#pragma once
// The structure shown around the editor's surface (-addVolumeProbes FILE.QELM
// STRUCTURE): its atoms space-filling, its ligands (HETATM records, waters left out)
// in ball and stick with green carbons. A click on an atom picks it; "Add Sphere"
// can then place the new probe on the atom or on the centroid of its residue or
// ligand. Positions are in the structure file's frame, which is the surface file's.

#include "molecule/structure_file.hpp"
#include "scene_view/sphere_pick.hpp"

#include <array>
#include <memory>
#include <optional>
#include <string>

// Reads the structure; an error is said and the editor goes on without one.
void loadEditorStructure(const std::string& path);
// Drops the structure and the pick (a new editor).
void clearEditorStructure();
// Null when no structure was given or it could not be read.
const StructureFile* editorStructure();
// The ligand atoms drawn: the HETATM records without waters.
const std::vector<PdbAtom>& editorLigandAtoms();

// The atom whose drawn sphere the ray (in the centred frame, centre being the
// surface's centroid) meets first; it becomes the picked one and is said. A ray that
// meets none clears the pick. Returns whether an atom was picked.
bool pickEditorAtom(const Ray& ray, const std::array<double, 3>& centre);

// Live switches of "Add Sphere": place it on the picked atom, or on its residue's centroid.
extern std::unique_ptr<int> editorPlaceOnAtom;
extern std::unique_ptr<int> editorPlaceOnResidue;

// Where "Add Sphere" puts its sphere, in the surface file's frame: none when nothing
// is picked or neither switch is on.
std::optional<std::array<double, 3>> editorPlacement();
