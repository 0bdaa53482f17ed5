#pragma once
// The space-filling model of a structure: one lit sphere per atom, coloured and sized
// by the first letter of its name (atom_style.hpp); marked atoms get a green wire shell.
// The spheres are exact per-pixel spheres once enableSphereImpostors has succeeded at
// start-up, else GLUT spheres tessellated as the style says. Needs OpenGL: library
// pv_structure_drawing.

#include "molecule/pdb_atom.hpp"

#include <array>
#include <cstddef>
#include <vector>

class AtomList;
class SphereSet;

// Draws every atom shifted by -centre into the current frame.
void drawAtoms(const AtomList& structure, const std::array<double, 3>& centre);
// The same with its spheres worked out beforehand, for the same centre (sphere_set.hpp):
// a structure drawn frame after frame keeps them.
void drawAtoms(const AtomList& structure, const std::array<double, 3>& centre, SphereSet& spheres);

// Ball and stick, so that residues and a ligand among them stay readable together:
// small spheres in the colours of drawAtoms, by element symbol where there is one, and a stick between two atoms of
// one residue that lie closer than a bond (1.9 A); the carbons before firstLigandAtom take
// the colour `carbon` where one is given, those from it on are green.
void drawBallAndStick(const std::vector<PdbAtom>& atoms, std::size_t firstLigandAtom,
                      const std::array<float, 3>* carbon = nullptr);
