#pragma once
// One atom record of a structure.

#include "molecule/atom_name.hpp"

#include <array>
#include <string>
#include <type_traits>

enum class PdbRecord { atom, hetatm };

class PdbAtom {
public:
    int serial = 0;
    AtomName atomName;                  // without blanks, e.g. "CA"; its first letter picks the drawing style
    AtomName resName;                   // without blanks, e.g. "ALA"
    int resNum = 0;
    std::array<double, 3> coord{};
    int significance = 0;               // a class number that residues compare; -1 in every AtomList
    ChainName chainId;                  // the author's chain name; empty when the file gives none
    ElementSymbol element;              // upper case, e.g. "C", "FE"; empty when unknown
    char insertionCode = ' ';           // part of the residue's identity with resNum (60, 60A); ' ' for none
    float occupancy = 1.0f;             // as read; 1 where the file gives none
    float bFactor = 0.0f;               // as read; 0 where the file gives none

    PdbAtom clone() const;              // a copy of every field
    // One ATOM or HETATM record: 98 columns + "\n" (pdb_record_writer.cpp).
    std::string toPdbLine(PdbRecord kind = PdbRecord::atom) const;
    // The TER record that ends this atom's chain: 27 columns + "\n".
    std::string toTerLine() const;
};

// Lists of atoms are copied and filled as plain blocks of memory.
static_assert(std::is_trivially_copyable_v<PdbAtom>);
