/*
 * Sorts the command's one to three words into surface, structure and probes paths by their count
 * and, for two words, by the ending of the second.
 */
#include "probe_editor/editor_files.hpp"

#include <algorithm>
#include <cctype>

namespace {

bool namesPrimitivesFile(std::string_view path)
{
    constexpr std::string_view kExtension = ".prims";
    // The size test comes first so that stepping back from the end stays inside the path. Only the
    // path's letters are lowered, so kExtension must be lower case.
    return path.size() >= kExtension.size() &&
           std::equal(kExtension.begin(), kExtension.end(), path.end() - kExtension.size(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

} // namespace

std::optional<EditorFiles> editorFiles(std::span<const std::string_view> words)
{
    if (words.empty() || words.size() > 3)
        return std::nullopt;
    EditorFiles files{std::string(words[0]), {}, {}};
    // Three words go by position alone, with no look at their endings.
    if (words.size() == 3)
        files.structure = words[1], files.probes = words[2];
    else if (words.size() == 2)
        (namesPrimitivesFile(words[1]) ? files.probes : files.structure) = words[1];
    return files;
}
