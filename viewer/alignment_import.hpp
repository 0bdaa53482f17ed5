#pragma once
// Placing the superposed pockets of an alignment in the scene, before the viewer's
// main loop starts. Each entry becomes its surface or, without one, its structure.

#include <string>

class AtomList;
class PocketAlignment;
class SurfaceObject;

// Every entry in entry order, each with its own panel titled with its label.
void importAlignment(const PocketAlignment& alignment);

// Both take over translation (3 floats) and rotation (16 floats); the object stays
// the alignment's. A structure folds its own centroid into the scene centre; a surface does not.
void importAlignedSurface(SurfaceObject* surface, float* translation, float* rotation, const std::string& label);
void importAlignedStructure(AtomList* structure, float* translation, float* rotation, const std::string& label);
