// Bad input through the readers' entry points, each row in a child process with a
// time limit: files that are empty, cut short, binary, with lines of 100000
// characters, huge, negative or out-of-range counts and indices, NaN and infinite
// numbers, and paths with blanks or non-ASCII bytes. Every row must end with its
// message and status, and never with a signal, a hang or a sanitizer report.

#include "alignment/pocket_alignment.hpp"
#include "common/input_error.hpp"
#include "molecule/pdb_parser.hpp"
#include "surface/surface_file_reader.hpp"

#include "tests/support/child_process.hpp"
#include "tests/support/temp_file.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

// Stands for "status 1 and a line beginning with ERROR" where the exact words do not matter.
const std::string anyErrorLine = "<an ERROR line>";

struct Row {
    std::string name;
    std::string fileName;  // in the scratch folder; "" reads the folder itself
    std::string content;
    int status;
    std::string out;       // "{path}" stands for the path read
    std::string err = "";
    bool written = true;   // false: the file does not exist
};

std::string withPath(std::string text, const std::string& path)
{
    for (std::size_t at; (at = text.find("{path}")) != std::string::npos;)
        text.replace(at, 6, path);
    return text;
}

bool hasErrorLine(const std::string& out)
{
    return out.rfind("ERROR", 0) == 0 || out.find("\nERROR") != std::string::npos;
}

// In a child, the way the program's edge ends on an input error: its message on
// standard output and status 1.
void asTheProgram(const std::function<void()>& body)
{
    try {
        body();
    } catch (const InputError& error) {
        std::fputs(error.what(), stdout);
        std::fflush(stdout);
        _exit(1);
    }
}

template <class Read>
void runRows(const std::vector<Row>& rows, Read read)
{
    const ScratchDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = row.fileName.empty() ? dir.path()
                                 : row.written        ? dir.write(row.fileName, row.content)
                                                      : dir.path() + "/" + row.fileName;
        const ChildOutcome outcome = runInChild([&] { asTheProgram([&] { read(path); }); });
        ASSERT_TRUE(outcome.endedCleanly()) << outcome.describe();
        EXPECT_EQ(outcome.exitStatus, row.status) << outcome.describe();
        if (row.out == anyErrorLine)
            EXPECT_TRUE(hasErrorLine(outcome.out)) << outcome.out;
        else
            EXPECT_EQ(outcome.out, withPath(row.out, path));
        EXPECT_EQ(outcome.err, withPath(row.err, path));
    }
}

std::string randomBytes(std::size_t size, unsigned stream)
{
    std::mt19937 random(stream);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xff);
    return bytes;
}

// ---- QELM surface files --------------------------------------------------------------

const std::string parsing = "Parsing Surface Geometry File: [{path}]\n";
const std::string geometryExpected = "ERROR: Expected GEOMETRY: line that defines number of points in the surface.\n";

// Reads the file as the program does and says what it got.
void readSurface(const std::string& path)
{
    const auto surface = readSurfaceFile(path);
    if (!surface) {
        std::printf("no surface\n");
        return;
    }
    std::printf("%d points, %d triangles, %s\n", surface->numPoints, surface->numTriangles,
                surface->hasColors() ? "colours" : "no colours");
}

// Four points, two triangles, colours; line numbers from 0 in the comments.
const std::vector<std::string> smallSurfaceLines = {
    "# pocket piece\n",  // 0
    "GEOMETRY: 4\n",     // 1
    "0 0 0 0 0 1\n",     // 2
    "1 0 0 0 0 1\n",
    "0 1 0 0 0 1\n",
    "1 1 0 0 0 1\n",     // 5
    "\n",
    "TOPOLOGY: 2\n",     // 7
    "0 1 2\n",
    "1 3 2\n",           // 9: the surface is complete from here on
    "# colours follow\n",
    "COLORS: 4\n",       // 11
    "1 0 0\n",
    "0 1 0\n",
    "0 0 1\n",
    "1 1 1\n",           // 15
};

