#pragma once
// The peptide backbone of a structure: its residues that have all of N, CA, C and O,
// in the order of the atom list.

#include "molecule/pdb_atom.hpp"

#include <array>
#include <span>
#include <vector>

struct BackboneResidue {
    ChainName chainId;
    AtomName resName;
    int resNum = 0;
    char insertionCode = ' ';
    std::array<double, 3> n{}, ca{}, c{}, o{};
};

// Whether `next` follows `residue` in one chain: the same chain name, and the C of one
// within 2.5 A of the N of the other; otherwise the chain is broken between them.
bool peptideBonded(const BackboneResidue& residue, const BackboneResidue& next);

// Consecutive atoms of one chain, number, insertion code and name form a residue; a
// residue lacking one of the four backbone atoms is left out (its neighbours then
// count as a chain break). The first atom of each name is the one kept.
std::vector<BackboneResidue> backboneResidues(std::span<const PdbAtom> atoms);
