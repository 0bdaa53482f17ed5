#include "surface_generator/coarse_solvent.hpp"

#include "surface_generator/excluded_field.hpp"
#include "common/parallel_for.hpp"

#include <algorithm>
#include <cmath>

namespace {

using Point = std::array<double, 3>;

constexpr double kCellAngstroms = 3;

// Cells of the coarse lattice joined to its ring through cells that pass,
// flooded a run along x at a time. The ring is joined to itself around the lattice.
std::vector<unsigned char> joinedToRing(const std::array<std::size_t, 3>& cells, std::vector<unsigned char> passes)
{
    // Plain names, not a structured binding: lambdas below use them.
    const std::size_t nx = cells[0];
    const std::size_t ny = cells[1];
    const std::size_t nz = cells[2];
    const auto onRing = [&](std::size_t x, std::size_t y, std::size_t z) {
        return x == 0 || y == 0 || z == 0 || x + 1 == nx || y + 1 == ny || z + 1 == nz;
    };
    for (std::size_t z = 0; z < nz; ++z)
        for (std::size_t y = 0; y < ny; ++y)
            for (std::size_t x = 0; x < nx; ++x)
                if (onRing(x, y, z))
                    passes[x + nx * (y + ny * z)] = 1;
    // 0: not joined (yet); joined cells are marked 1.
    std::vector<unsigned char> joined(passes.size(), 0);
    std::vector<std::array<std::size_t, 3>> pending{{0, 0, 0}};
    const auto open = [&](std::size_t i) { return passes[i] && !joined[i]; };
    while (!pending.empty()) {
        const auto [x0, y, z] = pending.back();
        pending.pop_back();
        const std::size_t row = nx * (y + ny * z);
        if (!open(row + x0))
            continue;
        std::size_t low = x0, high = x0 + 1;
        while (low > 0 && open(row + low - 1))
            --low;
        while (high < nx && open(row + high))
            ++high;
        std::fill(joined.begin() + static_cast<std::ptrdiff_t>(row + low),
                  joined.begin() + static_cast<std::ptrdiff_t>(row + high), 1);
        // One starting cell for each open run of the four neighbouring rows.
        const auto seedRow = [&](std::size_t y1, std::size_t z1) {
            const std::size_t other = nx * (y1 + ny * z1);
            for (std::size_t x = low; x < high; ++x)
                if (open(other + x) && (x == low || !open(other + x - 1)))
                    pending.push_back({x, y1, z1});
        };
        if (y > 0)
            seedRow(y - 1, z);
        if (y + 1 < ny)
            seedRow(y + 1, z);
        if (z > 0)
            seedRow(y, z - 1);
        if (z + 1 < nz)
            seedRow(y, z + 1);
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
    const double deepBeyond = halfDiagonal + accessibleCap * h + 1e-3 * h;
    const auto centreOf = [&](std::size_t a, std::size_t c) {
        return grid.origin[a] + h * (static_cast<double>(k_) * (static_cast<double>(c) - 1) +
                                     static_cast<double>(k_ - 1) / 2);
    };
    // A cell is shallow when its centre lies within deepBeyond of an accessible sphere.
    std::vector<unsigned char> shallow(cells_[0] * cells_[1] * cells_[2], 0);
    const double perCell = 1 / (h * static_cast<double>(k_));
    const Point firstCentre{centreOf(0, 0), centreOf(1, 0), centreOf(2, 0)};
    // Both cores take a slab of z each, so that no cell is written by two threads.
    parallelFor(cells_[2], [&](std::size_t zBegin, std::size_t zEnd) {
        for (const SurfaceAtom& atom : atoms) {
            const double look = atom.radius + probeRadius + deepBeyond;
            // The cells whose centres lie within `half` of the atom along axis a, and a
            // cell more on the low side (truncation rounds towards it): a cell wrongly
            // called shallow costs nothing but a shorter reach.
            const auto span = [&](std::size_t a, double half) {
                const double first = (atom.centre[a] - half - firstCentre[a]) * perCell;
                const double last = (atom.centre[a] + half - firstCentre[a]) * perCell;
                const auto cell = [&](double c) {
                    return c <= 0 ? std::size_t{0} : std::min(static_cast<std::size_t>(c), cells_[a]);
                };
                return std::array<std::size_t, 2>{cell(first), cell(last + 1)};
            };
            auto [zLow, zHigh] = span(2, look);
            zLow = std::max(zLow, zBegin);
            zHigh = std::min(zHigh, zEnd);
            const auto [yLow, yHigh] = span(1, look);
            for (std::size_t z = zLow; z < zHigh; ++z) {
                const double dz = centreOf(2, z) - atom.centre[2];
                for (std::size_t y = yLow; y < yHigh; ++y) {
                    const double dy = centreOf(1, y) - atom.centre[1];
                    const double rest = look * look - dy * dy - dz * dz;
                    if (rest < 0)
                        continue;
                    const auto [xLow, xHigh] = span(0, std::sqrt(rest));
                    if (xLow < xHigh)
                        std::fill(&shallow[xLow + cells_[0] * (y + cells_[1] * z)],
                                  &shallow[xHigh + cells_[0] * (y + cells_[1] * z)], 1);
                }
            }
        }
    });
    for (unsigned char& cell : shallow)
        cell = !cell;
    deepReached_ = joinedToRing(cells_, std::move(shallow));
}
