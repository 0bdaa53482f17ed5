// The surface-making modes of the real program (it meshes on worker threads, which
// a forked copy of a test process cannot start safely): exact messages and exit
// statuses, the files they leave, and the files they must not leave.

#include "app/usage.hpp"
#include "surface/surface_file_reader.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/temp_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Three residues of a small peptide-like cluster: 5 (N, CA, C, O), 6 (N, CA, CB, SG) and 7 (OD1).
const char* const kStructure =
    "ATOM      1  N   GLY A   5      -1.200   0.000   0.000  1.00  0.00           N\n"
    "ATOM      2  CA  GLY A   5       0.000   0.000   0.000  1.00  0.00           C\n"
    "ATOM      3  C   GLY A   5       1.300   0.500   0.000  1.00  0.00           C\n"
    "ATOM      4  O   GLY A   5       1.600   1.700   0.000  1.00  0.00           O\n"
    "ATOM      5  N   CYS A   6       2.300  -0.400   0.000  1.00  0.00           N\n"
    "ATOM      6  CA  CYS A   6       3.700  -0.100   0.000  1.00  0.00           C\n"
    "ATOM      7  CB  CYS A   6       4.300  -1.000   1.100  1.00  0.00           C\n"
    "ATOM      8  SG  CYS A   6       6.100  -0.900   1.200  1.00  0.00           S\n"
    "ATOM      9  OD1 ASP A   7      12.000   0.000   0.000  1.00  0.00           O\n";

// What one run leaves for the tests to compare: the text collected from the child process and its
// exit status.
struct ModeRun {
    std::string output;
    int exitStatus;
};

