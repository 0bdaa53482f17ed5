/*
 * Checks the text that surfaceFileText produces and the file that writeSurfaceFile stores.
 * Expected texts are put together from the fixed parts head, middle and tail with the number
 * blocks in between, and are compared byte for byte. Number formatting is measured against printf,
 * first on chosen edge values and then on a large random set. The reader closes the loop by taking
 * written text back in, and the last test covers paths that cannot be opened or written.
 */
#include "surface/surface_file_writer.hpp"

#include "surface/surface_file_reader.hpp"
#include "tests/support/captured_call.hpp"
#include "tests/support/temp_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Shared by head and tail, so it has to be defined before them: these strings are initialised from
// top to bottom.
const std::string wide = "#######################################################################\n";

// The 14 lines before the GEOMETRY: line. Apart from the empty ones they start with '#', so the
// reader skips them as comments.
const std::string head = wide + wide + "\n" + wide + wide + "\n" +
                         "#Original PDB file: none (Surface computations)\n"
                         "########################################\n"
                         "###  ##   ##  ## ### #   #   #   ## # ##\n"
                         "## #### ### ## #  #  # #### ## ## # # ##\n"
                         "## #  #  ## ## # # # #  ### ##   ### ###\n"
                         "## ## # ### ## # ### # #### ## # ### ###\n"
                         "###  ##   ##  ## ### #   ## ## ## ## ###\n"
                         "########################################\n";
// Seven comment lines between the last point and the TOPOLOGY: line.
const std::string middle = "########################################\n"
                           "##   ##  ##   ###  ## ####  ###  ## # ##\n"
                           "### ## ## # ## # ## # ### ## # #### # ##\n"
                           "### ## ## #   ## ## # ### ## # #  ## ###\n"
                           "### ## ## # #### ## # ### ## # ## ## ###\n"
                           "### ###  ## #####  ##   ##  ###  ### ###\n"
                           "########################################\n";
// Six closing lines, two of them empty, after the triangles or, if written, the colours.
const std::string tail = "\n" + wide + wide + "\n" + wide + wide;

// The reference for a single number: in printf "%lf" means the same as "%f", six decimals without
// exponent. The largest double needs 309 digits, a point, six decimals and perhaps a sign, 317
// characters, so the buffer holds any value.
std::string lfFormat(double value)
{
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%lf", value);
    return buffer;
}

TEST(SurfaceFileWriter, SmallSurfaceGivesTheExactText)
{
    // Chosen for their rounding: 0.0000004 becomes 0.000000, 1e6 is written out without exponent,
    // and in the normals -0.0000001 keeps its sign as -0.000000.
    const std::vector<double> points = {1, 2, 3, -1.25, 0.0000004, 1e6, 0, 4, 0};
    const std::vector<double> normals = {0, 0, 1, -0.0000001, 0.5, -1.0 / 3.0, 0, 0, 5};
    SurfaceObject surface(3, points, normals, 2, std::vector<std::int32_t>{0, 1, 2, 2, 1, 0});
    surface.setColors(std::vector<double>(9, 0.5));  // colours are never written

    const std::string expected = head + "GEOMETRY: 3\n" +
                                 "1.000000 2.000000 3.000000 0.000000 0.000000 1.000000\n"
                                 "-1.250000 0.000000 1000000.000000 -0.000000 0.500000 -0.333333\n"
                                 "0.000000 4.000000 0.000000 0.000000 0.000000 5.000000\n" +
                                 middle + "TOPOLOGY: 2\n0 1 2\n2 1 0\n" + tail;
    EXPECT_EQ(surfaceFileText(surface), expected);

    TempFile file;
    file.write(std::string(100000, 'x'));  // an existing, longer file is replaced entirely
    EXPECT_TRUE(writeSurfaceFile(surface, file.path()));
    EXPECT_EQ(file.read(), expected);
}

