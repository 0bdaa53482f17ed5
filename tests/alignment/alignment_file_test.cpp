/*
 * Feeds whole file texts to parseAlignmentFile and compares the entries, the line numbers, the
 * chosen pairing and the exact error messages. The result carries entries and an optional error
 * side by side, so a failing text is checked for both: what was read before the error, and where
 * reading stopped. Most failing texts put a fault after a known number of good lines, which makes
 * the expected line number easy to count.
 */
#include "alignment/alignment_file.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// These messages name the keyword the parser was waiting for, not the one it met: a POCKETAA line
// straight after POCKETPDB gives the POCKETQELM text. They are compared whole, so the final
// newline counts.
const std::string kPdbError = "ERROR: POCKETPDB definition not in right spot! exitting!\n";
const std::string kQelmError = "ERROR: POCKETQELM definition not in right spot! exitting!\n";
const std::string kResidueError = "ERROR: POCKETAA definition not in right spot! exitting!\n";

TEST(ParseAlignmentFile, EntriesAreReadBetweenCommentsAndEmptyLines)
{
    const AlignmentFileContents contents = parseAlignmentFile("# two pockets\r\n"
                                                              "\r\n"
                                                              "\n"
                                                              "POCKETPDB 1abc.pdb extra words\r\n"
                                                              "POCKETQELM\t1abc_pocket.QELM\r\n"
                                                              "POCKETAA {45,46,49} ignored\r\n"
                                                              "#\n"
                                                              "POCKETPDB  2xyz.pdb\n"
                                                              "POCKETQELM 2xyz_pocket.QELM\n"
                                                              "POCKETAA {12, 15}");
    // The message is streamed only if the assertion fails, which is when the error exists to be
    // dereferenced.
    ASSERT_FALSE(contents.error) << contents.error->message;
    // Must stop the test on failure, because entries 0 and 1 are indexed below.
    ASSERT_EQ(contents.entries.size(), 2u);
    const AlignmentEntry& first = contents.entries[0];
    EXPECT_EQ(first.line, 4);
    EXPECT_EQ(first.pdbPath, "1abc.pdb");
    EXPECT_EQ(first.qelmPath, "1abc_pocket.QELM");
    // Words after a path or after the closing brace are dropped, while a blank inside the braces,
    // as in the second entry, is kept.
    EXPECT_EQ(first.residueList, "{45,46,49}");
    const AlignmentEntry& second = contents.entries[1];
    EXPECT_EQ(second.line, 8);
    EXPECT_EQ(second.pdbPath, "2xyz.pdb");
    EXPECT_EQ(second.qelmPath, "2xyz_pocket.QELM");
    EXPECT_EQ(second.residueList, "{12, 15}");  // blanks may stand between entries
}

TEST(ParseAlignmentFile, FileWithoutEntriesIsEmptyNotAnError)
{
    for (const char* text : {"", "# only a comment\n\n\r\n#\n"}) {
        const AlignmentFileContents contents = parseAlignmentFile(text);
        EXPECT_FALSE(contents.error);
        EXPECT_TRUE(contents.entries.empty());
    }
}

