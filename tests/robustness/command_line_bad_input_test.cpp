// The real program started with bad files in its two file modes: every row must end
// before any window opens, with the reader's messages and status 1, and never with a
// signal, a hang or a sanitizer report. (The command lines that select no mode are
// covered by the start-up tests.)

#include "tests/support/child_process.hpp"
#include "tests/support/temp_file.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// PV_BINARY_DIR has to be a string literal supplied by the build, since it is joined to the next
// literal. The program must have been built there before these tests run.
const std::string program = PV_BINARY_DIR "/app/pocketview";

struct Row {
    std::string name;
    std::string fileName;  // written into the scratch folder unless content is null
    // Borrowed, not copied: the string behind it must outlive the row, which is why generated
    // texts get names of their own. As a C string it ends at the first zero byte.
    const char* content;   // nullptr: the file does not exist
    std::string out;       // exact standard output; "{path}" stands for the file's path
    // A row that leaves this out demands that standard error stay empty. "{path}" is replaced here
    // as well.
    std::string err = "";  // exact standard error
};

std::string withPath(std::string text, const std::string& path)
{
    // Each search restarts at the beginning, so a path that itself contained "{path}" would keep
    // this loop going forever. The 6 is the length of the placeholder.
    for (std::size_t at; (at = text.find("{path}")) != std::string::npos;)
        text.replace(at, 6, path);
    return text;
}

// Runs every row with `option`; all of them must end with status 1.
void runRows(const std::string& option, const std::vector<Row>& rows, const ScratchDir& dir)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = dir.path() + "/" + row.fileName;
        // With no content the path is still handed to the program, but nothing exists there.
        if (row.content)
            dir.write(row.fileName, row.content);
        const ChildOutcome outcome = runProgram(program, {option, path});
        // A program that did not end cleanly has no useful exit status, so the remaining checks
        // and rows are skipped. The assertion returns from this function only; the calling test
        // carries on.
        ASSERT_TRUE(outcome.endedCleanly()) << outcome.describe();
        EXPECT_EQ(outcome.exitStatus, 1) << outcome.describe();
        EXPECT_EQ(outcome.out, withPath(row.out, path));
        EXPECT_EQ(outcome.err, withPath(row.err, path));
    }
}

std::string randomLines(unsigned stream)
{
    // A fixed seed makes the engine produce the same sequence on every run and platform, so a
    // failing row can be repeated.
    std::mt19937 random(stream);
    std::string text = "\x01";  // no comment, no empty line: the first line is garbage
    for (int i = 0; i < 100000; ++i)
        text += static_cast<char>(random() % 255 + 1);
    return text;
}

