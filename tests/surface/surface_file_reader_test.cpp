/*
 * Checks the surface reader through its two entry points: parseSurfaceText, which takes text in
 * memory and hands back a surface or an error value, and readSurfaceFile, which takes a path,
 * prints messages and fails on a malformed file. Real data files are compared with readReference,
 * a plain second parser kept here. Short texts built from points3, base and colours3 pin down
 * accepted and rejected forms, each parsed in one pass and with its blocks split. Generated texts
 * of more than 1 MiB go through a regular file and a pipe and must give what the same text gives
 * in memory.
 */
#include "surface/surface_file_reader.hpp"

#include "tests/support/captured_call.hpp"
#include "tests/support/temp_file.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// PV_TEST_DATA is a macro that the build must define as a string. The bare folder path also serves
// below as an example of a path that yields no surface.
const std::string dataDir = PV_TEST_DATA;

// The first line readSurfaceFile prints once a file has opened. Paths that yield no surface print
// nothing, so their test compares without it.
std::string parsingLine(const std::string& path)
{
    return "Parsing Surface Geometry File: [" + path + "]\n";
}

// The real files, read line by line with sscanf as an independent reference.
struct ReferenceSurface {
    // Flat arrays with three values per entry, laid out like those of SurfaceObject so that whole
    // vectors compare directly: entry i starts at 3 * i.
    std::vector<double> points, normals, colors;
    std::vector<std::int32_t> triangles;
};

// A small state machine: header states wait for a keyword line, block states take one line per
// entry until remaining runs out. It validates nothing, so it suits only well-formed files with at
// least one point and one triangle. A count of 0 would step to -1 on the first line and the block
// would not end there.
ReferenceSurface readReference(const std::string& path)
{
    ReferenceSurface ref;
    std::ifstream in(path);
    std::string line;
    // The states are passed in this order without going back; colours is the last and holds until
    // the end of the file.
    enum { before, points, between, triangles, after, colours } state = before;
    long remaining = 0;
    while (std::getline(in, line)) {
        double v[6];
        int t[3];
        char keyword[32] = "";
        switch (state) {
        case before:
        case between:
        case after:
            // One converted item is enough, because a COLORS: line may come without a count. A
            // blank line converts nothing and a comment gives a keyword starting with '#', so both
            // leave the state as it is. The width 31 leaves room for the terminating NUL.
            if (std::sscanf(line.c_str(), "%31s %ld", keyword, &remaining) >= 1 && keyword[0] != '#') {
                state = state == before ? points : state == between ? triangles : colours;
                // The colour block has one line per point, so its length comes from the points
                // already read, not from the header: 21324 stored values make 7108 lines.
                if (state == colours)
                    remaining = static_cast<long>(ref.points.size() / 3);
            }
            break;
        case points:
            std::sscanf(line.c_str(), "%lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
            // One line holds both halves of a point: the first three numbers are its position, the
            // other three its normal.
            ref.points.insert(ref.points.end(), v, v + 3);
            ref.normals.insert(ref.normals.end(), v + 3, v + 6);
            // Tested after the line is stored: with 3 lines announced, remaining goes 2, 1, 0, and
            // the third line still belongs to the block.
            if (--remaining == 0)
                state = between;
            break;
        case triangles:
            std::sscanf(line.c_str(), "%d %d %d", &t[0], &t[1], &t[2]);
            ref.triangles.insert(ref.triangles.end(), t, t + 3);
            if (--remaining == 0)
                state = after;
            break;
        case colours:
            // Tested before the line is used, since no state follows this one: once the last
            // colour is stored the condition stays false and trailing lines are ignored.
            if (remaining-- > 0) {
                std::sscanf(line.c_str(), "%lf %lf %lf", &v[0], &v[1], &v[2]);
                ref.colors.insert(ref.colors.end(), v, v + 3);
            }
            break;
        }
    }
    return ref;
}

// The sizes are checked against counts fixed in the table, then the contents against
// readReference. The fixed counts would still catch the case in which both parsers stop early at
// the same place.
TEST(SurfaceFileReader, RealPocketFilesMatchAnIndependentReading)
{
    struct RealFile {
        const char* name;
        int numPoints;
        int numTriangles;
        // The table holds files with and without a colour block, so both answers of hasColors()
        // are exercised.
        bool colours;
    };
    const RealFile files[] = {
        {"hiv_A_pocket.QELM", 7108, 13814, true},
        {"hiv_B_pocket.QELM", 6916, 13431, false},
        {"lacHP_1lcd_model2_site.QELM", 6178, 12145, true},
    };
    for (const RealFile& file : files) {
        SCOPED_TRACE(file.name);
        const std::string path = dataDir + "/" + file.name;
        const std::unique_ptr<SurfaceObject> surface = readSurfaceFile(path);
        // ASSERT leaves the whole test function, not just this round of the loop, so nothing below
        // dereferences a null surface.
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->numPoints, file.numPoints);
        EXPECT_EQ(surface->numTriangles, file.numTriangles);
        EXPECT_EQ(surface->hasColors(), file.colours);

        // Exact equality: the fast conversion must round as strtod does.
        const ReferenceSurface ref = readReference(path);
        // Comparing vectors checks the lengths as well as the elements, so a missing entry fails
        // just like a wrong digit.
        EXPECT_EQ(surface->points, ref.points);
        EXPECT_EQ(surface->normals, ref.normals);
        EXPECT_EQ(surface->triangles, ref.triangles);
        EXPECT_EQ(surface->colors, ref.colors);
    }
}