// pocketview MODE WORDS... started in `directory`.
ModeRun run(const std::string& mode, const std::vector<std::string_view>& words, const std::string& directory = ".")
{
    // The child changes directory before it calls execv, so PV_BINARY_DIR has to be an absolute
    // path: a relative one would be looked up below the scratch directory.
    const std::string program = PV_BINARY_DIR "/app/pocketview";
    const ChildOutcome outcome = runChildProcess(
        [&] {
            std::vector<std::string> args = {program, mode};
            args.insert(args.end(), words.begin(), words.end());
            // execv wants writable char pointers with a null pointer at the end. These point into
            // the strings of args, so args must be complete before the loop and stay unchanged
            // until the call.
            std::vector<char*> argv;
            for (std::string& arg : args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            // On success execv does not return. If either call fails, control falls through to
            // _exit, which ends the child without running the test process's exit handlers or
            // flushing its copied stream buffers. Status 127 differs from the 0 and 1 the tests
            // expect, so a program that could not start is not taken for one that refused its
            // input.
            if (chdir(directory.c_str()) == 0)
                execv(program.c_str(), argv.data());
            _exit(127);
        },
        std::chrono::seconds(120));
    EXPECT_TRUE(outcome.endedCleanly()) << outcome.describe();
    return {outcome.out, outcome.exitStatus};
}

// A file that cannot be opened gives an empty string, not an error. Two absent files would
// therefore compare equal, so a test that compares outputs also has to check that the text is not
// empty or that the files are listed.
std::string contents(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Gives names only, folders included, without descending into them. directory_iterator has no
// fixed order, so the names are sorted, and expected lists must be written in sorted order.
std::vector<std::string> filesIn(const std::string& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The whole output is compared, so a line about reading a.pdb would fail the test: the words are
// checked before any file is reported on.
TEST(MakeSurfaceCommand, MalformedCommandLinesPrintTheErrorThenUsage)
{
    struct Case {
        std::vector<std::string_view> words;
        std::string error;
    };
    // A value must be a number to its last character (0.5x is refused) and finite (nan and inf are
    // refused). Spacing and crop distance exclude 0, while the probe radius admits it. The row
    // with 8 supplies a residue list, so inf is what gets refused and not the lack of a list. The
    // -probe row shows that an option's name cannot be shortened.
    const Case cases[] = {
        {{}, "-makeSurface needs a structure file and an output file."},
        {{"a.pdb"}, "-makeSurface needs a structure file and an output file."},
        {{"a.pdb", "b.QELM", "-gridSpacing"}, "Option [-gridSpacing] needs a value."},
        {{"a.pdb", "b.QELM", "-gridSpacing", "0"}, "Option [-gridSpacing] needs a number greater than 0, not [0]."},
        {{"a.pdb", "b.QELM", "-gridSpacing", "0.5x"},
         "Option [-gridSpacing] needs a number greater than 0, not [0.5x]."},
        {{"a.pdb", "b.QELM", "-probeRadius", "-1"}, "Option [-probeRadius] needs a number of at least 0, not [-1]."},
        {{"a.pdb", "b.QELM", "-probeRadius", "nan"}, "Option [-probeRadius] needs a number of at least 0, not [nan]."},
        {{"a.pdb", "b.QELM", "8", "-cropDistance", "inf"},
         "Option [-cropDistance] needs a number greater than 0, not [inf]."},
        {{"a.pdb", "b.QELM", "-probe", "1"}, "Unknown option [-probe]."},
        {{"a.pdb", "b.QELM", "{}"}, "The residue list [{}] names no residue."},
        {{"a.pdb", "b.QELM", "-cropDistance", "5"}, "-cropDistance needs a residue list to cut to."},
    };
    for (const Case& c : cases) {
        const ModeRun result = run("-makeSurface", c.words);
        EXPECT_EQ(result.output, "ERROR: " + c.error + "\n" + std::string(usageText())) << c.error;
        EXPECT_EQ(result.exitStatus, 1) << c.error;
    }
    const ModeRun noFile = run("-makeSurfaces", {});
    EXPECT_EQ(noFile.output, "ERROR: -makeSurfaces needs one alignment file.\n" + std::string(usageText()));
    EXPECT_EQ(run("-makeSurfaces", {"a.aln", "b.aln"}).exitStatus, 1);
}

TEST(MakeSurfaceCommand, BadInputIsRefusedAndLeavesNothingAtTheOutput)
{
    const ScratchDir dir;
    const std::string good = dir.write("good.pdb", kStructure);
    // A HETATM record does not count as an ATOM record, so this file is refused although it holds
    // coordinates.
    dir.write("empty.pdb", "HEADER    NOTHING\nHETATM    1  O   HOH     1       0.000   0.000   0.000\n");
    dir.write("cif.pdb", "data_1ABC\nloop_\n_atom_site.id\n1\n");
    // On Linux a directory can be opened for reading and fails only at the read, so this is a
    // different path from the absent file, with the same message expected.
    std::filesystem::create_directory(dir.path() + "/folder");
    const std::string existing = dir.write("existing.QELM", "an older file\n");
    struct Case {
        std::vector<std::string_view> words;
        // Just the start of the output, since the memory refusal goes on with numbers that depend
        // on the machine.
        std::string output;
    };
    // In 5,99,-3 the minus is a sign and not a range, and only the two absent residues are named.
    // For the 0.0001 row, the atom centres span 13.2 A in x, and about 6.74 A of margin makes
    // 19.94 A: 199404 steps, so 199405 points. The three sides multiply to about 1.5e15 points,
    // over a petabyte even at one byte each, so the refusal does not hinge on the machine.
    const Case cases[] = {
        {{"missing.pdb", "out.QELM"}, "ERROR: Could not read structure file [missing.pdb].\n"},
        {{"folder", "out.QELM"}, "ERROR: Could not read structure file [folder].\n"},
        {{"empty.pdb", "out.QELM"}, "ERROR: Structure file [empty.pdb] has no ATOM records.\n"},
        {{"cif.pdb", "out.QELM"},
         "ERROR: Structure file [cif.pdb] holds mmCIF text, not PDB records: name it .cif to read it.\n"},
        {{"good.pdb", "out.QELM", "5,99,-3"},
         "Read 9 atoms from [good.pdb].\nERROR: Residues not found in [good.pdb]: 99, -3.\n"},
        {{"good.pdb", "out.QELM", "-gridSpacing", "0.0001"},
         "Read 9 atoms from [good.pdb].\nERROR: A grid of 199405 x 94405 x 79405 points (spacing 0.0001 A) "
         "needs about "},
        {{"good.pdb", "no/such/folder/out.QELM"},
         "Read 9 atoms from [good.pdb].\nGrid: 45 x 24 x 21 points, spacing 0.5 A, about 1 MB.\n"
         "ERROR: Could not write surface file [no/such/folder/out.QELM].\n"},
        {{"missing.pdb", "existing.QELM"}, "ERROR: Could not read structure file [missing.pdb].\n"},
        // Surface points lie an atom's radius from its centre: a crop of 1 A keeps no triangle.
        {{"good.pdb", "existing.QELM", "7", "-cropDistance", "1"},
         "Read 9 atoms from [good.pdb].\nGrid: 45 x 24 x 21 points, spacing 0.5 A, about 1 MB.\n"
         "ERROR: No triangle of the surface has all its corners within 1 A of the residues 7; nothing was written "
         "to [existing.QELM]. A larger -cropDistance keeps more.\n"},
    };
    for (const Case& c : cases) {
        const ModeRun result = run("-makeSurface", c.words, dir.path());
        EXPECT_EQ(result.output.substr(0, c.output.size()), c.output);
        EXPECT_EQ(result.exitStatus, 1) << c.output;
        // Compared after each row, so a partial or temporary file is reported with the row that
        // left it. The list holds the inputs alone, whichever stage the run failed at.
        EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"cif.pdb", "empty.pdb", "existing.QELM", "folder", "good.pdb"}))
            << c.output;
    }
    // Two rows aim at this file, one failing at the structure and one after the grid was set up.
    // Both must keep the old text, so the file may be replaced only once there is a surface to
    // write.
    EXPECT_EQ(contents(existing), "an older file\n");
    // The memory refusal gives its estimate and what the machine has.
    const ModeRun tooFine = run("-makeSurface", {"good.pdb", "out.QELM", "-gridSpacing", "0.0001"}, dir.path());
    // The dollar sign after the newline makes this the last line of the output.
    EXPECT_TRUE(std::regex_search(tooFine.output, std::regex("needs about [0-9]+ MB, more than the [0-9]+ MB of "
                                                             "memory available\\.\n$")))
        << tooFine.output;
}

