#pragma once
// The residue view of a structure: its selected atoms grouped into residues, plus a bag
// of the unselected ones. Holds copies, so it and its AtomList live independently.

#include "molecule/amino_acid.hpp"
#include "molecule/atom_bag.hpp"
#include "molecule/atom_list.hpp"

#include <string>
#include <vector>

class caList {
public:
    explicit caList(const AtomList& list);
    std::vector<aminoAcid> residues;    // file order
    atomBag otherAtoms;
    int numResidues = 0;
    std::string fileName;
    void addResidue(aminoAcid residue);
};