// Entry i of an array of triples.
template <class T>
std::vector<T> triple(const std::vector<T>& values, int i)
{
    // For i = 69 this copies elements 207 to 209. Nothing checks the range: i must be at least 0
    // and below values.size() / 3.
    return std::vector<T>(values.begin() + 3 * i, values.begin() + 3 * i + 3);
}

// Literal values do not depend on readReference, so they guard against a mistake that both parsers
// might share.
TEST(SurfaceFileReader, RealPocketFileSpotValuesAndCentroid)
{
    const std::unique_ptr<SurfaceObject> a = readSurfaceFile(dataDir + "/hiv_A_pocket.QELM");
    ASSERT_NE(a, nullptr);
    // Line 17: the first point; 7129: the first triangle; 21016: the colour of point 69; 20942: the last triangle.
    EXPECT_EQ(triple(a->points, 0), (std::vector<double>{-6.132, 15.430, -1.717}));
    EXPECT_EQ(triple(a->normals, 0), (std::vector<double>{-0.63295, -0.63515, 0.44266}));
    EXPECT_EQ(triple(a->triangles, 0), (std::vector<std::int32_t>{0, 9, 10}));
    EXPECT_EQ(triple(a->colors, 69), (std::vector<double>{0.0, 0.0, 1.0}));
    EXPECT_EQ(triple(a->triangles, a->numTriangles - 1), (std::vector<std::int32_t>{7104, 7096, 7098}));

    const std::unique_ptr<SurfaceObject> b = readSurfaceFile(dataDir + "/hiv_B_pocket.QELM");
    ASSERT_NE(b, nullptr);
    // Lines 17 and 6932: the first and the last point; the last line: the last triangle.
    EXPECT_EQ(triple(b->points, 0), (std::vector<double>{-2.060, 6.985, 13.541}));
    EXPECT_EQ(triple(b->normals, b->numPoints - 1), (std::vector<double>{0.99829, 0.04276, 0.03987}));
    EXPECT_EQ(triple(b->triangles, b->numTriangles - 1), (std::vector<std::int32_t>{6915, 6911, 6909}));

    // Adds up the points in file order. EXPECT_DOUBLE_EQ accepts a difference of up to 4 ULPs,
    // which leaves room for a centroid summed in a different way.
    std::array<double, 3> sum{};
    for (int i = 0; i < b->numPoints; ++i)
        for (int k = 0; k < 3; ++k)
            sum[k] += b->points[3 * i + k];
    for (int k = 0; k < 3; ++k)
        EXPECT_DOUBLE_EQ(b->centroid[k], sum[k] / b->numPoints);
}

