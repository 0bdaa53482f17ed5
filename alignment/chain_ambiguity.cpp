/*
 * Collects one warning line for each listed residue that gives no chain and that the structure
 * carries in more than one chain.
 */
#include "alignment/chain_ambiguity.hpp"

namespace {

std::string chainName(const std::string& chain) { return chain.empty() ? "(blank)" : chain; }

// "A", "A and B", "A, B and C"
std::string chainNames(const std::vector<std::string>& chains)
{
    std::string text;
    // The separator precedes the name, so two chains give "A and B" and three give "A", ", B", "
    // and C".
    for (std::size_t i = 0; i < chains.size(); ++i)
        text += (i == 0 ? "" : i + 1 == chains.size() ? " and " : ", ") + chainName(chains[i]);
    return text;
}

} // namespace

std::string chainAmbiguityWarnings(const caList& residues, const std::vector<PocketResidue>& listed,
                                   const std::string& fileName)
{
    std::string warnings;
    for (const PocketResidue& residue : listed) {
        if (!residue.chain.empty())
            continue;
        const ResidueMatch match = findPocketResidue(residues, residue);
        // The chain reported as used is the last element of match.chains, so the message depends
        // on that order.
        if (match.chains.size() > 1)
            warnings += "WARNING: Residue " + residue.text() + " of [" + fileName + "] occurs in chains " +
                        chainNames(match.chains) + "; chain " + chainName(match.chains.back()) +
                        ", the last in the file, is used.\n";
    }
    return warnings;
}
