/*
 * Turns a ligand named by the user into the list of residues around it. parseLigandChoice reads
 * the word, ligandCopies cuts the HETATM atoms into copies, isChosen matches the two, and
 * residuesAround collects the residues near one copy, which pocketList writes as a braced list. A
 * LigandCopy only views the caller's atoms and must hold at least one, because its first atom
 * supplies its name, chain and number.
 */
#include "alignment/ligand_pocket.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace {

bool sameResidue(const PdbAtom& a, const PdbAtom& b)
{
    return a.resNum == b.resNum && a.insertionCode == b.insertionCode && a.chainId.view() == b.chainId.view() &&
           a.resName.view() == b.resName.view();
}

std::string numberText(int resNum, char insertionCode)
{
    return std::to_string(resNum) + (insertionCode == ' ' ? std::string() : std::string(1, insertionCode));
}

// "390" or "390A": a whole number and at most one letter.
std::optional<LigandChoice::Copy> copyNumber(std::string_view text)
{
    LigandChoice::Copy copy;
    // The letter comes off before the number is read: "390A" gives 390 and 'A'. The cast is needed
    // because isalpha is undefined for negative char values.
    if (!text.empty() && std::isalpha(static_cast<unsigned char>(text.back()))) {
        copy.insertionCode = text.back();
        text.remove_suffix(1);
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), copy.resNum);
    // The whole text must be used up, so "39x0" fails, as do a lone letter, which leaves nothing
    // to read, and a number too large for an int.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return copy;
}

bool isNameText(std::string_view text, std::size_t longest)
{
    return !text.empty() && text.size() <= longest &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

}  // namespace

std::string LigandCopy::text() const
{
    const PdbAtom& first = atoms.front();
    return first.chainId.str() + ":" + first.resName.str() + ":" + numberText(first.resNum, first.insertionCode);
}

std::string LigandChoice::text() const
{
    return copy ? copy->chain + ":" + name + ":" + numberText(copy->resNum, copy->insertionCode) : name;
}

std::optional<LigandChoice> parseLigandChoice(std::string_view word)
{
    // In "A:NAG:390" the colons are at 1 and 5, so the name is the three characters from 2. With
    // ":478:200" the first is at 0 and the chain is empty.
    const std::size_t first = word.find(':');
    if (first == word.npos)
        return isNameText(word, 3) ? std::optional(LigandChoice{std::string(word), std::nullopt}) : std::nullopt;
    const std::size_t second = word.find(':', first + 1);
    if (second == word.npos)
        return std::nullopt;
    const std::string_view chain = word.substr(0, first);
    const std::string_view name = word.substr(first + 1, second - first - 1);
    // A third colon ends up in this part and makes the number invalid.
    std::optional<LigandChoice::Copy> copy = copyNumber(word.substr(second + 1));
    if (!copy || !isNameText(name, 3) || (!chain.empty() && !isNameText(chain, 4)))
        return std::nullopt;
    // copyNumber leaves the chain empty, so it is filled in once all parts have passed.
    copy->chain = chain;
    return LigandChoice{std::string(name), std::move(copy)};
}

std::vector<LigandCopy> ligandCopies(std::span<const PdbAtom> hetAtoms)
{
    std::vector<LigandCopy> copies;
    for (auto first = hetAtoms.begin(); first != hetAtoms.end();) {
        // A run ends at the first atom that differs from the run's first one. That atom matches
        // itself, so no run is empty and the loop moves on. Atoms of one residue split by another
        // residue's become two copies.
        const auto last = std::find_if(first, hetAtoms.end(), [&](const PdbAtom& a) { return !sameResidue(a, *first); });
        copies.push_back({std::span(first, last)});
        first = last;
    }
    return copies;
}

bool isChosen(const LigandCopy& ligand, const LigandChoice& choice)
{
    const PdbAtom& first = ligand.atoms.front();
    if (first.resName.view() != choice.name)
        return false;
    // Without a copy the name alone decides. With one, an empty chain matches only a blank chain,
    // not any chain.
    return !choice.copy || (first.chainId.view() == choice.copy->chain && first.resNum == choice.copy->resNum &&
                            first.insertionCode == choice.copy->insertionCode);
}

std::vector<PocketResidue> residuesAround(std::span<const PdbAtom> atoms, const LigandCopy& ligand, double reach)
{
    // A ligand has tens of atoms: each structure atom inside the ligand's box, widened
    // by the reach, is measured against all of them.
    std::array<double, 3> low = ligand.atoms.front().coord, high = low;
    // One ligand atom at x = 10 with a reach of 5 gives the range 5 to 15; further atoms can only
    // widen it.
    for (const PdbAtom& atom : ligand.atoms)
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], atom.coord[k] - reach);
            high[k] = std::max(high[k], atom.coord[k] + reach);
        }
    // The box test is a cheap first filter and keeps its borders, so an atom exactly at the reach
    // still gets to the distance test.
    const auto near = [&](const PdbAtom& atom) {
        for (int k = 0; k < 3; ++k)
            if (atom.coord[k] < low[k] || atom.coord[k] > high[k])
                return false;
        return std::any_of(ligand.atoms.begin(), ligand.atoms.end(), [&](const PdbAtom& l) {
            double squared = 0;
            for (int k = 0; k < 3; ++k)
                squared += (atom.coord[k] - l.coord[k]) * (atom.coord[k] - l.coord[k]);
            // Comparing squares saves the root: offsets 3, 4, 0 give 25, which is within a reach
            // of 5.
            return squared <= reach * reach;
        });
    };
    std::vector<PocketResidue> residues;
    for (const PdbAtom& atom : atoms) {
        if (!near(atom))
            continue;
        // Chain, number and insertion code identify the residue, so its further near atoms find it
        // already listed.
        PocketResidue id{atom.chainId.str(), atom.resNum, atom.insertionCode};
        if (std::find(residues.begin(), residues.end(), id) == residues.end())
            residues.push_back(std::move(id));
    }
    return residues;
}

std::string pocketList(const std::vector<PocketResidue>& residues)
{
    std::string list = "{";
    // A size above 1 means that something follows the opening brace, so a comma is due. No
    // residues give "{}".
    for (const PocketResidue& residue : residues)
        list += (list.size() > 1 ? "," : "") + residue.text();
    return list + "}";
}
