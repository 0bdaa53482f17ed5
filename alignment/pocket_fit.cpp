/*
 * Turns two listed pockets into one superposition. fitPocket pairs the residues by number or by
 * sequence, lets the pairs contribute points, and passes the points to superpose; the PocketFit it
 * returns keeps the pairs, points and distances. pairsLine describes such a fit and must get the
 * same two residue lists, because the pairs hold indices into them.
 */
#include "alignment/pocket_fit.hpp"

#include "alignment/sequence_pairing.hpp"
#include "common/input_error.hpp"

#include <algorithm>
#include <cstdio>

namespace {

const aminoAcid& residueAt(const caList& list, int index) { return list.residues[static_cast<std::size_t>(index)]; }

// "first atom: N (32 residues)": the names of the first atoms, each with the number
// of residues it stands for, in order of first use.
std::string firstAtomNames(const PocketFit& fit, const caList& ref, const caList& entry)
{
    // A vector searched by name keeps the order of first use. Both sides of a pair are counted, so
    // 16 pairs add up to 32 residues.
    std::vector<std::pair<std::string, int>> used;
    const auto count = [&used](const caList& list, int index) {
        // Needs a residue with an atom; findPocketResidue passes over those without, so pairs made
        // by number meet this.
        const std::string name = residueAt(list, index).atoms.front().atomName.str();
        auto it = std::find_if(used.begin(), used.end(), [&](const auto& u) { return u.first == name; });
        if (it == used.end())
            used.emplace_back(name, 1);
        else
            ++it->second;
    };
    for (const ResiduePair& pair : fit.pairs) {
        count(ref, pair.refIndex);
        count(entry, pair.entryIndex);
    }
    std::string text = "first atom:";
    for (std::size_t i = 0; i < used.size(); ++i)
        text += (i == 0 ? " " : ", ") + used[i].first + " (" + std::to_string(used[i].second) + " residues)";
    return text;
}

std::string percent(double value)
{
    char text[32];
    // One decimal: 45.67 becomes 45.7.
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}  // namespace

PocketFit fitPocket(const std::vector<PocketResidue>& refResidues, const caList& refResidueList,
                    const std::vector<PocketResidue>& entryResidues, const caList& entryResidueList, Pairing pairing,
                    FitAtoms atoms)
{
    PocketFit fit;
    fit.pairing = pairing;
    fit.atoms = atoms;
    if (pairing == Pairing::number) {
        fit.pairs = checkedPairs(refResidues, refResidueList, entryResidues, entryResidueList);
    } else {
        SequencePairing bySequence =
            pairResiduesBySequence(refResidues, refResidueList, entryResidues, entryResidueList);
        // Checked here because the sequence pairing can come back without pairs, whereas
        // checkedPairs throws by itself.
        if (bySequence.pairs.empty())
            throw InputError("ERROR: No listed residue of [" + entryResidueList.fileName +
                             "] is aligned to a listed residue of [" + refResidueList.fileName + "]! Exiting!\n");
        fit.pairs = std::move(bySequence.pairs);
        fit.refChain = std::move(bySequence.refChain);
        fit.entryChain = std::move(bySequence.entryChain);
        fit.identity = bySequence.identity;
    }
    for (std::size_t p = 0; p < fit.pairs.size(); ++p) {
        addFitAtoms(residueAt(refResidueList, fit.pairs[p].refIndex), residueAt(entryResidueList, fit.pairs[p].entryIndex),
                    atoms, fit.points);
        // resize fills only the new places: if pair 0 gives four points and pair 1 three, the
        // result is 0, 0, 0, 0, 1, 1, 1. A pair that gives none adds nothing.
        fit.pairOfPoint.resize(fit.points.ref.size(), p);
    }
    if (fit.points.ref.empty())
        throw InputError("ERROR: The residue pairs of [" + entryResidueList.fileName + "] and [" +
                         refResidueList.fileName + "] share no " + std::string(fitAtomsName(atoms)) +
                         " atoms to fit! Exiting!\n");
    // superpose puts the RMSD in front of the distances. Once it is taken off, distances[i],
    // points.ref[i] and pairOfPoint[i] speak of the same point pair.
    fit.distances = superpose(fit.points.ref, fit.points.entry, fit.transform);
    fit.rmsd = fit.distances.front();
    fit.distances.erase(fit.distances.begin());
    return fit;
}

Transform alignPocket(const std::vector<PocketResidue>& refResidues, const caList& refResidueList,
                      const std::vector<PocketResidue>& entryResidues, const caList& entryResidueList, double& rmsd)
{
    // The matrix and the RMSD are all that is handed back; pairs and distances are dropped with
    // the local fit.
    const PocketFit fit =
        fitPocket(refResidues, refResidueList, entryResidues, entryResidueList, Pairing::number, FitAtoms::first);
    rmsd = fit.rmsd;
    return fit.transform;
}

std::string pairsLine(const PocketFit& fit, const caList& ref, const caList& entry)
{
    std::string line = "Fitted " + std::to_string(fit.pairs.size()) + " residue pairs onto the reference";
    if (fit.pairing == Pairing::sequence)
        line += ", paired by sequence (chain " + fit.entryChain + " with the reference's chain " + fit.refChain +
                ", " + percent(fit.identity) + " % identical)";
    // Used by the cases that fit a chosen set of atoms; with first atoms, their names and residue
    // counts are told instead.
    const std::string count = ": " + std::to_string(fit.points.ref.size()) + " atom pairs.\n";
    switch (fit.atoms) {
    case FitAtoms::first:
        return line + ", each residue by its " + firstAtomNames(fit, ref, entry) + ".\n";
    case FitAtoms::CA:
        return line + ", each residue by its CA atom" + count;
    case FitAtoms::backbone:
        return line + ", each residue by its backbone atoms N, CA, C and O" + count;
    case FitAtoms::heavy:
        return line + ", each residue by the heavy atoms that both residues have" + count;
    }
    return line;
}
