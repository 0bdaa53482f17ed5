#pragma once
// Which points of a region on a box of the grid a probe from outside the
// molecule can reach, moving between neighbouring grid points of the region.
//
// The whole grid's faces lie in the solvent, two steps away from every sphere:
// they count as reached, and the walk starts from the region's points next to
// them. On a smaller box, the walk also starts from `starts` (indices in the box,
// points known to be reached) and stops at the box's other faces, which are
// marked reached but whose real state is unknown.

#include "surface_generator/surface_grid.hpp"

#include <cstddef>
#include <span>
#include <vector>

template <class InRegion>
std::vector<unsigned char> reachableFromOutside(const SurfaceGrid& grid, const GridBox& box, InRegion inRegion,
                                                std::span<const std::size_t> starts = {})
{
    const auto [nx, ny, nz] = box.dims;
    std::vector<unsigned char> reached(box.numPoints(), 0);
    std::vector<std::size_t> frontier, next;
    const auto visit = [&](std::size_t i) {
        if (!reached[i] && inRegion(i)) {
            reached[i] = 1;
            next.push_back(i);
        }
    };
    for (std::size_t z = 0; z < nz; ++z)
        for (std::size_t y = 0; y < ny; ++y)
            for (std::size_t x = 0; x < nx; ++x) {
                const bool face = x == 0 || y == 0 || z == 0 || x + 1 == nx || y + 1 == ny || z + 1 == nz;
                if (face)
                    reached[x + nx * (y + ny * z)] = 1;
            }
    // Layer one of each face of the box that is a face of the grid.
    std::array<bool, 3> lowFace{}, highFace{};
    for (std::size_t k = 0; k < 3; ++k) {
        lowFace[k] = box.first[k] == 0;
        highFace[k] = box.first[k] + box.dims[k] == grid.dims[k];
    }
    const auto nextToGrid = [&](std::size_t k, std::size_t i, std::size_t n) {
        return (lowFace[k] && i == 1) || (highFace[k] && i + 2 == n);
    };
    const std::size_t strides[] = {1, nx, nx * ny};
    for (std::size_t z = 1; z + 1 < nz; ++z)
        for (std::size_t y = 1; y + 1 < ny; ++y)
            for (std::size_t x = 1; x + 1 < nx; ++x)
                if (nextToGrid(0, x, nx) || nextToGrid(1, y, ny) || nextToGrid(2, z, nz))
                    visit(x + nx * (y + ny * z));
    for (const std::size_t i : starts)
        visit(i);
    while (!next.empty()) {
        std::swap(frontier, next);
        next.clear();
        for (const std::size_t i : frontier)
            for (const std::size_t stride : strides) {
                visit(i - stride);
                visit(i + stride);
            }
    }
    return reached;
}
