// Picking atoms in the viewer's scene: the atom whose drawn sphere a ray meets first,
// among the objects shown, with each object's placement and the scene centre; and the
// labels, distances and messages that clicks leave. The expected atoms and distances
// are worked out by hand from the coordinates below.

#include "viewer/atom_picks.hpp"

#include "alignment/pocket_atoms.hpp"
#include "molecule/atom_list.hpp"
#include "tests/molecule/make_atom.hpp"
#include "structure_drawing/structure_look.hpp"
#include "viewer/remove_object_command.hpp"
#include "viewer/viewer_state.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

PdbAtom atomAt(const std::string& name, const std::string& element, const std::string& resName, int resNum,
               const std::string& chain, std::array<double, 3> coord, char insertionCode = ' ')
{
    PdbAtom atom = makeAtom(1, name, resName, resNum, coord);
    atom.element = element;
    atom.chainId = chain;
    atom.insertionCode = insertionCode;
    return atom;
}

AtomList structureOf(const std::string& file, const std::vector<PdbAtom>& atoms)
{
    AtomList list(static_cast<int>(atoms.size()));
    list.fileName = file;
    for (std::size_t i = 0; i < atoms.size(); ++i)
        list.atoms[i] = atoms[i];
    return list;
}

// Every ray runs down the z axis of the frame the camera turns, from z = 100.
Ray downAt(double x, double y) { return {{x, y, 100}, {0, 0, -1}}; }

class AtomPicks : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearPicks();
        // Ray (0, 0): the carbon lies on it, but the oxygen beside it (1.4 off the axis,
        // radius 1.52) is entered first, at z = 4.59 against the carbon's 1.7.
        front_ = structureOf("front.pdb", {atomAt("CA", "C", "ALA", 1, "A", {0, 0, 0}),
                                           atomAt("O", "O", "ALA", 1, "A", {1.4, 0, 4})});
        // Its HETATM records, drawn in every look but space-filling (waters not beside a
        // cartoon): a water and, behind it, a ligand atom on ray (0, -20).
        frontHet_ = {atomAt("O", "O", "HOH", 301, "A", {0, -20, 10}), atomAt("C1", "C", "LIG", 401, "A", {0, -20, 0})};
        frontLook_ = appendStructure(&front_, still_.data(), identity_.data(), &frontHet_).look;
        // Turned a quarter about z, (x, y, z) -> (-y, x, z), and moved by (0, 0, -5): the
        // nitrogen at (0, -10, -20) is placed at (10, 0, -25), on ray (10, 0).
        turned_ = structureOf("turned.pdb", {atomAt("N", "N", "GLY", 7, "B", {0, -10, -20}, 'A')});
        appendStructure(&turned_, down_.data(), quarter_.data());
        // Hidden: its atom would be the first on ray (10, 0).
        hidden_ = structureOf("hidden.pdb", {atomAt("S", "S", "MET", 3, "A", {10, 0, 50})});
        *appendStructure(&hidden_, still_.data(), identity_.data()).draw = 0;
        // Residues in ball and stick: on ray (-10, 0) the nearer carbon is 0.6 off the axis,
        // beyond its ball's 0.425 (it would be hit space-filling); the farther one is taken.
        pocket_.atoms = {atomAt("CB", "C", "LEU", 9, "A", {-10, 0.6, 30}),
                         atomAt("CG", "C", "LEU", 9, "A", {-10, 0, -10})};
        pocketStructure_ = structureOf("pocket.pdb", {});
        *appendPocket(&pocket_, &pocketStructure_, nullptr, still_.data(), identity_.data()) = 1;
        // The frame takes the centre off after the placement: the rays see every atom 3 farther along z.
        sceneCenter[2] = -3;
    }

    void TearDown() override { clearPicks(); }

    Renderer renderer_;
    std::array<float, 3> still_{0, 0, 0}, down_{0, 0, -5};
    std::array<float, 16> identity_ = identityMatrix, quarter_{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    AtomList front_{0}, turned_{0}, hidden_{0}, pocketStructure_{0};
    std::vector<PdbAtom> frontHet_;
    int* frontLook_ = nullptr;
    PocketAtoms pocket_;
};

