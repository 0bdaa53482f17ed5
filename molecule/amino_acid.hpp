#pragma once
// One residue: a run of atoms that share a residue number.

#include "molecule/atom_name.hpp"
#include "molecule/pdb_atom.hpp"

#include <memory_resource>
#include <vector>

class aminoAcid {
public:
    aminoAcid() = default;
    // Its atoms are taken from `memory` (a residue view gives all its residues one block).
    explicit aminoAcid(std::pmr::memory_resource* memory) : atoms(memory) {}

    std::pmr::vector<PdbAtom> atoms;    // in the order added
    int numAtoms = 0;
    AtomName resName;                   // taken from the first atom
    bool hasResName = false;            // none until the first atom
    int resNum = -1;
    int significance = -1;

    // Appends the atom; the first atom names the residue, a later one that disagrees
    // with it on name, number or significance is reported (and kept).
    void addAtom(PdbAtom atom);
};
