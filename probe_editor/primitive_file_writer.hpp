#pragma once
// Writes the editor's spheres and cubes to "<output header>.PRIMS", in the
// coordinates of the surface file: centre (the surface's centroid) is added to
// every position.

#include <array>

// Reads editorOutputHeader and the primitive tables. Throws InputError when the
// sphere tables disagree in size, before writing anything. Returns false, after an "ERROR" line,
// when the file cannot be created or written.
bool writePrimitiveFile(const std::array<double, 3>& centre);
