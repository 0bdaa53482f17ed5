/*
 * Builds atoms, atom lists, residues and residue lists by hand and checks what each layer makes of
 * the one below. Rows of residue number, selection and name become an AtomList through makeList,
 * and caList's constructor splits that list into residues and a bag, otherAtoms. Disagreements
 * between a residue and its atoms are reported on stdout, so tests that expect a message, or
 * expect none, capture stdout around the calls that add atoms. Residues refer to atoms that live
 * elsewhere, so the array or list behind them has to stay alive while they are examined.
 */
#include "molecule/amino_acid.hpp"
#include "molecule/atom_list.hpp"
#include "molecule/ca_list.hpp"
#include "tests/molecule/make_atom.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

struct Entry {
    int resNum;
    bool selected;
    std::string resName = "GLY";
};

// Serials are the entry's index plus one, so a test can tell which row an atom came from. All the
// atoms are named CA and take makeAtom's default significance of -1, which leaves the residue name
// and number as the only things two rows can disagree on.
AtomList makeList(const std::vector<Entry>& entries)
{
    AtomList list(static_cast<int>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        list.atoms[i] = makeAtom(static_cast<int>(i) + 1, "CA", entries[i].resName, entries[i].resNum);
        list.selected[i] = entries[i].selected ? 1 : 0;
    }
    list.fileName = "model.pdb";
    return list;
}

TEST(PdbAtom, NewAtomAndCloneKeepEveryField)
{
    // A lone atom starts with significance 0, unlike the atoms an AtomList creates for itself,
    // which start at -1.
    const PdbAtom fresh;
    EXPECT_EQ(fresh.serial, 0);
    EXPECT_EQ(fresh.resNum, 0);
    EXPECT_EQ(fresh.significance, 0);

    PdbAtom original = makeAtom(17, "OXT", "PHE", -3, {1.25, -2.5, 1e6}, 4);
    PdbAtom copy = original.clone();
    // The original changes only after cloning, so the old values in the copy show that it shares
    // no storage with it.
    original.atomName = "NXT";
    original.coord[1] = 0.0;
    EXPECT_EQ(copy.serial, 17);
    EXPECT_EQ(copy.atomName, "OXT");
    EXPECT_EQ(copy.resName, "PHE");
    EXPECT_EQ(copy.resNum, -3);
    EXPECT_EQ(copy.coord, (std::array<double, 3>{1.25, -2.5, 1e6}));
    EXPECT_EQ(copy.significance, 4);
}

TEST(PdbAtom, NamesKeepAtMostFourteenCharacters)
{
    // The name has 17 letters, A to Q, and the last three are dropped. The c_str check also proves
    // that a terminator follows the fourteenth letter.
    PdbAtom atom = makeAtom(1, "ABCDEFGHIJKLMNOPQ", "", 1);
    EXPECT_EQ(atom.atomName, "ABCDEFGHIJKLMN");
    EXPECT_STREQ(atom.atomName.c_str(), "ABCDEFGHIJKLMN");
    EXPECT_TRUE(atom.resName.empty());
    atom.atomName = "CA";  // a shorter name leaves nothing of the longer one behind
    EXPECT_EQ(atom.atomName.size(), 2u);
    EXPECT_STREQ(atom.atomName.c_str(), "CA");
    EXPECT_NE(atom.atomName, atom.resName);
}

TEST(AtomList, NewListHasUnfilledUnselectedAtoms)
{
    const AtomList list(3);
    EXPECT_EQ(list.numAtoms, 3);
    ASSERT_EQ(list.atoms.size(), 3u);
    ASSERT_EQ(list.selected.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.atoms[i].serial, 0);
        EXPECT_EQ(list.atoms[i].resNum, 0);
        EXPECT_EQ(list.atoms[i].significance, -1);
        EXPECT_EQ(list.selected[i], 0);
    }
}

TEST(AtomList, CentroidIsTheMeanAndTheOriginWhenEmpty)
{
    AtomList one(1);
    one.atoms[0].coord = {3.5, -1.0, 2.0};
    EXPECT_EQ(one.centroid(), (std::array<double, 3>{3.5, -1.0, 2.0}));

    AtomList three(3);
    three.atoms[0].coord = {1, 2, 3};
    three.atoms[1].coord = {4, 5, 6};
    three.atoms[2].coord = {-2, -4, 0};
    // The sums are 1+4-2 = 3, 2+5-4 = 3 and 3+6+0 = 9, each divided by 3. Small whole numbers keep
    // this exact, so plain equality will do.
    EXPECT_EQ(three.centroid(), (std::array<double, 3>{1, 1, 3}));

    // With no atoms there is nothing to divide by; the origin is expected instead of the NaN that
    // 0/0 would give.
    EXPECT_EQ(AtomList(0).centroid(), (std::array<double, 3>{0, 0, 0}));
}