TEST(SurfaceFileReader, EntryPointMessagesAndMissingFile)
{
    const std::string path = dataDir + "/hiv_A_pocket.QELM";
    // The returned surface is dropped; only the printed text and the failed flag matter here.
    const CapturedCall withColours = captureCall([&] { readSurfaceFile(path); });
    EXPECT_FALSE(withColours.failed);
    EXPECT_EQ(withColours.output, parsingLine(path) + "PARSING COLORS\n");

    const std::string plain = dataDir + "/hiv_B_pocket.QELM";
    const CapturedCall withoutColours = captureCall([&] { readSurfaceFile(plain); });
    EXPECT_EQ(withoutColours.output, parsingLine(plain));

    // A file that does not open, and a folder: no surface and not a word.
    for (const std::string& missing : {dataDir + "/no_such_file.QELM", dataDir}) {
        const CapturedCall call = captureCall([&] {
            // Printing the word turns the return value into part of the captured output, so one
            // comparison shows both the null result and the reader's silence.
            if (readSurfaceFile(missing) == nullptr)
                std::fputs("null", stdout);
        });
        EXPECT_EQ(call.output, "null") << missing;
        EXPECT_FALSE(call.failed);
    }
}

// ---- Format cases, on a triangle of three points -------------------------------

const std::string points3 = "0 0 0 0 0 1\n2 0 0 0 0 1\n0 4 0 0 0 5\n";
const std::string base = "GEOMETRY: 3\n" + points3 + "TOPOLOGY: 1\n0 1 2\n";
// One line per point of points3; the case tables add the COLORS: header themselves, because its
// form varies.
const std::string colours3 = "1 0 0\n0 1 0\n0 0 1\n";

// Turns each line feed into carriage return plus line feed, so "a\nb" becomes "a\r\nb". The input
// should hold no carriage returns of its own, or they would be doubled.
std::string crlf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// An input text with the arrays it must produce. The expected counts are not stored but follow
// from the array lengths, and an empty colors vector stands for a surface without colours.
struct GoodCase {
    const char* name;
    std::string text;
    std::vector<double> points;
    std::vector<double> normals;
    std::vector<std::int32_t> triangles;
    std::vector<double> colors;
};

