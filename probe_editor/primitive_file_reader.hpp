#pragma once
// Reader of the primitives files that the editor writes (primitive_file_text.hpp):
// banner and blank lines, "NUM_PRIMATIVES n", then n records "SPHERE x y z radius"
// or "CUBE x y z half-edge", in the coordinates of the surface file.

#include "probe_editor/primitive_file_text.hpp"

#include <optional>
#include <string>
#include <string_view>

struct PrimitiveFileError {
    std::string message;  // one line to print, "ERROR..." ending in a line feed
    long long line = 0;   // 1-based line where reading stopped (0: the file as a whole)
};

struct PrimitiveParse {
    std::optional<PrimitiveFileContents> primitives;  // when the text is well formed
    std::optional<PrimitiveFileError> error;           // otherwise what is wrong
};

// The parsing core: the whole text in, every primitive or an error out; a file
// that names more primitives than it holds, or holds more than it names, is an
// error. name is the file name the message gives. Prints nothing.
PrimitiveParse parsePrimitiveText(std::string_view text, const std::string& name);

// parsePrimitiveText on the file at path; a file that cannot be read is an error too.
PrimitiveParse readPrimitiveFile(const std::string& path);