TEST(SurfaceBadInput, EachRowEndsWithItsMessageAndStatus)
{
    const std::string point = "1 2 3 0 0 1\n";
    const std::string fourPoints = "GEOMETRY: 4\n" + point + point + point + point;
    const std::vector<Row> rows = {
        {"empty file", "empty.QELM", "", 1, parsing + geometryExpected + "       Instead, the file ends after line 0.\n"},
        {"a megabyte of random bytes", "random.QELM", randomBytes(1 << 20, 7), 1, anyErrorLine},
        {"random bytes after a valid points header", "random_points.QELM", "GEOMETRY: 3\n" + randomBytes(5000, 8), 1,
         anyErrorLine},
        {"a comment line of 100000 characters: its second piece is no comment", "long_comment.QELM",
         "#" + std::string(100000, 'x') + "\nGEOMETRY: 0\nTOPOLOGY: 0\n", 1,
         parsing + geometryExpected + "       Instead, found a line starting with this: [" + std::string(999, 'x') +
             "].  Exitting.\n"},
        {"a point line padded to 100000 characters: the rest reads as blank lines", "long_point.QELM",
         "GEOMETRY: 1\n1 2 3 0 0 1" + std::string(100000, ' ') + "\nTOPOLOGY: 0\n", 0,
         parsing + "1 points, 0 triangles, no colours\n"},
        {"a count of 100000 digits", "long_count.QELM", "GEOMETRY: " + std::string(100000, '9') + "\n", 1,
         anyErrorLine},
        {"points count of 2^31-1", "huge_points.QELM", "GEOMETRY: 2147483647\n" + point, 1, anyErrorLine},
        {"points count beyond int", "huger_points.QELM", "GEOMETRY: 99999999999999999999\n" + point, 1, anyErrorLine},
        {"triangles count of 2^31-1", "huge_triangles.QELM", fourPoints + "TOPOLOGY: 2147483647\n0 1 2\n", 1,
         anyErrorLine},
        {"negative points count", "negative_points.QELM", "GEOMETRY: -1\n", 1,
         parsing + "ERROR: Line 1: the GEOMETRY: line gives a negative number of points (-1).\n"},
        {"most negative triangles count", "negative_triangles.QELM", fourPoints + "TOPOLOGY: -2147483648\n", 1,
         parsing + "ERROR: Line 6: the TOPOLOGY: line gives a negative number of triangles (-2147483648).\n"},
        {"triangle corner equal to the number of points", "corner_n.QELM", fourPoints + "TOPOLOGY: 1\n0 1 4\n", 1,
         parsing + "ERROR: Line 7: triangle corner 4 is not a point index (the surface has 4 points).\n"},
        {"triangle corner beyond int", "corner_huge.QELM", fourPoints + "TOPOLOGY: 1\n99999999999 0 1\n", 1,
         parsing + "ERROR: Line 7: triangle corner 2147483647 is not a point index (the surface has 4 points).\n"},
        {"most negative triangle corner", "corner_negative.QELM", fourPoints + "TOPOLOGY: 1\n0 -2147483648 1\n", 1,
         parsing + "ERROR: Line 7: triangle corner -2147483648 is not a point index (the surface has 4 points).\n"},
        {"NaN and infinite positions, normals and colours are numbers as atof reads them", "nan.QELM",
         "GEOMETRY: 2\nnan inf -inf 1e999 -1e999 -nan\nNAN INFINITY 0 0 0 1\nTOPOLOGY: 1\n0 1 1\nCOLORS:\nnan 0 1\n"
         "inf -inf 0\n",
         0, parsing + "PARSING COLORS\n2 points, 1 triangles, colours\n"},
        {"a NUL byte ends the line", "nul.QELM", std::string("GEOMETRY: 1\n1 2\0 3 0 0 1\n", 25), 1,
         parsing + "ERROR: Line 2: a point needs 6 numbers, found 2.\n"},
        {"a missing file prints nothing", "missing.QELM", "", 0, "no surface\n", "", false},
        {"a folder opens but holds no surface", "", "", 0, "no surface\n"},
    };
    runRows(rows, readSurface);
}

TEST(SurfaceBadInput, PathsWithBlanksAndNonAsciiBytesAreKeptExactly)
{
    std::string text;
    for (const std::string& line : smallSurfaceLines)
        text += line;
    std::vector<Row> rows;
    for (const std::string name : {"with two  blanks.QELM", " leading blank.QELM", "p\xc3\xb6" "cket \xc3\xa9t\xc3\xa9.QELM",
                                   "latin1 \xe9t\xe9.QELM", "tab\there.QELM"})
        rows.push_back({name, name, text, 0, parsing + "PARSING COLORS\n4 points, 2 triangles, colours\n"});
    runRows(rows, readSurface);
}

// Cut after every line: complete when the triangles are, unless the cut falls into the
// colour block; otherwise an ERROR line and status 1.
TEST(SurfaceBadInput, FileCutAfterEveryLine)
{
    std::vector<Row> rows;
    std::string text;
    for (std::size_t k = 0; k <= smallSurfaceLines.size(); ++k) {
        const bool complete = k >= 10 && (k <= 11 || k == 16);
        const std::string result = k == 16 ? "PARSING COLORS\n4 points, 2 triangles, colours\n"
                                           : "4 points, 2 triangles, no colours\n";
        rows.push_back({"first " + std::to_string(k) + " lines", "cut" + std::to_string(k) + ".QELM", text,
                        complete ? 0 : 1, complete ? parsing + result : anyErrorLine});
        if (k < smallSurfaceLines.size())
            text += smallSurfaceLines[k];
    }
    runRows(rows, readSurface);
}

