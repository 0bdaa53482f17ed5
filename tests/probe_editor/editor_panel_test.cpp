// The editor's Controls window, driven headless as a user would drive it.

#include "probe_editor/editor_panel.hpp"

#include "controls/control_driver.hpp"
#include "controls/control_window.hpp"
#include "probe_editor/editor_state.hpp"
#include "probe_editor/editor_window.hpp"
#include "surface/surface_object.hpp"
#include "tests/probe_editor/editor_test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The primitives files written here open with this line, an empty line and this line again. The
// expected texts are built from it because the tests compare whole files, byte for byte.
const std::string kBanner = "######################################################################\n";

// A triangle whose centroid is (10, 20, 30).
std::unique_ptr<SurfaceObject> triangleAround102030()
{
    // The mean of the corners is ((9 + 11 + 10) / 3, 20, 30). Whole numbers keep the sums exact,
    // so the tests can compare printed and written coordinates as text.
    const std::vector<double> positions = {9, 20, 30, 11, 20, 30, 10, 20, 30};
    const std::vector<double> normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    const std::vector<std::int32_t> triangles = {0, 1, 2};
    return std::make_unique<SurfaceObject>(3, positions, normals, 1, triangles);
}

// Opens a fresh Controls window without a display for each test and works it by control label.
// Tests act through driver, catch the messages with printed(), and then look at the editor's
// shared tables and switches or at the files written.
class EditorPanel : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Headless mode has to be on before openPanel() builds the window, and the base class's
        // set-up comes before both.
        controls::master.setHeadless(true);
        openPanel();
    }

    // Also called in the middle of a test to start over. The driver is replaced along with the
    // panel, because it is bound to the window that editorControlsWindow pointed to when it was
    // made.
    void openPanel()
    {
        buildEditorPanel();
        // The editor's idle function needs GLUT, which a headless window does without.
        controls::master.set_glutIdleFunc(nullptr);
        driver = std::make_unique<controls::ControlDriver>(*editorControlsWindow);
    }

    // Everything the window's callbacks print while body runs.
    template <class Body>
    std::string printed(Body body)
    {
        // gtest allows one stdout capture at a time, so body must not call printed() itself. Tests
        // also use this wrapper just to keep expected messages out of the test log.
        testing::internal::CaptureStdout();
        body();
        return testing::internal::GetCapturedStdout();
    }

    // Typing alone writes no file; Enter commits the text. A name such as "probes" ends up as
    // probes.PRIMS, provided there is a probe to write and the name fits the box.
    void commitName(const std::string& name)
    {
        driver->type("output header", name);
        driver->pressEnter();
    }

    std::unique_ptr<controls::ControlDriver> driver;
};

