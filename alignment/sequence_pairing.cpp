/*
 * Reduces each pocket to one chain, aligns the letters of the two chains and carries every listed
 * entry residue across that alignment. The path goes from residue index to sequence position, over
 * to a reference position and back to a residue index. A residue that finds no listed partner is
 * left out without a message, while input that gives no usable chain throws before anything is
 * aligned.
 */
#include "alignment/sequence_pairing.hpp"

#include "alignment/sequence_alignment.hpp"
#include "common/input_error.hpp"

#include <algorithm>

namespace {

// residues and sequence grow together, so the letter at position p belongs to residues[p]; this is
// what lets alignment positions serve as indices.
struct PocketChain {
    std::string chain;
    std::vector<int> listed;    // the listed residues, indices into the residue list
    std::vector<int> residues;  // the chain's residues in file order, indices into the residue list
    std::string sequence;       // their one-letter codes
};

// The residue needs at least one atom, since the chain is read from the first.
std::string chainOf(const caList& list, int index)
{
    return list.residues[static_cast<std::size_t>(index)].atoms.front().chainId.str();
}

PocketChain pocketChain(const std::vector<PocketResidue>& listed, const caList& list)
{
    PocketChain pocket;
    for (const PocketResidue& residue : listed) {
        const int index = findPocketResidue(list, residue).index;
        if (index == -1)
            throw InputError(std::string(kResiduesMissing));
        pocket.listed.push_back(index);
        const std::string chain = chainOf(list, index);
        // The first listed residue only sets the chain; from the second on, each must match it.
        if (pocket.listed.size() > 1 && chain != pocket.chain)
            throw InputError("ERROR: The pocket of [" + list.fileName + "] lies in chains " + pocket.chain + " and " +
                             chain + "; pairing by sequence takes one chain per pocket. Exiting!\n");
        pocket.chain = chain;
    }
    // The test for atoms has to come first, because chainOf reads the front atom.
    for (int k = 0; k < list.numResidues; ++k)
        if (!list.residues[static_cast<std::size_t>(k)].atoms.empty() && chainOf(list, k) == pocket.chain) {
            pocket.residues.push_back(k);
            pocket.sequence += residueLetter(list.residues[static_cast<std::size_t>(k)].resName.view());
        }
    // all_of also holds for an empty sequence, so a chain without residues ends here too.
    if (std::all_of(pocket.sequence.begin(), pocket.sequence.end(), [](char c) { return c == 'X'; }))
        throw InputError("ERROR: Chain [" + pocket.chain + "] of [" + list.fileName +
                         "] has no amino acid sequence to pair residues by. Exiting!\n");
    return pocket;
}

// Gives residues.size() when the index is absent.
int positionOf(const std::vector<int>& residues, int index)
{
    return static_cast<int>(std::find(residues.begin(), residues.end(), index) - residues.begin());
}

}  // namespace

SequencePairing pairResiduesBySequence(const std::vector<PocketResidue>& refResidues, const caList& refResidueList,
                                       const std::vector<PocketResidue>& entryResidues,
                                       const caList& entryResidueList)
{
    const PocketChain ref = pocketChain(refResidues, refResidueList);
    const PocketChain entry = pocketChain(entryResidues, entryResidueList);
    const SequenceAlignment alignment = alignSequences(ref.sequence, entry.sequence);
    SequencePairing pairing{{}, ref.chain, entry.chain, alignment.identity};
    for (std::size_t entryListed = 0; entryListed < entry.listed.size(); ++entryListed) {
        const int entryIndex = entry.listed[entryListed];
        const int position = positionOf(entry.residues, entryIndex);
        // partners maps reference to entry, so the reverse lookup searches by value: with partners
        // {0, -1, 1}, entry position 1 is found at reference position 2. Unaligned reference
        // positions hold -1 and cannot match.
        const auto partner = std::find(alignment.partners.begin(), alignment.partners.end(), position);
        if (partner == alignment.partners.end())
            continue;
        const int refIndex = ref.residues[static_cast<std::size_t>(partner - alignment.partners.begin())];
        const auto refListed = std::find(ref.listed.begin(), ref.listed.end(), refIndex);
        if (refListed == ref.listed.end())
            continue;
        const PdbAtom& first = entryResidueList.residues[static_cast<std::size_t>(entryIndex)].atoms.front();
        pairing.pairs.push_back({first.resNum, first.insertionCode, refIndex, entryIndex,
                                 static_cast<int>(refListed - ref.listed.begin()), static_cast<int>(entryListed)});
    }
    return pairing;
}