TEST(SurfaceFileReader, AcceptedFormatCases)
{
    const std::vector<double> p3 = {0, 0, 0, 2, 0, 0, 0, 4, 0};
    // The third normal has length 5 on purpose: it must come back as written, not scaled to unit
    // length.
    const std::vector<double> n3 = {0, 0, 1, 0, 0, 1, 0, 0, 5};
    const std::vector<std::int32_t> t1 = {0, 1, 2};
    const std::vector<double> c3 = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The reader takes lines in pieces of at most 999 characters. 998 signs plus the line feed
    // just fit into one piece; 2500 signs break into 999, 999 and 502, and each piece starts with
    // '#' and so counts as a comment.
    const std::string hashes998(998, '#');
    const std::string hashes2500(2500, '#');

    // In the atof and atoi case "abc" gives 0, "7x" gives 7, and the corners 1.9 and 2.9 are cut
    // to 1 and 2. In the vertical tab case the third corner is found only on the following line,
    // so three physical lines make the two triangles.
    const std::vector<GoodCase> cases = {
        {"plain", base, p3, n3, t1, {}},
        {"comments and blank lines before every header",
         "# made by hand\n\n   \n\t\r\nGEOMETRY: 3\n" + points3 + "#gap\n\n#\nTOPOLOGY: 1\n0 1 2\n\n# colours\nCOLORS:\n" +
             colours3,
         p3, n3, t1, c3},
        {"CRLF line ends", crlf(base + "\nCOLORS: 3\n" + colours3), p3, n3, t1, c3},
        {"tabs separate tokens", "GEOMETRY:\t3\n0\t0\t0\t0\t0\t1\n2 0 0 0 0 1\n0 4 0 0 0 5\nTOPOLOGY:\t1\n0\t1\t2\n", p3,
         n3, t1, {}},
        {"tokens after the counts and after the numbers are ignored",
         "GEOMETRY: 3 points follow\n0 0 0 0 0 1 9 9\n2 0 0 0 0 1 x\n0 4 0 0 0 5\nTOPOLOGY: 1 more\n0 1 2 7\n", p3, n3, t1,
         {}},
        {"the colour block has one line per point whatever its header says",
         base + "COLORS: 2\n" + colours3 + "anything after the colours\nGEOMETRY: 9\n", p3, n3, t1, c3},
        {"numbers convert as atof and atoi do",
         "GEOMETRY: 3abc\n1.5 -2e1 +3 .5 abc 7x\n2 0 0 0 0 1\n0 4 0 0 0 5\nTOPOLOGY: 1\n0 1.9 2.9\n",
         {1.5, -20, 3, 2, 0, 0, 0, 4, 0}, {0.5, 0, 7, 0, 0, 1, 0, 0, 5}, {0, 1, 2}, {}},
        {"no points and no triangles", "GEOMETRY: 0\nTOPOLOGY: 0\n", {}, {}, {}, {}},
        {"a count without digits is 0", "GEOMETRY: none\nTOPOLOGY: -\n", {}, {}, {}, {}},
        {"last line without its line feed", base.substr(0, base.size() - 1), p3, n3, t1, {}},
        {"a 998-character comment plus line feed is one line", hashes998 + "\n" + base, p3, n3, t1, {}},
        {"longer comments of '#' only come in pieces that are all comments", hashes2500 + "\n" + base + hashes2500 + "\n",
         p3, n3, t1, {}},
        {"an empty colour block for a surface without points", "GEOMETRY: 0\nTOPOLOGY: 0\nCOLORS: 0\n", {}, {}, {}, {}},
        {"atoi's white space runs on past a vertical tab and a line feed", "GEOMETRY: 3\n" + points3 +
         "TOPOLOGY: 2\n0 1 \v\n2\n1 2 0\n", p3, n3, {0, 1, 2, 1, 2, 0}, {}},
    };
    // Blocks of two lines or more split between two threads give the same.
    for (const std::size_t splitBlocksFrom : {std::size_t{0}, std::size_t{2}})
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name + std::string(splitBlocksFrom ? ", split" : ", one pass"));
        // A threshold of 0 turns splitting off; with 2 even the three-line blocks of these short
        // texts are split, which larger thresholds would leave untested.
        const SurfaceParse parsed = parseSurfaceText(c.text, splitBlocksFrom);
        // The streamed message is evaluated only when the assertion fails, that is, when there is
        // an error to dereference.
        ASSERT_FALSE(parsed.error) << parsed.error->message;
        ASSERT_NE(parsed.surface, nullptr);
        EXPECT_EQ(parsed.surface->points, c.points);
        EXPECT_EQ(parsed.surface->normals, c.normals);
        EXPECT_EQ(parsed.surface->triangles, c.triangles);
        EXPECT_EQ(parsed.surface->colors, c.colors);
        // Three values make one entry, so the nine numbers of p3 stand for three points.
        EXPECT_EQ(parsed.surface->numPoints, static_cast<int>(c.points.size() / 3));
        EXPECT_EQ(parsed.surface->numTriangles, static_cast<int>(c.triangles.size() / 3));
    }
}

