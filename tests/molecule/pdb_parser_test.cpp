/*
 * Feeds PDB text to the reader and compares the resulting atoms with values written out by hand or
 * computed by the C library. Text enters in three ways: parsePdbText for a string, readFile for a
 * path through pdbParser, and readRecords for a string when HETATM records and reading notes
 * matter too. Several tests also hold countAtoms against the number of atoms in the list, since
 * both must apply the same rules about what counts as a record. Random inputs come from generators
 * with fixed seeds, so a failure repeats on the next run.
 */
#include "molecule/pdb_parser.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;
using namespace std::string_literals;

// Compared with the whole of stdout, so the blank before the colon and the one before the newline
// both matter.
const std::string kNoAtoms = "ERROR : no atoms found in input file! \n";

// Significance is left out because expectAtom wants -1 for every atom read.
struct Expected {
    int serial;
    std::string atomName;
    std::string resName;
    int resNum;
    std::array<double, 3> coord;
};

void expectAtom(const PdbAtom& atom, const Expected& e)
{
    EXPECT_EQ(atom.serial, e.serial);
    EXPECT_EQ(atom.atomName, e.atomName);
    EXPECT_EQ(atom.resName, e.resName);
    EXPECT_EQ(atom.resNum, e.resNum);
    EXPECT_EQ(atom.coord, e.coord);
    EXPECT_EQ(atom.significance, -1);
}