TEST_F(EditorPanel, WindowHoldsTheControlsInOrder)
{
    struct Expected {
        std::string kind, label;
        int id;
        controls::Alignment alignment;
    };
    // The ids of the probe panels come from one running count shared by spheres and cubes, two per
    // probe: the sphere takes 10000 for its name and 10001 for delete, the cube 10002 and 10003.
    // The controls before the first probe panel exist before any click.
    const std::vector<Expected> expected = {
        {"panel", "Global Controls", -1, controls::ALIGN_LEFT},
        {"translation_xy", "XY Control", -1, controls::ALIGN_RIGHT},
        {"translation_z", "Z Control", -1, controls::ALIGN_RIGHT},
        {"rotation", "Rotation", -1, controls::ALIGN_RIGHT},
        {"button", "background", 4000, controls::ALIGN_LEFT},
        {"button", "draw Axes", 100, controls::ALIGN_LEFT},
        {"button", "fit", 6000, controls::ALIGN_LEFT},
        {"button", "picture", 7000, controls::ALIGN_LEFT},
        {"panel", "Output Volume File", -1, controls::ALIGN_LEFT},
        {"checkbox", "draw ", -1, controls::ALIGN_LEFT},
        {"checkbox", "trans", -1, controls::ALIGN_LEFT},
        {"edittext", "output header", 1000, controls::ALIGN_LEFT},
        {"panel", "", -1, controls::ALIGN_LEFT},
        {"button", "Add Sphere", 3000, controls::ALIGN_LEFT},
        {"button", "Add Cube", 3001, controls::ALIGN_LEFT},
        {"status", "status line", -1, controls::ALIGN_LEFT},  // drawn below every panel
        {"panel", "Sphere 1", -1, controls::ALIGN_LEFT},
        {"checkbox", "draw ", -1, controls::ALIGN_LEFT},
        {"checkbox", "trans", -1, controls::ALIGN_LEFT},
        {"translation_xy", "XY Control", -1, controls::ALIGN_RIGHT},
        {"translation_z", "Z Control", -1, controls::ALIGN_RIGHT},
        {"translation_z", "Radius", -1, controls::ALIGN_RIGHT},
        {"number", "x", -1, controls::ALIGN_LEFT},
        {"number", "y", -1, controls::ALIGN_LEFT},
        {"number", "z", -1, controls::ALIGN_LEFT},
        {"number", "radius", -1, controls::ALIGN_LEFT},
        {"edittext", "name", 10000, controls::ALIGN_LEFT},
        {"button", "delete", 10001, controls::ALIGN_LEFT},
        {"panel", "Cube 1", -1, controls::ALIGN_LEFT},
        {"checkbox", "draw ", -1, controls::ALIGN_LEFT},
        {"checkbox", "trans", -1, controls::ALIGN_LEFT},
        {"translation_xy", "XY Control", -1, controls::ALIGN_RIGHT},
        {"translation_z", "Z Control", -1, controls::ALIGN_RIGHT},
        {"translation_z", "Size", -1, controls::ALIGN_RIGHT},
        {"number", "x", -1, controls::ALIGN_LEFT},
        {"number", "y", -1, controls::ALIGN_LEFT},
        {"number", "z", -1, controls::ALIGN_LEFT},
        {"number", "edge", -1, controls::ALIGN_LEFT},
        {"edittext", "name", 10002, controls::ALIGN_LEFT},
        {"button", "delete", 10003, controls::ALIGN_LEFT},
    };
    printed([&] {
        driver->click("Add Sphere");
        driver->click("Add Cube");
    });
    // The list is fetched after the clicks so that it includes the two new panels. The size check
    // stops the test on a mismatch, which keeps shown[i] within range in the loop.
    const std::vector<const controls::Control*> shown = editorControlsWindow->controls();
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("control " + std::to_string(i) + " \"" + expected[i].label + "\"");
        EXPECT_EQ(shown[i]->kind(), expected[i].kind);
        EXPECT_EQ(shown[i]->label(), expected[i].label);
        EXPECT_EQ(shown[i]->id(), expected[i].id);
        EXPECT_EQ(shown[i]->alignment(), expected[i].alignment);
    }
}

TEST_F(EditorPanel, AddButtonsNumberSpheresAndCubesApartAndPrintOnce)
{
    // Mixing the kinds shows that they are counted apart: the cube between the two spheres is Cube
    // 1, and the next sphere is still Sphere 2. A cube's stored size is half its edge, hence
    // "radius 5" in one line and "edge 10" in the next.
    const std::string out = printed([&] {
        driver->click("Add Sphere");
        driver->click("Add Cube");
        driver->click("Add Sphere");
    });
    // Each message of the editor's own is followed by where the probe lies in the surface
    // file (no surface here: the origin) and, for a cube, its edge.
    EXPECT_EQ(out, "Added new sphere at 0,0,0, radius 5\n"
                   "Sphere 1 at 0.000, 0.000, 0.000, radius 5\n"
                   "Added new cube at 0,0,0, radius 5\n"
                   "Cube 1 at 0.000, 0.000, 0.000, edge 10\n"
                   "Added new sphere at 0,0,0, radius 5\n"
                   "Sphere 2 at 0.000, 0.000, 0.000, radius 5\n");
    // The four tables of a kind must grow together, since one key looks up a probe's position,
    // size and two flags. Two spheres and one cube give 2 and 1 entries.
    for (IdTable table : std::initializer_list<IdTable>{spherePositions, sphereRadii, sphereDrawFlags, sphereTransparentFlags})
        EXPECT_EQ(idTableSize(table), 2);
    for (IdTable table : std::initializer_list<IdTable>{cubePositions, cubeSizes, cubeDrawFlags, cubeTransparentFlags})
        EXPECT_EQ(idTableSize(table), 1);
    // Keys count from 0 while the printed names count from 1: Sphere 1 has key 0, Sphere 2 has key
    // 1.
    for (int key : {0, 1}) {
        EXPECT_TRUE(idTableContains(spherePositions, key));
        const float* p = spherePositions.get(key);
        EXPECT_EQ(std::vector<float>(p, p + 3), std::vector<float>({0, 0, 0}));
        EXPECT_EQ(*sphereRadii.get(key), 5.0f);
        EXPECT_EQ(*sphereDrawFlags.get(key), 1);
        EXPECT_EQ(*sphereTransparentFlags.get(key), 0);
    }
    EXPECT_TRUE(idTableContains(cubeSizes, 0));
    EXPECT_EQ(*cubeSizes.get(0), 5.0f);
    // Each primitive has values of its own.
    EXPECT_NE(idTableGet(spherePositions, 0), idTableGet(spherePositions, 1));
    // What differs here is the address. Both radii are 5, so comparing the values could not tell
    // separate storage from shared storage.
    EXPECT_NE(idTableGet(sphereRadii, 0), idTableGet(sphereRadii, 1));
}

