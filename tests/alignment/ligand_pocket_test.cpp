#include "alignment/ligand_pocket.hpp"
#include "tests/molecule/make_atom.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

PdbAtom atomAt(const std::string& resName, int resNum, char insertionCode, const std::string& chain, double x)
{
    return residueAtom(resName, resNum, chain, {x, 0, 0}, insertionCode);
}

TEST(LigandChoice, NamesAndCopiesAreReadAndBadWordsRefused)
{
    struct Case {
        std::string word;
        std::optional<std::string> text;  // as read back; none when refused
    };
    const std::vector<Case> cases = {
        {"NAG", "NAG"},           {"A:NAG:390", "A:NAG:390"}, {":478:200", ":478:200"},
        {"B:NAG:60A", "B:NAG:60A"}, {"A:SO4:-3", "A:SO4:-3"},  {"", std::nullopt},
        {"NAGX", std::nullopt},   {"A:NAG", std::nullopt},    {"A:NAG:", std::nullopt},
        {"A:NAG:39x0", std::nullopt}, {"A:NAG:390AB", std::nullopt}, {"ABCDE:NAG:1", std::nullopt},
        {"A:N-G:1", std::nullopt}, {"A::1", std::nullopt},     {"A:NAG:1:2", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<LigandChoice> choice = parseLigandChoice(c.word);
        EXPECT_EQ(choice.has_value(), c.text.has_value()) << c.word;
        if (choice && c.text) {
            EXPECT_EQ(choice->text(), *c.text) << c.word;
        }
    }
}

// Copies are runs of one residue; a copy is chosen by name, chain, number and code.
TEST(LigandPocket, CopiesAreChosenByNameOrByTheirIdentity)
{
    const std::vector<PdbAtom> het = {atomAt("NAG", 390, ' ', "A", 0), atomAt("NAG", 390, ' ', "A", 1),
                                      atomAt("NAG", 390, 'A', "A", 2), atomAt("NAG", 390, ' ', "B", 3),
                                      atomAt("SO4", 391, ' ', "B", 4)};
    const std::vector<LigandCopy> copies = ligandCopies(het);
    ASSERT_EQ(copies.size(), 4u);
    EXPECT_EQ(copies[0].atoms.size(), 2u);
    EXPECT_EQ(copies[2].text(), "B:NAG:390");
    const auto chosen = [&](const std::string& word) {
        std::string texts;
        for (const LigandCopy& copy : copies)
            if (isChosen(copy, *parseLigandChoice(word)))
                texts += copy.text() + " ";
        return texts;
    };
    EXPECT_EQ(chosen("NAG"), "A:NAG:390 A:NAG:390A B:NAG:390 ");
    EXPECT_EQ(chosen("A:NAG:390A"), "A:NAG:390A ");
    EXPECT_EQ(chosen("B:NAG:390"), "B:NAG:390 ");
    EXPECT_EQ(chosen("B:SO4:390"), "");
}

// A residue is in the pocket when one of its atoms lies within the reach of any ligand
// atom, the reach included; residues come once each, in file order.
TEST(LigandPocket, ResiduesWithinReachInFileOrder)
{
    const std::vector<PdbAtom> ligand = {atomAt("LIG", 1, ' ', "L", 0), atomAt("LIG", 1, ' ', "L", 1)};
    const std::vector<PdbAtom> atoms = {
        atomAt("GLY", 7, ' ', "B", -5.0),   // exactly 5 from the first ligand atom
        atomAt("ALA", 60, 'A', "A", 6.0),   // exactly 5 from the second
        atomAt("ALA", 60, ' ', "A", 6.01),  // beyond: another residue, not its code
        atomAt("GLY", 7, ' ', "B", 3.0),    // the first residue again
        atomAt("SER", 2, ' ', "", 0.5),
    };
    const std::vector<PocketResidue> residues = residuesAround(atoms, ligandCopies(ligand).front(), 5.0);
    EXPECT_EQ(pocketList(residues), "{B:7,A:60A,2}");
    EXPECT_EQ(pocketList(residuesAround(atoms, ligandCopies(ligand).front(), 0.4)), "{}");
}

}  // namespace
