#pragma once
// The space-filling model of a structure: one lit sphere per atom, coloured and sized
// by the first letter of its name (atom_style.hpp); marked atoms get a green wire shell.
// The spheres are exact per-pixel spheres once enableSphereImpostors has succeeded at
// start-up, else GLUT spheres tessellated as the style says. Needs OpenGL: library
// pv_molecule_draw.

#include <array>

class AtomList;

// Draws every atom shifted by -centre into the current frame.
void drawAtoms(const AtomList& structure, const std::array<double, 3>& centre);
