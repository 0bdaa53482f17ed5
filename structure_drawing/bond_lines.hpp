#pragma once
// Bonds as line segments: each bond twice, from each of its atoms to its middle, in that
// atom's space-filling colour. No OpenGL here.

#include "molecule/pdb_atom.hpp"

#include <span>
#include <utility>
#include <vector>

struct LineSet {
    std::vector<float> positions;  // three per end, two ends per segment
    std::vector<float> colours;    // three per end
};

LineSet bondLines(std::span<const PdbAtom> atoms, std::span<const std::pair<int, int>> bonds);

// The atoms that no bond reaches (ions, waters), as points in their colours.
LineSet lonePoints(std::span<const PdbAtom> atoms, std::span<const std::pair<int, int>> bonds);
