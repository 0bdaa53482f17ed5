#include "alignment/pocket_residue.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>

namespace {

constexpr std::string_view kResidueSeparators = "{},\r\t\n";

// The leading decimal number of a piece: white space skipped, an optional sign, then
// digits; 0 when there is none. Values beyond int saturate.
int leadingInt(std::string_view piece)
{
    std::size_t i = 0;
    while (i < piece.size() && (piece[i] == ' ' || (piece[i] >= '\t' && piece[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-'))
        negative = piece[i++] == '-';
    long long value = 0;
    for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i)
        value = std::min(value * 10 + (piece[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp(value, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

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
        std::optional<PocketResidue> residue = PocketResidue{"", leadingInt(piece)};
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
