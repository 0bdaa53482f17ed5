#pragma once
// One structure: every atom of one PDB file, in file order, with a selection mark per atom.

#include "molecule/pdb_atom.hpp"

#include <array>
#include <string>
#include <vector>

class AtomList {
public:
    explicit AtomList(int numAtoms);    // atoms with serial 0, resNum 0, significance -1; selected all 0
    AtomList(const AtomList& other);    // a deep copy
    AtomList(AtomList&&) = default;
    AtomList& operator=(const AtomList&) = default;
    AtomList& operator=(AtomList&&) = default;
    ~AtomList() = default;

    std::string fileName;
    int numAtoms;
    std::vector<PdbAtom> atoms;         // file order
    std::vector<unsigned char> selected;// 0 or 1 per atom

    // Mean position of the atoms; the origin for a list without atoms.
    std::array<double, 3> centroid() const;
};
