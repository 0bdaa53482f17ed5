#pragma once
// A plain bag of atoms, kept in the order added.

#include "molecule/pdb_atom.hpp"

#include <vector>

class atomBag {
public:
    std::vector<PdbAtom> atoms;
    int numAtoms = 0;
    void addAtom(PdbAtom atom);
};