TEST_F(EditorPanel, ControlsEditTheirOwnLiveValuesAtTheirSpeeds)
{
    printed([&] {
        driver->click("Add Sphere");
        driver->click("Add Sphere");
        driver->click("Add Cube");
    });
    // These pointers are taken once and read after the drags, so the test also requires that a
    // drag changes the table's value in place. Key 1 is the second sphere.
    const float* sphere1 = spherePositions.get(1);
    const float* cube0 = cubePositions.get(0);
    // Many controls share a label, so nth picks one of them, counting from 0 in window order.
    // value points at the number the drag should change, and expected is what it holds afterwards.
    struct Drag {
        const char* label;
        int nth;
        float dx, dy;
        const float* value;
        float expected;
    };
    // Screen y grows downwards, the values' y and z upwards. "Z Control" 0 is the
    // global one; 1 and 2 belong to the spheres, 3 to the cube.
    const Drag drags[] = {
        {"XY Control", 0, 40, 0, &editorTranslation[0], 4.0f},
        {"XY Control", 0, 0, 40, &editorTranslation[1], -4.0f},
        {"Z Control", 0, 0, -40, &editorTranslation[2], 8.0f},
        {"XY Control", 2, -40, 0, &sphere1[0], -4.0f},
        {"Z Control", 2, 0, -40, &sphere1[2], 4.0f},
        {"Radius", 1, 0, 80, sphereRadii.get(1), -3.0f},
        {"Z Control", 3, 0, -40, &cube0[2], 4.0f},
        {"Size", 0, 0, -40, cubeSizes.get(0), 9.0f},
    };
    // The global Z control moves 0.2 a pixel (40 pixels give 8), the others 0.1. Sizes start at 5
    // and grow when dragged up: 40 pixels up give 5 + 4 = 9, and 80 down give 5 - 8 = -3, so a
    // drag does not stop at zero.
    for (const Drag& d : drags) {
        SCOPED_TRACE(std::string(d.label) + " " + std::to_string(d.nth));
        driver->drag(d.label, d.dx, d.dy, d.nth);
        EXPECT_NEAR(*d.value, d.expected, 1e-4);
    }
    // The other primitives stay where they were.
    EXPECT_EQ(spherePositions.get(0)[0], 0.0f);
    EXPECT_EQ(*sphereRadii.get(0), 5.0f);

    // Check boxes: 0 the surface's, 1 and 2 the spheres', 3 the cube's.
    driver->click("trans", 1);
    // A new probe has draw 1 and trans 0, and a click flips just the box it hits. The flags that
    // were not clicked are checked too, to catch a box wired to its neighbour's value.
    driver->click("draw ", 2);
    EXPECT_EQ(*sphereTransparentFlags.get(0), 1);
    EXPECT_EQ(*sphereDrawFlags.get(1), 0);
    EXPECT_EQ(*sphereDrawFlags.get(0), 1);
    EXPECT_EQ(*sphereTransparentFlags.get(1), 0);
    EXPECT_EQ(*cubeDrawFlags.get(0), 1);
    driver->click("draw ", 0);
    driver->click("trans", 0);
    // Both surface switches start at 1, so a single click on each must leave 0.
    EXPECT_EQ(*editorDrawSurface, 0);
    EXPECT_EQ(*editorSurfaceTransparent, 0);
}

