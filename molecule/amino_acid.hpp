#pragma once
// One residue: a run of atoms that share a residue number.

#include "molecule/pdb_atom.hpp"

#include <string>
#include <vector>

class aminoAcid {
public:
    std::vector<PdbAtom> atoms;         // in the order added
    int numAtoms = 0;
    std::string resName;                // taken from the first atom
    bool hasResName = false;            // none until the first atom
    int resNum = -1;
    int significance = -1;

    // Appends the atom; the first atom names the residue, a later one that disagrees
    // with it on name, number or significance is reported (and kept).
    void addAtom(PdbAtom atom);
};
