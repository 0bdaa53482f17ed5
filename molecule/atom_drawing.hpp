#pragma once
// The space-filling model of a structure: one lit GLUT sphere per atom, coloured,
// sized and tessellated by the first letter of its name; marked atoms get a green
// wire shell. Needs OpenGL: library pv_molecule_draw.

#include <array>

class AtomList;

// Draws every atom shifted by -centre into the current frame.
void drawAtoms(const AtomList& structure, const std::array<double, 3>& centre);