// A malformed text with the exact output and line number it must lead to; both entry points are
// checked against the same row.
struct BadCase {
    const char* name;
    std::string text;
    std::string output;  // standard output after the "Parsing ..." line
    // Counted from 1; 0 stands for a file that ends before its first line.
    long long line;
};

TEST(SurfaceFileReader, RejectedFilesPrintTheirErrorAndExitWithStatus1)
{
    const std::string geometryExpected = "ERROR: Expected GEOMETRY: line that defines number of points in the surface.\n";
    const std::string topologyExpected =
        "ERROR: Expected TOPOLOGY: line that defines number of triangles in the surface.\n";
    const std::string coloursExpected = "ERROR: Expected COLORS: line that defines number of points in the surface.\n";
    // Builds the second line of a wrong-header message around the first token found. Its spelling
    // is part of the expected output and has to match the reader letter for letter.
    auto instead = [](const std::string& token) {
        return "       Instead, found a line starting with this: [" + token + "].  Exitting.\n";
    };
    const std::string geometry2 = "GEOMETRY: 2\n0 0 0 0 0 1\n";

    const std::vector<BadCase> cases = {
        {"keyword and count run together", "GEOMETRY:3\n" + points3, geometryExpected + instead("GEOMETRY:3"), 1},
        {"keyword in lower case", "# c\ngeometry: 3\n", geometryExpected + instead("geometry:"), 2},
        {"blanks before the #", "  # not a comment\n" + base, geometryExpected + instead("#"), 1},
        {"a comment longer than 998 characters", "#" + std::string(1100, 'x') + "\n" + base,
         geometryExpected + instead(std::string(102, 'x')), 1},
        {"wrong triangles header", "GEOMETRY: 1\n0 0 0 0 0 1\n\nTRIANGLES: 0\n", topologyExpected + instead("TRIANGLES:"), 4},
        {"neither comment nor blank nor colours after the triangles", base + "\n0 1 2\n", coloursExpected + instead("0"),
         8},
        {"empty file", "", geometryExpected + "       Instead, the file ends after line 0.\n", 0},
        {"only comments", "# a\n\n", geometryExpected + "       Instead, the file ends after line 2.\n", 2},
        {"file ends before the triangles header", "GEOMETRY: 1\n0 0 0 0 0 1\n# end",
         topologyExpected + "       Instead, the file ends after line 3.\n", 3},
        {"points header without count", "GEOMETRY:\r\n" + points3,
         "ERROR: Line 1: the GEOMETRY: line gives no number of points.\n", 1},
        {"a NUL ends the line for the reader", std::string("GEOMETRY:\0 3\n", 13) + points3,
         "ERROR: Line 1: the GEOMETRY: line gives no number of points.\n", 1},
        {"triangles header without count", "GEOMETRY: 0\n\nTOPOLOGY:  \t\n",
         "ERROR: Line 3: the TOPOLOGY: line gives no number of triangles.\n", 3},
        {"negative count", "GEOMETRY: -2\n", "ERROR: Line 1: the GEOMETRY: line gives a negative number of points (-2).\n",
         1},
        {"file ends inside the points",
         "GEOMETRY: 3\n0 0 0 0 0 1 followed by enough ignored words to fill the file\n2 0 0 0 0 1\n",
         "ERROR: The file ends after line 3, inside the block of 3 point lines that follows the GEOMETRY: line on "
         "line 1.\n",
         3},
        {"count larger than the file could hold", "# big\nGEOMETRY: 99999999999\n0 0 0 0 0 1\n",
         "ERROR: The file ends after line 3, inside the block of 2147483647 point lines that follows the GEOMETRY: "
         "line on line 2.\n",
         3},
        {"file ends inside the triangles", "GEOMETRY: 1\n0 0 0 0 0 1\nTOPOLOGY: 2\n0 0 0\n",
         "ERROR: The file ends after line 4, inside the block of 2 triangle lines that follows the TOPOLOGY: line on "
         "line 3.\n",
         4},
        {"file ends inside the colours", base + "COLORS:\n1 0 0\n0 1 0\n",
         "PARSING COLORS\nERROR: The file ends after line 9, inside the block of 3 colour lines that follows the "
         "COLORS: line on line 7.\n",
         9},
        {"blank line inside the points", geometry2 + "\n1 0 0 0 0 1\n",
         "ERROR: Line 3: a point needs 6 numbers, found 0.\n", 3},
        {"comment line inside the points", geometry2 + "# three tokens\n",
         "ERROR: Line 3: a point needs 6 numbers, found 3.\n", 3},
        {"point line cut short", "GEOMETRY: 1\n0 0 0 0 0     \n", "ERROR: Line 2: a point needs 6 numbers, found 5.\n", 2},
        {"a point line longer than 999 characters goes on as the next line",
         "GEOMETRY: 2\n1 0 0 0 0 1" + std::string(1000, ' ') + "\n0 0 0 0 0 1\n",
         "ERROR: Line 2: a point needs 6 numbers, found 0.\n", 2},
        {"triangle line cut short", "GEOMETRY: 3\n" + points3 + "TOPOLOGY: 1\n0 1    \n",
         "ERROR: Line 6: a triangle needs 3 numbers, found 2.\n", 6},
        {"colour line cut short", base + "COLORS:\n1 0 0\n0.5      \n0 0 1\n",
         "PARSING COLORS\nERROR: Line 9: a colour needs 3 numbers, found 1.\n", 9},
        {"triangle corner past the last point", "GEOMETRY: 3\n" + points3 + "TOPOLOGY: 1\n0 1 3\n",
         "ERROR: Line 6: triangle corner 3 is not a point index (the surface has 3 points).\n", 6},
        {"negative triangle corner", "GEOMETRY: 3\n" + points3 + "TOPOLOGY: 2\n0 1 2\n2 -1 0\n",
         "ERROR: Line 7: triangle corner -1 is not a point index (the surface has 3 points).\n", 7},
        {"triangles on a surface without points", "GEOMETRY: 0\nTOPOLOGY: 1\n0 0 0\n",
         "ERROR: Line 3: triangle corner 0 is not a point index (the surface has 0 points).\n", 3},
        {"point line cut short in the second half of the block", "GEOMETRY: 4\n" + points3 + "0 0 0 0 0     \n",
         "ERROR: Line 5: a point needs 6 numbers, found 5.\n", 5},
        {"lines cut short in both halves of the block", "GEOMETRY: 4\n0 0          \n" + points3.substr(12) + "0 0 0 0 0     \n",
         "ERROR: Line 2: a point needs 6 numbers, found 2.\n", 2},
        {"file ends in the second half of the triangles",
         "GEOMETRY: 3\n" + points3 + "TOPOLOGY: 4\n0 1 2\n0 1 2\n0 1 2 followed by words to fill the file\n",
         "ERROR: The file ends after line 8, inside the block of 4 triangle lines that follows the TOPOLOGY: line on "
         "line 5.\n",
         8},
        {"a line counted after atoi's white space ran on past a line feed",
         "GEOMETRY: 3\n" + points3 + "TOPOLOGY: 2\n0 1 \v\n2\n1 2 9\n",
         "ERROR: Line 7: triangle corner 9 is not a point index (the surface has 3 points).\n", 7},
    };

    TempFile file;
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The parsing core: the error value, nothing printed; the same when blocks of
        // two lines or more are split between two threads.
        for (const std::size_t splitBlocksFrom : {std::size_t{0}, std::size_t{2}}) {
            SCOPED_TRACE(splitBlocksFrom ? "split" : "one pass");
            const SurfaceParse parsed = parseSurfaceText(c.text, splitBlocksFrom);
            // Stops here when there is no error, because the checks below dereference it.
            ASSERT_TRUE(parsed.error);
            EXPECT_EQ(parsed.surface, nullptr);
            const std::string colourLine = "PARSING COLORS\n";
            // rfind with start position 0 can only match at the very beginning, so this asks
            // whether the expected output starts with the colour line.
            const bool colourHeader = c.output.rfind(colourLine, 0) == 0;
            EXPECT_EQ(parsed.colorsHeaderFound, colourHeader);
            // The core prints nothing: it reports the colour header through a flag, and its
            // message therefore lacks the line that the entry point prints.
            EXPECT_EQ(parsed.error->message, colourHeader ? c.output.substr(colourLine.size()) : c.output);
            EXPECT_EQ(parsed.error->line, c.line);
        }

        // The entry point: its messages on standard output, then the error thrown.
        file.write(c.text);
        const CapturedCall call = captureCall([&] {
            readSurfaceFile(file.path());
            // Reached only if the call returns. The word would then show up in the output and
            // break the comparison below.
            std::fputs("returned", stdout);
        });
        EXPECT_TRUE(call.failed);
        EXPECT_EQ(call.output, parsingLine(file.path()) + c.output);
    }
}

