#pragma once
// Placing the superposed pockets of an alignment in the scene, before the viewer's
// main loop starts. Each entry becomes its surface or, without one, its structure.

#include <string>
#include <vector>

class AtomList;
class PdbAtom;
class PocketAlignment;
class SurfaceObject;

// Every entry in entry order, each with its own panel titled with its label, its pocket
// residues and ligands (shown by the panel's "residues" box, off at start) and, after
// its import message, the lines of its fit report.
void importAlignment(const PocketAlignment& alignment);
// The same without a window: the viewer's Controls window is built headless first
// (the import adds panels to it). For the modes that need no display.
void importAlignmentHeadless(const PocketAlignment& alignment);

// Both take over translation (3 floats) and rotation (16 floats); the object stays
// the alignment's. A structure folds its own centroid into the scene centre; a surface
// does not. `residues`: the switch of the entry's pocket, for the panel's "residues" box;
// `entry`: the surface's entry number, for its entry colour.
void importAlignedSurface(SurfaceObject* surface, float* translation, float* rotation, const std::string& label,
                          int* residues = nullptr, int entry = -1);
void importAlignedStructure(AtomList* structure, float* translation, float* rotation, const std::string& label,
                            int* residues = nullptr, std::vector<PdbAtom>* hetAtoms = nullptr);
