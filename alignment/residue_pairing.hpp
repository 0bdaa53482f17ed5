#pragma once
// Pairs the residues of two pockets by residue number and insertion code.

#include "alignment/pocket_residue.hpp"
#include "molecule/ca_list.hpp"

#include <string_view>
#include <vector>

struct ResiduePair {
    int resNum = 0;
    char insertionCode = ' ';
    int refIndex = -1;    // into the reference's residues; -1 when none is found
    int entryIndex = -1;  // the same for the entry
    int refListed = -1;   // the place in the reference's list
    int entryListed = -1; // the place in the entry's list
};

// The residue numbers (with insertion codes) that both lists hold, in the order of the
// shorter list (the entry's when both have the same length). A number listed more than
// once (a pocket across chains) pairs its occurrences in list order. Each listed residue is found as
// findPocketResidue finds it: the last residue in file order with its number, and
// its chain when the list names one.
std::vector<ResiduePair> pairResidues(const std::vector<PocketResidue>& refResidues, const caList& refResidueList,
                                      const std::vector<PocketResidue>& entryResidues,
                                      const caList& entryResidueList);

// The pairs of pairResidues, checked: no residue number in common, or a listed
// number that a structure lacks, throws InputError.
std::vector<ResiduePair> checkedPairs(const std::vector<PocketResidue>& refResidues, const caList& refResidueList,
                                      const std::vector<PocketResidue>& entryResidues,
                                      const caList& entryResidueList);

// A listed residue to be paired that its structure lacks.
inline constexpr std::string_view kResiduesMissing =
    "ERROR: PDB file does not contain the amino acids required for alignment! Exitting!\n";
