#include "alignment/sequence_alignment.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ResidueLetter, AminoAcidsByTheirCodeAndEverythingElseX)
{
    const std::vector<std::pair<std::string, char>> cases = {
        {"ALA", 'A'}, {"TRP", 'W'}, {"MSE", 'M'}, {"HOH", 'X'}, {"NAG", 'X'}, {"DA", 'X'}, {"", 'X'}, {"UNK", 'X'}};
    for (const auto& [name, letter] : cases)
        EXPECT_EQ(residueLetter(name), letter) << name;
}

// Each case as PairwiseAligner (BLOSUM62, open -10, extend -0.5, global) aligns it, the
// first of its alignments where several score alike.
TEST(SequenceAlignment, PartnersAsPairwiseAlignerGivesThem)
{
    struct Case {
        std::string a, b;
        std::vector<int> partners;
        int identical;
    };
    const std::vector<Case> cases = {
        {"AAA", "A", {-1, -1, 0}, 1},                 // the pair at the end among equal ones
        {"AKA", "AA", {0, -1, 1}, 2},
        {"HEAGAWGHEE", "HEAGAWGHEE", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 10},
        {"MKTAYIAKQR", "MKTAQR", {0, 1, 2, 3, -1, -1, -1, -1, 4, 5}, 6},  // one gap of 4, not two
        {"W", "C", {0}, 0},                           // a mismatch (-2) beats two gaps (-20)
        {"", "ACD", {}, 0},
    };
    for (const Case& c : cases) {
        const SequenceAlignment alignment = alignSequences(c.a, c.b);
        EXPECT_EQ(alignment.partners, c.partners) << c.a << " " << c.b;
        EXPECT_EQ(alignment.identical, c.identical) << c.a << " " << c.b;
    }
    EXPECT_DOUBLE_EQ(alignSequences("MKTAYIAKQR", "MKTAQR").identity, 100.0);
}

}  // namespace
