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
    // The memory the surface computation needs: a float and a byte per grid point
    // for the fields, and about one more byte per point for the mesh.
    std::size_t bytesNeeded() const { return numPoints() * 6; }
};

// The grid around the given atom centres for atoms of radius at most maxRadius.
SurfaceGrid planSurfaceGrid(std::span<const std::array<double, 3>> centres, double maxRadius, double probeRadius,
                            double spacing);
