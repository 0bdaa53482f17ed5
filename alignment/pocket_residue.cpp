#include "alignment/pocket_residue.hpp"

#include "common/text_numbers.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

constexpr std::string_view kResidueSeparators = "{},\r\t\n";

// "A:25": a chain of 1 to 4 letters or digits, a colon, a whole decimal number.
std::optional<PocketResidue> chainResidue(std::string_view piece)
{
    const std::size_t colon = piece.find(':');
    const std::string_view chain = piece.substr(0, colon);
    std::string_view number = piece.substr(colon + 1);
    if (chain.empty() || chain.size() > 4 ||
        !std::all_of(chain.begin(), chain.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    if (number.starts_with('+'))
        number.remove_prefix(1);
    int resNum = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), resNum);
    if (number.empty() || error != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    return PocketResidue{std::string(chain), resNum};
}

}  // namespace

std::string PocketResidue::text() const
{
    return chain.empty() ? std::to_string(resNum) : chain + ":" + std::to_string(resNum);
}

PocketResidueList parsePocketResidues(std::string_view word)
{
    PocketResidueList list;
    word = word.substr(0, word.find('\0'));  // a NUL ends the word as it ends a C string
    for (std::size_t start = 0; (start = word.find_first_not_of(kResidueSeparators, start)) != word.npos;) {
        const std::size_t end = std::min(word.find_first_of(kResidueSeparators, start), word.size());
        const std::string_view piece = word.substr(start, end - start);
        start = end;
        std::optional<PocketResidue> residue = PocketResidue{"", atoiToken(piece)};
        if (piece.find(':') != piece.npos)
            residue = chainResidue(piece);
        if (!residue) {
            if (!list.malformed)
                list.malformed = std::string(piece);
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
        if (residue.resNum != wanted.resNum || residue.atoms.empty())
            continue;
        const std::string chain = residue.atoms.front().chainId.str();
        if (!wanted.chain.empty() && chain != wanted.chain)
            continue;
        // A later residue replaces an earlier one, as the pairing always had it.
        match.index = k;
        if (wanted.chain.empty() && std::find(match.chains.begin(), match.chains.end(), chain) == match.chains.end())
            match.chains.push_back(chain);
    }
    return match;
}
