#pragma once
// One residue: a run of atoms that share a residue number, seen in the list that
// holds them (see ResidueAtoms).

#include "molecule/atom_name.hpp"
#include "molecule/pdb_atom.hpp"
#include "molecule/residue_atoms.hpp"

#include <memory_resource>

class aminoAcid {
public:
    aminoAcid() = default;
    // Its atom references are taken from `memory` (a residue view gives all its
    // residues one block).
    explicit aminoAcid(std::pmr::memory_resource* memory) : atoms(memory) {}

    ResidueAtoms atoms;                 // in the order added
    int numAtoms = 0;
    AtomName resName;                   // taken from the first atom
    bool hasResName = false;            // none until the first atom
    int resNum = -1;
    int significance = -1;

    // Appends the atom, which must outlive the residue; the first atom names the
    // residue, a later one that disagrees with it on name, number or significance is
    // reported (and kept).
    void addAtom(const PdbAtom& atom);
    void addAtom(const PdbAtom&&) = delete;
};
