/*
 * Turns the words after -export into a headless import of the alignment followed by a scene
 * export, with word errors refused before a Renderer exists.
 */
#include "app/export_mode.hpp"

#include "alignment/pocket_alignment.hpp"
#include "app/usage.hpp"
#include "viewer/alignment_import.hpp"
#include "viewer/scene_export.hpp"
#include "viewer/viewer_state.hpp"

#include <string>
#include <string_view>
#include <vector>

int exportMode(int argc, char** argv)
{
    // Skips the program name and -export itself, so argc must be at least 2.
    const auto parsed = parseFitWords(std::vector<std::string_view>(argv + 2, argv + argc));
    if (const std::string* message = std::get_if<std::string>(&parsed))
        return refuseCommandLine(*message);
    const auto& [options, words] = std::get<FitWords>(parsed);
    if (words.size() != 2)
        return refuseCommandLine("-export takes an alignment file and a base name for the files it writes.");
    Renderer renderer;
    const PocketAlignment alignment{std::string(words[0]), options};
    importAlignmentHeadless(alignment);
    return exportScene(std::string(words[1])) ? 0 : 1;
}
