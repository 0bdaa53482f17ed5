#pragma once
// Writer of QELM surface files: a fixed banner, the GEOMETRY: block ("%lf" x y z
// nx ny nz per point), the TOPOLOGY: block ("%i %i %i" per triangle) and a closing
// banner; numPoints + numTriangles + 29 lines. Colours are written only when asked
// for (generated and exported surfaces): a comment, "COLORS:" and "%lf %lf %lf" per point
// between the triangles and the closing banner.

#include "surface/surface_object.hpp"

#include <cstdio>
#include <string>

enum class ColorSection { omitted, written };

// The complete file text for `surface`; a surface without colours gets no colour
// section either way.
std::string surfaceFileText(const SurfaceObject& surface, ColorSection colors = ColorSection::omitted);

// Writes the file text into an open file, in chunks; false when a write fails.
bool writeSurfaceText(const SurfaceObject& surface, std::FILE* file, ColorSection colors);

// Creates or replaces the file `path`. false (after printing an "ERROR ..." line)
// when the file cannot be created or written.
bool writeSurfaceFile(const SurfaceObject& surface, const std::string& path,
                      ColorSection colors = ColorSection::omitted);
