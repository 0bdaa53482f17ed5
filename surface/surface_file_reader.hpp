#pragma once
// Reader of QELM surface files: a GEOMETRY: block of points with normals, a
// TOPOLOGY: block of triangles and an optional COLORS: block, among comment
// lines (first character "#") and blank lines. Lines are taken as a C reader with
// a 1000-byte line buffer takes them: a line longer than 998 characters plus its
// line feed arrives in pieces of at most 999 characters, each a line of its own.

#include "surface/surface_object.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct SurfaceFileError {
    std::string message;  // the lines to print, each ending in a line feed
    long long line = 0;   // 1-based line of the file where reading stopped (0: empty file)
};

struct SurfaceParse {
    std::unique_ptr<SurfaceObject> surface;  // the surface, when the text is well formed
    std::optional<SurfaceFileError> error;   // otherwise what is wrong
    bool colorsHeaderFound = false;          // a COLORS: line was reached (before any error)
};

// Blocks of at least this many lines are read by two threads at once: below it,
// starting a thread costs more than it saves.
inline constexpr std::size_t defaultSplitBlocksFrom = std::size_t{1} << 14;

// The parsing core: the whole text of a file in, the surface or an error out.
// Prints nothing. Blocks of at least splitBlocksFrom lines are read in two halves
// by two threads (0: never), with the same result and errors as in one go.
SurfaceParse parseSurfaceText(std::string_view text, std::size_t splitBlocksFrom = defaultSplitBlocksFrom);

// null when the file cannot be opened or read (prints nothing then); a format
// error throws InputError with its message.
std::unique_ptr<SurfaceObject> readSurfaceFile(const std::string& path);
