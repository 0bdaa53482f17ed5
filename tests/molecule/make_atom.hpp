#pragma once
// An atom with the given fields, for the molecule tests.

#include "molecule/pdb_atom.hpp"

#include <array>
#include <string>

inline PdbAtom makeAtom(int serial, const std::string& name, const std::string& resName, int resNum,
                        std::array<double, 3> coord = {}, int significance = -1)
{
    return PdbAtom{serial, name, resName, resNum, coord, significance, {}, {}};
}