TEST_F(EditorPanel, DrawAxesButtonToggles)
{
    // The axes are on when the editor starts, so the first click turns them off and the second
    // brings them back.
    driver->click("draw Axes");
    EXPECT_EQ(*editorDrawAxes, 0);
    driver->click("draw Axes");
    EXPECT_EQ(*editorDrawAxes, 1);
    // Ids of live controls and unknown ids change nothing.
    for (int id : {-1, 0, 2000, 3002})
        editorControl(id);
    EXPECT_EQ(*editorDrawAxes, 1);
    // The sum covers both kinds of probe: 3002 is one past Add Cube's 3001 and must not add
    // anything.
    EXPECT_EQ(spherePositions.size() + cubePositions.size(), 0);
}

TEST_F(EditorPanel, CommittingANameWritesThePrimitivesInSurfaceCoordinatesAndEmptiesTheBox)
{
    // A new probe sits at 0,0,0 in the frame centred on the surface. With this centroid the same
    // point is 10,20,30 in the surface file's own frame, which is the one used for the second
    // message and for the written file.
    setEditorSurface(triangleAround102030(), "pocket.QELM");
    const std::string out = printed([&] {
        driver->click("Add Sphere");
        driver->click("Add Cube");
        commitName("probes");
    });
    EXPECT_EQ(out, "Added new sphere at 0,0,0, radius 5\n"
                   "Sphere 1 at 10.000, 20.000, 30.000, radius 5\n"
                   "Added new cube at 0,0,0, radius 5\n"
                   "Cube 1 at 10.000, 20.000, 30.000, edge 10\n"
                   "Output VOL file [probes.PRIMS] generated successfully!\n");
    // Spheres are written before cubes, and the count covers both. The last number of a CUBE
    // record is half the edge, so the cube reported with edge 10 is stored as 5.
    EXPECT_EQ(readFile("probes.PRIMS"), kBanner + "\n" + kBanner +
                                            "NUM_PRIMATIVES 2\n"
                                            "SPHERE 10.000000 20.000000 30.000000 5.000000\n"
                                            "CUBE 10.000000 20.000000 30.000000 5.000000\n");
    // The buffer itself must be empty, not just the box on screen: text left in it would be put
    // together with the next name typed.
    EXPECT_STREQ(editorOutputHeader.data(), "");
    // The emptied box takes the next name.
    printed([&] { commitName("again"); });
    EXPECT_TRUE(std::filesystem::exists("again.PRIMS"));
}

TEST_F(EditorPanel, WhatACommitWritesDependsOnThePrimitives)
{
    // No primitive: nothing written, nothing printed, the box emptied all the same.
    EXPECT_EQ(printed([&] { commitName("empty"); }), "");
    EXPECT_FALSE(std::filesystem::exists("empty.PRIMS"));
    EXPECT_STREQ(editorOutputHeader.data(), "");

    // Cubes alone are written too.
    printed([&] {
        driver->click("Add Cube");
        commitName("cubes");
    });
    // The count and the records must not depend on there being a sphere.
    EXPECT_EQ(readFile("cubes.PRIMS"), kBanner + "\n" + kBanner + "NUM_PRIMATIVES 1\nCUBE 0.000000 0.000000 0.000000 5.000000\n");

    // A name longer than the box's 29 characters is refused whole, never cut.
    const std::string longName(40, 'n');
    EXPECT_EQ(printed([&] { commitName(longName); }),
              "ERROR: The text typed into \"output header\" is 40 characters long; the box takes at most 29. Nothing "
              "was done.\n");
    // The message alone would not show that nothing was written, so the test also looks for a file
    // under the first 29 characters, the name that cutting would have produced.
    EXPECT_FALSE(std::filesystem::exists(longName.substr(0, 29) + ".PRIMS"));
    EXPECT_STREQ(editorOutputHeader.data(), "");
}

