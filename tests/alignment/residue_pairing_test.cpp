#include "alignment/residue_pairing.hpp"

#include "alignment/pocket_fit.hpp"

#include "molecule/atom_list.hpp"
#include "tests/support/captured_call.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

struct ResidueAtom {
    int resNum;
    Vector3 coord;
    std::string chain = "";
};

// The residue view of a structure made of the given atoms, every atom in a residue.
// The view refers to the structure's atoms: the structures stay for the whole run.
caList residuesOf(const std::vector<ResidueAtom>& atoms, const std::string& fileName = "test.pdb")
{
    static std::deque<AtomList> structures;
    AtomList& list = structures.emplace_back(static_cast<int>(atoms.size()));
    list.fileName = fileName;
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        list.atoms[i].serial = static_cast<int>(i) + 1;
        list.atoms[i].atomName = "CA";
        list.atoms[i].resName = "ALA";
        list.atoms[i].resNum = atoms[i].resNum;
        list.atoms[i].coord = atoms[i].coord;
        list.atoms[i].chainId = atoms[i].chain;
        list.selected[i] = 1;
    }
    return caList(list);
}

// A residue list of plain numbers, as a POCKETAA word without chains gives it.
std::vector<PocketResidue> listOf(const std::vector<int>& numbers)
{
    std::vector<PocketResidue> list;
    for (int resNum : numbers)
        list.push_back({"", resNum});
    return list;
}

std::vector<int> numbersOf(const std::vector<ResiduePair>& pairs)
{
    std::vector<int> numbers;
    for (const ResiduePair& p : pairs)
        numbers.push_back(p.resNum);
    return numbers;
}

TEST(PairResidues, CommonNumbersComeInTheOrderOfTheSmallerList)
{
    const caList structure = residuesOf({{1, {}}, {2, {}}, {3, {}}, {10, {}}, {20, {}}, {30, {}}});
    struct Case {
        std::vector<int> ref;
        std::vector<int> entry;
        std::vector<int> pairs;
    };
    const std::vector<Case> cases = {
        {{10, 20, 30}, {30, 10}, {30, 10}},
        {{20, 10}, {10, 20, 30}, {20, 10}},
        {{1, 2, 3}, {3, 2, 1}, {3, 2, 1}},  // equal sizes: the entry's order
        {{1, 2, 9}, {2, 1, 8}, {2, 1}},     // listed on one side only: left out
        {{1, 2}, {3, 10}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numbersOf(pairResidues(listOf(c.ref), structure, listOf(c.entry), structure)), c.pairs);
    }
}

TEST(PairResidues, ANumberCarriedTwiceIsPairedWithItsLastResidue)
{
    // Residues in file order: 5, 6, 7, 5 (a second chain), 6.
    const caList ref = residuesOf({{5, {}}, {5, {}}, {6, {}}, {7, {}}, {5, {}}, {6, {}}});
    const caList entry = residuesOf({{7, {}}, {6, {}}, {5, {}}});
    ASSERT_EQ(ref.numResidues, 5);
    const std::vector<PocketResidue> numbers = listOf({5, 6, 7});
    const std::vector<ResiduePair> pairs = pairResidues(numbers, ref, numbers, entry);
    ASSERT_EQ(pairs.size(), 3u);
    const std::vector<std::pair<int, int>> indices = {{pairs[0].refIndex, pairs[0].entryIndex},
                                                      {pairs[1].refIndex, pairs[1].entryIndex},
                                                      {pairs[2].refIndex, pairs[2].entryIndex}};
    EXPECT_EQ(indices, (std::vector<std::pair<int, int>>{{3, 2}, {4, 1}, {2, 0}}));
}

TEST(PairResidues, ChainsPickTheResidueAndRepeatedNumbersPairInListOrder)
{
    // Residues in file order: A25 A27 B25 B27.
    const caList structure = residuesOf({{25, {}, "A"}, {27, {}, "A"}, {25, {}, "B"}, {27, {}, "B"}});
    const auto list = [](const std::string& word) { return parsePocketResidues(word).residues; };
    struct Case {
        std::string ref;
        std::string entry;
        std::vector<std::pair<int, int>> indices;  // ref, entry
    };
    const std::vector<Case> cases = {
        {"{A:25,A:27,B:25}", "{B:25,B:27,A:25}", {{0, 2}, {1, 3}, {2, 0}}},
        {"{25,27}", "{A:25,A:27}", {{2, 0}, {3, 1}}},     // a plain number: the last residue in file order
        {"{A:25}", "{B:25,A:25}", {{0, 2}}},              // the shorter list's 25 takes the other's first 25
        {"{A:25,B:25}", "{25}", {{0, 2}}},
        {"{A:25,A:99}", "{B:25,B:99}", {{0, 2}, {-1, -1}}},  // listed in both, in neither structure
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> indices;
        for (const ResiduePair& pair : pairResidues(list(c.ref), structure, list(c.entry), structure))
            indices.emplace_back(pair.refIndex, pair.entryIndex);
        EXPECT_EQ(indices, c.indices) << c.ref << " " << c.entry;
    }
}

TEST(AlignPocket, EachResidueIsRepresentedByItsFirstAtom)
{
    // One common residue: the fit is the shift between the two first atoms, and
    // for the reference the first atom of its last residue numbered 12.
    const caList ref = residuesOf({{12, {9, 9, 9}}, {13, {0, 0, 0}}, {12, {1, 2, 3}}, {12, {7, 7, 7}}});
    const caList entry = residuesOf({{12, {0, 0.5, -1}}, {12, {4, 4, 4}}});
    const std::vector<PocketResidue> numbers = listOf({12});
    double rmsd = -1.0;
    const Transform t = alignPocket(numbers, ref, numbers, entry, rmsd);
    EXPECT_EQ(t, (Transform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 1.5, 4, 1}));
    EXPECT_EQ(rmsd, 0.0);
}

TEST(AlignPocket, MissingResiduesEndTheProcess)
{
    const caList ref = residuesOf({{1, {0, 0, 0}}, {2, {1, 0, 0}}}, "ref.pdb");
    const caList entry = residuesOf({{1, {0, 0, 0}}, {3, {0, 1, 0}}}, "entry.pdb");
    struct Case {
        std::vector<int> ref;
        std::vector<int> entry;
        std::string output;
    };
    const std::vector<Case> cases = {
        {{1, 2}, {1, 2}, "ERROR: PDB file does not contain the amino acids required for alignment! Exitting!\n"},
        {{1, 3}, {3, 1}, "ERROR: PDB file does not contain the amino acids required for alignment! Exitting!\n"},
        {{1}, {3}, "ERROR: The pocket of [entry.pdb] has no residue number in common with the pocket of [ref.pdb]! "
                   "Exiting!\n"},
    };
    for (const Case& c : cases) {
        const CapturedCall call = captureCall([&] {
            double rmsd = 0.0;
            alignPocket(listOf(c.ref), ref, listOf(c.entry), entry, rmsd);
        });
        EXPECT_TRUE(call.failed);
        EXPECT_EQ(call.output, c.output);
    }
}

} // namespace