TEST(AminoAcid, FirstAtomNamesTheResidueAndAgreeingAtomsPrintNothing)
{
    aminoAcid residue;
    EXPECT_FALSE(residue.hasResName);
    EXPECT_EQ(residue.resNum, -1);
    EXPECT_EQ(residue.significance, -1);

    // Residue number -1 and significance -1 are also the values of a fresh residue, so neither can
    // show whether an atom has been added. Only hasResName changes from false to true here.
    const PdbAtom atoms[] = {makeAtom(1, "N", "ALA", -1, {}, -1), makeAtom(2, "CA", "ALA", -1, {}, -1)};
    CaptureStdout();
    residue.addAtom(atoms[0]);
    residue.addAtom(atoms[1]);
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_TRUE(residue.hasResName);
    EXPECT_EQ(residue.resName, "ALA");
    EXPECT_EQ(residue.resNum, -1);
    EXPECT_EQ(residue.numAtoms, 2);
    EXPECT_EQ(residue.atoms[1].atomName, "CA");
    EXPECT_EQ(&residue.atoms[1], &atoms[1]);  // the atom itself, not a copy
}

TEST(AminoAcid, EachDisagreeingAtomIsReportedOnceAndKept)
{
    struct Case {
        PdbAtom second;
        std::string message;
    };
    // The message names all three pairs even if just one of them differs. The last case differs in
    // name (by letter case alone), number and significance, and still gives a single message.
    const std::vector<Case> cases = {
        {makeAtom(2, "CA", "GLY", 7, {}, -1),
         "ERROR: Inconsistant Residue name (ALA vs GLY) or Inconsistant residue # (7 vs 7) "
         "or Inconsistant significance (-1 vs -1)\n"},
        {makeAtom(2, "CA", "ALA", 8, {}, -1),
         "ERROR: Inconsistant Residue name (ALA vs ALA) or Inconsistant residue # (7 vs 8) "
         "or Inconsistant significance (-1 vs -1)\n"},
        {makeAtom(2, "CA", "ALA", 7, {}, 0),
         "ERROR: Inconsistant Residue name (ALA vs ALA) or Inconsistant residue # (7 vs 7) "
         "or Inconsistant significance (-1 vs 0)\n"},
        {makeAtom(2, "CA", "ala", -7, {}, 2),
         "ERROR: Inconsistant Residue name (ALA vs ala) or Inconsistant residue # (7 vs -7) "
         "or Inconsistant significance (-1 vs 2)\n"},
    };
    for (const Case& c : cases) {
        aminoAcid residue;
        const PdbAtom first = makeAtom(1, "N", "ALA", 7, {}, -1);
        // If the residue took over the values of the second atom, this one would disagree and
        // print a second message. Silence here shows that the first atom's values stay in force.
        const PdbAtom last = makeAtom(3, "C", "ALA", 7, {}, -1);  // agrees with the residue again
        CaptureStdout();
        residue.addAtom(first);
        residue.addAtom(c.second);
        residue.addAtom(last);
        EXPECT_EQ(GetCapturedStdout(), c.message);
        EXPECT_EQ(residue.numAtoms, 3);
        EXPECT_EQ(residue.atoms.size(), 3u);
        EXPECT_EQ(residue.resName, "ALA");
        EXPECT_EQ(residue.resNum, 7);
        EXPECT_EQ(residue.significance, -1);
    }
}

std::vector<int> residueNumbers(const caList& residues)
{
    std::vector<int> numbers;
    for (const aminoAcid& residue : residues.residues)
        numbers.push_back(residue.resNum);
    return numbers;
}

std::vector<int> residueSizes(const caList& residues)
{
    std::vector<int> sizes;
    for (const aminoAcid& residue : residues.residues)
        sizes.push_back(residue.numAtoms);
    return sizes;
}

