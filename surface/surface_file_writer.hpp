#pragma once
// Writer of QELM surface files: a fixed banner, the GEOMETRY: block ("%lf" x y z
// nx ny nz per point), the TOPOLOGY: block ("%i %i %i" per triangle) and a closing
// banner; numPoints + numTriangles + 29 lines. Colours are never written.

#include "surface/surface_object.hpp"

#include <string>

// The complete file text for `surface`.
std::string surfaceFileText(const SurfaceObject& surface);

// Creates or replaces the file `path`. false (after printing an "ERROR ..." line)
// when the file cannot be created or written.
bool writeSurfaceFile(const SurfaceObject& surface, const std::string& path);