std::string writeTempFile(const std::string& name, const std::string& content)
{
    const std::string path = testing::TempDir() + name;
    // Binary mode keeps CR, LF and NUL bytes as given on every platform. The unnamed stream is
    // destroyed at the end of this statement, which flushes and closes the file before a reader
    // opens the path. A file left by an earlier run is overwritten.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// Reads a file through the entry point and returns its stdout and stderr.
struct ReadResult {
    // Null if the file could not be opened; a file without atoms gives a list of length zero
    // instead.
    std::unique_ptr<AtomList> list;
    std::string out;
    std::string err;
};

// Both streams are captured for the whole life of the parser. The inner scope destroys the parser
// before the output is collected, so the list in the result has to stand on its own. Both captures
// are ended here, because GoogleTest allows only one capture per stream at a time.
ReadResult readFile(const std::string& path)
{
    CaptureStdout();
    CaptureStderr();
    ReadResult run;
    {
        pdbParser parser(path);
        run.list = parser.takeAtomList();
    }
    run.out = GetCapturedStdout();
    run.err = GetCapturedStderr();
    return run;
}

TEST(PdbParser, RealFileGivesItsAtomRecordsInFileOrder)
{
    const std::string path = std::string(PV_TEST_DATA) + "/hiv_A.pdb";
    const ReadResult run = readFile(path);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    ASSERT_NE(run.list, nullptr);
    const AtomList& list = *run.list;
    EXPECT_EQ(list.fileName, path);
    ASSERT_EQ(list.numAtoms, 758);  // the HETATM, TER, CONECT and header records are skipped
    // ATOM      1  N   PRO A   1      13.120  39.003   5.159  1.00 55.41      1HPV 186
    expectAtom(list.atoms[0], {1, "N", "PRO", 1, {13.120, 39.003, 5.159}});
    // ATOM      2  CA  PRO A   1      12.941  39.418   6.575  1.00 31.00      1HPV 187
    expectAtom(list.atoms[1], {2, "CA", "PRO", 1, {12.941, 39.418, 6.575}});
    // ATOM    100  CB  THR A  12       0.843  34.774   3.315  1.00 26.95      1HPV 285
    expectAtom(list.atoms[99], {100, "CB", "THR", 12, {0.843, 34.774, 3.315}});
    // ATOM    758  OXT PHE A  99      25.496  31.333  15.835  1.00 62.41      1HPV 943
    expectAtom(list.atoms[757], {758, "OXT", "PHE", 99, {25.496, 31.333, 15.835}});
    // The ATOM serials of this file run from 1 to 758 without a gap, so this loop shows that no
    // record was lost, doubled or reordered between the four checked in detail.
    for (int i = 0; i < list.numAtoms; ++i) {
        EXPECT_EQ(list.atoms[i].serial, i + 1);
        EXPECT_EQ(list.selected[i], 0);
    }
}

TEST(PdbParser, MissingFileGivesNoListAndAMessageOnStderr)
{
    const ReadResult run = readFile("/nonexistent/folder/absent.pdb");
    EXPECT_EQ(run.list, nullptr);
    EXPECT_EQ(run.err, "ERROR: Unable to Find PDB File: /nonexistent/folder/absent.pdb\n");
    EXPECT_EQ(run.out, "");
}

TEST(PdbParser, FilesWithoutAtomRecordsGiveAnEmptyListAndAMessage)
{
    const std::vector<std::pair<std::string, std::string>> files = {
        {"empty.pdb", ""},
        {"hetatm_only.pdb",
         "HETATM 1512  C1  478   200      14.529  22.431   3.290  1.00 20.00      1HPV1700\n"
         "HETATM 1513  C2  478   200      15.340  22.106   4.549  1.00 20.00      1HPV1701\n"
         "END\n"},
        {"atom_later_on_line.pdb", "REMARK ATOM      1  N   PRO A   1      13.120  39.003   5.159\n"},
    };
    // In the last file the word ATOM starts in column 8, which does not make the line a record.
    // Having no atoms is reported on stdout and leaves stderr empty, the reverse of a missing
    // file.
    for (const auto& [name, content] : files) {
        const ReadResult run = readFile(writeTempFile(name, content));
        EXPECT_EQ(run.out, kNoAtoms) << name;
        EXPECT_EQ(run.err, "") << name;
        ASSERT_NE(run.list, nullptr) << name;
        EXPECT_EQ(run.list->numAtoms, 0) << name;
        EXPECT_TRUE(run.list->atoms.empty()) << name;
    }
}

TEST(PdbParser, TheListIsHandedOverUnselectedAndOutlivesTheParser)
{
    const std::string path = writeTempFile(
        "one.pdb", "ATOM      1  N   PRO A   1      13.120  39.003   5.159  1.00 55.41\n");
    CaptureStdout();
    // The parser lives on the heap so that it can be destroyed in the middle of the test, while
    // the list it handed over is still in use.
    auto parser = std::make_unique<pdbParser>(path);
    const AtomList* read = parser->atomList.get();
    auto list = parser->takeAtomList();
    EXPECT_EQ(list.get(), read);  // the same list, not a copy
    EXPECT_EQ(parser->atomList, nullptr);
    parser.reset();
    EXPECT_EQ(GetCapturedStdout(), "");
    ASSERT_EQ(list->numAtoms, 1);
    EXPECT_EQ(list->selected[0], 0);
    EXPECT_EQ(list->fileName, path);
    expectAtom(list->atoms[0], {1, "N", "PRO", 1, {13.120, 39.003, 5.159}});
}

TEST(PdbParser, FieldsAreTheFirstWordOfTheirColumns)
{
    struct Case {
        const char* line;
        Expected atom;
    };
    // The expected values follow from fixed columns: serial 7-11, atom name 13-16, residue name
    // 18-20, residue number 23-26, then x, y and z in 31-38, 39-46 and 47-54. In the tab case the
    // x columns hold the single word "1\t2", which converts to 1 because the number stops at the
    // tab.
    const std::vector<Case> cases = {
        // Names lose their blanks; a word after an inner blank is dropped.
        {"ATOM     12 OXT  PHE A  99      25.496  31.333  15.835", {12, "OXT", "PHE", 99, {25.496, 31.333, 15.835}}},
        {"ATOM     13 1HB2 DA  B   3       1.000   2.000   3.000", {13, "1HB2", "DA", 3, {1, 2, 3}}},
        {"ATOM     14  C A ALA A   4       1.000   2.000   3.000", {14, "C", "ALA", 4, {1, 2, 3}}},
        // A negative residue number; coordinates right-justified or left-justified.
        {"ATOM     15  N   GLY A  -5      -7.125 -7.125  -7.125 ", {15, "N", "GLY", -5, {-7.125, -7.125, -7.125}}},
        // Fields run together: fixed columns keep them apart.
        {"ATOM  99999 HG21 THR A9999    -123.456-100.000-200.5001.00", {99999, "HG21", "THR", 9999, {-123.456, -100.0, -200.5}}},
        // Columns 12 and 28-30 are not read (17 is the alternate location, 21-22 the chain,
        // 27 the insertion code).
        {"ATOM     16X CB ZLYSZZ  17XXXX   1.500   2.500   3.500", {16, "CB", "LYS", 17, {1.5, 2.5, 3.5}}},
        // A tab is no separator, neither for words nor for the record name.
        {"ATOM     17 \tCA\t\tGLY A  18       1\t2     2.0     3.0", {17, "\tCA\t", "GLY", 18, {1, 2, 3}}},
        // Exponents and a leading plus.
        {"ATOM     18  N   GLY A  19    1e1     +.5e1   -0.5e-1", {18, "N", "GLY", 19, {10, 5, -0.05}}},
    };
    for (const Case& c : cases) {
        const auto list = parsePdbText(std::string(c.line) + "\n");
        ASSERT_EQ(list->numAtoms, 1) << c.line;
        SCOPED_TRACE(c.line);
        expectAtom(list->atoms[0], c.atom);
    }
}

TEST(PdbParser, ShortLinesReadMissingFieldsAsBlank)
{
    struct Case {
        std::string text;
        Expected atom;
    };
    // A line may end inside any field: what is there is read, and the rest becomes an empty name
    // or 0. The first case also has no newline, so the end of the text ends a line as well. In the
    // last case a NUL cuts the line after "1.0", which leaves y and z at 0; the s suffix is needed
    // there, or the string itself would stop at the NUL.
    const std::vector<Case> cases = {
        {"ATOM      7  CA  GLY A  12      1.000", {7, "CA", "GLY", 12, {1, 0, 0}}},
        {"ATOM      7  CA  GLY A  12      1.000   2.0\n", {7, "CA", "GLY", 12, {1, 2, 0}}},
        {"ATOM      7  CA  GL\n", {7, "CA", "GL", 0, {0, 0, 0}}},
        {"ATOM      7  C\r\n", {7, "C", "", 0, {0, 0, 0}}},
        {"ATOM  12\n", {12, "", "", 0, {0, 0, 0}}},
        {"ATOM      7  CA  GLY A  12      1.0\0\0  2.000   3.000\n"s, {7, "CA", "GLY", 12, {1, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto list = parsePdbText(c.text);
        ASSERT_EQ(list->numAtoms, 1);
        expectAtom(list->atoms[0], c.atom);
    }
}

TEST(PdbParser, RecordsAreNamedByTheirFirstSixColumns)
{
    // A good record placed after a bad line shows that the reader picks up again at the next line.
    // Its substr(6) is the record without its name, ready for another name to be put in front.
    const std::string a = "ATOM      1  N   GLY A   1       1.000   1.000   1.000\n";
    struct Case {
        std::string text;
        std::vector<int> serials;  // of the ATOM records read
    };
    // In hybrid-36 the serials A0000 to ZZZZZ cover 26 * 36^4 = 43670016 values starting at
    // 100000, so a0000 is 100000 + 43670016 = 43770016.
    const std::vector<Case> cases = {
        {a, {1}},
        // A five-digit serial leaves no blank after HETATM: still no ATOM record.
        {"HETATM12084  C1  NAG A 390      1.000   1.000   1.000\n" + a, {1}},
        // Hybrid-36 serials beyond 99999.
        {"ATOM  A0000  N   GLY A   1       1.000   1.000   1.000\n", {100000}},
        {"ATOM  A0001  N   GLY A   1       1.000   1.000   1.000\n", {100001}},
        {"ATOM  a0000  N   GLY A   1       1.000   1.000   1.000\n", {43770016}},
        // Not records: other names, blanks before the name, lower case, a name cut short.
        {"ATOMS 9\n" + a, {1}},
        {"  ATOM" + a.substr(6), {}},
        {"atom  " + a.substr(6), {}},
        {"ATOM\n" + a, {1}},
        {"ATOM ", {}},
        {"ATOM\0     7  CA  GLY A  12      1.000   2.000   3.000\n"s, {}},
        {"ATOM\t" + a.substr(5), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Counting and parsing are separate calls, and a text that one accepts and the other
        // refuses would show up here.
        EXPECT_EQ(countAtoms(c.text), static_cast<int>(c.serials.size()));
        const auto list = parsePdbText(c.text);
        ASSERT_EQ(list->numAtoms, static_cast<int>(c.serials.size()));
        for (std::size_t i = 0; i < c.serials.size(); ++i)
            EXPECT_EQ(list->atoms[i].serial, c.serials[i]);
    }
}

// Reads a text through the file reader's passes and returns the ATOM and HETATM records.
struct Records {
    std::vector<PdbAtom> atoms;
    std::vector<PdbAtom> hetAtoms;
    ReadingNotes notes;
};

// Uses the constructor that takes a name and a text, so no file is needed. The atoms are copied
// out of the parser's list and the HETATM records are moved, because the parser is gone once the
// function returns.
Records readRecords(const std::string& text)
{
    pdbParser parser("in-memory.pdb", text);
    Records records{parser.atomList->atoms, std::move(parser.hetAtoms), parser.notes};
    return records;
}

TEST(PdbParser, OnlyTheFirstModelIsRead)
{
    const std::string model = "ATOM      1  N   GLY A   1       1.000   1.000   1.000\n"
                              "HETATM    2 NA    NA A 101       2.000   2.000   2.000\n";
    struct Case {
        std::string text;
        std::size_t atoms;
        std::size_t hetAtoms;
        int models;
    };
    // Atoms stop at the end of the first model, but MODEL records are counted to the end of the
    // text: three models give one atom and a count of 3. The count is 1 when there is no MODEL
    // record, even if ENDMDL separates several frames.
    const std::vector<Case> cases = {
        {model, 1, 1, 1},
        {"MODEL        1\n" + model + "ENDMDL\n", 1, 1, 1},
        {"MODEL        1\n" + model + "ENDMDL\nMODEL        2\n" + model + "ENDMDL\nMODEL        3\n" + model +
             "ENDMDL\nEND\n",
         1, 1, 3},
        // A second MODEL without ENDMDL before it ends the first model too.
        {"MODEL        1\n" + model + "MODEL        2\n" + model, 1, 1, 2},
        // Frames separated by ENDMDL alone.
        {model + "ENDMDL\n" + model + "ENDMDL\n", 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The model holds one ATOM and one HETATM record; countAtoms counts just the first kind.
        EXPECT_EQ(countAtoms(c.text), static_cast<int>(c.atoms));
        const Records read = readRecords(c.text);
        EXPECT_EQ(read.atoms.size(), c.atoms);
        EXPECT_EQ(read.hetAtoms.size(), c.hetAtoms);
        EXPECT_EQ(read.notes.models, c.models);
    }
    // The note is worded only when models were left unread; a file with a single model and nothing
    // else to tell gives an empty text.
    EXPECT_EQ((ReadingNotes{3, 0}.text("x.pdb")), "Read model 1 of 3 from [x.pdb].\n");
    EXPECT_EQ((ReadingNotes{1, 0}.text("x.pdb")), "");
}

TEST(PdbParser, OfAlternateLocationsTheFirstThatOccursIsRead)
{
    // Columns 17 (location) and 27 (insertion code) are set per line.
    const auto line = [](const char* name, char location, const char* resName, int resNum, char code, double x) {
        char text[81];
        std::snprintf(text, sizeof text, "ATOM  %5d %-4s%c%-3s A%4d%c   %8.3f   0.000   0.000  0.50 10.00           C\n",
                      1, name, location, resName, resNum, code, x);
        return std::string(text);
    };
    struct Case {
        std::string text;
        std::vector<double> xs;  // of the atoms read
        // Counts the atoms left out, not the distinct location letters: dropping CB and OG of
        // location B gives 2.
        int otherLocations;
    };
    // In the SER and CYS case, SG is dropped although no earlier atom has that name, because
    // residue 5 was already taken as SER. In the last case the insertion code separates 60 from
    // 60A: both atoms at location A stay, and only the B atom of 60A is dropped.
    const std::vector<Case> cases = {
        {line("CA", 'A', "SER", 5, ' ', 1) + line("CA", 'B', "SER", 5, ' ', 2), {1}, 1},
        // The first letter that occurs, whichever it is.
        {line("CA", 'B', "SER", 5, ' ', 2) + line("CA", 'A', "SER", 5, ' ', 1), {2}, 1},
        // Blank-location atoms stay; each atom name keeps its first location.
        {line("N", ' ', "SER", 5, ' ', 0) + line("CB", 'A', "SER", 5, ' ', 1) + line("OG", 'A', "SER", 5, ' ', 2) +
             line("CB", 'B', "SER", 5, ' ', 3) + line("OG", 'B', "SER", 5, ' ', 4) + line("C", ' ', "SER", 5, ' ', 5),
         {0, 1, 2, 5}, 2},
        // Locations that are other residues: the first residue's atoms only.
        {line("CA", 'A', "SER", 5, ' ', 1) + line("OG", 'A', "SER", 5, ' ', 2) + line("CA", 'B', "CYS", 5, ' ', 3) +
             line("SG", 'B', "CYS", 5, ' ', 4),
         {1, 2}, 2},
        // Residues 60 and 60A are two residues, each with its own locations.
        {line("CA", 'A', "GLY", 60, ' ', 1) + line("CA", 'A', "GLY", 60, 'A', 2) + line("CA", 'B', "GLY", 60, 'A', 3),
         {1, 2}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(countAtoms(c.text), static_cast<int>(c.xs.size()));
        const Records read = readRecords(c.text);
        std::vector<double> xs;
        for (const PdbAtom& atom : read.atoms)
            xs.push_back(atom.coord[0]);
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(read.notes.otherLocations, c.otherLocations);
    }
}

TEST(PdbParser, ChainInsertionCodeOccupancyAndBFactorAreRead)
{
    // The second record ends after its coordinates, which tests the defaults. The third has a
    // chain name of two characters in columns 21-22, directly after HOH. The fourth becomes
    // atoms[2], since the HETATM record before it goes to the other list.
    const Records read = readRecords(
        "ATOM   1234  CA  GLY U  60A     11.000  12.000  13.000  0.50 23.75           C\n"
        "ATOM   1235  CA  GLY U  60      11.000  12.000  13.000\n"
        "HETATM 1236  O   HOHAB 301       1.000   1.000   1.000  1.00  5.00           O\n"
        "ATOM   1237  CA  GLY UA000       1.000   1.000   1.000\n");
    ASSERT_EQ(read.atoms.size(), 3u);
    ASSERT_EQ(read.hetAtoms.size(), 1u);
    EXPECT_EQ(read.atoms[0].chainId, "U");
    EXPECT_EQ(read.atoms[0].insertionCode, 'A');
    EXPECT_FLOAT_EQ(read.atoms[0].occupancy, 0.5f);
    EXPECT_FLOAT_EQ(read.atoms[0].bFactor, 23.75f);
    // Where the file gives none: no insertion code, full occupancy, B-factor 0.
    EXPECT_EQ(read.atoms[1].insertionCode, ' ');
    EXPECT_FLOAT_EQ(read.atoms[1].occupancy, 1.0f);
    EXPECT_FLOAT_EQ(read.atoms[1].bFactor, 0.0f);
    EXPECT_EQ(read.hetAtoms[0].chainId, "AB");
    EXPECT_EQ(read.hetAtoms[0].serial, 1236);
    // A hybrid-36 residue number follows 9999.
    EXPECT_EQ(read.atoms[2].resNum, 10000);
}

TEST(PdbParser, LongLinesAreReadAsPiecesOf9999Characters)
{
    const std::string record = "ATOM      5  SG  CYS A  67       4.000   5.000   6.000";
    const Expected atom{5, "SG", "CYS", 67, {4, 5, 6}};
    struct Case {
        std::string text;
        int count;
    };
    // A piece ends after a newline or after 9999 characters, and each piece is examined as if it
    // were a line. With 9998 X's the first piece also takes the record's A, so the next one starts
    // with "TOM" and is no record. In the last case the pieces after the first start with Y, and
    // the closing "ATOM  " counts as a record with all its fields blank, which makes 2.
    const std::vector<Case> cases = {
        // The second piece of the line starts with the record.
        {std::string(9999, 'X') + record + "\n", 1},
        {std::string(9999, ' ') + record + "\n", 1},
        // One character less and the record is split between two pieces.
        {std::string(9998, 'X') + record + "\n", 0},
        // A line of 9998 characters and its newline are one piece.
        {std::string(9998, 'X') + "\n" + record, 1},
        // A record with a long tail: its first piece is the record, the tail is ignored.
        {record + std::string(30000, 'Y') + "\nATOM  ", 2},
    };
    for (const Case& c : cases) {
        // The trace gives the length, as the texts themselves run to tens of thousands of
        // characters.
        SCOPED_TRACE(c.text.size());
        const auto list = parsePdbText(c.text);
        ASSERT_EQ(list->numAtoms, c.count);
        if (c.count > 0)
            expectAtom(list->atoms[0], atom);
    }
}

TEST(PdbParser, CrlfLinesGiveTheSameAtoms)
{
    const std::string path = std::string(PV_TEST_DATA) + "/hiv_A.pdb";
    std::ifstream in(path, std::ios::binary);
    std::string lf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string crlf;
    // Each LF gets a CR in front of it. Were the CR taken into a field or counted as a column, the
    // atoms would differ from those of the LF text.
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const auto expected = parsePdbText(lf);
    const ReadResult run = readFile(writeTempFile("hiv_A_crlf.pdb", crlf));
    // Stops the test if the count is wrong, before the loop indexes the atoms.
    ASSERT_EQ(run.list->numAtoms, 758);
    for (int i = 0; i < 758; ++i) {
        const PdbAtom& e = expected->atoms[i];
        expectAtom(run.list->atoms[i], {e.serial, e.atomName.str(), e.resName.str(), e.resNum, e.coord});
    }
}

// The number fields read as atoi and atof read the word; compared bit for bit.
void expectSameReal(double actual, double expected, const std::string& word)
{
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << word;
        EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << word;
    } else {
        EXPECT_EQ(std::memcmp(&actual, &expected, sizeof actual), 0) << word << ": " << actual << " vs " << expected;
    }
}

// Puts the serial into columns 7-11 and x into columns 31-38, both left-justified and padded with
// blanks. The serial may have at most 5 characters and x at most 8: with more, the unsigned
// subtraction wraps round and the string constructor throws.
std::string recordWithNumbers(const std::string& serial, const std::string& x)
{
    std::string line = "ATOM  ";
    line += serial + std::string(5 - serial.size(), ' ');
    line += "  CA  GLY A   1    ";
    line += x + std::string(8 - x.size(), ' ');
    return line + "   0.000   0.000\n";
}

TEST(PdbParser, NumbersReadAsTheCConversionsDo)
{
    // The words hold no blanks, so each is read whole and atof can be given the same string. They
    // cover signs without digits, unfinished exponents, hexadecimal forms, infinities, NaNs,
    // overflow, underflow and negative zero.
    const std::vector<std::string> reals = {
        "1.5", "+1.5", "-7.125", "1e3", "1E-3", "1e", "1e+", "-1e-x", ".5", "5.", ".", "-", "+", "+-1", "--1",
        "-.", "x1", "0x1p3", "0X1P-3", "-0x1.8", "0x", "-0x", "0xg", "0x.8", "0x.p1", "0x+1", "0xinf",
        "inf", "-INF", "infinity", "infin", "nan", "-nan", "NaN(12)", "nan(", "1e999", "-1e999", "1e-999",
        "1e-310", "-0", "-0.0", "0.000", "1.2.3", "12a4", "\t12.5", "\v-3", "00012.5", "99999999",
        "1.797e30", "4.9e-324"};
    // The words 1a and a1 must read as 1 and 0, as atoi does; a letter in a short word does not
    // turn it into a hybrid-36 number.
    const std::vector<std::string> integers = {"12", "+12", "-5", "1a", "a1", "\t7", "+-1", "-", "+",
                                               "99999", "-9999", "007", "1.9", "-0"};
    for (const std::string& word : reals) {
        const auto list = parsePdbText(recordWithNumbers("1", word));
        ASSERT_EQ(list->numAtoms, 1) << word;
        expectSameReal(list->atoms[0].coord[0], std::atof(word.c_str()), word);
    }
    for (const std::string& word : integers) {
        const auto list = parsePdbText(recordWithNumbers(word, "1"));
        ASSERT_EQ(list->numAtoms, 1) << word;
        EXPECT_EQ(list->atoms[0].serial, std::atoi(word.c_str())) << word;
    }

    // Random words of number-like characters.
    std::mt19937 random(20071);
    // Of these 59 characters 40 are digits, so that many random words are real numbers or nearly
    // so. There is no blank among them, which would split the word and make atof see more than the
    // reader does.
    const std::string alphabet = "0123456789012345678901234567890123456789+-..eExXpPinfaINFA\t";
    for (int n = 0; n < 20000; ++n) {
        // Lengths run from 1 to 8, the width of the x columns.
        std::string word(1 + random() % 8, ' ');
        for (char& c : word)
            c = alphabet[random() % alphabet.size()];
        const auto list = parsePdbText(recordWithNumbers("1", word));
        expectSameReal(list->atoms[0].coord[0], std::atof(word.c_str()), word);
    }
}

TEST(PdbParser, EightColumnCoordinatesReadAsTheCConversionDoes)
{
    // Fields that fill their eight columns, as "%8.3f" writes them, and near misses.
    const std::vector<std::string> fields = {
        "   0.000", "  -0.000", "-999.999", "9999.999", "  25.496", "-123.456", "   1.500", "0001.000", "-001.250",
        "   -.500", "    .500", "  - 1.00", "- 12.345", "--12.345", "+123.456", "  +1.000", " 12.3456", "1234.5e1",
        "  1.2e3 ", "   1.5  ", "   1.5 2", "1 2.3456", "  12.3x5", "  12,345", "\t 12.345", " 12 .345", "12.345  "};
    // What atof gives for the field's first blank-separated word.
    const auto expected = [](const std::string& field) {
        const std::size_t start = field.find_first_not_of(' ');
        const std::string word = start == std::string::npos ? "" : field.substr(start, field.find(' ', start) - start);
        return std::atof(word.c_str());
    };
    for (const std::string& field : fields) {
        // A shorter field would be padded by recordWithNumbers and no longer test a full column.
        ASSERT_EQ(field.size(), 8u) << field;
        const auto list = parsePdbText(recordWithNumbers("1", field));
        expectSameReal(list->atoms[0].coord[0], expected(field), field);
    }

    // Random values in the format, and the same with one character replaced.
    std::mt19937 random(1607);
    const std::string alphabet = "0123456789 -+.e";
    for (int n = 0; n < 20000; ++n) {
        char text[32];
        // Gives whole thousandths from -10000.000 to 9999.999. Values below -999.999 need nine
        // characters, as "-1000.000" does, and are skipped below because they do not fit the
        // field.
        const int thousandths = static_cast<int>(random() % 20000000) - 10000000;
        std::snprintf(text, sizeof text, "%8.3f", thousandths / 1000.0);
        std::string field(text);
        if (field.size() != 8)
            continue;
        // Even rounds keep a well-formed number; odd rounds overwrite one character, which may put
        // a blank, sign, point or exponent in an unusual place.
        if (n % 2)
            field[random() % 8] = alphabet[random() % alphabet.size()];
        const auto list = parsePdbText(recordWithNumbers("1", field));
        expectSameReal(list->atoms[0].coord[0], expected(field), field);
        // Ends at the first mismatch, so that one mistake does not print thousands of failures.
        if (HasFailure())
            return;
    }
}

TEST(PdbParser, ArbitraryBytesNeverBreakTheReader)
{
    // Random lines built from record pieces and stray bytes (NUL, CR, tabs, high bytes).
    const std::vector<std::string> pieces = {
        "ATOM  ", "  ATOM ", "ATOM", "HETATM", "   ", " CA ", "-12.5", "9999", "\n", "\r\n", std::string(1, '\0'),
        "\t", "\xff\xfe", "1e308", "ATOMS", std::string(40, ' '), "A"};
    std::mt19937 random(2007);
    for (int file = 0; file < 300; ++file) {
        std::string text;
        const int length = static_cast<int>(random() % 400);
        for (int i = 0; i < length; ++i) {
            // One step in four adds a single byte of any value; the others add a piece, which
            // keeps enough record names in the text for atoms to be found.
            if (random() % 4 == 0)
                text += static_cast<char>(random() % 256);
            else
                text += pieces[random() % pieces.size()];
        }
        const auto list = parsePdbText(text);
        ASSERT_EQ(list->numAtoms, countAtoms(text));
        for (const PdbAtom& atom : list->atoms) {
            // The limits are the widths of the columns, 4 for the atom name and 3 for the residue
            // name. Blanks, newlines and NULs end a word, so none may appear inside one. The
            // length 3 given to the string keeps its NUL in the search set.
            EXPECT_LE(atom.atomName.size(), 4u);
            EXPECT_LE(atom.resName.size(), 3u);
            EXPECT_EQ(atom.atomName.view().find_first_of(std::string(" \n\0", 3)), std::string::npos);
            EXPECT_EQ(atom.resName.view().find_first_of(std::string(" \n\0", 3)), std::string::npos);
        }
    }

    // A whole file of random bytes through the entry point.
    std::string bytes(1 << 18, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() % 256);
    const ReadResult run = readFile(writeTempFile("random.pdb", bytes));
    ASSERT_NE(run.list, nullptr);
    EXPECT_EQ(run.list->numAtoms, countAtoms(bytes));
    EXPECT_EQ(run.err, "");
}

TEST(PdbParser, FileReadsAsTheSameTextInMemory)
{
    // Megabytes of records, junk and lines longer than 10000 characters, so that
    // lines and pieces straddle the blocks in which the file is read.
    std::mt19937 random(7);
    std::string text;
    int serial = 0;
    // Nine rounds in ten add a good record. Most of the rest add a CRLF line followed by an ATOM
    // that blanks push out of column 1, except when the random number of blanks is 0 and it
    // becomes a record.
    while (text.size() < 3000000) {
        const unsigned kind = random() % 100;
        if (kind < 90) {
            char line[128];
            ++serial;
            // Serial and residue number wrap to fit their columns, but x goes on growing: record
            // 12345 has serial 2345, residue 345 and x 12.345. A lost or repeated atom therefore
            // still shows when serials come round again.
            std::snprintf(line, sizeof line, "ATOM   %4d  CB  SER A %3d      %6.3f  12.500  -3.250  1.00 20.00\n",
                          serial % 10000, serial % 1000, serial * 0.001);
            text += line;
        } else if (kind < 99) {
            text += "ANISOU junk\r\n" + std::string(random() % 200, ' ') + "ATOM   77  N\n";
        } else {
            // The run of 9990 to 10189 X's lies around the piece length of 9999. Without the
            // newline, the text that follows belongs to the same long line, so piece boundaries
            // can fall inside a record.
            text += std::string(9990 + random() % 200, 'X');
            if (random() % 2 == 0)
                text += '\n';
        }
    }
    // The text parsed in one go is the reference. This test shows that both routes agree; whether
    // the values themselves are right is left to the tests above.
    const auto expected = parsePdbText(text);
    const ReadResult run = readFile(writeTempFile("blocks.pdb", text));
    ASSERT_NE(run.list, nullptr);
    // Makes sure the comparison covers a large number of atoms and does not pass on two nearly
    // empty lists.
    ASSERT_GT(expected->numAtoms, 10000);
    ASSERT_EQ(run.list->numAtoms, expected->numAtoms);
    for (int i = 0; i < expected->numAtoms; ++i) {
        const PdbAtom& e = expected->atoms[i];
        SCOPED_TRACE(i);
        expectAtom(run.list->atoms[i], {e.serial, e.atomName.str(), e.resName.str(), e.resNum, e.coord});
    }
}

}  // namespace