TEST(CommandLineBadInput, VolumeProbesWithAMalformedSurfaceEndsBeforeAnyWindow)
{
    const std::string parsing = "Parsing Surface Geometry File: [{path}]\n";
    const std::string geometryExpected =
        "ERROR: Expected GEOMETRY: line that defines number of points in the surface.\n";
    const std::string garbage = randomLines(11);
    // The expected message quotes 999 x's and no #, so the reader takes the line in pieces of 999
    // characters: the first, starting with #, passes as a comment, and the second is mistaken for
    // the next line.
    const std::string longComment = "#" + std::string(100000, 'x') + "\nGEOMETRY: 0\nTOPOLOGY: 0\n";
    const std::vector<Row> rows = {
        {"empty file", "empty.QELM", "", parsing + geometryExpected + "       Instead, the file ends after line 0.\n"},
        {"random bytes", "random.QELM", garbage.c_str(),
         parsing + geometryExpected + "       Instead, found a line starting with this: [" +
             garbage.substr(0, garbage.find_first_of(" \t\r\n")).substr(0, 999) + "].  Exitting.\n"},
        {"a comment of 100000 characters", "long.QELM", longComment.c_str(),
         parsing + geometryExpected + "       Instead, found a line starting with this: [" + std::string(999, 'x') +
             "].  Exitting.\n"},
        {"a count the file cannot hold", "huge.QELM", "GEOMETRY: 2147483647\n0 0 0 0 0 1\n",
         parsing + "ERROR: The file ends after line 2, inside the block of 2147483647 point lines that follows the "
                   "GEOMETRY: line on line 1.\n"},
        {"a negative count", "negative.QELM", "GEOMETRY: 0\nTOPOLOGY: -5\n",
         parsing + "ERROR: Line 2: the TOPOLOGY: line gives a negative number of triangles (-5).\n"},
        {"a corner outside the points", "corner.QELM", "GEOMETRY: 1\nnan inf -inf 0 0 1\nTOPOLOGY: 1\n0 0 1\n",
         parsing + "ERROR: Line 4: triangle corner 1 is not a point index (the surface has 1 points).\n"},
        {"blanks and non-ASCII bytes in the path", "p\xc3\xb6" "cket with blanks \xe9.QELM", "TOPOLOGY: 0\n",
         parsing + geometryExpected + "       Instead, found a line starting with this: [TOPOLOGY:].  Exitting.\n"},
    };
    const ScratchDir dir;
    runRows("-addVolumeProbes", rows, dir);
}

