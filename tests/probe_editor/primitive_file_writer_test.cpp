/*
 * Builds primitives in the editor's global tables, calls writePrimitiveFile with a centre, and
 * compares the printed messages and the resulting file byte for byte. The output name travels
 * through the global editorOutputHeader, to which the writer adds .PRIMS, so each test sets it
 * before the call. Names are relative and land in the fixture's scratch directory. Standard output
 * is captured around each call, and the capture must be fetched before the next one starts.
 */
#include "probe_editor/primitive_file_writer.hpp"

#include "probe_editor/editor_state.hpp"
#include "tests/probe_editor/editor_test_support.hpp"
#include "tests/support/captured_call.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const std::string kHeader = "######################################################################\n"
                            "\n"
                            "######################################################################\n";

void setOutputHeader(const char* name)
{
    // strncpy pads the copied range with zeros, so a short name leaves nothing of a longer earlier
    // one. The buffer's last byte is not written and has to be zero already for a name that fills
    // the rest.
    std::strncpy(editorOutputHeader.data(), name, editorOutputHeader.size() - 1);
}

PrimitiveValues addSphereAt(float x, float y, float z, float radius)
{
    // The returned values point into the new primitive's own storage, so the assignments below
    // change what the writer will read.
    const PrimitiveValues v = appendPrimitive(sphereTables());
    v.position[0] = x, v.position[1] = y, v.position[2] = z, *v.size = radius;
    return v;
}

PrimitiveValues addCubeAt(float x, float y, float z, float size)
{
    const PrimitiveValues v = appendPrimitive(cubeTables());
    v.position[0] = x, v.position[1] = y, v.position[2] = z, *v.size = size;
    return v;
}

class PrimitiveFileWriter : public EditorTest {};

TEST_F(PrimitiveFileWriter, WritesEveryPrimitiveInKeyOrderShiftedByTheCentre)
{
    struct Case {
        const char* name;
        std::array<double, 3> centre;
        // A plain function pointer: the lambdas capture nothing and reach the editor only through
        // its global tables.
        void (*build)();
        std::string records;
    };
    // The first case shows the defaults: a new sphere sits at the origin with radius 5, so its
    // record is the centre itself, 10 20 30. The centre moves positions only; in the last case the
    // size stays -1.
    const Case cases[] = {
        {"new sphere", {10, 20, 30},
         [] { appendPrimitive(sphereTables()); },
         "NUM_PRIMATIVES 1\n"
         "SPHERE 10.000000 20.000000 30.000000 5.000000\n"},
        {"spheres before cubes, each in creation order", {0, 0, 0},
         [] {
             // Added before the spheres on purpose: the expected text lists it last, so order of
             // creation counts only within a kind.
             addCubeAt(7, 8, 9, 2.5f);
             addSphereAt(1, 2, 3, 4);
             addSphereAt(-1.5f, 0, 0.25f, 0.5f);
         },
         "NUM_PRIMATIVES 3\n"
         "SPHERE 1.000000 2.000000 3.000000 4.000000\n"
         "SPHERE -1.500000 0.000000 0.250000 0.500000\n"
         "CUBE 7.000000 8.000000 9.000000 2.500000\n"},
        {"hidden and see-through primitives are written too", {0, 0, 0},
         [] {
             *addSphereAt(1, 1, 1, 1).draw = 0;
             *addCubeAt(2, 2, 2, 2).transparent = 1;
         },
         "NUM_PRIMATIVES 2\n"
         "SPHERE 1.000000 1.000000 1.000000 1.000000\n"
         "CUBE 2.000000 2.000000 2.000000 2.000000\n"},
        // Adding in single precision would give 1000000.125000.
        {"floats are widened before the centre is added", {1e6, -1e6, 0.5},
         [] { addSphereAt(0.1f, -0.1f, 0, -1); },
         "NUM_PRIMATIVES 1\n"
         "SPHERE 1000000.100000 -1000000.100000 0.500000 -1.000000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new renderer starts the tables over for each case. Otherwise the second case, which
        // expects 3 primitives, would also count the sphere of the first.
        ObjRenderer fresh;
        setOutputHeader("probes");
        c.build();
        // Every case after the first writes over the file of the one before.
        const bool replacing = &c != &cases[0];
        testing::internal::CaptureStdout();
        EXPECT_TRUE(writePrimitiveFile(c.centre));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  std::string("Output VOL file [probes.PRIMS] generated successfully!\n") +
                      (replacing ? "Replaced the existing file [probes.PRIMS].\n" : ""));
        EXPECT_EQ(readFile("probes.PRIMS"), kHeader + c.records);
    }
}

TEST_F(PrimitiveFileWriter, ReplacesAnExistingFileAndAcceptsAnEmptyName)
{
    addSphereAt(1, 2, 3, 4);
    // Longer than the header and two lines that replace it, so a file that was overwritten without
    // being truncated would still end in x's.
    writeFile("old.PRIMS", std::string(500, 'x'));
    setOutputHeader("old");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(writePrimitiveFile({0, 0, 0}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Output VOL file [old.PRIMS] generated successfully!\nReplaced the existing file [old.PRIMS].\n");
    EXPECT_EQ(readFile("old.PRIMS"), kHeader + "NUM_PRIMATIVES 1\nSPHERE 1.000000 2.000000 3.000000 4.000000\n");

    // An empty name gives the file .PRIMS. It did not exist before, so the line about a replaced
    // file must be absent.
    setOutputHeader("");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(writePrimitiveFile({0, 0, 0}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Output VOL file [.PRIMS] generated successfully!\n");
    EXPECT_EQ(readFile(".PRIMS"), readFile("old.PRIMS"));
}

TEST_F(PrimitiveFileWriter, ReportsAFileThatCannotBeCreatedOrWritten)
{
    addSphereAt(1, 2, 3, 4);

    // The folder does not exist, so opening fails; the writer must report that and not create the
    // folder.
    setOutputHeader("missing/probes");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(writePrimitiveFile({0, 0, 0}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: Unable to create primitives file [missing/probes.PRIMS]; nothing written.\n");
    EXPECT_FALSE(std::filesystem::exists("missing"));

    // Opening succeeds, every write fails.
    std::filesystem::create_symlink("/dev/full", "full.PRIMS");
    // So short a text may stay in a stream buffer until it is flushed or closed, so a failure at
    // that point has to be noticed too. Although the name already exists, no replacement is
    // announced.
    setOutputHeader("full");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(writePrimitiveFile({0, 0, 0}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: Unable to write primitives file [full.PRIMS]; the file is incomplete.\n");
}

TEST_F(PrimitiveFileWriter, SpherePositionsWithoutRadiiAreAnInputError)
{
    static float orphan[3] = {0, 0, 0};
    addSphereAt(1, 2, 3, 4);
    // Leaves two positions against one radius. The append returns the table, so its result has to
    // be stored back.
    spherePositions = idTableAppend(spherePositions, orphan);
    setOutputHeader("inconsistent");

    // The lambda returns nothing, so the failure recorded here comes from how the call ended, not
    // from a false result.
    const CapturedCall call = captureCall([] { writePrimitiveFile({0, 0, 0}); });
    EXPECT_TRUE(call.failed);
    EXPECT_EQ(call.output, "Number of spheres not equal to number of radii! exit!\n");
    // The tables are checked before the file is opened, so bad input leaves no empty or partial
    // file behind.
    EXPECT_FALSE(std::filesystem::exists("inconsistent.PRIMS"));
}

} // namespace
