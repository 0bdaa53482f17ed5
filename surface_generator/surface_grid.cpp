#include "surface_generator/surface_grid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr std::size_t kMaxSteps = std::size_t{1} << 20;
}

SurfaceGrid planSurfaceGrid(std::span<const std::array<double, 3>> centres, double maxRadius, double probeRadius,
                            double spacing)
{
    SurfaceGrid grid;
    grid.spacing = spacing;
    if (centres.empty())
        return grid;
    std::array<double, 3> low{}, high{};
    low.fill(std::numeric_limits<double>::infinity());
    high.fill(-std::numeric_limits<double>::infinity());
    for (const auto& c : centres)
        for (std::size_t k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], c[k]);
            high[k] = std::max(high[k], c[k]);
        }
    // Two steps of solvent beyond the largest sphere keep the surface off the box's faces.
    const double margin = maxRadius + probeRadius + 2 * spacing;
    for (std::size_t k = 0; k < 3; ++k) {
        grid.origin[k] = low[k] - margin;
        const double steps = std::ceil((high[k] - low[k] + 2 * margin) / spacing);
        // Capped so that the point count cannot overflow; such a grid is far
        // beyond any memory and the caller's check refuses it.
        grid.dims[k] = steps < kMaxSteps ? static_cast<std::size_t>(steps) + 1 : kMaxSteps;
    }
    return grid;
}

GridBox wholeBox(const SurfaceGrid& grid) { return {{0, 0, 0}, grid.dims}; }