TEST(SurfaceFileWriter, ColourSectionOnlyWhenAskedForAndPresent)
{
    const std::vector<double> points = {1, 2, 3, 0, 4, 0, -1, 0, 0.5};
    const std::vector<double> normals = {0, 0, 1, 0, 1, 0, -1, 0, 0};
    SurfaceObject surface(3, points, normals, 1, std::vector<std::int32_t>{0, 1, 2});
    const std::string plain = surfaceFileText(surface);
    // Asking for colours that the surface lacks must change nothing, not even add an empty
    // section.
    EXPECT_EQ(surfaceFileText(surface, ColorSection::written), plain);  // no colours to write

    surface.setColors(std::vector<double>{0.5, 0.5, 0.5, 0, 0, 1, 1, 0.25, 0.125});
    EXPECT_EQ(surfaceFileText(surface), plain);
    const std::string colored = surfaceFileText(surface, ColorSection::written);
    // The colour section sits between the triangles and the tail. Its title lines start with '#',
    // so the reader passes over them on the way to COLORS:.
    EXPECT_EQ(colored, head + "GEOMETRY: 3\n" +
                           "1.000000 2.000000 3.000000 0.000000 0.000000 1.000000\n"
                           "0.000000 4.000000 0.000000 0.000000 1.000000 0.000000\n"
                           "-1.000000 0.000000 0.500000 -1.000000 0.000000 0.000000\n" +
                           middle + "TOPOLOGY: 1\n0 1 2\n" +
                           "#\n# per-point colours r g b in 0..1\n#\nCOLORS:\n"
                           "0.500000 0.500000 0.500000\n0.000000 0.000000 1.000000\n1.000000 0.250000 0.125000\n" +
                           tail);
    // The program's own reader takes the colours back.
    const SurfaceParse parsed = parseSurfaceText(colored);
    // The message is looked up only if an error exists, since a missing surface alone does not
    // prove that there is one.
    ASSERT_TRUE(parsed.surface) << (parsed.error ? parsed.error->message : "");
    // Exact equality can hold because each colour has at most three decimals and so survives being
    // written with six.
    EXPECT_EQ(parsed.surface->colors, surface.colors);
}

TEST(SurfaceFileWriter, EmptySurfaceGivesThe29FixedLines)
{
    SurfaceObject empty(0, std::span<const double>(), 0, std::span<const std::int32_t>());
    const std::string text = surfaceFileText(empty);
    EXPECT_EQ(text, head + "GEOMETRY: 0\n" + middle + "TOPOLOGY: 0\n" + tail);
    // 14 lines of head, 7 of middle, 6 of tail and the two count lines make 29.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 29);
}

TEST(SurfaceFileWriter, NumbersAreWrittenAsPrintfWritesThem)
{
    // Rounding at the sixth decimal, signs of zeros, huge and special values: each
    // field equals "%lf". A line of huge values is longer than 300 characters and is
    // written in full.
    const std::vector<double> values = {
        0.0, -0.0, 0.5, 0.0000005, 0.0000015, 0.0000025, -0.0000005, 1.0000005, 2.6749995, 123456.7890125,
        -1e-300, 1e15 + 0.3, 9007199254740993.0, 1e22, -1.7976931348623157e308, 5e-324,
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
    };
    // Negating covers the other sign of each value, including that of zero, infinity and NaN.
    for (double value : values) {
        const std::vector<double> point = {value, -value, value};
        SurfaceObject surface(1, point, point, 0, {});
        const std::string text = surfaceFileText(surface);
        const std::string field = lfFormat(value);
        const std::string negated = lfFormat(-value);
        const std::string line = field + " " + negated + " " + field + " " + field + " " + negated + " " + field + "\n";
        // Searching with the header in front and middle behind pins the line on both sides, so
        // extra or missing characters would be noticed.
        EXPECT_NE(text.find("GEOMETRY: 1\n" + line + middle), std::string::npos) << "value " << field;
    }
}