TEST(MakeSurfaceCommand, WritesTheWholeSurfaceOrThePocketWithColours)
{
    const ScratchDir dir;
    dir.write("good.pdb", kStructure);
    const ModeRun whole = run("-makeSurface", {"good.pdb", "whole.QELM"}, dir.path());
    EXPECT_EQ(whole.exitStatus, 0);
    // regex_match has to cover the whole output, so a warning or an extra line fails here. The
    // counts are left open, but the time must have two decimals.
    EXPECT_TRUE(std::regex_match(whole.output,
                                 std::regex("Read 9 atoms from \\[good\\.pdb\\]\\.\n"
                                            "Grid: 45 x 24 x 21 points, spacing 0\\.5 A, about 1 MB\\.\n"
                                            "Wrote [0-9]+ points and [0-9]+ triangles to \\[whole\\.QELM\\] in "
                                            "[0-9]+\\.[0-9]{2} s\\.\n")))
        << whole.output;
    // A shell's split of {5,6} and the bare list give the same pocket.
    EXPECT_EQ(run("-makeSurface", {"good.pdb", "pocket.QELM", "{5", "6}", "-cropDistance", "3"}, dir.path()).exitStatus, 0);
    EXPECT_EQ(run("-makeSurface", {"good.pdb", "bare.QELM", "5,6", "-cropDistance", "3"}, dir.path()).exitStatus, 0);
    EXPECT_EQ(contents(dir.path() + "/pocket.QELM"), contents(dir.path() + "/bare.QELM"));
    EXPECT_EQ(filesIn(dir.path()),
              (std::vector<std::string>{"bare.QELM", "good.pdb", "pocket.QELM", "whole.QELM"}));  // no temporary left

    const auto read = [&](const std::string& name) {
        return parseSurfaceText(contents(dir.path() + "/" + name)).surface;
    };
    const auto surface = read("whole.QELM");
    const auto pocket = read("pocket.QELM");
    // The lines below dereference both results, so a file that does not parse has to end the test
    // here.
    ASSERT_TRUE(surface && pocket);
    ASSERT_TRUE(surface->hasColors() && pocket->hasColors());
    EXPECT_GT(pocket->numTriangles, 0);
    EXPECT_LT(pocket->numTriangles, surface->numTriangles);
    // Every pocket point lies within 3 A of an atom of residues 5 and 6 (the first 8
    // atoms), so none lies on the far side of the lone atom of residue 7.
    for (int i = 0; i < pocket->numPoints; ++i)
        ASSERT_LT(pocket->points[3 * static_cast<std::size_t>(i)], 6.1 + 3.0);
    // Colours come from the palette: the lone oxygen's sphere is red.
    for (int i = 0; i < surface->numPoints; ++i) {
        // The lone oxygen sits at x = 12 and the next atom at 6.1, so x > 10 picks points of its
        // sphere. Point i has its x at 3 * i in points, and its three colour values start at 3 * i
        // in colors.
        if (surface->points[3 * static_cast<std::size_t>(i)] > 10) {
            ASSERT_EQ(std::vector<double>(surface->colors.begin() + 3 * i, surface->colors.begin() + 3 * i + 3),
                      (std::vector<double>{1, 0, 0}));
        }
    }
}

