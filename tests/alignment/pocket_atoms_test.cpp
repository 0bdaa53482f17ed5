#include "alignment/pocket_atoms.hpp"

#include "molecule/structure_file.hpp"
#include "tests/molecule/make_atom.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

PdbAtom atomAt(const std::string& resName, int resNum, const std::string& chain, std::array<double, 3> coord)
{
    return residueAtom(resName, resNum, chain, coord);
}

// One residue of two atoms at the origin and at (1, 0, 0). The view refers to the
// structure's atoms: the structure stays for the whole run.
caList oneResidue()
{
    static const AtomList list = [] {
        AtomList structure(2);
        structure.atoms[0] = atomAt("ALA", 5, "A", {0, 0, 0});
        structure.atoms[1] = atomAt("ALA", 5, "A", {1, 0, 0});
        structure.selected = {1, 1};
        return structure;
    }();
    return caList(list);
}

TEST(PocketAtoms, LigandsWithinReachOfAListedResidueComeWhole)
{
    const caList residues = oneResidue();
    const std::vector<PdbAtom> het = {
        atomAt("LIG", 1, "A", {6, 0, 0}),      // 5.0 from (1, 0, 0): in reach, so is its far atom
        atomAt("LIG", 1, "A", {30, 0, 0}),
        atomAt("LIG", 2, "A", {6.01, 0, 0}),   // just beyond
        atomAt("HOH", 3, "A", {0, 1, 0}),      // water never
        atomAt("LIG", 1, "B", {0, 0, 30}),     // another chain: another ligand, far
        atomAt("LIG", 1, "B", {0, 0, 7}),
        atomAt("ZN", 4, "", {0, -2, 0}),
    };
    const PocketAtoms pocket = pocketAtoms(residues, {0, -1}, het);
    ASSERT_EQ(pocket.ligandStart, 2u);
    std::vector<std::array<double, 3>> ligandCoords;
    for (std::size_t i = pocket.ligandStart; i < pocket.atoms.size(); ++i)
        ligandCoords.push_back(pocket.atoms[i].coord);
    EXPECT_EQ(ligandCoords, (std::vector<std::array<double, 3>>{{6, 0, 0}, {30, 0, 0}, {0, -2, 0}}));

    // No residue listed: nothing is near.
    EXPECT_TRUE(pocketAtoms(residues, {}, het).atoms.empty());
}

TEST(PocketAtoms, TheHivActiveSiteHoldsItsInhibitor)
{
    const StructureReading reading = readStructureFile(std::string(PV_TEST_DATA) + "/hiv_A.cif");
    ASSERT_TRUE(reading.structure);
    AtomList& structure = *reading.structure->atoms;
    std::fill(structure.selected.begin(), structure.selected.end(), 1);
    const caList residues(structure);
    std::vector<int> listed;
    for (int resNum : {8, 23, 25, 27, 28, 29, 30, 32, 47, 48, 49, 50, 80, 81, 82, 84})
        listed.push_back(resNum - 1);  // residues 1 .. 99 in order
    const PocketAtoms pocket = pocketAtoms(residues, listed, reading.structure->hetAtoms);
    EXPECT_EQ(pocket.atoms.size() - pocket.ligandStart, 35u);
    std::set<int> numbers;
    for (std::size_t i = 0; i < pocket.ligandStart; ++i)
        numbers.insert(pocket.atoms[i].resNum);
    EXPECT_EQ(numbers.size(), 16u);
    EXPECT_EQ(pocket.atoms.back().resName, "478");
}

}  // namespace
