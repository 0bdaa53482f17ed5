#pragma once
// The element of a PDB ATOM or HETATM record.

#include "molecule/atom_name.hpp"

#include <string_view>

// Columns 77-78 when they hold a letter; otherwise inferred from the atom name in
// columns 13-16 as the PDB lays it out: the element symbol is right-justified in
// columns 13-14. Upper case; empty when neither gives a letter. `record` is the line
// without its line end.
ElementSymbol pdbElement(std::string_view record);