TEST(MakeSurfaceCommand, PlainNumbersInSeveralChainsAreReportedAsInTheAlignment)
{
    const ScratchDir dir;
    // Residue 5 in chains A and B, residue 6 in chain A only.
    const std::string chainA = kStructure;
    // Cutting before atom 9 keeps the first eight atoms, and the two of chain B make the 10 that
    // the program reports. Chain B comes last in the file, so its residue 5 is the one used.
    dir.write("two.pdb", chainA.substr(0, chainA.find("ATOM      9")) +
                             "ATOM     10  N   GLY B   5      -1.200  10.000   0.000  1.00  0.00           N\n"
                             "ATOM     11  CA  GLY B   5       0.000  10.000   0.000  1.00  0.00           C\n");
    dir.write("two.aln", "POCKETPDB two.pdb\nPOCKETQELM two.QELM\nPOCKETAA {5,6}\n");
    const std::string warning =
        "WARNING: Residue 5 of [two.pdb] occurs in chains A and B; chain B, the last in the file, is used.\n";
    struct Case {
        std::string mode;
        std::vector<std::string_view> words;
        std::string before;  // what comes before the warning
    };
    const Case cases[] = {
        {"-makeSurface", {"two.pdb", "one.QELM", "5,6", "-gridSpacing", "1"}, "Read 10 atoms from [two.pdb].\n"},
        {"-makeSurfaces", {"two.aln", "-gridSpacing", "1"},
         "Making [two.QELM] from [two.pdb], residues {5,6}.\nRead 10 atoms from [two.pdb].\n"},
    };
    for (const Case& c : cases) {
        const ModeRun result = run(c.mode, c.words, dir.path());
        EXPECT_EQ(result.exitStatus, 0) << c.mode;
        EXPECT_EQ(result.output.substr(0, c.before.size() + warning.size()), c.before + warning) << c.mode;
    }
    // Named chains and numbers in one chain say nothing.
    const ModeRun named = run("-makeSurface", {"two.pdb", "named.QELM", "B:5,6", "-gridSpacing", "1"}, dir.path());
    EXPECT_EQ(named.output.find("WARNING"), std::string::npos) << named.output;
}