// ---- Files larger than the reader's block ----------------------------------------

// A text of several MiB: '#'-only comment lines of random lengths (long ones come in
// pieces that are comments too), then point lines with ignored tails, triangles and
// colours, so that lines and pieces straddle the reader's block boundaries.
std::string largeSurfaceText(int numPoints, std::mt19937& random)
{
    // Rows are written in the order the reader demands: comments, points, triangles, colours. The
    // random engine is passed by reference, so each call moves the caller's sequence on.
    std::ostringstream out;
    // Length 0 gives an empty line, which is allowed before a header just like a comment. The 1200
    // lines average about 1250 characters, roughly 1.5 MB before the first point.
    std::uniform_int_distribution<int> length(0, 2500);
    // Divided by 1000 these give at most five significant digits, such as -99.999, so the stream's
    // default precision of six writes them without loss.
    std::uniform_int_distribution<int> coordinate(-99999, 99999);
    std::uniform_int_distribution<int> tail(0, 40);
    for (int i = 0; i < 1200; ++i)
        out << std::string(static_cast<std::size_t>(length(random)), '#') << '\n';
    out << "GEOMETRY: " << numPoints << '\n';
    for (int i = 0; i < numPoints; ++i) {
        for (int k = 0; k < 6; ++k)
            out << coordinate(random) / 1000.0 << (k < 5 ? " " : "");
        out << ' ' << std::string(static_cast<std::size_t>(tail(random)), 'z') << '\n';
    }
    // Consecutive points form a strip: 40000 points give 39998 triangles, the last with corners
    // 39997, 39998 and 39999. numPoints must be at least 2, or the count would turn negative.
    out << "TOPOLOGY: " << numPoints - 2 << '\n';
    for (int i = 0; i + 2 < numPoints; ++i)
        out << i << ' ' << i + 1 << ' ' << i + 2 << '\n';
    // The header carries no count; the reader must take the number of colour lines from the
    // points.
    out << "COLORS:\n";
    for (int i = 0; i < numPoints; ++i)
        out << (i % 3) * 0.5 << " 0.25 1\n";
    return out.str();
}

