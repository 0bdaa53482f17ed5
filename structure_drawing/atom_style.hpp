#pragma once
// How an atom looks in the space-filling model: colour, radius and sphere tessellation,
// chosen by the first character of its name (case-sensitive).

#include "molecule/pdb_atom.hpp"

#include <array>

struct AtomStyle {
    char letter;                    // first character of the atom name; 0 for the rest
    std::array<float, 3> color;
    float radius;                   // single precision, widened for the sphere call
    int slices;                     // 0: keep the tessellation of the atom before
    int stacks;
};

const AtomStyle& styleOf(const PdbAtom& atom);
// By the element symbol where the atom has one (a chlorine named CL1 is no carbon),
// else by the name as styleOf.
const AtomStyle& elementStyleOf(const PdbAtom& atom);
// Radius of an atom's ball in ball and stick: a quarter of its space-filling one, by element.
double ballRadius(const PdbAtom& atom);
