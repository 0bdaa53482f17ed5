#include "alignment/sequence_alignment.hpp"

#include <gemmi/resinfo.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

namespace {

constexpr std::string_view kLetters = "ARNDCQEGHILKMFPSTWYVX";

// BLOSUM62 in the order of kLetters, doubled, as are the gap costs below: the half
// point of a gap extension becomes a whole number and the best alignments stay the same.
constexpr std::array<std::array<std::int8_t, 21>, 21> kBlosum62 = {{
    {4, -1, -2, -2, 0, -1, -1, 0, -2, -1, -1, -1, -1, -2, -1, 1, 0, -3, -2, 0, 0},
    {-1, 5, 0, -2, -3, 1, 0, -2, 0, -3, -2, 2, -1, -3, -2, -1, -1, -3, -2, -3, -1},
    {-2, 0, 6, 1, -3, 0, 0, 0, 1, -3, -3, 0, -2, -3, -2, 1, 0, -4, -2, -3, -1},
    {-2, -2, 1, 6, -3, 0, 2, -1, -1, -3, -4, -1, -3, -3, -1, 0, -1, -4, -3, -3, -1},
    {0, -3, -3, -3, 9, -3, -4, -3, -3, -1, -1, -3, -1, -2, -3, -1, -1, -2, -2, -1, -2},
    {-1, 1, 0, 0, -3, 5, 2, -2, 0, -3, -2, 1, 0, -3, -1, 0, -1, -2, -1, -2, -1},
    {-1, 0, 0, 2, -4, 2, 5, -2, 0, -3, -3, 1, -2, -3, -1, 0, -1, -3, -2, -2, -1},
    {0, -2, 0, -1, -3, -2, -2, 6, -2, -4, -4, -2, -3, -3, -2, 0, -2, -2, -3, -3, -1},
    {-2, 0, 1, -1, -3, 0, 0, -2, 8, -3, -3, -1, -2, -1, -2, -1, -2, -2, 2, -3, -1},
    {-1, -3, -3, -3, -1, -3, -3, -4, -3, 4, 2, -3, 1, 0, -3, -2, -1, -3, -1, 3, -1},
    {-1, -2, -3, -4, -1, -2, -3, -4, -3, 2, 4, -2, 2, 0, -3, -2, -1, -2, -1, 1, -1},
    {-1, 2, 0, -1, -3, 1, 1, -2, -1, -3, -2, 5, -1, -3, -1, 0, -1, -3, -2, -2, -1},
    {-1, -1, -2, -3, -1, 0, -2, -3, -2, 1, 2, -1, 5, 0, -2, -1, -1, -1, -1, 1, -1},
    {-2, -3, -3, -3, -2, -3, -3, -3, -1, 0, 0, -3, 0, 6, -4, -2, -2, 1, 3, -1, -1},
    {-1, -2, -2, -1, -3, -1, -1, -2, -2, -3, -3, -1, -2, -4, 7, -1, -1, -4, -3, -2, -2},
    {1, -1, 1, 0, -1, 0, 0, 0, -1, -2, -2, 0, -1, -2, -1, 4, 1, -3, -2, -2, 0},
    {0, -1, 0, -1, -1, -1, -1, -2, -2, -1, -1, -1, -1, -2, -1, 1, 5, -2, -2, 0, 0},
    {-3, -3, -4, -4, -2, -2, -3, -2, -2, -3, -2, -3, -1, 1, -4, -3, -2, 11, 2, -3, -2},
    {-2, -2, -2, -3, -2, -1, -2, -3, 2, -1, -1, -2, -1, 3, -3, -2, -2, 2, 7, -1, -1},
    {0, -3, -3, -3, -1, -2, -2, -3, -3, 3, 1, -2, 1, -1, -2, -2, 0, -3, -1, 4, -1},
    {0, -1, -1, -1, -2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -2, 0, 0, -2, -1, -1, -1},
}};
constexpr int kGapOpen = -20;    // the first position of a gap, doubled
constexpr int kGapExtend = -1;   // each further one, doubled
constexpr int kImpossible = -(1 << 28);

// The three ways an alignment of two prefixes can end: a pair of letters, a letter of
// the first sequence against a gap, a letter of the second against a gap.
enum Ending : std::uint8_t { pair, gapInSecond, gapInFirst };
using Scores = std::array<int, 3>;

// Among equal scores a pair wins over a gap, and a gap in the second sequence over
// one in the first: the alignment then keeps the one that PairwiseAligner lists first.
std::pair<int, std::uint8_t> best(const Scores& candidates)
{
    const auto it = std::max_element(candidates.begin(), candidates.end());
    return {*it, static_cast<std::uint8_t>(it - candidates.begin())};
}

std::size_t code(char letter) { return std::min(kLetters.find(letter), kLetters.size() - 1); }

}  // namespace

char residueLetter(std::string_view resName)
{
    const gemmi::ResidueInfo info = gemmi::find_tabulated_residue(std::string(resName));
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(info.one_letter_code)));
    return info.is_amino_acid() && kLetters.find(letter) != kLetters.npos ? letter : 'X';
}

// Gotoh's three-state recursion, one row of scores at a time; each cell keeps, for
// each ending, the ending it came from (two bits each).
SequenceAlignment alignSequences(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size(), m = b.size();
    std::vector<Scores> above(m + 1), row(m + 1);
    std::vector<std::uint8_t> from((n + 1) * (m + 1));
    for (std::size_t i = 0; i <= n; ++i) {
        for (std::size_t j = 0; j <= m; ++j) {
            if (i == 0 && j == 0) {
                row[0] = {0, kImpossible, kImpossible};
                continue;
            }
            Scores scores{kImpossible, kImpossible, kImpossible};
            std::uint8_t origins = 0;
            if (i > 0 && j > 0) {
                const auto [score, origin] = best(above[j - 1]);
                scores[pair] = score + 2 * kBlosum62[code(a[i - 1])][code(b[j - 1])];
                origins |= origin;
            }
            if (i > 0) {
                const Scores& up = above[j];
                const auto [score, origin] = best({up[pair] + kGapOpen, up[gapInSecond] + kGapExtend,
                                                   up[gapInFirst] + kGapOpen});
                scores[gapInSecond] = score;
                origins |= static_cast<std::uint8_t>(origin << 2);
            }
            if (j > 0) {
                const Scores& left = row[j - 1];
                const auto [score, origin] = best({left[pair] + kGapOpen, left[gapInSecond] + kGapOpen,
                                                   left[gapInFirst] + kGapExtend});
                scores[gapInFirst] = score;
                origins |= static_cast<std::uint8_t>(origin << 4);
            }
            row[j] = scores;
            from[i * (m + 1) + j] = origins;
        }
        std::swap(above, row);
    }
    SequenceAlignment alignment;
    alignment.partners.assign(n, -1);
    std::uint8_t ending = best(above[m]).second;
    for (std::size_t i = n, j = m; i > 0 || j > 0;) {
        const std::uint8_t origin = (from[i * (m + 1) + j] >> (2 * ending)) & 3;
        if (ending == pair) {
            alignment.partners[--i] = static_cast<int>(--j);
            alignment.identical += a[i] == b[j] ? 1 : 0;
        } else if (ending == gapInSecond) {
            --i;
        } else {
            --j;
        }
        ending = origin;
    }
    if (n > 0 && m > 0)
        alignment.identity = 100.0 * alignment.identical / static_cast<double>(std::min(n, m));
    return alignment;
}