// Cut after every byte, in memory: a surface only where the text is complete, and
// then one whose arrays match its counts.
TEST(SurfaceBadInput, TextCutAfterEveryByteInMemory)
{
    std::string text;
    for (const std::string& line : smallSurfaceLines)
        text += line;
    const std::size_t trianglesEnd = text.find("# colours");
    for (std::size_t size = 0; size <= text.size(); ++size) {
        SCOPED_TRACE(size);
        const SurfaceParse parsed = parseSurfaceText(std::string_view(text).substr(0, size));
        // The last triangle line needs its final digit; colours need all four lines.
        const bool complete = (size >= trianglesEnd - 1 && size <= text.find("COLORS")) || size >= text.size() - 1;
        ASSERT_EQ(parsed.surface != nullptr, complete);
        ASSERT_EQ(parsed.error.has_value(), !complete);
        if (complete) {
            EXPECT_EQ(parsed.surface->points.size(), 12u);
            EXPECT_EQ(parsed.surface->triangles.size(), 6u);
            EXPECT_EQ(parsed.surface->colors.size(), size >= text.size() - 1 ? 12u : 0u);
        } else {
            EXPECT_EQ(parsed.error->message.rfind("ERROR", 0), 0u) << parsed.error->message;
        }
    }
}

// ---- PDB files -----------------------------------------------------------------------

const std::string noAtoms = "ERROR : no atoms found in input file! \n";
const std::string record = "ATOM      1  CA  ALA A   5     -12.345   6.789 -100.000  1.00 20.00           C\n";

void readStructure(const std::string& path)
{
    const auto list = pdbParser(path).takeAtomList();
    if (!list) {
        std::printf("no structure\n");
        return;
    }
    std::printf("%d atoms\n", list->numAtoms);
    for (const PdbAtom& atom : list->atoms)
        std::printf("%d [%s] [%s] %d %g %g %g\n", atom.serial, atom.atomName.c_str(), atom.resName.c_str(),
                    atom.resNum, atom.coord[0], atom.coord[1], atom.coord[2]);
}

// An ATOM record with each field right-justified in its columns.
std::string atomRecord(const std::string& serial, const std::string& name, const std::string& resName,
                       const std::string& resNum, const std::string& x, const std::string& y, const std::string& z)
{
    auto right = [](const std::string& text, std::size_t width) {
        return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
    };
    return "ATOM  " + right(serial, 5) + " " + right(name, 4) + " " + right(resName, 3) + " A" + right(resNum, 4) +
           "    " + right(x, 8) + right(y, 8) + right(z, 8) + "\n";
}

TEST(PdbBadInput, EachRowEndsWithItsMessageAndStatus)
{
    // Records of 9999 characters without a line end: every piece is an ATOM record
    // whose fields are all blank.
    std::string blankRecords;
    std::string blankAtoms = "10 atoms\n";
    for (int i = 0; i < 10; ++i) {
        blankRecords += "ATOM " + std::string(9994, ' ');
        blankAtoms += "0 [] [] 0 0 0 0\n";
    }
    const std::string garbage = randomBytes(1 << 20, 9);
    ASSERT_EQ(countAtoms(garbage), 0);

    const std::vector<Row> rows = {
        {"empty file", "empty.pdb", "", 0, noAtoms + "0 atoms\n"},
        {"a missing file", "no such file.pdb", "", 0, "no structure\n", "ERROR: Unable to Find PDB File: {path}\n",
         false},
        {"a folder opens but holds no records", "", "", 0, noAtoms + "0 atoms\n"},
        {"a megabyte of random bytes", "random.pdb", garbage, 0, noAtoms + "0 atoms\n"},
        {"a record padded to 100000 characters", "long_line.pdb", record.substr(0, 80) + std::string(100000, 'A') + "\n",
         0, "1 atoms\n1 [CA] [ALA] 5 -12.345 6.789 -100\n"},
        {"ten pieces of 9999 characters, each a record with blank fields", "blank_records.pdb", blankRecords, 0,
         blankAtoms},
        {"numbers at the ends of their ranges, NaN and infinite coordinates", "extremes.pdb",
         atomRecord("99999", "OXT", "LYS", "-999", "1e999", "-nan", "-1.0e999") +
             atomRecord("-9999", "N", "GLY", "9999", "99999999", "1e-9999", "inf"),
         0, "2 atoms\n99999 [OXT] [LYS] -999 inf -nan -inf\n-9999 [N] [GLY] 9999 1e+08 0 inf\n"},
        {"a NUL byte ends the record", "nul.pdb", record.substr(0, 40) + std::string(1, '\0') + record.substr(41), 0,
         "1 atoms\n1 [CA] [ALA] 5 -12.345 0 0\n"},
    };
    runRows(rows, readStructure);
}