// Each case: the text, the error and its line, and how far the last entry got
// (entries before the error are loaded before the error is reported).
TEST(ParseAlignmentFile, FormatErrorsStopAfterTheEntriesReadSoFar)
{
    const std::string entry = "POCKETPDB a.pdb\nPOCKETQELM a.QELM\nPOCKETAA {1}\n";
    struct Case {
        std::string name;
        std::string text;
        std::string message;
        int line;
        std::size_t entries;  // including the entry cut short
        // Stays 0 when no entry is expected, as there is then no last entry to look at.
        int lastLines;        // keyword lines of the last entry read: 1 to 3
    };
    const std::vector<Case> cases = {
        {"lower-case keyword", "pocketpdb a.pdb\n", kPdbError, 1, 0, 0},
        {"blank line is not empty", entry + "   \n" + entry, kPdbError, 4, 1, 3},
        {"comment inside an entry", "POCKETPDB a.pdb\n# note\nPOCKETQELM a.QELM\n", kQelmError, 2, 1, 1},
        {"empty line inside an entry", "POCKETPDB a.pdb\nPOCKETQELM a.QELM\n\nPOCKETAA {1}\n", kResidueError, 3,
         1, 2},
        {"ends after POCKETPDB", entry + "POCKETPDB b.pdb\n", kQelmError, 5, 2, 1},
        {"ends after POCKETQELM", "POCKETPDB b.pdb\nPOCKETQELM b.QELM", kResidueError, 3, 1, 2},
        {"keywords swapped", "POCKETPDB b.pdb\nPOCKETAA {1}\nPOCKETQELM b.QELM\n", kQelmError, 2, 1, 1},
        {"no path", "\nPOCKETPDB \r\n",
         "ERROR: POCKETPDB definition on line 2 has nothing after the keyword! Exiting!\n", 2, 0, 0},
        {"no surface path", "POCKETPDB a.pdb\nPOCKETQELM\n",
         "ERROR: POCKETQELM definition on line 2 has nothing after the keyword! Exiting!\n", 2, 1, 1},
        {"no residue list", entry + entry + "POCKETPDB a.pdb\nPOCKETQELM a.QELM\nPOCKETAA\t\n",
         "ERROR: POCKETAA definition on line 9 has nothing after the keyword! Exiting!\n", 9, 3, 2},
        {"NUL ends the line", std::string("POCKETPDB\0 a.pdb\n", 17),
         "ERROR: POCKETPDB definition on line 1 has nothing after the keyword! Exiting!\n", 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AlignmentFileContents contents = parseAlignmentFile(c.text);
        ASSERT_TRUE(contents.error);
        EXPECT_EQ(contents.error->message, c.message);
        EXPECT_EQ(contents.error->line, c.line);
        // An assertion rather than an expectation, so that back() is not called on an empty list.
        ASSERT_EQ(contents.entries.size(), c.entries);
        if (c.entries > 0) {
            const AlignmentEntry& last = contents.entries.back();
            // The optional fields show how far the entry got: the surface path is set from the
            // second keyword line on, the residue list only with the third.
            EXPECT_EQ(last.qelmPath.has_value(), c.lastLines >= 2);
            EXPECT_EQ(last.residueList.has_value(), c.lastLines == 3);
        }
    }
}

// Pins the longest line that is read in one piece. The keyword and path take 15 characters, so
// padding with 9998 - 15 blanks gives exactly 9998 before the newline.
TEST(ParseAlignmentFile, LinesLongerThanTheBufferAreReadInPieces)
{
    // A line of 9998 characters and its newline is one line ...
    const std::string padded = "POCKETPDB a.pdb" + std::string(9998 - 15, ' ') + "\n";
    const AlignmentFileContents whole = parseAlignmentFile(padded + "POCKETQELM a.QELM\nPOCKETAA {1}\n");
    EXPECT_FALSE(whole.error);
    EXPECT_EQ(whole.entries.size(), 1u);
    // ... one character more and its tail is the next line.
    const std::string longer = "POCKETPDB a.pdb" + std::string(9999 - 15, ' ');
    const AlignmentFileContents split =
        parseAlignmentFile(longer + "POCKETQELM b.QELM\nPOCKETAA {2}\nPOCKETQELM a.QELM\n");
    ASSERT_TRUE(split.error);
    EXPECT_EQ(split.error->message, kPdbError);
    EXPECT_EQ(split.error->line, 4);
    ASSERT_EQ(split.entries.size(), 1u);
    // The path from the tail shows that the rest of the long line was read as a line of its own
    // and not thrown away.
    EXPECT_EQ(split.entries[0].qelmPath, "b.QELM");
}

} // namespace

// A PAIRING line before the first entry chooses the pairing; after one it is no entry.
TEST(ParseAlignmentFile, PairingLineBeforeTheEntries)
{
    const std::string entry = "POCKETPDB a.pdb\nPOCKETQELM a.QELM\nPOCKETAA {1}\n";
    struct Case {
        std::string text;
        // Stays empty when the line is absent, and also when its value is refused or it comes too
        // late.
        std::optional<Pairing> pairing;
        std::string message;  // empty: no error
    };
    // The value is case-sensitive, so Sequence is refused, and a word after the value is ignored.
    // Once an entry has been read, PAIRING is just a wrong keyword where POCKETPDB is due.
    const std::vector<Case> cases = {
        {entry, std::nullopt, ""},
        {"# shared\nPAIRING sequence\n\n" + entry, Pairing::sequence, ""},
        {"PAIRING number extra\r\n" + entry, Pairing::number, ""},
        {"PAIRING Sequence\n" + entry, std::nullopt,
         "ERROR: PAIRING on line 1 is [Sequence]; it takes number or sequence. Exiting!\n"},
        {"PAIRING\n" + entry, std::nullopt, "ERROR: PAIRING definition on line 1 has nothing after the keyword! Exiting!\n"},
        {entry + "PAIRING sequence\n", std::nullopt, kPdbError},
    };
    for (const Case& c : cases) {
        const AlignmentFileContents contents = parseAlignmentFile(c.text);
        EXPECT_EQ(contents.pairing, c.pairing) << c.text;
        // No error compares as empty text, so one check covers the good and the failing cases.
        EXPECT_EQ(contents.error ? contents.error->message : "", c.message) << c.text;
    }
}
