// Overlong and awkward text in the viewer's two edit boxes, typed and entered as a
// user does (headless Controls window): the live buffers never hold more than their
// capacity, a text longer than that is refused whole with the limit, and any other
// entry ends with the message that its text calls for.

#include "tests/viewer/headless_viewer.hpp"

#include "common/input_error.hpp"

#include <cstring>
#include <string>

namespace {

const std::string record = "ATOM      1  CA  ALA A   5     -12.345   6.789 -10.000  1.00 20.00           C\n";
const std::string refused =
    "ERROR: The filename does not end with .pdb or .QELM, or the\n"
    "ERROR: filename has more than one period in it! No file added.\n";

std::string tooLong(const char* box, std::size_t typed, int limit)
{
    return "ERROR: The text typed into \"" + std::string(box) + "\" is " + std::to_string(typed) +
           " characters long; the box takes at most " + std::to_string(limit) + ". Nothing was done.\n";
}

class EditBoxBadInput : public HeadlessViewer {};

TEST_F(EditBoxBadInput, BoxesRefuseWhatExceedsTheirCapacityAndAnswerTheRest)
{
    const std::string fits = std::string(45, 'n') + ".pdb";  // 49 characters, the most "new protein" holds
    writeFile(fits, record);
    writeFile("x.pdb", record);
    struct Row {
        const char* box;
        std::string typed;
        std::string printed;
    };
    const Row rows[] = {
        {"new protein", std::string(5000, 'n') + ".pdb", tooLong("new protein", 5004, 49)},
        {"new protein", fits, "File [" + fits + "] found and displayed!\n"},
        {"new protein", "n" + fits, tooLong("new protein", 50, 49)},  // once cut to ...n.pd
        {"new protein", std::string(44, 'n') + ".txt", refused},
        {"new protein", "x.pdb" + std::string(5000, ' '), tooLong("new protein", 5005, 49)},
        {"new protein", std::string(5000, '.'), tooLong("new protein", 5000, 49)},
        {"output header", std::string(5000, 'h'), tooLong("output header", 5000, 29)},
        {"output header", std::string(29, 'h'), "Output PDB file [" + std::string(29, 'h') + ".pdb] generated successfully!\n"},
        {"output header", "no/such/folder/" + std::string(5000, 'h'), tooLong("output header", 5015, 29)},
        {"output header", "no/such/folder/" + std::string(14, 'h'),
         "ERROR: Could not write output PDB file [no/such/folder/" + std::string(14, 'h') + ".pdb].\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.box) + ": " + row.typed.substr(0, 60));
        EXPECT_EQ(enter(row.box, row.typed), row.printed);
        EXPECT_STREQ(newProteinName, "");
        EXPECT_STREQ(outputHeader, "");
    }
}

// A malformed surface typed into "new protein" ends the program. Its error must not
// unwind through the window toolkit: it goes to the handler that the program sets.
TEST_F(EditBoxBadInput, AMalformedSurfaceGoesToTheInputErrorHandler)
{
    writeFile("bad.QELM", "GEOMETRY: 3\n1.0 2.0\n");
    struct Handled {};
    static std::string message;
    setInputErrorHandler([](const InputError& error) {
        message = error.what();
        throw Handled{};  // stands for the program's end
    });
    EXPECT_THROW(enter("new protein", "bad.QELM"), Handled);
    setInputErrorHandler(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Parsing Surface Geometry File: [bad.QELM]\n");
    EXPECT_EQ(message, "ERROR: The file ends after line 2, inside the block of 3 point lines that follows the "
                       "GEOMETRY: line on line 1.\n");
    EXPECT_EQ(idTableSize(sceneSurfaces), 0);
}

}  // namespace
