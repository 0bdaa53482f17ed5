#include "viewer/add_protein_command.hpp"

#include "common/input_error.hpp"
#include "common/program_messages.hpp"
#include "controls/control_window.hpp"
#include "molecule/structure_file.hpp"
#include "surface/surface_file_reader.hpp"
#include "surface/surface_object.hpp"
#include "viewer/object_panel.hpp"
#include "viewer/viewer_state.hpp"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

namespace {

// Splits as strtok does: runs of separators end a token and leading ones are
// skipped, so tokens are never empty. Returns the nth token (0 first), or an empty
// view when there are fewer.
std::string_view nthToken(std::string_view text, std::string_view separators, int n)
{
    std::size_t begin = 0;
    for (int i = 0;; ++i) {
        begin = text.find_first_not_of(separators, begin);
        if (begin == std::string_view::npos)
            return {};
        const std::size_t end = std::min(text.find_first_of(separators, begin), text.size());
        if (i == n)
            return text.substr(begin, end - begin);
        begin = end;
    }
}

// Blanks are not separators here, so "x.pdb old" has the extension "pdb old".
constexpr std::string_view extensionSeparators = ".\r\t\n\b";
// A path cannot hold blanks, quotes or backslashes: directories take forward slashes.
constexpr std::string_view pathSeparators = " \a\b\f\n\r\t\v'\\";

std::string pathOf(std::string_view text) { return std::string(nthToken(text, pathSeparators, 0)); }

// Emptying the box empties newProteinName, its live text, too.
void emptyNewProteinBox() { newProteinEditText->set_text(""); }

void reportNotFound(const std::string& path)
{
    say("File [%s] not found! Try again.\n", path.c_str());
    emptyNewProteinBox();
}

void reportFound(const std::string& path)
{
    say("File [%s] found and displayed!\n", path.c_str());
    emptyNewProteinBox();
}

} // namespace

void addProteinCommand()
{
    const std::string_view extension = nthToken(newProteinName, extensionSeparators, 1);
    const auto is = [extension](std::string_view name) {
        return std::equal(extension.begin(), extension.end(), name.begin(), name.end(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    // .pdb.gz and .cif.gz have the same text between the first and the second period.
    if (is("pdb") || is("ent") || is("cif"))
        addStructureFile(newProteinName);
    else if (is("qelm"))
        addSurfaceFile(newProteinName);
    else {
        say("ERROR: The filename does not end with .pdb or .QELM, or the\n"
            "ERROR: filename has more than one period in it! No file added.\n");
        // Emptied all the same: a name typed next is never joined to this one.
        emptyNewProteinBox();
    }
}

// An object added by name sits where its file puts it: zero translation, identity rotation.
void addStructureFile(std::string_view text)
{
    const std::string path = pathOf(text);
    StructureReading reading = readStructureFile(path);
    if (reading.error) {
        // A file that does not open is reported on standard error, as the PDB reader always has.
        std::fputs(reading.error->message.c_str(), reading.error->notFound ? stderr : stdout);
        if (reading.error->notFound)
            reportNotFound(path);
        else
            emptyNewProteinBox();
        return;
    }
    const StructureSwitches switches = appendStructure(
        ownInScene(std::move(reading.structure->atoms)), newTranslation({}), newRotation(identityRotation),
        ownInScene(std::make_unique<std::vector<PdbAtom>>(std::move(reading.structure->hetAtoms))));
    reportFound(path);
    appendStructurePanel(path, switches, true);
}

void addSurfaceFile(std::string_view text)
{
    const std::string path = pathOf(text);
    std::unique_ptr<SurfaceObject> surface;
    try {
        surface = readSurfaceFile(path);
    } catch (const InputError& error) {
        raiseInputError(error);  // this runs inside a window callback: no unwinding through the toolkit
    }
    if (!surface) {
        reportNotFound(path);
        return;
    }
    foldIntoSceneCenter(surface->centroid);
    const SurfaceSwitches switches =
        appendSurface(ownInScene(std::move(surface)), newTranslation({}), newRotation(identityRotation));
    reportFound(path);
    appendSurfacePanel(path, switches);
}
