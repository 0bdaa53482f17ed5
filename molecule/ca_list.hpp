#pragma once
// The residue view of a structure: its selected atoms grouped into residues, plus a bag
// of the unselected ones. The residues refer to the AtomList's atoms in place, so the
// list must outlive the view and keep its atoms as they are; the bag holds copies.

#include "molecule/amino_acid.hpp"
#include "molecule/atom_bag.hpp"
#include "molecule/atom_list.hpp"

#include <memory>
#include <memory_resource>
#include <string>
#include <vector>

class caList {
public:
    explicit caList(const AtomList& list);
    explicit caList(const AtomList&&) = delete;  // a temporary list would leave the residues dangling

private:
    // The residues' atom references, all in one block sized for them up front: a
    // structure of a million atoms has a hundred thousand residues, and an allocation
    // for each cost a quarter of its load. Declared first, so that it outlives the
    // residues.
    std::unique_ptr<std::pmr::monotonic_buffer_resource> residueAtoms_;

public:
    std::vector<aminoAcid> residues;    // file order
    atomBag otherAtoms;
    int numResidues = 0;
    std::string fileName;
    void addResidue(aminoAcid residue);
};
