#include "alignment/residue_pairing.hpp"

#include "molecule/atom_list.hpp"
#include "tests/support/captured_call.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ResidueAtom {
    int resNum;
    Vector3 coord;
};

// The residue view of a structure made of the given atoms, every atom in a residue.
caList residuesOf(const std::vector<ResidueAtom>& atoms, const std::string& fileName = "test.pdb")
{
    AtomList list(static_cast<int>(atoms.size()));
    list.fileName = fileName;
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        list.atoms[i].serial = static_cast<int>(i) + 1;
        list.atoms[i].atomName = "CA";
        list.atoms[i].resName = "ALA";
        list.atoms[i].resNum = atoms[i].resNum;
        list.atoms[i].coord = atoms[i].coord;
        list.selected[i] = 1;
    }
    return caList(list);
}

IdTable idSet(const std::vector<int>& ids)
{
    IdTable t = idTableCreate(0, 4);
    for (int id : ids)
        t = idTableInsert(t, id);
    return t;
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
        IdTable ref = idSet(c.ref);
        IdTable entry = idSet(c.entry);
        EXPECT_EQ(numbersOf(pairResidues(ref, structure, entry, structure)), c.pairs);
        idTableFree(ref);
        idTableFree(entry);
    }
}

TEST(PairResidues, ANumberCarriedTwiceIsPairedWithItsLastResidue)
{
    // Residues in file order: 5, 6, 7, 5 (a second chain), 6.
    const caList ref = residuesOf({{5, {}}, {5, {}}, {6, {}}, {7, {}}, {5, {}}, {6, {}}});
    const caList entry = residuesOf({{7, {}}, {6, {}}, {5, {}}});
    ASSERT_EQ(ref.numResidues, 5);
    IdTable numbers = idSet({5, 6, 7});
    const std::vector<ResiduePair> pairs = pairResidues(numbers, ref, numbers, entry);
    ASSERT_EQ(pairs.size(), 3u);
    const std::vector<std::pair<int, int>> indices = {{pairs[0].refIndex, pairs[0].entryIndex},
                                                      {pairs[1].refIndex, pairs[1].entryIndex},
                                                      {pairs[2].refIndex, pairs[2].entryIndex}};
    EXPECT_EQ(indices, (std::vector<std::pair<int, int>>{{3, 2}, {4, 1}, {2, 0}}));
    idTableFree(numbers);
}

TEST(AlignPocket, EachResidueIsRepresentedByItsFirstAtom)
{
    // One common residue: the fit is the shift between the two first atoms, and
    // for the reference the first atom of its last residue numbered 12.
    const caList ref = residuesOf({{12, {9, 9, 9}}, {13, {0, 0, 0}}, {12, {1, 2, 3}}, {12, {7, 7, 7}}});
    const caList entry = residuesOf({{12, {0, 0.5, -1}}, {12, {4, 4, 4}}});
    IdTable numbers = idSet({12});
    double rmsd = -1.0;
    const Transform t = alignPocket(numbers, ref, numbers, entry, rmsd);
    EXPECT_EQ(t, (Transform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 1.5, 4, 1}));
    EXPECT_EQ(rmsd, 0.0);
    idTableFree(numbers);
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
            alignPocket(idSet(c.ref), ref, idSet(c.entry), entry, rmsd);
        });
        EXPECT_TRUE(call.failed);
        EXPECT_EQ(call.output, c.output);
    }
}

} // namespace
