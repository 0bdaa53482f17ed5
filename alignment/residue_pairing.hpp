#pragma once
// Pairs the residues of two pockets by residue number and insertion code, and fits one
// onto the other.

#include "alignment/pocket_residue.hpp"
#include "alignment/superposition.hpp"
#include "molecule/ca_list.hpp"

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

// The transform that places the entry's paired residues onto the reference's,
// each residue represented by its first atom; the RMSD of the fit is stored
// through rmsd. No residue number in common, or a listed number that a
// structure lacks, throws InputError.
Transform alignPocket(const std::vector<PocketResidue>& refResidues, const caList& refResidueList,
                      const std::vector<PocketResidue>& entryResidues, const caList& entryResidueList, double& rmsd);