TEST(MakeSurfaceCommand, ReadsMmcifAndGzipStructuresAsItReadsThePdb)
{
    const ScratchDir dir;
    const std::vector<std::string> names = {"hiv_B.pdb", "hiv_B.pdb.gz", "hiv_B.cif", "hiv_B.cif.gz"};
    std::vector<std::string> surfaces;
    for (const std::string& name : names) {
        std::filesystem::copy_file(std::string(PV_TEST_DATA) + "/" + name, dir.path() + "/" + name);
        // The four formats write to the same out.QELM, and each text is kept before the next run
        // replaces it. The status check matters: a refused run would leave the previous format's
        // file in place, and the comparison would still pass.
        const ModeRun made = run("-makeSurface", {name, "out.QELM", "{25,27,28}", "-gridSpacing", "1"}, dir.path());
        EXPECT_EQ(made.exitStatus, 0) << made.output;
        // The fixed text has 21 characters before the name and 9 after it, newline included, hence
        // 30 plus the name.
        EXPECT_EQ(made.output.substr(0, 30 + name.size()), "Read 758 atoms from [" + name + "].\nGrid: ");
        surfaces.push_back(contents(dir.path() + "/out.QELM"));
    }
    ASSERT_FALSE(surfaces[0].empty());
    for (std::size_t i = 1; i < names.size(); ++i)
        EXPECT_EQ(surfaces[i], surfaces[0]) << names[i];
}

TEST(MakeSurfaceCommand, MakeSurfacesMakesTheMissingFilesAndKeepsTheOthers)
{
    const ScratchDir dir;
    dir.write("one.pdb", kStructure);
    // This text is no surface, yet the file must be kept: what counts is that it exists, not what
    // it holds.
    dir.write("kept.QELM", "not touched\n");
    dir.write("pockets.aln", "# two pockets\n"
                             "POCKETPDB one.pdb\nPOCKETQELM made.QELM\nPOCKETAA {5,6}\n\n"
                             "POCKETPDB one.pdb\nPOCKETQELM kept.QELM\nPOCKETAA {7}\n");
    const ModeRun result = run("-makeSurfaces", {"pockets.aln", "-gridSpacing", "0.4"}, dir.path());
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(std::regex_match(result.output,
                                 std::regex("Making \\[made\\.QELM\\] from \\[one\\.pdb\\], residues \\{5,6\\}\\.\n"
                                            "Read 9 atoms from \\[one\\.pdb\\]\\.\n"
                                            "Grid: [0-9 x]+ points, spacing 0\\.4 A, about 1 MB\\.\n"
                                            "Wrote [0-9]+ points and [0-9]+ triangles to \\[made\\.QELM\\] in "
                                            "[0-9.]+ s\\.\n"
                                            "Made: \\[made\\.QELM\\]\n"
                                            "Kept \\(already there\\): \\[kept\\.QELM\\]\n")))
        << result.output;
    EXPECT_EQ(contents(dir.path() + "/kept.QELM"), "not touched\n");
    ASSERT_TRUE(parseSurfaceText(contents(dir.path() + "/made.QELM")).surface);

    // Run again: nothing left to make.
    const ModeRun again = run("-makeSurfaces", {"pockets.aln"}, dir.path());
    // With both outputs present, no structure is reported as read. The names come in the
    // alignment's order.
    EXPECT_EQ(again.output, "Made: none\nKept (already there): [made.QELM] [kept.QELM]\n");

    // -force remakes them all; -makeSurface writes its file with or without it.
    const ModeRun forced = run("-makeSurfaces", {"pockets.aln", "-force", "-gridSpacing", "1"}, dir.path());
    EXPECT_EQ(forced.exitStatus, 0);
    EXPECT_TRUE(forced.output.ends_with("Made: [made.QELM] [kept.QELM]\nKept (already there): none\n")) << forced.output;
    ASSERT_TRUE(parseSurfaceText(contents(dir.path() + "/kept.QELM")).surface);
    // Each round first resets the file to text that does not parse, so a successful parse shows
    // that the run replaced it.
    for (const bool force : {false, true}) {
        dir.write("kept.QELM", "not touched\n");
        std::vector<std::string_view> words = {"one.pdb", "kept.QELM", "7", "-gridSpacing", "1"};
        if (force)
            words.push_back("-force");
        EXPECT_EQ(run("-makeSurface", words, dir.path()).exitStatus, 0);
        EXPECT_TRUE(parseSurfaceText(contents(dir.path() + "/kept.QELM")).surface) << force;
    }

    struct Case {
        std::string alignment;
        std::string output;
    };
    // The first row must stay first: its empty alignment means that absent.aln is not written, and
    // the later rows create it. The second row has POCKETAA where POCKETQELM must stand. In the
    // third the Making line is printed before the structure is read, so it precedes the error.
    const Case failures[] = {
        {"", "ERROR: Could not read alignment file [absent.aln].\n"},
        {"POCKETPDB one.pdb\nPOCKETAA {5}\n", "ERROR: POCKETQELM definition not in right spot! exitting!\n"},
        {"POCKETPDB none.pdb\nPOCKETQELM new.QELM\nPOCKETAA {5}\n",
         "Making [new.QELM] from [none.pdb], residues {5}.\nERROR: Could not read structure file [none.pdb].\n"},
    };
    for (const Case& c : failures) {
        if (!c.alignment.empty())
            dir.write("absent.aln", c.alignment);
        const ModeRun bad = run("-makeSurfaces", {"absent.aln"}, dir.path());
        EXPECT_EQ(bad.output, c.output);
        EXPECT_EQ(bad.exitStatus, 1);
        // An output left by a failed run would count as already there in the next one and be kept.
        EXPECT_FALSE(std::filesystem::exists(dir.path() + "/new.QELM"));
    }
}