TEST(SurfaceFileWriter, RandomPointsAreWrittenAsPrintfWritesThem)
{
    // Values of every size and sign, decimals with few digits, and exact ties at
    // the seventh decimal (multiples of 2^-7), against printf's "%lf".
    std::mt19937_64 random(99);
    // Selects one of the four value sources in the switch below; 3 falls to the default.
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_int_distribution<int> exponent(-40, 70);
    std::uniform_int_distribution<std::int64_t> integer(-20000000, 20000000);
    std::vector<double> values;
    // Six numbers per point, so 300000 values make 50000 points.
    while (values.size() < 6 * 50000) {
        double value = 0;
        switch (kind(random)) {
        case 0:
            // Scales a fraction between -1 and 1 by a power of two from 2^-40 to 2^70, so both
            // tiny and huge magnitudes occur.
            value = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random), exponent(random));
            break;
        case 1:
            value = static_cast<double>(integer(random)) / 1000.0;
            break;
        case 2:
            // Odd multiples of 1/128 end in a 5 at the seventh decimal: 1/128 is 0.0078125,
            // exactly halfway between 0.007812 and 0.007813.
            value = static_cast<double>(integer(random)) / 128.0;
            break;
        default:
            // Any 64 random bits form a double, so this can also give infinities, NaNs and
            // subnormal numbers.
            value = std::bit_cast<double>(random());
            break;
        }
        values.push_back(value);
    }
    const int numPoints = static_cast<int>(values.size() / 6);
    // This constructor takes one array with position and normal interleaved, six values per point,
    // and the surface keeps them in two separate arrays.
    SurfaceObject surface(numPoints, values, 0, {});
    std::string expected = "GEOMETRY: " + std::to_string(numPoints) + "\n";
    for (std::size_t i = 0; i < values.size(); i += 6) {
        // Each point fills three places in each array: the values from i = 12 on belong to point
        // 2, which starts at p = 6.
        const std::size_t p = i / 2;  // position and normal of point i / 6
        // Six fields of at most 317 characters, five spaces, the line feed and the NUL come to
        // 1909, so no line is cut.
        char line[2048];
        std::snprintf(line, sizeof line, "%lf %lf %lf %lf %lf %lf\n", surface.points[p], surface.points[p + 1],
                      surface.points[p + 2], surface.normals[p], surface.normals[p + 1], surface.normals[p + 2]);
        expected += line;
    }
    const std::string text = surfaceFileText(surface);
    const std::size_t start = text.find("GEOMETRY: ");
    // Needed before substr, which throws when its start lies past the end of the text.
    ASSERT_NE(start, std::string::npos);
    const std::string block = text.substr(start, expected.size());
    if (block != expected) {
        // Show the first line that differs.
        std::size_t at = 0;
        // Only the length of block is checked: it is never longer than expected, and as the two
        // differ, at stays inside expected.
        while (at < block.size() && block[at] == expected[at])
            ++at;
        // If no line feed comes before, rfind returns npos, and adding 1 wraps it to 0, the start
        // of the text.
        const std::size_t lineStart = expected.rfind('\n', at) + 1;
        FAIL() << "wrote  " << block.substr(lineStart, block.find('\n', at) - lineStart) << "\nprintf "
               << expected.substr(lineStart, expected.find('\n', at) - lineStart);
    }
}

TEST(SurfaceFileWriter, WrittenRealFileReadsBackWithoutColours)
{
    const std::unique_ptr<SurfaceObject> original = readSurfaceFile(std::string(PV_TEST_DATA) + "/hiv_A_pocket.QELM");
    ASSERT_NE(original, nullptr);
    // Without colours in the original, their absence after reading back would prove nothing.
    ASSERT_TRUE(original->hasColors());
    TempFile file;
    ASSERT_TRUE(writeSurfaceFile(*original, file.path()));

    const std::string text = file.read();
    // One line per point and per triangle plus the 29 fixed ones: 7108 + 13814 + 29 = 20951.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), original->numPoints + original->numTriangles + 29);
    const std::unique_ptr<SurfaceObject> back = readSurfaceFile(file.path());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->numPoints, original->numPoints);
    EXPECT_EQ(back->numTriangles, original->numTriangles);
    EXPECT_EQ(back->triangles, original->triangles);
    EXPECT_FALSE(back->hasColors());
    for (std::size_t i = 0; i < original->points.size(); ++i) {
        // Half a unit of the sixth decimal, the largest error that rounding to six decimals can
        // cause.
        EXPECT_NEAR(back->points[i], original->points[i], 5e-7) << i;
        EXPECT_NEAR(back->normals[i], original->normals[i], 5e-7) << i;
    }
}

TEST(SurfaceFileWriter, FailuresAreReportedAndReturnFalse)
{
    SurfaceObject surface(1, std::vector<double>{1, 2, 3, 0, 0, 1}, 0, {});
    struct Case {
        std::string path;
        std::string output;
    };
    // The two cases fail at different stages, and each has its own message. /dev/full is a Linux
    // device that can be opened but answers each write with "no space left".
    const Case cases[] = {
        // The folder does not exist: nothing is created.
        {"/nonexistent-folder/out.QELM",
         "ERROR: Could not open surface file [/nonexistent-folder/out.QELM] for writing.\n"},
        // Opens, but no byte can be stored.
        {"/dev/full", "ERROR: Could not write surface file [/dev/full].\n"},
    };
    for (const Case& c : cases) {
        const CapturedCall call =
            captureCall([&] { std::fputs(writeSurfaceFile(surface, c.path) ? "true" : "false", stdout); });
        EXPECT_EQ(call.output, c.output + "false");
        // A write error is an ordinary false result, unlike a malformed file in the reader, which
        // makes the captured call fail.
        EXPECT_FALSE(call.failed);
    }
    EXPECT_FALSE(std::filesystem::exists("/nonexistent-folder/out.QELM"));
}

} // namespace
