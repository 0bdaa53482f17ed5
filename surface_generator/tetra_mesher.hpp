#pragma once
// The boundary of the region where a grid field is positive, as a closed,
// consistently oriented triangle mesh.
//
// Each grid cube is cut into six tetrahedra along its main diagonal; neighbouring
// cubes cut their shared face along the same diagonal, so the pieces of surface
// found in the tetrahedra meet edge to edge and the mesh has no cracks and no
// ambiguous cases (unlike a per-cube case table). A point lies on each edge of a
// tetrahedron whose ends differ in sign, placed by linear interpolation and kept
// at least 1 % of the edge from either end, so no triangle collapses.

#include "surface_generator/surface_grid.hpp"

#include <cstdint>
#include <span>
#include <vector>

struct TriangleMesh {
    std::vector<double> positions;       // 3 per point
    std::vector<std::int32_t> triangles; // 3 per triangle, counter-clockwise seen from the non-positive side
};

// field: one value per grid point, x fastest. Points on the grid's faces must not
// be positive: the mesh is closed only when the region stays inside the box.
TriangleMesh meshPositiveRegion(std::span<const float> field, const SurfaceGrid& grid);