// Compares three readings of one text: the file through the entry point, the same file through
// readReference, and the string through the one-pass parser.
TEST(SurfaceFileReader, FileReadInBlocksEqualsTheTextInMemory)
{
    // A fixed seed gives the same text on every run with the same standard library, so a failure
    // can be repeated.
    std::mt19937 random(12345);
    const std::string text = largeSurfaceText(40000, random);
    // Guards the purpose of the test: more than 3 MiB is needed for the file to span several of
    // the reader's 1 MiB blocks.
    ASSERT_GT(text.size(), std::size_t{3} << 20);
    TempFile file;
    file.write(text);

    // In one pass from memory; the file's blocks are long enough to be split in two.
    const SurfaceParse inMemory = parseSurfaceText(text, 0);
    ASSERT_FALSE(inMemory.error) << inMemory.error->message;
    const std::unique_ptr<SurfaceObject> fromFile = readSurfaceFile(file.path());
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->numPoints, 40000);
    const ReferenceSurface reference = readReference(file.path());
    EXPECT_EQ(fromFile->points, reference.points);
    EXPECT_EQ(fromFile->triangles, reference.triangles);
    EXPECT_EQ(fromFile->colors, reference.colors);
    EXPECT_EQ(fromFile->points, inMemory.surface->points);
    EXPECT_EQ(fromFile->normals, inMemory.surface->normals);
    EXPECT_EQ(fromFile->triangles, inMemory.surface->triangles);
    EXPECT_EQ(fromFile->colors, inMemory.surface->colors);
    // Exact equality here, unlike the tolerance in the spot-value test: splitting and reading in
    // blocks must not change even the last bit of the centroid.
    EXPECT_EQ(fromFile->centroid, inMemory.surface->centroid);
}

