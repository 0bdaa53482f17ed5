#pragma once
// A plain residue number (no chain) that several chains of a structure carry names
// the last of them in the file. The alignment and the surface commands say so alike.

#include "alignment/pocket_residue.hpp"
#include "molecule/ca_list.hpp"

#include <string>
#include <vector>

// One line per plain number of `listed` that several chains of `residues` carry:
// "WARNING: Residue 25 of [x.pdb] occurs in chains A and B; chain B, the last in the file, is used.\n".
// Empty when every number is plain in one chain or names its chain.
std::string chainAmbiguityWarnings(const caList& residues, const std::vector<PocketResidue>& listed,
                                   const std::string& fileName);
