#pragma once
// Atoms with the given fields, for the molecule and pocket tests.

#include "molecule/pdb_atom.hpp"

#include <array>
#include <string>

inline PdbAtom makeAtom(int serial, const std::string& name, const std::string& resName, int resNum,
                        std::array<double, 3> coord = {}, int significance = -1)
{
    return PdbAtom{serial, name, resName, resNum, coord, significance, {}, {}};
}

// A carbon "C1" of a residue at a place: enough for the tests of which residues and
// ligands lie near each other.
inline PdbAtom residueAtom(const std::string& resName, int resNum, const std::string& chain,
                           std::array<double, 3> coord, char insertionCode = ' ')
{
    PdbAtom atom;
    atom.atomName = "C1";
    atom.resName = resName;
    atom.resNum = resNum;
    atom.insertionCode = insertionCode;
    atom.chainId = chain;
    atom.coord = coord;
    return atom;
}
