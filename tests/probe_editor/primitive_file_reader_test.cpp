// The primitives file reader on inline texts: what the editor writes, the quirks a
// file may have, and every way a file can be wrong.

#include "probe_editor/primitive_file_reader.hpp"

#include "tests/support/temp_file.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

const std::string kBanner = "######################################################################\n";
const std::string kHeader = kBanner + "\n" + kBanner;

// Checks both directions: text to values, then the same values back to text. The input mixes the
// kinds (sphere, cube, sphere), so it also shows that reading sorts records into one list per kind
// while keeping the order within each.
TEST(PrimitiveFileReader, ReadsWhatTheEditorWrites)
{
    const std::string text = kHeader +
                             "NUM_PRIMATIVES 3\n"
                             "SPHERE 10.000000 -20.500000 30.250000 5.000000\n"
                             "CUBE 1.000000 2.000000 3.000000 0.500000\n"
                             "SPHERE 1000000.100000 0.000001 -0.000001 -1.000000\n";
    const PrimitiveParse parsed = parsePrimitiveText(text, "p.PRIMS");
    // Stops the test here on an error, because the result is dereferenced below. The message after
    // << is evaluated only when the assertion fails, so an absent error is not dereferenced.
    ASSERT_FALSE(parsed.error) << parsed.error->message;
    // Spheres come first, then cubes, each as {{x, y, z}, size}. The values are compared exactly
    // as doubles: 1000000.1 held in single precision would be 1000000.125 and fail. A size of -1
    // is read like any other number.
    const PrimitiveFileContents expected{{{{10, -20.5, 30.25}, 5}, {{1000000.1, 0.000001, -0.000001}, -1}},
                                         {{{1, 2, 3}, 0.5}}};
    EXPECT_EQ(*parsed.primitives, expected);
    // The round trip does not give back the input text: all spheres are written before the cubes,
    // so the CUBE record moves from second place to last. With six decimals, 0.000001 is the
    // smallest step that survives.
    EXPECT_EQ(primitiveFileText(expected), kHeader +
                                               "NUM_PRIMATIVES 3\n"
                                               "SPHERE 10.000000 -20.500000 30.250000 5.000000\n"
                                               "SPHERE 1000000.100000 0.000001 -0.000001 -1.000000\n"
                                               "CUBE 1.000000 2.000000 3.000000 0.500000\n");
}

TEST(PrimitiveFileReader, TakesLineEndingsBlanksAndNoBanner)
{
    // The one result every case must give: a sphere at (1, 2, 3) of size 4 and no cubes. In the
    // exponent case 1e0 is 1, 0.2e1 is 2 and 4.0E0 is 4.
    const PrimitiveFileContents one{{{{1, 2, 3}, 4}}, {}};
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"LF", kHeader + "NUM_PRIMATIVES 1\nSPHERE 1 2 3 4\n"},
        {"CRLF", "#####\r\n\r\n#####\r\nNUM_PRIMATIVES 1\r\nSPHERE 1.0 2.0 3.0 4.0\r\n"},
        {"no final line feed", "NUM_PRIMATIVES 1\nSPHERE 1 2 3 4"},
        {"tabs and repeated blanks", "NUM_PRIMATIVES\t1\n  SPHERE  1\t2 3   4  \n\n"},
        {"exponents", "NUM_PRIMATIVES 1\nSPHERE 1e0 0.2e1 3 4.0E0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PrimitiveParse parsed = parsePrimitiveText(c.text, "p.PRIMS");
        ASSERT_FALSE(parsed.error) << parsed.error->message;
        EXPECT_EQ(*parsed.primitives, one);
    }
    // A count of zero is a valid file, not a fault: it yields two empty lists, whereas a file with
    // no count line at all is an error.
    const PrimitiveParse none = parsePrimitiveText(kHeader + "NUM_PRIMATIVES 0\n", "p.PRIMS");
    ASSERT_FALSE(none.error);
    EXPECT_EQ(*none.primitives, PrimitiveFileContents{});
}

