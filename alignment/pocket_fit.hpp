#pragma once
// One entry's fit onto the reference: its residue pairs (by number or by sequence) and
// the least-squares fit of the chosen atoms of each pair.

#include "alignment/fit_atoms.hpp"
#include "alignment/pairing.hpp"
#include "alignment/pocket_residue.hpp"
#include "alignment/residue_pairing.hpp"
#include "alignment/superposition.hpp"
#include "molecule/ca_list.hpp"

#include <optional>
#include <string>
#include <vector>

struct PocketFit {
    Pairing pairing = Pairing::number;
    FitAtoms atoms = FitAtoms::first;
    std::vector<ResiduePair> pairs;
    // With pairing by sequence: the two chains and the identity of their sequences.
    std::string refChain, entryChain;
    double identity = 0;
    FitPoints points;
    std::vector<std::size_t> pairOfPoint;  // the pair each point belongs to
    Transform transform{};
    double rmsd = 0;
    std::vector<double> distances;  // of each point pair after the fit
};

// Pairs and fits; no pair, a paired residue that a structure lacks, or pairs without
// an atom to fit throw InputError.
PocketFit fitPocket(const std::vector<PocketResidue>& refResidues, const caList& refResidueList,
                    const std::vector<PocketResidue>& entryResidues, const caList& entryResidueList, Pairing pairing,
                    FitAtoms atoms);

// The line that tells what the fit used, e.g. "Fitted 16 residue pairs onto the
// reference, each residue by its first atom: N (32 residues).\n"
std::string pairsLine(const PocketFit& fit, const caList& ref, const caList& entry);

// The fit by number of the first atoms: its transform, the RMSD stored through rmsd.
Transform alignPocket(const std::vector<PocketResidue>& refResidues, const caList& refResidueList,
                      const std::vector<PocketResidue>& entryResidues, const caList& entryResidueList, double& rmsd);