TEST(CaList, ResiduesAreRunsOfSelectedAtoms)
{
    // Number 5 comes back after 6 and starts a third residue instead of rejoining the first: the
    // runs are 5 5, 6 6 and 5.
    const AtomList list = makeList({{5, true}, {5, true}, {6, true}, {6, true}, {5, true}});
    CaptureStdout();
    const caList residues(list);
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(residues.numResidues, 3);
    EXPECT_EQ(residueNumbers(residues), (std::vector<int>{5, 6, 5}));
    EXPECT_EQ(residueSizes(residues), (std::vector<int>{2, 2, 1}));
    EXPECT_EQ(residues.otherAtoms.numAtoms, 0);
    EXPECT_EQ(residues.fileName, "model.pdb");
    // Serial 5 belongs to the fifth row, so the last residue holds the returning atom and not one
    // of the first two.
    EXPECT_EQ(residues.residues[2].atoms[0].serial, 5);
}

TEST(CaList, UnselectedAtomsGoToTheBag)
{
    const AtomList none = makeList({{1, false}, {1, false}, {2, false}});
    const caList noResidues(none);
    EXPECT_EQ(noResidues.numResidues, 0);
    EXPECT_EQ(noResidues.otherAtoms.numAtoms, 3);
    EXPECT_EQ(noResidues.otherAtoms.atoms[2].serial, 3);

    const AtomList mixed = makeList({{-1, true}, {-1, true}, {3, false}, {4, true}});
    const caList some(mixed);
    // The unselected atom 3 forms no residue of its own; it only appears in the bag.
    EXPECT_EQ(residueNumbers(some), (std::vector<int>{-1, 4}));  // -1 starts the first residue
    EXPECT_EQ(residueSizes(some), (std::vector<int>{2, 1}));
    EXPECT_EQ(some.otherAtoms.numAtoms, 1);
    EXPECT_EQ(some.otherAtoms.atoms[0].resNum, 3);
}

TEST(CaList, NumbersCompareWithTheAtomJustBeforeSelectedOrNot)
{
    // Chain ends with residue 9 and the next chain starts with 9: one residue, reported.
    // A selected 6 after an unselected 6 joins the residue 5 before it, reported.
    const AtomList list =
        makeList({{9, true, "LEU"}, {9, true, "PRO"}, {5, true}, {6, false}, {6, true}});
    CaptureStdout();
    const caList residues(list);
    EXPECT_EQ(GetCapturedStdout(),
              "ERROR: Inconsistant Residue name (LEU vs PRO) or Inconsistant residue # (9 vs 9) "
              "or Inconsistant significance (-1 vs -1)\n"
              "ERROR: Inconsistant Residue name (GLY vs GLY) or Inconsistant residue # (5 vs 6) "
              "or Inconsistant significance (-1 vs -1)\n");
    // Traced: 9 starts a residue, the second 9 joins it, 5 starts another, the unselected 6 goes
    // to the bag, and the selected 6 equals its predecessor and so starts nothing. That leaves two
    // residues of two atoms.
    EXPECT_EQ(residueNumbers(residues), (std::vector<int>{9, 5}));
    EXPECT_EQ(residueSizes(residues), (std::vector<int>{2, 2}));
}

TEST(CaList, SeesItsListsAtomsInPlaceAndKeepsThemWhenMoved)
{
    // The list itself may move (a unique_ptr handed on, a vector moved): its atoms stay.
    auto list = std::make_unique<AtomList>(makeList({{5, true}, {5, true}, {6, true}, {7, false}}));
    caList built(*list);
    // Moving a vector hands over its buffer without moving the elements, so the addresses that
    // built refers to remain valid after the emptied source list is destroyed. movedList is
    // declared before moved and therefore outlives it.
    const AtomList movedList(std::move(*list));
    list.reset();
    const caList moved(std::move(built));
    // Comparing addresses proves that the second residue looks into movedList itself; equal field
    // values would also be found in a copy.
    EXPECT_EQ(&moved.residues[1].atoms.front(), &movedList.atoms[2]);
    EXPECT_EQ(residueNumbers(moved), (std::vector<int>{5, 6}));
    EXPECT_EQ(residueSizes(moved), (std::vector<int>{2, 1}));
    EXPECT_EQ(moved.residues[0].atoms[1].serial, 2);
    EXPECT_EQ(moved.residues[1].atoms[0].serial, 3);
    EXPECT_EQ(moved.residues[1].resName, "GLY");
    EXPECT_EQ(moved.otherAtoms.atoms[0].serial, 4);
}

}  // namespace
