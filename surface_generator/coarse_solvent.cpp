#include "surface_generator/coarse_solvent.hpp"

#include "surface_generator/excluded_field.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kCellAngstroms = 2;

// Cells of the coarse lattice joined to its ring through cells that pass.
template <class Passes>
std::vector<unsigned char> joinedToRing(const std::array<std::size_t, 3>& cells, Passes passes)
{
    const auto [nx, ny, nz] = cells;
    std::vector<unsigned char> joined(nx * ny * nz, 0);
    std::vector<std::size_t> frontier;
    for (std::size_t z = 0; z < nz; ++z)
        for (std::size_t y = 0; y < ny; ++y)
            for (std::size_t x = 0; x < nx; ++x)
                if (x == 0 || y == 0 || z == 0 || x + 1 == nx || y + 1 == ny || z + 1 == nz) {
                    joined[x + nx * (y + ny * z)] = 1;
                    frontier.push_back(x + nx * (y + ny * z));
                }
    const std::size_t strides[] = {1, nx, nx * ny};
    while (!frontier.empty()) {
        const std::size_t i = frontier.back();
        frontier.pop_back();
        for (const std::size_t stride : strides)
            for (const std::size_t j : {i - stride, i + stride})
                // The ring surrounds the rest: a step from inside never leaves the lattice.
                if (j < joined.size() && !joined[j] && passes(j)) {
                    joined[j] = 1;
                    frontier.push_back(j);
                }
    }
    return joined;
}

} // namespace

CoarseSolvent::CoarseSolvent(std::span<const SurfaceAtom> atoms, const SurfaceGrid& grid, double probeRadius)
{
    const double h = grid.spacing;
    k_ = static_cast<std::size_t>(std::max(1.0, std::round(kCellAngstroms / h)));
    for (std::size_t a = 0; a < 3; ++a)
        cells_[a] = (grid.dims[a] + k_ - 1) / k_ + 2;
    // Cell c along an axis holds the points k (c - 1) .. k (c - 1) + k - 1; the
    // margin keeps rounding in the fine grid's own arithmetic from mattering.
    const double halfDiagonal = h * static_cast<double>(k_ - 1) * std::sqrt(3.0) / 2;
    const double margin = 1e-3 * h;
    const double deepBeyond = halfDiagonal + accessibleCap * h + margin;
    const auto centreOf = [&](std::size_t a, std::size_t c) {
        return grid.origin[a] + h * (static_cast<double>(k_) * (static_cast<double>(c) - 1) +
                                     static_cast<double>(k_ - 1) / 2);
    };
    // Per cell: the least distance of its centre outside a solvent-accessible sphere.
    const std::size_t numCells = cells_[0] * cells_[1] * cells_[2];
    std::vector<float> outside(numCells, std::numeric_limits<float>::infinity());
    const double cellEdge = h * static_cast<double>(k_);
    for (const SurfaceAtom& atom : atoms) {
        const double accessible = atom.radius + probeRadius;
        const double look = accessible + deepBeyond + h;  // a step more than needed, against rounding
        std::array<std::size_t, 3> low{}, high{};
        for (std::size_t a = 0; a < 3; ++a) {
            const double first = (atom.centre[a] - look - centreOf(a, 0)) / cellEdge;
            const double last = (atom.centre[a] + look - centreOf(a, 0)) / cellEdge;
            low[a] = static_cast<std::size_t>(std::clamp(std::ceil(first), 0.0, static_cast<double>(cells_[a])));
            high[a] = static_cast<std::size_t>(std::clamp(std::floor(last) + 1, 0.0, static_cast<double>(cells_[a])));
        }
        for (std::size_t z = low[2]; z < high[2]; ++z)
            for (std::size_t y = low[1]; y < high[1]; ++y)
                for (std::size_t x = low[0]; x < high[0]; ++x) {
                    const double d = std::hypot(centreOf(0, x) - atom.centre[0], centreOf(1, y) - atom.centre[1],
                                                centreOf(2, z) - atom.centre[2]);
                    float& cell = outside[x + cells_[0] * (y + cells_[1] * z)];
                    cell = std::min(cell, static_cast<float>(d - accessible));
                }
    }
    deepReached_ = joinedToRing(cells_, [&](std::size_t i) { return outside[i] > deepBeyond; });
    wetReached_ = joinedToRing(cells_, [&](std::size_t i) { return outside[i] >= -halfDiagonal - margin; });
}
