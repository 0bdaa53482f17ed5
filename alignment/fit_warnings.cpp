/*
 * Composes the warning lines for one fit of an entry pocket onto a reference pocket. The lines
 * come in a fixed order: too few pairs, listed residues without a partner on the reference side
 * and then on the entry side, and finally pairs whose residue names or first atoms differ. A pair
 * carries two kinds of index, one into the listed residues and one into the structure's residues,
 * and they must not be mixed up.
 */
#include "alignment/fit_warnings.hpp"

#include <algorithm>

namespace {

// The index must not be negative: the cast would turn -1 into a huge position.
const aminoAcid& residueAt(const caList& residues, int index)
{
    return residues.residues[static_cast<std::size_t>(index)];
}

// "ARG 213" or "HIS 60A"
std::string residueName(const aminoAcid& residue)
{
    std::string name = residue.resName.str() + " " + std::to_string(residue.resNum);
    if (!residue.atoms.empty() && residue.atoms.front().insertionCode != ' ')
        name += residue.atoms.front().insertionCode;
    return name;
}

// The listed residues of one pocket that no pair uses.
std::string unpaired(const std::vector<PocketResidue>& listed, const std::vector<int>& used, const caList& own,
                     const caList& other)
{
    // used holds positions in listed, not residue numbers, so the same number in two chains stays
    // distinct.
    std::string lines;
    for (std::size_t i = 0; i < listed.size(); ++i)
        if (std::find(used.begin(), used.end(), static_cast<int>(i)) == used.end())
            lines += "WARNING: Residue " + listed[i].text() + " of the pocket of [" + own.fileName +
                     "] has no partner in the pocket of [" + other.fileName + "] and is not fitted.\n";
    return lines;
}

}  // namespace

std::string fitWarnings(const std::vector<ResiduePair>& pairs, const std::vector<PocketResidue>& refResidues,
                        const caList& ref, const std::vector<PocketResidue>& entryResidues, const caList& entry,
                        FitAtoms atoms)
{
    std::string lines;
    // An empty list of pairs gets no line here; the listed residues then all appear as unpaired
    // below.
    if (pairs.size() == 1)
        lines += "WARNING: One residue pair cannot fix a rotation: the fit only moves one atom onto the other, "
                 "and its RMSD of 0 says nothing.\n";
    else if (pairs.size() == 2)
        lines += "WARNING: Two residue pairs leave the rotation about the axis through them free: the fit is not "
                 "fixed and its RMSD says little.\n";
    std::vector<int> refUsed;
    std::vector<int> entryUsed;
    for (const ResiduePair& pair : pairs) {
        refUsed.push_back(pair.refListed);
        entryUsed.push_back(pair.entryListed);
    }
    lines += unpaired(refResidues, refUsed, ref, entry);
    lines += unpaired(entryResidues, entryUsed, entry, ref);
    for (const ResiduePair& pair : pairs) {
        // A negative index refers to no residue of the structure, so there is nothing to compare.
        // Such a pair still counts above, and its listed residues as used.
        if (pair.refIndex < 0 || pair.entryIndex < 0)
            continue;
        const aminoAcid& a = residueAt(ref, pair.refIndex);
        const aminoAcid& b = residueAt(entry, pair.entryIndex);
        if (a.resName != b.resName)
            lines += "WARNING: Paired residues differ: " + residueName(a) + " of [" + ref.fileName + "] ~ " +
                     residueName(b) + " of [" + entry.fileName + "].\n";
        // Past this point both residues need at least one atom.
        const std::string_view atomA = a.atoms.front().atomName;
        const std::string_view atomB = b.atoms.front().atomName;
        // The other choices match atoms by name, so only the first-atom fit can put unlike atoms
        // together.
        if (atoms == FitAtoms::first && atomA != atomB)
            lines += "WARNING: Paired first atoms differ: " + std::string(atomA) + " of " + residueName(a) + " ~ " +
                     std::string(atomB) + " of " + residueName(b) + " of [" + entry.fileName +
                     "]: a residue lacks atoms.\n";
    }
    return lines;
}

std::string fewPairsNote(std::size_t pairs)
{
    // Zero pairs give no note, just as three or more do.
    if (pairs == 1)
        return " (1 pair)";
    if (pairs == 2)
        return " (2 pairs)";
    return {};
}