// A file loads completely or not at all: even when good records come before the fault, as in the
// two count mismatches, no partial result may be returned.
TEST(PrimitiveFileReader, EveryFaultIsOneErrorLineAndNoPrimitive)
{
    const struct {
        const char* name;
        // A std::string rather than a char pointer, so that the NUL case keeps its zero byte; it
        // is joined on as a character because a zero inside the literal would end the text early.
        std::string text;
        // The whole message, line feed included. It names a line, counted from 1 with banner lines
        // included, when one line is at fault. Faults known only at the end of the file, such as a
        // count of 3 with 2 records, have no line number. The count 99999999999999999999 exceeds
        // 64 bits and 1e999 exceeds a double; both must be refused, not clamped.
        std::string message;
    } cases[] = {
        {"empty file", "", "ERROR: Primitives file [p.PRIMS]: no NUM_PRIMATIVES line; no probe loaded from it.\n"},
        {"banner only", kHeader, "ERROR: Primitives file [p.PRIMS]: no NUM_PRIMATIVES line; no probe loaded from it.\n"},
        {"record before the count", kHeader + "SPHERE 1 2 3 4\n",
         "ERROR: Primitives file [p.PRIMS], line 4: expected \"NUM_PRIMATIVES count\"; no probe loaded from it.\n"},
        {"negative count", "NUM_PRIMATIVES -1\n",
         "ERROR: Primitives file [p.PRIMS], line 1: expected \"NUM_PRIMATIVES count\"; no probe loaded from it.\n"},
        {"count not a number", "NUM_PRIMATIVES two\n",
         "ERROR: Primitives file [p.PRIMS], line 1: expected \"NUM_PRIMATIVES count\"; no probe loaded from it.\n"},
        {"count beyond any file", "NUM_PRIMATIVES 99999999999999999999\n",
         "ERROR: Primitives file [p.PRIMS], line 1: expected \"NUM_PRIMATIVES count\"; no probe loaded from it.\n"},
        {"names more than it holds", "NUM_PRIMATIVES 3\nSPHERE 1 2 3 4\nCUBE 1 2 3 4\n",
         "ERROR: Primitives file [p.PRIMS]: NUM_PRIMATIVES 3 but 2 primitives; no probe loaded from it.\n"},
        {"holds more than it names", "NUM_PRIMATIVES 1\nSPHERE 1 2 3 4\nCUBE 1 2 3 4\n",
         "ERROR: Primitives file [p.PRIMS], line 3: more primitives than NUM_PRIMATIVES 1; no probe loaded from it.\n"},
        {"unknown record", "NUM_PRIMATIVES 1\nCYLINDER 1 2 3 4\n",
         "ERROR: Primitives file [p.PRIMS], line 2: expected a SPHERE or CUBE record; no probe loaded from it.\n"},
        {"lower-case record", "NUM_PRIMATIVES 1\nsphere 1 2 3 4\n",
         "ERROR: Primitives file [p.PRIMS], line 2: expected a SPHERE or CUBE record; no probe loaded from it.\n"},
        {"missing size", "NUM_PRIMATIVES 1\nSPHERE 1 2 3\n",
         "ERROR: Primitives file [p.PRIMS], line 2: a record needs four numbers: x y z size; no probe loaded from it.\n"},
        {"extra field", "NUM_PRIMATIVES 1\nCUBE 1 2 3 4 5\n",
         "ERROR: Primitives file [p.PRIMS], line 2: a record needs four numbers: x y z size; no probe loaded from it.\n"},
        {"trailing letters", "NUM_PRIMATIVES 1\nSPHERE 1 2 3 4x\n",
         "ERROR: Primitives file [p.PRIMS], line 2: a record needs four numbers: x y z size; no probe loaded from it.\n"},
        {"not finite", "NUM_PRIMATIVES 1\nSPHERE nan 2 3 4\n",
         "ERROR: Primitives file [p.PRIMS], line 2: a record needs four numbers: x y z size; no probe loaded from it.\n"},
        {"beyond double", "NUM_PRIMATIVES 1\nSPHERE 1e999 2 3 4\n",
         "ERROR: Primitives file [p.PRIMS], line 2: a record needs four numbers: x y z size; no probe loaded from it.\n"},
        {"a second count", "NUM_PRIMATIVES 1\nNUM_PRIMATIVES 1\nSPHERE 1 2 3 4\n",
         "ERROR: Primitives file [p.PRIMS], line 2: expected a SPHERE or CUBE record; no probe loaded from it.\n"},
        {"a NUL inside a number", std::string("NUM_PRIMATIVES 1\nSPHERE 1 2") + '\0' + " 3 4\n",
         "ERROR: Primitives file [p.PRIMS], line 2: a record needs four numbers: x y z size; no probe loaded from it.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PrimitiveParse parsed = parsePrimitiveText(c.text, "p.PRIMS");
        EXPECT_FALSE(parsed.primitives);
        // Fatal, unlike the check before it, because the next line dereferences the error.
        ASSERT_TRUE(parsed.error);
        EXPECT_EQ(parsed.error->message, c.message);
    }
}

TEST(PrimitiveFileReader, ReadsAFileAndReportsOneThatDoesNotOpen)
{
    const ScratchDir dir;
    const std::string path = dir.path() + "/probes.PRIMS";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read back.
    std::ofstream(path) << "NUM_PRIMATIVES 1\nCUBE 1 2 3 4\n";
    const PrimitiveParse parsed = readPrimitiveFile(path);
    ASSERT_TRUE(parsed.primitives);
    EXPECT_EQ(parsed.primitives->cubes.size(), 1u);

    // Nothing creates this file. The message must repeat the path just as it was passed in, and it
    // has no line number because no line was read.
    const std::string missing = dir.path() + "/missing.PRIMS";
    const PrimitiveParse absent = readPrimitiveFile(missing);
    ASSERT_TRUE(absent.error);
    EXPECT_EQ(absent.error->message,
              "ERROR: Primitives file [" + missing + "]: cannot be opened; no probe loaded from it.\n");
}

} // namespace