TEST(PdbBadInput, PathsWithBlanksAndNonAsciiBytesAreKeptExactly)
{
    std::vector<Row> rows;
    for (const std::string name : {"with two  blanks.pdb", " leading blank.pdb", "p\xc3\xb6" "cket \xc3\xa9t\xc3\xa9.pdb",
                                   "latin1 \xe9t\xe9.pdb"}) {
        rows.push_back({name, name, record, 0, "1 atoms\n1 [CA] [ALA] 5 -12.345 6.789 -100\n"});
    }
    runRows(rows, readStructure);

    // A missing file is named exactly in the message.
    const ScratchDir dir;
    const std::string missing = dir.path() + "/n\xc3\xa4me with blank.pdb";
    const ChildOutcome outcome = runInChild([&] { readStructure(missing); });
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.err, "ERROR: Unable to Find PDB File: " + missing + "\n");
}

// Every prefix of a real file, in memory: the list has the counted size and each atom
// read has names without blanks.
TEST(PdbBadInput, RealFileCutAfterEveryByteInMemory)
{
    std::FILE* file = std::fopen(PV_TEST_DATA "/hiv_B.pdb", "rb");
    ASSERT_NE(file, nullptr);
    std::string text(6000, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), file));
    std::fclose(file);
    for (std::size_t size = 0; size <= text.size(); ++size) {
        const std::string_view cut = std::string_view(text).substr(0, size);
        const auto list = parsePdbText(cut);
        ASSERT_EQ(list->numAtoms, countAtoms(cut));
        for (const PdbAtom& atom : list->atoms)
            ASSERT_EQ(atom.atomName.view().find(' '), std::string::npos) << size;
    }
}

// ---- Alignment files -----------------------------------------------------------------

// Feeds NUL bytes into a named pipe until the reader closes it or `limit` bytes are
// written; gives the number written. Waits at most ten seconds for a reader to open it.
std::size_t feedNulBytes(const std::string& fifo, std::size_t limit)
{
    int fd = -1;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         fd < 0 && std::chrono::steady_clock::now() < end;) {
        fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);  // fails until the reader has opened it
        if (fd < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (fd < 0)
        return 0;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const std::string block(1 << 16, '\0');
    std::size_t written = 0;
    while (written < limit) {
        const ssize_t n = write(fd, block.data(), block.size());
        if (n <= 0)
            break;  // the reader is gone
        written += static_cast<std::size_t>(n);
    }
    close(fd);
    return written;
}

// A first line of NUL bytes is no entry; reading must stop there, not take in the whole
// stream first (a device or pipe may never end). The feeding runs in a process of its
// own: a thread of this one could hold a lock across the fork of the reader.
TEST(AlignmentBadInput, EndlessInputStopsAtItsFirstLine)
{
    const ScratchDir dir;
    const std::string fifo = dir.path() + "/endless.aln";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int countPipe[2];
    ASSERT_EQ(pipe(countPipe), 0);
    const pid_t feeder = fork();
    if (feeder == 0) {
        close(countPipe[0]);
        std::signal(SIGPIPE, SIG_IGN);
        const std::size_t written = feedNulBytes(fifo, std::size_t{64} << 20);
        const bool sent = write(countPipe[1], &written, sizeof written) == sizeof written;
        _exit(sent ? 0 : 1);
    }
    close(countPipe[1]);
    const ChildOutcome outcome = runInChild([&] { asTheProgram([&] { PocketAlignment alignment(fifo); }); });
    std::size_t written = 0;
    const bool received = read(countPipe[0], &written, sizeof written) == sizeof written;
    close(countPipe[0]);
    waitpid(feeder, nullptr, 0);

    ASSERT_TRUE(outcome.endedCleanly()) << outcome.describe();
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_EQ(outcome.out, "ERROR: POCKETPDB definition not in right spot! exitting!\n");
    ASSERT_TRUE(received);
    EXPECT_LT(written, std::size_t{4} << 20) << "the reader took in the stream before reading its first line";
}

}  // namespace