TEST(SurfaceFileReader, ReadsFromAPipeWhoseSizeIsUnknown)
{
    std::mt19937 random(5);
    const std::string text = largeSurfaceText(20000, random);
    // Only the path is used, as a base for the pipe's name.
    const TempFile folderName("");
    const std::string path = folderName.path() + ".fifo";
    // mkfifo fails if the name already exists, so a leftover pipe stops the test here, before a
    // process is started.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // Opening a pipe normally waits for the other end, and the text is far larger than a pipe's
    // usual buffer. Writing and reading from a single thread would wait forever, so a child
    // process writes while this one reads.
    const pid_t writer = fork();
    if (writer == 0) {
        std::FILE* fifo = std::fopen(path.c_str(), "w");
        std::fwrite(text.data(), 1, text.size(), fifo);
        std::fclose(fifo);
        // Ends the child without running exit handlers or going on with the remaining tests.
        // Because _exit does not flush stdio buffers, the fclose before it is needed for the end
        // of the text to arrive.
        _exit(0);
    }
    const std::unique_ptr<SurfaceObject> surface = readSurfaceFile(path);
    // Collects the finished child so that it does not stay behind as a zombie.
    waitpid(writer, nullptr, 0);
    // Removed before the assertions, so that a failing one cannot leave the pipe on disk.
    std::remove(path.c_str());

    const SurfaceParse inMemory = parseSurfaceText(text);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->points, inMemory.surface->points);
    EXPECT_EQ(surface->triangles, inMemory.surface->triangles);
    EXPECT_EQ(surface->colors, inMemory.surface->colors);
}

TEST(SurfaceFileReader, PiecesAcrossABlockBoundaryMatchTheTextInMemory)
{
    // A long line that is no comment after its first piece, placed across the
    // first 1 MiB boundary, with the line numbers of everything before it.
    std::string text;
    while (text.size() < (std::size_t{1} << 20) - 500)
        text += std::string(700, '#') + "\n";
    text += "#" + std::string(1500, 'y') + "\n" + base;
    TempFile file;
    file.write(text);

    const SurfaceParse parsed = parseSurfaceText(text);
    ASSERT_TRUE(parsed.error);
    // The comment line has 1501 characters. Its first piece takes '#' and 998 letters, and the
    // other 502 letters are read as a header; the brackets make the search sensitive to the exact
    // number.
    EXPECT_NE(parsed.error->message.find("[" + std::string(502, 'y') + "]"), std::string::npos);
    const CapturedCall call = captureCall([&] { readSurfaceFile(file.path()); });
    EXPECT_TRUE(call.failed);
    // The fault lies in the first header, so no colour line comes between the parsing line and the
    // message.
    EXPECT_EQ(call.output, parsingLine(file.path()) + parsed.error->message);
}

} // namespace
