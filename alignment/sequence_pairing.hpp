#pragma once
// Pairs the residues of two pockets through a global alignment of the sequences of
// their chains, one chain per pocket (the chain of its listed residues): a listed
// residue pairs with the reference residue aligned to it when that one is listed too.

#include "alignment/pocket_residue.hpp"
#include "alignment/residue_pairing.hpp"
#include "molecule/ca_list.hpp"

#include <string>
#include <vector>

struct SequencePairing {
    std::vector<ResiduePair> pairs;  // in the entry's list order; the number is the entry residue's
    std::string refChain;
    std::string entryChain;
    double identity = 0;  // of the two chains' sequences, percent of the shorter one
};

// A listed residue that its structure lacks, a pocket across chains and a chain
// without amino acids throw InputError.
SequencePairing pairResiduesBySequence(const std::vector<PocketResidue>& refResidues, const caList& refResidueList,
                                       const std::vector<PocketResidue>& entryResidues,
                                       const caList& entryResidueList);
