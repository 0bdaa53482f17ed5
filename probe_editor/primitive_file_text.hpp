#pragma once
// The text of a primitives file, kept apart from the editor's state so that the
// reader's round trip can be checked without a window.

#include <array>
#include <string>
#include <vector>

// One sphere or cube in the coordinates of the surface file; size is the radius of a
// sphere and half the edge of a cube.
struct PrimitiveRecord {
    std::array<double, 3> centre{};
    double size = 0;
    bool operator==(const PrimitiveRecord&) const = default;
};

struct PrimitiveFileContents {
    std::vector<PrimitiveRecord> spheres;
    std::vector<PrimitiveRecord> cubes;
    bool operator==(const PrimitiveFileContents&) const = default;
};

// Banner, blank line, banner, "NUM_PRIMATIVES n", the spheres, then the cubes.
std::string primitiveFileText(const PrimitiveFileContents& contents);