TEST_F(EditorPanel, WithoutASurfacePositionsAreWrittenAboutTheOrigin)
{
    // A null surface stands for a file that could not be read; its name is still passed because
    // the message quotes it.
    EXPECT_EQ(printed([] { setEditorSurface(nullptr, "absent.QELM"); }),
              "ERROR: Unable to open surface file [absent.QELM]; no surface shown.\n");
    EXPECT_EQ(editorSurface, nullptr);
    printed([&] {
        driver->click("Add Sphere");
        // Ten pixels up at 0.1 a pixel add 1 to the radius, so 6 is written. With no centroid to
        // add, the position stays 0,0,0 in the file.
        driver->drag("Radius", 0, -10);
        commitName("origin");
    });
    EXPECT_EQ(readFile("origin.PRIMS"), kBanner + "\n" + kBanner + "NUM_PRIMATIVES 1\nSPHERE 0.000000 0.000000 0.000000 6.000000\n");
}

// A surface whose centroid has more decimals than a primitives file holds.
std::unique_ptr<SurfaceObject> triangleAroundUnevenCentre()
{
    // The centroid is about (11.1234567, -3.4320988, 20.3333334). The first sphere of kLoaded lies
    // less than a millionth from it on each axis, so its centred position is almost zero and a
    // careless rounding would show in the sixth decimal.
    const std::vector<double> positions = {10.1234567, -3.7654321, 20.0000001, 11.1234567, -3.7654321, 20.0000001,
                                           12.1234567, -2.7654321, 21.0000001};
    const std::vector<double> normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    const std::vector<std::int32_t> triangles = {0, 1, 2};
    return std::make_unique<SurfaceObject>(3, positions, normals, 1, triangles);
}

// Positions whose floats in the centred frame cannot hold all six decimals.
const std::string kLoaded = kBanner + "\n" + kBanner +
                            "NUM_PRIMATIVES 3\n"
                            "SPHERE 11.123457 -3.432099 20.333334 1.234567\n"
                            "SPHERE -1000.000001 999.999999 0.000001 0.100000\n"
                            "CUBE 1234.567891 -0.000001 20.000000 2.500000\n";

// Near 1000 neighbouring floats are about 0.00006 apart, so 999.999999 cannot be recovered from a
// float position plus the centroid. An unmoved probe therefore has to be saved from the
// coordinates it was read with, not from the table used for drawing.
TEST_F(EditorPanel, LoadingAndSavingGivesTheFileBackExactly)
{
    setEditorSurface(triangleAroundUnevenCentre(), "pocket.QELM");
    writeFile("in.PRIMS", kLoaded);
    EXPECT_EQ(printed([] { loadPrimitives("in.PRIMS"); }),
              "Loaded 2 spheres and 1 cubes from primitives file [in.PRIMS]\n");
    EXPECT_EQ(spherePositions.size(), 2);
    EXPECT_EQ(cubePositions.size(), 1);
    printed([&] { commitName("out"); });
    EXPECT_EQ(readFile("out.PRIMS"), kLoaded);

    // Loaded again by a new editor, the written file gives the same file.
    ObjRenderer fresh;
    // The panel is rebuilt after the new renderer is made, and the surface is set again before the
    // second load.
    openPanel();
    setEditorSurface(triangleAroundUnevenCentre(), "pocket.QELM");
    printed([&] {
        loadPrimitives("out.PRIMS");
        commitName("again");
    });
    // Equal text means three records, not six: nothing from the first editor was carried over into
    // the second save.
    EXPECT_EQ(readFile("again.PRIMS"), kLoaded);
}

TEST_F(EditorPanel, ALoadedProbeHasItsPanelAndMovesFromWhereItWasRead)
{
    setEditorSurface(triangleAround102030(), "pocket.QELM");
    writeFile("in.PRIMS", kBanner + "\n" + kBanner + "NUM_PRIMATIVES 1\nSPHERE 12.000000 20.000000 30.000000 3.000000\n");
    printed([] { loadPrimitives("in.PRIMS"); });
    // Centred frame: the centroid (10, 20, 30) is the origin.
    EXPECT_EQ(spherePositions.get(0)[0], 2.0f);
    EXPECT_EQ(*sphereRadii.get(0), 3.0f);
    // The drag adds 10 * 0.1 = 1 to the centred x of 2, and 3 plus the centroid's 10 is written as
    // 13. The untouched y and z come back as read, and the radius goes from 3 to 4.
    printed([&] {
        driver->drag("XY Control", 10, 0, 1);  // the sphere's panel; 10 pixels at 0.1
        driver->drag("Radius", 0, -10);
        commitName("moved");
    });
    EXPECT_EQ(readFile("moved.PRIMS"),
              kBanner + "\n" + kBanner + "NUM_PRIMATIVES 1\nSPHERE 13.000000 20.000000 30.000000 4.000000\n");
}

