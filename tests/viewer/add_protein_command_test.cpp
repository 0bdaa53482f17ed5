// Adding files by name: typed into "new protein" and entered, as a user does.

#include "headless_viewer.hpp"

#include "molecule/atom_list.hpp"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::string_view twoAtoms =
    "ATOM      1  N   ALA A   1      11.104   6.134  -6.504  1.00  0.00           N\n"
    "ATOM      2  CA  ALA A   1      11.639   6.071  -5.147  1.00  0.00           C\n";

// Centroid (2/3, 4/3, 0).
constexpr std::string_view triangle =
    "# one triangle\n"
    "GEOMETRY: 3\n"
    "0 0 0 0 0 1\n"
    "2 0 0 0 0 1\n"
    "0 4 0 0 0 1\n"
    "TOPOLOGY: 1\n"
    "0 1 2\n";

const std::string refused =
    "ERROR: The filename does not end with .pdb or .QELM, or the\n"
    "ERROR: filename has more than one period in it! No file added.\n";

std::string found(const std::string& path) { return "File [" + path + "] found and displayed!\n"; }

class AddProteinCommand : public HeadlessViewer {
protected:
    void SetUp() override
    {
        HeadlessViewer::SetUp();
        // Every name of the table exists, so only the name rule refuses one.
        for (const char* path : {"work/x.pdb", "work/x.pdb.old", "work/a.b.pdb", "work/x.PDB", "data/x.pdb",
                                 "work/old.data/x.pdb", "work/x.pdb more", "work/x.pdb ", "work/xpdb"})
            writeFile(path, twoAtoms);
        writeFile("work/x.QELM", triangle);
        writeFile("work/none.pdb", "REMARK no atoms here\n");
        std::filesystem::create_directories("work/dir.QELM");
        std::filesystem::current_path("work");
    }
};

} // namespace

