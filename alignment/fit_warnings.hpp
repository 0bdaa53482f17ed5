#pragma once
// The WARNING lines that say when a fit is less than it looks: too few pairs to fix the
// rotation, listed residues left without a partner, and pairs of unlike residues or atoms.

#include "alignment/fit_atoms.hpp"
#include "alignment/pocket_residue.hpp"
#include "alignment/residue_pairing.hpp"
#include "molecule/ca_list.hpp"

#include <string>
#include <vector>

// Each line begins with "WARNING" and ends with a newline; empty when the fit is sound.
// Unlike first atoms are reported when the fit takes the first atoms.
std::string fitWarnings(const std::vector<ResiduePair>& pairs, const std::vector<PocketResidue>& refResidues,
                        const caList& ref, const std::vector<PocketResidue>& entryResidues, const caList& entry,
                        FitAtoms atoms);

// " (1 pair)" or " (2 pairs)" after the RMSD of a fit that fewer than three pairs fix;
// empty otherwise.
std::string fewPairsNote(std::size_t pairs);
