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
    // About the memory the surface computation needs at its peak: a float and a
    // byte per grid point for the fields, a byte for the walk through the solvent,
    // and the mesher's band and the mesh (measured: under 11 bytes per point on
    // large proteins at 0.5 A).
    std::size_t bytesNeeded() const { return numPoints() * 12; }
};

// The grid around the given atom centres for atoms of radius at most maxRadius.
SurfaceGrid planSurfaceGrid(std::span<const std::array<double, 3>> centres, double maxRadius, double probeRadius,
                            double spacing);
