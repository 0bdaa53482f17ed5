#pragma once
// The covalent bonds of a structure, from distances: two atoms are bonded when they lie
// closer than the sum of their covalent radii (Cordero et al. 2008, as gemmi keeps
// them) plus a tolerance, and not closer than a clash.

#include "molecule/pdb_atom.hpp"

#include <span>
#include <utility>
#include <vector>

inline constexpr double kBondTolerance = 0.4;  // A beyond the sum of the radii
inline constexpr double kClashDistance = 0.4;  // A; closer atoms are not bonded

// Pairs of indices into `atoms`, the smaller first, sorted. An atom without an element
// symbol is taken as the element its name starts with.
std::vector<std::pair<int, int>> covalentBonds(std::span<const PdbAtom> atoms);