TEST_F(AddProteinCommand, TheTextBetweenTheFirstAndSecondPeriodDecides)
{
    struct Case {
        const char* typed;
        std::string printed;  // found, not found or refused
        int structures, surfaces;
        const char* title;    // of the new panel, if any
    };
    const Case cases[] = {
        {"x.pdb", found("x.pdb"), 1, 0, "x.pdb"},
        {"x.pdb.old", found("x.pdb.old"), 1, 0, "x.pdb.old"},
        {"a.b.pdb", refused, 0, 0, nullptr},
        {"x.PDB", refused, 0, 0, nullptr},
        {"../data/x.pdb", found("../data/x.pdb"), 1, 0, "../data/x.pdb"},
        {"old.data/x.pdb", refused, 0, 0, nullptr},
        {"x.pdb ", refused, 0, 0, nullptr},
        {"x.pdb more", refused, 0, 0, nullptr},
        {"xpdb", refused, 0, 0, nullptr},
        {"x.QELM", "Parsing Surface Geometry File: [x.QELM]\n" + found("x.QELM"), 0, 1, "x.QELM"},
        // The path is the first word: blanks before it are dropped, and a blank inside cuts it.
        {" x.pdb", found("x.pdb"), 1, 0, "x.pdb"},
        {"my x.pdb", "File [my] not found! Try again.\n", 0, 0, nullptr},
        {"y.pdb", "File [y.pdb] not found! Try again.\n", 0, 0, nullptr},
        {"y.QELM", "File [y.QELM] not found! Try again.\n", 0, 0, nullptr},
        {"none.pdb", "ERROR : no atoms found in input file! \n" + found("none.pdb"), 1, 0, "none.pdb"},
        {"dir.QELM", "File [dir.QELM] not found! Try again.\n", 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const int structures = sceneStructures.size(), surfaces = sceneSurfaces.size();
        const std::size_t panels = objectPanelTitles().size();
        EXPECT_EQ(enter("new protein", c.typed), c.printed);
        EXPECT_EQ(sceneStructures.size() - structures, c.structures);
        EXPECT_EQ(sceneSurfaces.size() - surfaces, c.surfaces);
        // A refused name stays in the box to be corrected; anything else empties it.
        EXPECT_STREQ(newProteinName, c.printed == refused ? c.typed : "");
        const std::vector<std::string> titles = objectPanelTitles();
        ASSERT_EQ(titles.size(), panels + (c.title != nullptr ? 1 : 0));
        if (c.title != nullptr) {
            EXPECT_EQ(titles.back(), c.title);
        }
    }
}

TEST_F(AddProteinCommand, TheSameFileTwiceGivesTwoStructuresWithTheirOwnPanels)
{
    EXPECT_EQ(enter("new protein", "x.pdb"), found("x.pdb"));
    EXPECT_EQ(enter("new protein", "x.pdb"), found("x.pdb"));
    ASSERT_EQ(sceneStructures.size(), 2);
    EXPECT_NE(idTableGet(sceneStructures, 0), idTableGet(sceneStructures, 1));
    EXPECT_EQ(sceneStructures.get(1)->numAtoms, 2);
    EXPECT_EQ(objectPanelTitles(), (std::vector<std::string>{"x.pdb", "x.pdb"}));

    // Each panel's "draw " box switches its own structure; placement is zero and identity.
    driver_->click("draw ", 1);
    EXPECT_EQ(*structureDrawFlags.get(0), 1);
    EXPECT_EQ(*structureDrawFlags.get(1), 0);
    const float* rotation = structureRotations.get(1);
    EXPECT_TRUE(std::equal(rotation, rotation + 16, identityRotation.begin()));
    const float* translation = structureTranslations.get(1);
    EXPECT_EQ(translation[0] + translation[1] + translation[2], 0);
}

TEST_F(AddProteinCommand, ASurfaceMovesTheSceneCentreAndAStructureDoesNot)
{
    enter("new protein", "x.pdb");
    EXPECT_EQ(sceneCenter[0], 0);
    EXPECT_EQ(sceneCenter[1], 0);
    // The structure counts: the centroid (2/3, 4/3, 0) is averaged with one more object.
    enter("new protein", "x.QELM");
    EXPECT_DOUBLE_EQ(sceneCenter[0], 1.0 / 3);
    EXPECT_DOUBLE_EQ(sceneCenter[1], 2.0 / 3);
    enter("new protein", "x.QELM");
    EXPECT_DOUBLE_EQ(sceneCenter[0], 4.0 / 9);
    EXPECT_DOUBLE_EQ(sceneCenter[1], 8.0 / 9);
    enter("new protein", "x.pdb");
    EXPECT_DOUBLE_EQ(sceneCenter[0], 4.0 / 9);
    EXPECT_EQ(sceneCenter[2], 0);

    // A surface panel holds "draw " and "trans", bound to that surface's switches.
    driver_->click("trans", 1);
    EXPECT_EQ(*surfaceTransparentFlags.get(0), 0);
    EXPECT_EQ(*surfaceTransparentFlags.get(1), 1);
    driver_->click("draw ", 2);  // structure, surface, surface
    EXPECT_EQ(*surfaceDrawFlags.get(1), 0);
    EXPECT_EQ(objectPanelTitles(), (std::vector<std::string>{"x.pdb", "x.QELM", "x.QELM", "x.pdb"}));
}

TEST_F(AddProteinCommand, BoxesHoldAtMostTheirCapacityAndTheOtherButtonsStayQuiet)
{
    const std::string longName(80, 'n');
    driver_->type("new protein", longName);
    driver_->type("output header", longName);
    EXPECT_EQ(std::strlen(newProteinName), newProteinNameSize - 1);
    EXPECT_EQ(std::strlen(outputHeader), outputHeaderSize - 1);

    // An output header with an empty scene writes and prints nothing, and empties the box.
    EXPECT_EQ(enter("output header", "out"), "");
    EXPECT_STREQ(outputHeader, "");
    EXPECT_FALSE(std::filesystem::exists("out.pdb"));

    testing::internal::CaptureStdout();
    driver_->click("draw Axes");
    driver_->click("centering");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(*drawAxes, 0);
    EXPECT_EQ(*centering, 0);
}
