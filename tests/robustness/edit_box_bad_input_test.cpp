// Overlong and awkward text in the viewer's two edit boxes, typed and entered as a
// user does (headless Controls window): the boxes keep at most their capacity, and
// each entry ends with the message that the text it kept calls for.

#include "tests/viewer/headless_viewer.hpp"

#include "common/input_error.hpp"

#include <cstring>
#include <string>

namespace {

const std::string record = "ATOM      1  CA  ALA A   5     -12.345   6.789 -10.000  1.00 20.00           C\n";
const std::string refused =
    "ERROR: The filename does not end with .pdb or .QELM, or the\n"
    "ERROR: filename has more than one period in it! No file added.\n";

class EditBoxBadInput : public HeadlessViewer {};

TEST_F(EditBoxBadInput, BoxesKeepTheirCapacityAndAnswerWhatTheyKept)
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
        {"new protein", std::string(5000, 'n') + ".pdb", refused},
        {"new protein", fits, "File [" + fits + "] found and displayed!\n"},
        {"new protein", "n" + fits, refused},  // cut to ...n.pd
        {"new protein", "x.pdb" + std::string(5000, ' '), refused},
        {"new protein", std::string(5000, '.'), refused},
        {"output header", std::string(5000, 'h'),
         "Output PDB file [" + std::string(29, 'h') + ".pdb] generated successfully!\n"},
        {"output header", "no/such/folder/" + std::string(5000, 'h'),
         "ERROR: Could not write output PDB file [no/such/folder/" + std::string(14, 'h') + ".pdb].\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.box) + ": " + row.typed.substr(0, 60));
        EXPECT_EQ(enter(row.box, row.typed), row.printed);
        EXPECT_LT(std::strlen(newProteinName), newProteinNameSize);
        EXPECT_LT(std::strlen(outputHeader), outputHeaderSize);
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
