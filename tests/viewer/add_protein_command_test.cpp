// Adding files by name: typed into "new protein" and entered, as a user does.

#include "headless_viewer.hpp"

#include "molecule/atom_list.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr std::string_view twoAtoms =
    "ATOM      1  N   ALA A   1      11.104   6.134  -6.504  1.00  0.00           N\n"
    "ATOM      2  CA  ALA A   1      11.639   6.071  -5.147  1.00  0.00           C\n";

constexpr std::string_view twoAtomsMmcif =
    "data_two\n"
    "loop_\n"
    "_atom_site.group_PDB\n_atom_site.id\n_atom_site.type_symbol\n_atom_site.label_atom_id\n"
    "_atom_site.label_alt_id\n_atom_site.label_comp_id\n_atom_site.label_asym_id\n_atom_site.label_seq_id\n"
    "_atom_site.Cartn_x\n_atom_site.Cartn_y\n_atom_site.Cartn_z\n_atom_site.occupancy\n"
    "_atom_site.B_iso_or_equiv\n_atom_site.auth_seq_id\n_atom_site.auth_asym_id\n"
    "ATOM 1 N N . ALA A 1 11.104 6.134 -6.504 1 0 1 A\n"
    "ATOM 2 C CA . ALA A 1 11.639 6.071 -5.147 1 0 1 A\n";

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
        writeFile("work/x.Qelm", triangle);
        writeFile("work/x.cif", twoAtomsMmcif);
        writeFile("work/x.CIF", twoAtomsMmcif);
        writeFile("work/cif.pdb", twoAtomsMmcif);
        writeFile("work/empty.cif", "data_empty\n_entry.id empty\n");
        writeFile("work/cut.pdb.gz", std::string_view("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03", 10));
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
        // Endings are matched in any case; .cif files are mmCIF, .gz files are decompressed.
        {"x.PDB", found("x.PDB"), 1, 0, "x.PDB"},
        {"x.cif", found("x.cif"), 1, 0, "x.cif"},
        {"x.CIF", found("x.CIF"), 1, 0, "x.CIF"},
        {"x.Qelm", "Parsing Surface Geometry File: [x.Qelm]\n" + found("x.Qelm"), 0, 1, "x.Qelm"},
        // A file that is plainly not what its name says is refused, and so is damaged data.
        {"cif.pdb", "ERROR: Structure file [cif.pdb] holds mmCIF text, not PDB records: name it .cif to read it.\n", 0,
         0, nullptr},
        {"empty.cif", "ERROR: Structure file [empty.cif] holds no atoms in its first model.\n", 0, 0, nullptr},
        {"cut.pdb.gz", "ERROR: Structure file [cut.pdb.gz] is damaged gzip data (unexpected end of file).\n", 0, 0,
         nullptr},
        {"y.cif", "File [y.cif] not found! Try again.\n", 0, 0, nullptr},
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
        // Every Enter empties the box, so a name typed next is never joined to this one.
        EXPECT_STREQ(newProteinName, "");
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

// A name longer than a box takes is refused whole with the limit, never cut into
// another name (the cut one would fail on its extension or name a different file).
TEST_F(AddProteinCommand, ANameTooLongForItsBoxIsRefusedWithTheLimit)
{
    const std::string deep = "work/" + std::string(40, 'd') + "/x.pdb";  // 51 characters
    writeFile(deep, twoAtoms);
    EXPECT_EQ(enter("new protein", deep),
              "ERROR: The text typed into \"new protein\" is 51 characters long; the box takes at most 49. Nothing "
              "was done.\n");
    EXPECT_EQ(sceneStructures.size(), 0);
    EXPECT_STREQ(newProteinName, "");

    const std::string header(30, 'h');
    EXPECT_EQ(enter("output header", header),
              "ERROR: The text typed into \"output header\" is 30 characters long; the box takes at most 29. Nothing "
              "was done.\n");
    EXPECT_STREQ(outputHeader, "");
}

TEST_F(AddProteinCommand, TheWindowHoldsTheControlsInOrder)
{
    enter("new protein", "x.QELM");
    const struct {
        std::string kind, label;
        int id;  // -2: any (a "remove" button's id counts the panels of the process)
    } expected[] = {
        {"panel", "Global Controls", -1}, {"translation_xy", "XY Control", -1}, {"translation_z", "Z Control", -1},
        {"rotation", "Rotation", -1},     {"button", "background", 4000},      {"button", "draw Axes", 100},
        {"button", "centering", 5000},    {"button", "fit", 6000},             {"button", "picture", 7000},
        {"button", "save view", 8000},    {"checkbox", "entry colours", -1},   {"panel", "Add a new Protein:", -1},
        {"edittext", "new protein", 2000}, {"edittext", "output header", 1000}, {"status", "status line", -1},
        {"panel", "x.QELM", -1},          {"checkbox", "draw ", -1},           {"checkbox", "trans", -1},
        {"button", "remove", -2},
    };
    const std::vector<const controls::Control*> shown = controlsWindow->controls();
    ASSERT_EQ(shown.size(), std::size(expected));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(expected[i].label);
        EXPECT_EQ(shown[i]->kind(), expected[i].kind);
        EXPECT_EQ(shown[i]->label(), expected[i].label);
        if (expected[i].id != -2) {
            EXPECT_EQ(shown[i]->id(), expected[i].id);
        }
    }
}

TEST_F(AddProteinCommand, RemoveTakesItsObjectOutOfTheSceneAndTheExport)
{
    enter("new protein", "x.pdb");
    enter("new protein", "x.QELM");
    enter("new protein", "x.cif");
    int* kept = structureDrawFlags.get(1);
    testing::internal::CaptureStdout();
    driver_->click("remove", 1);  // the surface
    driver_->click("remove", 0);  // x.pdb
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Removed [x.QELM] from the scene\nRemoved [x.pdb] from the scene\n");
    EXPECT_EQ(sceneSurfaces.size(), 0);
    ASSERT_EQ(sceneStructures.size(), 1);
    EXPECT_EQ(structureDrawFlags.get(0), kept);
    EXPECT_EQ(sceneStructures.get(0)->fileName, "x.cif");
    EXPECT_EQ(objectPanelTitles(), (std::vector<std::string>{"x.pdb", "x.QELM", "x.cif"}));
    // The hidden panels' controls still count: x.cif's box is the third "draw ".
    driver_->click("draw ", 2);
    EXPECT_EQ(*kept, 0);

    enter("output header", "out");
    EXPECT_TRUE(std::filesystem::exists("out.pdb"));
    EXPECT_FALSE(std::filesystem::exists("out-0.QELM"));
    std::ifstream written("out.pdb");
    const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 + 2 + 1);  // REMARK lines, the two atoms, TER
}
