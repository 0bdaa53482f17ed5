/*
 * Checks the two steps that lead from a POCKETAA word to residues of a structure. Parsing splits
 * the word into residues with optional chain and insertion code, drops repeats and remembers the
 * first malformed piece. The lookup then finds a parsed residue in the residue view of a structure
 * and tells which chains carry a number given without a chain. Both tests are tables of inputs and
 * expected results.
 */
#include "alignment/pocket_residue.hpp"

#include "molecule/atom_list.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Comparing texts covers chain, number and insertion code at once. The text is the normalised
// form, so "7:+3" comes back as "7:3".
std::vector<std::string> textsOf(const PocketResidueList& list)
{
    std::vector<std::string> texts;
    for (const PocketResidue& residue : list.residues)
        texts.push_back(residue.text());
    return texts;
}

TEST(PocketResidues, ListsNameNumbersWithTheirInsertionCodeAndChain)
{
    struct Case {
        std::string word;
        std::vector<std::string> residues;
        // Holds the piece as written and its place in the list, counted from 1. Separators do not
        // count: in "{334,abc}" the piece abc is number 2.
        std::optional<MalformedResidue> malformed;
    };
    // The limits show in pairs of cases: the chain AB12 is accepted but ABCDE is not, and 12x is a
    // number with a code while 60AB is malformed. A number too large for an int is malformed too,
    // not cut down to fit.
    const std::vector<Case> cases = {
        {"{A:25,A:27,B:25}", {"A:25", "A:27", "B:25"}, std::nullopt},
        {"{12,15,18}", {"12", "15", "18"}, std::nullopt},
        {"12,A:15,12,A:15,B:15", {"12", "A:15", "B:15"}, std::nullopt},  // each residue once
        {"{AB12:-5,7:+3}", {"AB12:-5", "7:3"}, std::nullopt},
        {"{}", {}, std::nullopt},
        {"", {}, std::nullopt},
        // Insertion codes: 60, 60A and 60B are three residues.
        {"{60,60A,U:60B,60a}", {"60", "60A", "U:60B", "60a"}, std::nullopt},
        // Blanks and tabs between entries, as people write lists.
        {"{A:334, A:336, A:341}", {"A:334", "A:336", "A:341"}, std::nullopt},
        {"334 336\t341", {"334", "336", "341"}, std::nullopt},
        {"{{,,7,\t,}}\r\n", {"7"}, std::nullopt},
        {"{ 4,\v9}", {"4", "9"}, std::nullopt},
        {std::string("{4,5\0,6}", 9), {"4", "5"}, std::nullopt},  // a NUL ends the word
        // Anything else is no residue: the first such piece is named with its place; the
        // others are still read.
        {"{12x,x}", {"12x"}, MalformedResidue{"x", 2}},
        {"{334,abc}", {"334"}, MalformedResidue{"abc", 2}},
        {"{60AB}", {}, MalformedResidue{"60AB", 1}},
        {"{6-0}", {}, MalformedResidue{"6-0", 1}},
        {"{25.0}", {}, MalformedResidue{"25.0", 1}},
        {"{+-5}", {}, MalformedResidue{"+-5", 1}},
        {"{A:,25}", {"25"}, MalformedResidue{"A:", 1}},
        {"{:25}", {}, MalformedResidue{":25", 1}},
        {"{A:x,B:1}", {"B:1"}, MalformedResidue{"A:x", 1}},
        {"{A:25x1}", {}, MalformedResidue{"A:25x1", 1}},
        {"{ABCDE:25}", {}, MalformedResidue{"ABCDE:25", 1}},
        {"{A:1:2}", {}, MalformedResidue{"A:1:2", 1}},
        {"{A-:1}", {}, MalformedResidue{"A-:1", 1}},
        {"{A:99999999999}", {}, MalformedResidue{"A:99999999999", 1}},
        {"{99999999999,-99999999999}", {}, MalformedResidue{"99999999999", 1}},
    };
    for (const Case& c : cases) {
        const PocketResidueList list = parsePocketResidues(c.word);
        EXPECT_EQ(textsOf(list), c.residues) << c.word;
        // Also checks that valid words report no malformed piece, since nullopt equals only an
        // empty optional.
        EXPECT_EQ(list.malformed, c.malformed) << c.word;
    }
}

TEST(PocketResidues, AResidueIsFoundByNumberAndChainTheLastInFileOrder)
{
    // Residues (chain, number, code) in file order: A1 A2 B1 B2 C3 C2, A1 again (not
    // contiguous), 7, then 60 60A 60B in chain U.
    const std::vector<std::tuple<std::string, int, char>> atoms = {
        {"A", 1, ' '}, {"A", 2, ' '}, {"B", 1, ' '}, {"B", 2, ' '},  {"C", 3, ' '},  {"C", 2, ' '},
        {"A", 1, ' '}, {"", 7, ' '},  {"U", 60, ' '}, {"U", 60, 'A'}, {"U", 60, 'B'}, {"U", 60, 'B'}};
    AtomList list(static_cast<int>(atoms.size()));
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        list.atoms[i].chainId = std::get<0>(atoms[i]);
        list.atoms[i].resNum = std::get<1>(atoms[i]);
        list.atoms[i].insertionCode = std::get<2>(atoms[i]);
        list.selected[i] = 1;
    }
    const caList residues(list);
    // Twelve atoms make eleven residues, because the last two share 60B. The second A1 is not
    // adjacent to the first and counts as a residue of its own, with index 6.
    ASSERT_EQ(residues.numResidues, 11);
    struct Case {
        PocketResidue wanted;
        // Position in the residue view, or -1 when no residue matches. With several matches the
        // last one wins: a plain 2 fits the indices 1, 3 and 5 and gives 5.
        int index;
        // Filled only when the wanted residue names no chain and is found. A chain is listed once
        // even if it carries the number twice, as A does with 1.
        std::vector<std::string> chains;
    };
    // The insertion code must match exactly: U:60 gives index 8 and not the later 60A or 60B, and
    // U:60C is not found although U has a 60.
    const std::vector<Case> cases = {
        {{"B", 1}, 2, {}},
        {{"A", 1}, 6, {}},
        {{"", 1}, 6, {"A", "B"}},
        {{"", 2}, 5, {"A", "B", "C"}},
        {{"", 7}, 7, {""}},
        {{"Z", 1}, -1, {}},
        {{"", 4}, -1, {}},
        {{"U", 60}, 8, {}},
        {{"", 60, 'A'}, 9, {"U"}},
        {{"U", 60, 'B'}, 10, {}},
        {{"U", 60, 'C'}, -1, {}},
    };
    for (const Case& c : cases) {
        const ResidueMatch match = findPocketResidue(residues, c.wanted);
        EXPECT_EQ(match.index, c.index) << c.wanted.text();
        EXPECT_EQ(match.chains, c.chains) << c.wanted.text();
    }
}

}  // namespace
