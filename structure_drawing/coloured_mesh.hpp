#pragma once
// A lit, coloured triangle mesh as OpenGL's vertex arrays take it: three floats of
// position, normal and colour per vertex, three indices per triangle.

#include <cstdint>
#include <vector>

struct ColouredMesh {
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> colours;
    std::vector<std::uint32_t> triangles;

    std::size_t vertexCount() const { return positions.size() / 3; }
};
