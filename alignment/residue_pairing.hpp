#pragma once
// Pairs the residues of two pockets by residue number and fits one onto the other.

#include "alignment/superposition.hpp"
#include "common/id_table.hpp"
#include "molecule/ca_list.hpp"

#include <vector>

struct ResiduePair {
    int resNum = 0;
    int refIndex = -1;    // into the reference's residues; -1 when none carries the number
    int entryIndex = -1;  // the same for the entry
};

// The residue numbers that both sets list, in the order of the smaller set (the
// entry's when both have the same size), each with the last residue of each
// structure that carries it.
std::vector<ResiduePair> pairResidues(IdTable refResidues, const caList& refResidueList, IdTable entryResidues,
                                      const caList& entryResidueList);

// The transform that places the entry's paired residues onto the reference's,
// each residue represented by its first atom; the RMSD of the fit is stored
// through rmsd. No residue number in common, or a listed number that a
// structure lacks, throws InputError.
Transform alignPocket(IdTable refResidues, const caList& refResidueList, IdTable entryResidues,
                      const caList& entryResidueList, double& rmsd);
