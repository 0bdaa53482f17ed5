/*
 * Turns the text of a residue list into residues and looks them up in a structure.
 * parsePocketResidues cuts the text at separators and lets residueOf judge each piece; a bad piece
 * does not throw, but the first one is recorded for the caller and parsing goes on.
 * findPocketResidue then scans a structure's residues for one parsed residue.
 */
#include "alignment/pocket_residue.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

constexpr std::string_view kResidueSeparators = "{},\r\t\n\v\f ";

bool isChainName(std::string_view chain)
{
    return !chain.empty() && chain.size() <= 4 &&
           std::all_of(chain.begin(), chain.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// "25", "-3", "+7", "60A", "A:25", "A:60A"; none for any other text.
std::optional<PocketResidue> residueOf(std::string_view piece)
{
    PocketResidue residue;
    if (const std::size_t colon = piece.find(':'); colon != piece.npos) {
        // ":25" fails here for its empty name; "A:B:25" passes and fails below, where "B:25" does
        // not start with a number.
        if (!isChainName(piece.substr(0, colon)))
            return std::nullopt;
        residue.chain = std::string(piece.substr(0, colon));
        piece.remove_prefix(colon + 1);
    }
    // from_chars takes a minus sign but no plus, so one plus is dropped first. In "+-3" it stays,
    // which makes the number fail.
    if (piece.starts_with('+') && !piece.starts_with("+-"))
        piece.remove_prefix(1);
    // A number too large for int sets error, and the piece is refused rather than cut short.
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), residue.resNum);
    if (piece.empty() || error != std::errc() || end == piece.data())
        return std::nullopt;
    const std::string_view rest(end, static_cast<std::size_t>(piece.data() + piece.size() - end));
    if (rest.size() > 1 || (rest.size() == 1 && !std::isalpha(static_cast<unsigned char>(rest.front()))))
        return std::nullopt;
    if (!rest.empty())
        residue.insertionCode = rest.front();
    return residue;
}

}  // namespace

std::string PocketResidue::text() const
{
    std::string number = std::to_string(resNum);
    if (insertionCode != ' ')
        number += insertionCode;
    return chain.empty() ? number : chain + ":" + number;
}

PocketResidueList parsePocketResidues(std::string_view word)
{
    PocketResidueList list;
    word = word.substr(0, word.find('\0'));  // a NUL ends the word as it ends a C string
    int position = 0;
    for (std::size_t start = 0; (start = word.find_first_not_of(kResidueSeparators, start)) != word.npos;) {
        const std::size_t end = std::min(word.find_first_of(kResidueSeparators, start), word.size());
        const std::string_view piece = word.substr(start, end - start);
        start = end;
        // Repeated and malformed pieces count as well: in "{25,25,x}" the x is at position 3.
        ++position;
        std::optional<PocketResidue> residue = residueOf(piece);
        if (!residue) {
            if (!list.malformed)
                list.malformed = MalformedResidue{std::string(piece), position};
            continue;
        }
        // A residue listed twice is kept once, at its first place.
        if (std::find(list.residues.begin(), list.residues.end(), *residue) == list.residues.end())
            list.residues.push_back(std::move(*residue));
    }
    return list;
}

ResidueMatch findPocketResidue(const caList& residues, const PocketResidue& wanted)
{
    ResidueMatch match;
    for (int k = 0; k < residues.numResidues; ++k) {
        const aminoAcid& residue = residues.residues[static_cast<std::size_t>(k)];
        // The insertion code is read from the first atom, hence the test for an empty residue
        // before it.
        if (residue.resNum != wanted.resNum || residue.atoms.empty() ||
            residue.atoms.front().insertionCode != wanted.insertionCode)
            continue;
        const std::string chain = residue.atoms.front().chainId.str();
        if (!wanted.chain.empty() && chain != wanted.chain)
            continue;
        // A later residue replaces an earlier one, as the pairing always had it.
        match.index = k;
        // If chain A and, after it, chain B have a 25, a plain 25 ends with the index of B's
        // residue and the chains A and B.
        if (wanted.chain.empty() && std::find(match.chains.begin(), match.chains.end(), chain) == match.chains.end())
            match.chains.push_back(chain);
    }
    return match;
}