TEST(CommandLineBadInput, RenderAlignmentWithBadFilesEndsBeforeAnyWindow)
{
    const ScratchDir dir;
    // Chain A with residues 5 and 6 and nothing else; the residue lists below are chosen against
    // these two.
    const std::string pdb = dir.write("a.pdb",
                                      "ATOM      1  CA  ALA A   5     -12.345   6.789 -10.000  1.00 20.00           C\n"
                                      "ATOM      2  CA  GLY A   6     -11.345   7.789 -11.000  1.00 20.00           C\n");
    const std::string qelm = dir.write("a.QELM", "GEOMETRY: 0\nTOPOLOGY: 0\n");
    const std::string badQelm = dir.write("bad.QELM", "GEOMETRY: 1\n0 0 0 0 0 1\nTOPOLOGY: 1\n0 0 7\n");
    // Builds one alignment entry of three lines, with the residue list on the third; the
    // malformed-token messages rely on that line number.
    auto entry = [&](const std::string& pdbPath, const std::string& qelmPath, const std::string& residues) {
        return "POCKETPDB " + pdbPath + "\nPOCKETQELM " + qelmPath + "\nPOCKETAA " + residues + "\n";
    };
    const std::string parsingA = "Parsing Surface Geometry File: [" + qelm + "]\n";
    const std::string garbage = randomLines(12);
    // The keyword and its blank take 10 characters, and the expected name has 9989, so the first
    // piece read is 9999 characters long.
    const std::string longPath = "POCKETPDB " + std::string(100000, 'a') + "\n";
    const std::string badSurface = entry(pdb, badQelm, "{5,6}");
    const std::string missingPdb = entry(dir.path() + "/missing.pdb", qelm, "{5,6}");
    // Two entries with no shared number, the second using both ends of int. Both surfaces are
    // parsed before the pockets are compared, hence the two parsing lines expected.
    const std::string noCommonResidue = entry(pdb, qelm, "{5,6}") + entry(pdb, qelm, "{-2147483648,2147483647}");
    // Both lists hold 5 and 7, so they pass the test for common numbers; the failure comes later,
    // because the structure has no residue 7.
    const std::string residueNotInStructure = entry(pdb, qelm, "{5,7}") + entry(pdb, qelm, "{7,5}");
    // Structure files that are damaged or empty, a chain the structure lacks, malformed chain tokens.
    const std::string cut = dir.write("cut.pdb.gz", std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03", 10));
    const std::string emptyCif = dir.write("empty.cif", "data_empty\n_entry.id empty\n");
    // The good first entry accounts for the single parsing line expected: the second entry's
    // structure fails before its surface is read.
    const std::string truncatedGzip = entry(pdb, qelm, "{5,6}") + entry(cut, qelm, "{5,6}");
    const std::string cifWithoutAtoms = entry(pdb, qelm, "{5,6}") + entry(emptyCif, qelm, "{5,6}");
    const std::string missingChain = entry(pdb, qelm, "{A:5,Z:25}");
    // The number of parsing lines shows how far a run got. A missing structure has none, since it
    // is read before its surface; a missing chain has one, since chains are checked after the
    // surface.
    const std::vector<Row> rows = {
        {"a missing alignment file", "missing.aln", nullptr, "ERROR: Alignment File [{path}] does not exist! Exitting!\n"},
        {"random bytes", "random.aln", garbage.c_str(), "ERROR: POCKETPDB definition not in right spot! exitting!\n"},
        {"a keyword line of 100000 characters: its first piece names the structure", "long.aln", longPath.c_str(),
         "ERROR: PDB file [" + std::string(9989, 'a') + "] of the alignment could not be read! Exiting!\n",
         "ERROR: Unable to Find PDB File: " + std::string(9989, 'a') + "\n"},
        {"a malformed surface ends the program in its reader", "bad_surface.aln", badSurface.c_str(),
         "Parsing Surface Geometry File: [" + badQelm +
             "]\nERROR: Line 4: triangle corner 7 is not a point index (the surface has 1 points).\n"},
        {"a missing structure", "missing_pdb.aln", missingPdb.c_str(),
         "ERROR: PDB file [" + dir.path() + "/missing.pdb] of the alignment could not be read! Exiting!\n",
         "ERROR: Unable to Find PDB File: " + dir.path() + "/missing.pdb\n"},
        {"residue numbers at the ends of int that the structure lacks", "no_common.aln", noCommonResidue.c_str(),
         parsingA + parsingA + "ERROR: The pocket of [" + pdb + "] has no residue number in common with the pocket of [" +
             pdb + "]! Exiting!\n"},
        {"a listed residue number that the structure lacks", "not_in_structure.aln", residueNotInStructure.c_str(),
         parsingA + parsingA + "ERROR: PDB file does not contain the amino acids required for alignment! Exitting!\n"},
        {"blanks and non-ASCII bytes in the path", "al\xc3\xad" "gnment with blanks.aln", "pocketpdb a.pdb\n",
         "ERROR: POCKETPDB definition not in right spot! exitting!\n"},
        {"a truncated gzip file", "cut.aln", truncatedGzip.c_str(),
         parsingA + "ERROR: Structure file [" + cut + "] is damaged gzip data (unexpected end of file).\n"},
        {"an mmCIF file without atoms", "empty_cif.aln", cifWithoutAtoms.c_str(),
         parsingA + "ERROR: Structure file [" + emptyCif + "] holds no atoms in its first model.\n"},
        {"a chain that the structure lacks", "chain.aln", missingChain.c_str(),
         parsingA + "ERROR: Chain [Z] of residue Z:25 is not in PDB file [" + pdb + "]! Exiting!\n"},
    };
    runRows("-renderAlignment", rows, dir);
    // Malformed chain tokens, named with the line of their POCKETAA keyword.
    const std::vector<std::string> tokens = {"A:", ":25", "A:x"};
    // Filled completely before any pointer into it is taken, because a later push_back could move
    // the strings and leave the rows pointing at freed memory.
    std::vector<std::string> texts;
    for (const std::string& token : tokens)
        texts.push_back(entry(pdb, qelm, "{5," + token + "}"));
    std::vector<Row> tokenRows;
    // Each token follows the 5 in its list, as in {5,A:}, so the message must call it entry 2. The
    // index in the file name keeps the three files apart.
    for (std::size_t i = 0; i < tokens.size(); ++i)
        tokenRows.push_back({"the token " + tokens[i], "token" + std::to_string(i) + ".aln", texts[i].c_str(),
                             parsingA + "ERROR: Malformed residue [" + tokens[i] +
                                 "], entry 2 of the POCKETAA list on line 3 of [{path}]! A residue is a number with "
                                 "an optional insertion code (25, 60A), or a chain name, a colon and such a number "
                                 "(A:25, A:60A). Exiting!\n"});
    runRows("-renderAlignment", tokenRows, dir);
}

}  // namespace