TEST(MakeSurfaceCommand, MakeSurfacesReadsAStructureOnceAndItsPocketsShareTheirWork)
{
    // Two overlapping pockets of the dent in cavity_slab.pdb (tests/data) and one of
    // its chamber: the dent's two are computed on one box. Each file is the one
    // -makeSurface makes for that pocket alone.
    const ScratchDir dir;
    std::filesystem::copy_file(PV_TEST_DATA "/cavity_slab.pdb", dir.path() + "/slab.pdb");
    // The second list is the first four residues of the first, so these two overlap; the third
    // shares no number with them.
    const char* const pockets[] = {"{587,592,599,690,699,793,800,899}", "{587,592,599,690}",
                                   "{1237,1238,1239,1248,1249,1255,1332,1337,1338,1341,1342}"};
    std::string alignment;
    for (int i = 0; i < 3; ++i)
        alignment += "POCKETPDB slab.pdb\nPOCKETQELM shared" + std::to_string(i) + ".QELM\nPOCKETAA " + pockets[i] + "\n\n";
    dir.write("pockets.aln", alignment);
    const ModeRun result = run("-makeSurfaces", {"pockets.aln"}, dir.path());
    EXPECT_EQ(result.exitStatus, 0);
    std::vector<std::string> reads, grids;
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Read ", 0) == 0)
            reads.push_back(line);
        if (line.rfind("Grid: ", 0) == 0)
            grids.push_back(line);
    }
    // Three pockets name this structure, yet exactly one Read line may appear.
    EXPECT_EQ(reads, std::vector<std::string>{"Read 3226 atoms from [slab.pdb]."}) << result.output;
    // The dent's pockets name the same box; the chamber's is its own.
    ASSERT_EQ(grids.size(), 3u) << result.output;
    EXPECT_EQ(grids[0], grids[1]);
    EXPECT_NE(grids[0], grids[2]);
    for (int i = 0; i < 3; ++i) {
        const std::string alone = "alone" + std::to_string(i) + ".QELM";
        EXPECT_EQ(run("-makeSurface", {"slab.pdb", alone, pockets[i]}, dir.path()).exitStatus, 0);
        const std::string shared = contents(dir.path() + "/shared" + std::to_string(i) + ".QELM");
        EXPECT_FALSE(shared.empty());
        // Sharing a box must not change a byte of the result. On failure EXPECT_TRUE prints the
        // residue list, where EXPECT_EQ would print both files.
        EXPECT_TRUE(shared == contents(dir.path() + "/" + alone)) << pockets[i];
    }
}

} // namespace