TEST_F(AtomPicks, TheRayTakesTheSphereItEntersFirst)
{
    const struct {
        const char* name;
        Ray ray;
        std::optional<std::string> entry, atom;
        std::array<double, 3> fitted;
    } cases[] = {
        {"nearest along the ray, not nearest to its axis", downAt(0, 0), "front.pdb", "O", {1.4, 0, 4}},
        {"placed by its object's rotation and translation", downAt(10, 0), "turned.pdb", "N", {10, 0, -25}},
        {"residue balls are as small as drawn", downAt(-10, 0), "pocket.pdb", "CG", {-10, 0, -10}},
        {"beside every sphere", downAt(50, 50), std::nullopt, std::nullopt, {}},
        {"a hidden structure is not picked", downAt(10.5, 0.5), "turned.pdb", "N", {10, 0, -25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<SceneAtom> hit = sceneAtomHit(c.ray);
        ASSERT_EQ(hit.has_value(), c.entry.has_value());
        if (!hit)
            continue;
        EXPECT_EQ(hit->entry, *c.entry);
        EXPECT_EQ(hit->atom.atomName.str(), *c.atom);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(hit->fitted[k], c.fitted[k], 1e-6);
    }
    // Without centering the rays see the atoms where they are fitted: the same picks.
    *centering = 0;
    EXPECT_EQ(sceneAtomHit(downAt(0, 0))->atom.atomName.str(), "O");
}

TEST_F(AtomPicks, EachLookIsPickedAsItIsDrawn)
{
    const struct {
        StructureLook look;
        Ray ray;
        std::optional<std::string> atom;  // of front.pdb
    } cases[] = {
        // Space-filling: the oxygen's sphere is entered first; HETATM records are not drawn.
        {StructureLook::spheres, downAt(0, 0), "O"},
        {StructureLook::spheres, downAt(0, -20), std::nullopt},
        // Balls of a quarter radius: the oxygen, 1.4 off the axis, is missed, the carbon taken.
        {StructureLook::ballAndStick, downAt(0, 0), "CA"},
        {StructureLook::ballAndStick, downAt(0, -20), "O"},  // the water, in front
        {StructureLook::sticks, downAt(0, 0), "CA"},
        {StructureLook::sticks, downAt(0.5, 0), std::nullopt},  // beside the carbon's ball (0.425)
        // A cartoon offers its ligands only.
        {StructureLook::cartoon, downAt(0, 0), std::nullopt},
        {StructureLook::cartoon, downAt(0, -20), "C1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.look));
        *frontLook_ = static_cast<int>(c.look);
        const std::optional<SceneAtom> hit = sceneAtomHit(c.ray);
        ASSERT_EQ(hit.has_value(), c.atom.has_value());
        if (hit) {
            EXPECT_EQ(hit->entry, "front.pdb");
            EXPECT_EQ(hit->atom.atomName.str(), *c.atom);
        }
    }
}

std::string said(const Ray& ray, bool measure)
{
    testing::internal::CaptureStdout();
    pickAtom(ray, measure);
    return testing::internal::GetCapturedStdout();
}

TEST_F(AtomPicks, ClicksLabelAtomsAndShiftClicksMeasureFromTheLastOne)
{
    EXPECT_EQ(said(downAt(0, 0), false), "Picked [front.pdb] A:ALA 1 O (O) at 1.400, 0.000, 4.000 in the file, "
                                         "1.400, 0.000, 4.000 fitted\n");
    // The turned nitrogen's file and fitted coordinates differ; its residue has an insertion code.
    EXPECT_EQ(said(downAt(10, 0), false), "Picked [turned.pdb] B:GLY 7A N (N) at 0.000, -10.000, -20.000 in the "
                                          "file, 10.000, 0.000, -25.000 fitted\n");
    // |(1.4, 0, 4) - (10, 0, -25)| = sqrt(8.6^2 + 29^2) = 30.248.
    EXPECT_EQ(said(downAt(0, 0), true),
              "Distance 30.25 \u00c5 from [turned.pdb] B:GLY 7A N to [front.pdb] A:ALA 1 O\n");
    // A click beside every atom changes nothing and says nothing.
    EXPECT_EQ(said(downAt(50, 50), true), "");

    ASSERT_EQ(pickLabels().size(), 3u);
    EXPECT_EQ(pickLabels()[1].text, "B:GLY 7A N");
    EXPECT_EQ(pickLabels()[1].at, (std::array<double, 3>{10, 0, -25}));
    ASSERT_EQ(measurements().size(), 1u);
    EXPECT_EQ(measurements()[0].text, "30.25 \u00c5");
    EXPECT_EQ(measurements()[0].from, (std::array<double, 3>{10, 0, -25}));
    EXPECT_EQ(measurements()[0].to, (std::array<double, 3>{1.4, 0, 4}));

    testing::internal::CaptureStdout();
    clearPicks();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Labels and distances cleared\n");
    EXPECT_TRUE(pickLabels().empty());
    EXPECT_TRUE(measurements().empty());
    // After clearing there is nothing to measure from: Shift + click picks.
    EXPECT_EQ(said(downAt(-10, 0), true).rfind("Picked [pocket.pdb] A:LEU 9 CG (C) at ", 0), 0u);
    EXPECT_TRUE(measurements().empty());
}

TEST_F(AtomPicks, RemovingAStructureTakesItsPicksAway)
{
    said(downAt(0, 0), false);   // front.pdb's O
    said(downAt(-10, 0), true);  // to the residues' CG
    said(downAt(10, 0), true);   // to turned.pdb's N, the atom measured from next
    ASSERT_EQ(measurements().size(), 2u);

    testing::internal::CaptureStdout();
    EXPECT_TRUE(removeObjectCommand(structureDrawFlags.get(1), "turned.pdb"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Removed [turned.pdb] from the scene\n");
    ASSERT_EQ(pickLabels().size(), 2u);
    EXPECT_EQ(pickLabels()[0].text, "A:ALA 1 O");
    EXPECT_EQ(pickLabels()[1].text, "A:LEU 9 CG");
    ASSERT_EQ(measurements().size(), 1u);
    EXPECT_EQ(measurements()[0].to, (std::array<double, 3>{-10, 0, -10}));
    // Its atom is no longer there to pick, nor to measure from.
    EXPECT_FALSE(sceneAtomHit(downAt(10, 0)));
    EXPECT_EQ(said(downAt(0, 0), true).rfind("Picked [front.pdb] A:ALA 1 O", 0), 0u);
}

} // namespace