// The pocket commands on bad files and words: an ERROR line and status 1, never a
// signal, a hang or a sanitizer report.
TEST(CommandLineBadInput, PocketCommandsWithBadInputEndWithAnError)
{
    const ScratchDir dir;
    // The NAG atom shares y and z with residue 5 but lies 17.655 away in x (-30 against -12.345),
    // and residue 6 is farther still, so a search within 5 finds nothing.
    const std::string pdb = dir.write("a.pdb",
                                      "ATOM      1  CA  ALA A   5     -12.345   6.789 -10.000  1.00 20.00           C\n"
                                      "ATOM      2  CA  GLY A   6     -11.345   7.789 -11.000  1.00 20.00           C\n"
                                      "HETATM    3  C1  NAG A 901     -30.000   6.789 -10.000  1.00 20.00           C\n");
    // Holds a single nucleotide atom and no amino acid, for the row that asks for pairing by
    // sequence.
    const std::string dna = dir.write("dna.pdb",
                                      "ATOM      1  P    DA C   5     -12.345   6.789 -10.000  1.00 20.00           P\n");
    const std::string garbage = dir.write("random.aln", randomLines(7));
    const std::string unknownPairing = dir.write("pairing.aln", "PAIRING maybe\n");
    const std::string noSequence =
        dir.write("dna.aln", "POCKETPDB " + dna + "\nPOCKETQELM x.QELM\nPOCKETAA {5}\nPOCKETPDB " + dna +
                                 "\nPOCKETQELM x.QELM\nPOCKETAA {5}\n");
    // The 100000-character word stays below the limit Linux sets on a single argument (131072
    // bytes); a much longer one would fail at launch instead of testing the program.
    // 99999999999999999999 exceeds 64 bits and 1e999 exceeds a double.
    const std::vector<std::vector<std::string>> commandLines = {
        {"-pocketAround", pdb, "XYZ"},
        {"-pocketAround", pdb, "NAG"},  // no residue within 5 A
        {"-pocketAround", pdb, std::string(100000, 'A')},
        {"-pocketAround", pdb, "A:NAG:99999999999999999999"},
        {"-pocketAround", dir.path() + "/missing.pdb", "NAG"},
        {"-pocketAround", garbage, "NAG"},
        {"-pocketAround", pdb, "NAG", "-distance", "1e999"},
        {"-report", garbage},
        {"-report", unknownPairing, "-csv"},
        {"-report", noSequence, "-pairBy", "sequence"},
        {"-report", pdb, "-fitAtoms", "all"},
        {"-makeSurface", pdb, dir.path() + "/out.QELM", "-around", "NAG"},
    };
    for (const auto& words : commandLines) {
        // Every command line needs at least two words, since the second is read unchecked. The
        // cuts to 80 and 40 characters keep the huge word out of the trace.
        SCOPED_TRACE(words.front() + " " + words[1].substr(0, 80) + (words.size() > 2 ? " " + words[2].substr(0, 40) : ""));
        const ChildOutcome outcome = runProgram(program, words);
        ASSERT_TRUE(outcome.endedCleanly()) << outcome.describe();
        EXPECT_EQ(outcome.exitStatus, 1) << outcome.describe();
        // Looser than the exact texts of the file modes: the word ERROR on standard output is
        // enough, so rewording a message does not break these rows.
        EXPECT_NE(outcome.out.find("ERROR"), std::string::npos) << outcome.describe();
    }
}
