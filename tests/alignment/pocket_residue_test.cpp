#include "alignment/pocket_residue.hpp"

#include "molecule/atom_list.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> textsOf(const PocketResidueList& list)
{
    std::vector<std::string> texts;
    for (const PocketResidue& residue : list.residues)
        texts.push_back(residue.text());
    return texts;
}

TEST(PocketResidues, ListsNameNumbersWithOrWithoutTheirChain)
{
    struct Case {
        std::string word;
        std::vector<std::string> residues;
        std::optional<std::string> malformed;
    };
    const std::vector<Case> cases = {
        {"{A:25,A:27,B:25}", {"A:25", "A:27", "B:25"}, std::nullopt},
        {"{12,15,18}", {"12", "15", "18"}, std::nullopt},
        {"12,A:15,12,A:15,B:15", {"12", "A:15", "B:15"}, std::nullopt},  // each residue once
        {"{AB12:-5,7:+3}", {"AB12:-5", "7:3"}, std::nullopt},
        {"{12x,x}", {"12", "0"}, std::nullopt},  // plain pieces read as they always were
        {"{}", {}, std::nullopt},
        // Malformed chain tokens: the first one is named; the others are still read.
        {"{A:,25}", {"25"}, "A:"},
        {"{:25}", {}, ":25"},
        {"{A:x,B:1}", {"B:1"}, "A:x"},
        {"{A:25x}", {}, "A:25x"},
        {"{ABCDE:25}", {}, "ABCDE:25"},
        {"{A:1:2}", {}, "A:1:2"},
        {"{A-:1}", {}, "A-:1"},
        {"{A:99999999999}", {}, "A:99999999999"},
    };
    for (const Case& c : cases) {
        const PocketResidueList list = parsePocketResidues(c.word);
        EXPECT_EQ(textsOf(list), c.residues) << c.word;
        EXPECT_EQ(list.malformed, c.malformed) << c.word;
    }
}

TEST(PocketResidues, PlainNumbersBetweenSeparatorsInFirstOrderOnce)
{
    const std::vector<std::pair<std::string, std::vector<int>>> cases = {
        {"{12,15,18,22}", {12, 15, 18, 22}},
        {"12,15,18", {12, 15, 18}},
        {"{12,12,15}", {12, 15}},
        {"{15,12,15,12}", {15, 12}},
        {"{}", {}},
        {"", {}},
        {"{{,,7,\t,}}\r\n", {7}},
        {"{-5,+7,abc,3x,0}", {-5, 7, 0, 3}},
        {"{ 4,\v9}", {4, 9}},
        {"{99999999999,-99999999999}", {INT_MAX, INT_MIN}},
        {std::string("{4,5\0,6}", 9), {4, 5}},  // a NUL ends the word
    };
    for (const auto& [text, expected] : cases) {
        const PocketResidueList list = parsePocketResidues(text);
        std::vector<int> numbers;
        for (const PocketResidue& residue : list.residues) {
            EXPECT_EQ(residue.chain, "");
            numbers.push_back(residue.resNum);
        }
        EXPECT_EQ(numbers, expected) << text;
        EXPECT_FALSE(list.malformed);
    }
}

TEST(PocketResidues, AResidueIsFoundByNumberAndChainTheLastInFileOrder)
{
    // Residues (chain, number) in file order: A1 A2 B1 B2 C3 C2, A1 again (not contiguous), 7.
    const std::vector<std::pair<std::string, int>> atoms = {{"A", 1}, {"A", 2}, {"B", 1}, {"B", 2},
                                                            {"C", 3}, {"C", 2}, {"A", 1}, {"", 7}};
    AtomList list(static_cast<int>(atoms.size()));
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        list.atoms[i].chainId = atoms[i].first;
        list.atoms[i].resNum = atoms[i].second;
        list.selected[i] = 1;
    }
    const caList residues(list);
    ASSERT_EQ(residues.numResidues, 8);
    struct Case {
        PocketResidue wanted;
        int index;
        std::vector<std::string> chains;
    };
    const std::vector<Case> cases = {
        {{"B", 1}, 2, {}},
        {{"A", 1}, 6, {}},
        {{"", 1}, 6, {"A", "B"}},
        {{"", 2}, 5, {"A", "B", "C"}},
        {{"", 7}, 7, {""}},
        {{"Z", 1}, -1, {}},
        {{"", 4}, -1, {}},
    };
    for (const Case& c : cases) {
        const ResidueMatch match = findPocketResidue(residues, c.wanted);
        EXPECT_EQ(match.index, c.index) << c.wanted.text();
        EXPECT_EQ(match.chains, c.chains) << c.wanted.text();
    }
}

}  // namespace
