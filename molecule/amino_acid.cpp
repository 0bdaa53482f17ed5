/*
 * Builds a residue atom by atom: the first atom sets the name, number and significance that each
 * later one is compared with, and a mismatch only prints a message.
 */
#include "molecule/amino_acid.hpp"

#include <cstdio>

void aminoAcid::addAtom(const PdbAtom& added)
{
    atoms.push_back(added);
    ++numAtoms;
    // The count has already gone up, so 1 means the atom just added is the first.
    if (numAtoms == 1) {
        resName = added.resName;
        hasResName = true;
        resNum = added.resNum;
        significance = added.significance;
        return;
    }
    if (resName != added.resName || resNum != added.resNum || significance != added.significance) {
        std::printf("ERROR: Inconsistant Residue name (%s vs %s) or Inconsistant residue # (%i vs %i) "
                    "or Inconsistant significance (%i vs %i)\n",
                    resName.c_str(), added.resName.c_str(), resNum, added.resNum, significance,
                    added.significance);
        std::fflush(stdout);
    }
}