TEST_F(EditorPanel, ABadPrimitivesFileAddsNoProbeAndTheEditorGoesOn)
{
    setEditorSurface(triangleAround102030(), "pocket.QELM");
    // Comparing this count after a failed load catches a panel left behind even when the tables
    // look empty.
    const std::size_t controlsBefore = editorControlsWindow->controls().size();
    const struct {
        const char* name;
        std::string text;
        std::string message;
    } cases[] = {
        {"names more than it holds", "NUM_PRIMATIVES 3\nSPHERE 1 2 3 4\nCUBE 1 2 3 4\n",
         "ERROR: Primitives file [bad.PRIMS]: NUM_PRIMATIVES 3 but 2 primitives; no probe loaded from it.\n"},
        {"a malformed record after good ones", "NUM_PRIMATIVES 3\nSPHERE 1 2 3 4\nCUBE 1 2 3 4\nCUBE 1 2 x 4\n",
         "ERROR: Primitives file [bad.PRIMS], line 4: a record needs four numbers: x y z size; no probe loaded from "
         "it.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("bad.PRIMS", c.text);
        EXPECT_EQ(printed([] { loadPrimitives("bad.PRIMS"); }), c.message);
        EXPECT_EQ(spherePositions.size() + cubePositions.size(), 0);
        EXPECT_EQ(editorControlsWindow->controls().size(), controlsBefore);
    }
    EXPECT_EQ(printed([] { loadPrimitives("absent.PRIMS"); }),
              "ERROR: Primitives file [absent.PRIMS]: cannot be opened; no probe loaded from it.\n");
    // The editor goes on: a new sphere gets key 0.
    EXPECT_EQ(printed([&] { driver->click("Add Sphere"); }),
              "Added new sphere at 0,0,0, radius 5\nSphere 1 at 10.000, 20.000, 30.000, radius 5\n");
    // The message above says Sphere 1, so the failed loads used up neither a key nor a number.
    EXPECT_EQ(spherePositions.size(), 1);
}

// The number a probe's field showed in the last frame.
double fieldShows(controls::ControlDriver& driver, const char* label, int nth = 0)
{
    // The cast is to a reference, so a label that belongs to another kind of control throws
    // std::bad_cast instead of giving a wrong number. Tests that type or drag call settle() before
    // reading.
    return dynamic_cast<const controls::NumberField&>(driver.find(label, nth)).shown();
}

TEST_F(EditorPanel, TypedNumbersPlaceAndSizeProbesInTheSurfaceFilesFrame)
{
    setEditorSurface(triangleAroundUnevenCentre(), "pocket.QELM");
    printed([&] {
        driver->click("Add Sphere");
        driver->click("Add Cube");
    });
    // Typed values a float in the centred frame cannot hold are written as typed.
    const struct {
        const char* label;
        int nth;
        const char* typed;
    } entries[] = {
        {"x", 0, "-12.345678"}, {"y", 0, "100.000001"}, {"z", 0, "3.5"}, {"radius", 0, "2.25"},
        {"x", 1, "7"}, {"edge", 0, "6.5"},
    };
    for (const auto& e : entries) {
        driver->type(e.label, e.typed, e.nth);
        driver->pressEnter();
        driver->settle();
        // The comparison is exact, in double. A value that had passed through the float position
        // would already differ in its last decimals and fail here.
        EXPECT_EQ(fieldShows(*driver, e.label, e.nth), std::stod(e.typed)) << e.label << " " << e.nth;
    }
    // The drawn probe moved there: the centred frame is the file's minus the centroid.
    const std::array<double, 3> c = editorSurface->centroid;
    EXPECT_FLOAT_EQ(spherePositions.get(0)[0], static_cast<float>(-12.345678 - c[0]));
    EXPECT_FLOAT_EQ(*sphereRadii.get(0), 2.25f);
    EXPECT_FLOAT_EQ(*cubeSizes.get(0), 3.25f);  // half the typed edge
    printed([&] { commitName("typed"); });
    char cube[200];
    // Only x was typed for the cube, so y and z are still the centroid's. They have more than six
    // decimals and are formatted here as the file has them. The size is half the typed 6.5.
    std::snprintf(cube, sizeof cube, "CUBE 7.000000 %.6f %.6f 3.250000\n", c[1], c[2]);
    EXPECT_EQ(readFile("typed.PRIMS"),
              kBanner + "\n" + kBanner + "NUM_PRIMATIVES 2\nSPHERE -12.345678 100.000001 3.500000 2.250000\n" + cube);
}

TEST_F(EditorPanel, DraggingAProbeUpdatesItsFields)
{
    setEditorSurface(triangleAround102030(), "pocket.QELM");
    printed([&] { driver->click("Add Cube"); });
    // A new cube sits on the centroid, so its x field shows 10 although the table holds 0. Its
    // edge field shows twice the stored 5.
    EXPECT_EQ(fieldShows(*driver, "x"), 10.0);
    EXPECT_EQ(fieldShows(*driver, "edge"), 10.0);
    driver->drag("XY Control", 20, -10, 1);  // 0.1 a pixel: x + 2, y + 1
    driver->drag("Z Control", 0, 10, 1);     // z - 1
    driver->drag("Size", 0, -5);             // half edge + 0.5
    // The fields follow the dragged values when the window is next brought up to date, so this has
    // to come before they are read.
    driver->settle();
    // Drags add float steps such as 0.1, which has no exact binary form, so these checks need a
    // tolerance where typed numbers do not.
    EXPECT_NEAR(fieldShows(*driver, "x"), 12.0, 1e-5);
    EXPECT_NEAR(fieldShows(*driver, "y"), 21.0, 1e-5);
    EXPECT_NEAR(fieldShows(*driver, "z"), 29.0, 1e-5);
    EXPECT_NEAR(fieldShows(*driver, "edge"), 11.0, 1e-5);
}

TEST_F(EditorPanel, ProbesAreNamedRenamedAndDeleted)
{
    setEditorSurface(triangleAround102030(), "pocket.QELM");
    printed([&] {
        driver->click("Add Sphere");
        driver->click("Add Sphere");
        driver->click("Add Cube");
    });
    // The lookup is the check: returning without a throw means that a panel with this title
    // exists.
    EXPECT_NO_THROW(driver->find("Sphere 2"));
    EXPECT_EQ(printed([&] {
                  // The name box with nth 1 belongs to the second sphere. The message gives the
                  // old title and the new one, and the panel is then found under the new one.
                  driver->type("name", "lid", 1);
                  driver->pressEnter();
                  driver->settle();
              }),
              "Renamed Sphere 2 to lid\n");
    EXPECT_NO_THROW(driver->find("lid"));

    EXPECT_EQ(printed([&] {
                  driver->click("delete", 0);
                  driver->settle();
              }),
              "Deleted Sphere 1\n");
    // A deleted probe's panel can still be found but has an empty rectangle. Its controls keep
    // their places in the window's order, so the nth of the other probes' controls does not shift.
    EXPECT_EQ(driver->find("Sphere 1").rect(), controls::Rect{});
    // The table entry stays too, so the remaining probes keep their keys.
    EXPECT_EQ(*sphereDrawFlags.get(0), 0);  // no longer drawn
    printed([&] { commitName("left"); });
    // The deleted sphere is left out of both the records and the count. The sphere written is the
    // one renamed to lid; names are not part of the file.
    EXPECT_EQ(readFile("left.PRIMS"), kBanner + "\n" + kBanner +
                                          "NUM_PRIMATIVES 2\n"
                                          "SPHERE 10.000000 20.000000 30.000000 5.000000\n"
                                          "CUBE 10.000000 20.000000 30.000000 5.000000\n");

    // With every probe deleted a name writes nothing, as with none added.
    printed([&] {
        // The numbers are still 1 and 2 although the first probe is gone, because its delete
        // button keeps index 0. They remove the second sphere and the cube.
        driver->click("delete", 1);
        driver->settle();
        driver->click("delete", 2);
        driver->settle();
        commitName("none");
    });
    // The tables still hold entries at this point, so the decision to write must rest on the
    // probes not deleted, not on the size of a table.
    EXPECT_FALSE(std::filesystem::exists("none.PRIMS"));
}

} // namespace
