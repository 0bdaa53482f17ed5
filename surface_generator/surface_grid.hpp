#pragma once
// The box of grid points a surface is computed on: wide enough that every
// solvent-accessible sphere lies inside it with two empty steps to spare.

#include <array>
#include <cstddef>
#include <span>

struct SurfaceGrid {
    std::array<double, 3> origin{};          // position of grid point (0, 0, 0)
    double spacing = 0;                      // angstroms between neighbouring points
    std::array<std::size_t, 3> dims{};       // points along x, y, z

    std::size_t numPoints() const { return dims[0] * dims[1] * dims[2]; }
    // About the memory a part of the surface (pocket_surface.hpp) needs at its peak
    // for each point of its box: a float and a byte per grid point for the fields,
    // a byte for the walk through the solvent, and the mesher's band and the mesh
    // (measured: under 11 bytes per point on large proteins at 0.5 A).
    static constexpr std::size_t kBytesPerPoint = 12;
    // The same for a surface made exact near its crossing (exact_band.hpp), which
    // keeps a byte a point for the reached probe centres until the mesh is made
    // (measured: under 16 bytes per point on 3P3W at 0.5 A).
    static constexpr std::size_t kExactBytesPerPoint = 16;
};

// A box of a grid's points: first[k] .. first[k] + dims[k] - 1 along each axis.
// Parts of a surface are computed on boxes of the whole structure's grid, with
// the grid's own coordinates, so that they agree with it bit for bit.
struct GridBox {
    std::array<std::size_t, 3> first{};
    std::array<std::size_t, 3> dims{};

    std::size_t numPoints() const { return dims[0] * dims[1] * dims[2]; }
    // Index within the box of the grid point p, which must lie in it; x fastest.
    std::size_t index(const std::array<std::size_t, 3>& p) const
    {
        return (p[0] - first[0]) + dims[0] * ((p[1] - first[1]) + dims[1] * (p[2] - first[2]));
    }
    // The grid point at index i of the box.
    std::array<std::size_t, 3> point(std::size_t i) const
    {
        return {first[0] + i % dims[0], first[1] + i / dims[0] % dims[1], first[2] + i / (dims[0] * dims[1])};
    }
    bool contains(const std::array<std::size_t, 3>& p) const
    {
        for (std::size_t k = 0; k < 3; ++k)
            if (p[k] < first[k] || p[k] >= first[k] + dims[k])
                return false;
        return true;
    }
};

// The box of all the grid's points.
GridBox wholeBox(const SurfaceGrid& grid);

// The grid around the given atom centres for atoms of radius at most maxRadius.
SurfaceGrid planSurfaceGrid(std::span<const std::array<double, 3>> centres, double maxRadius, double probeRadius,
                            double spacing);
