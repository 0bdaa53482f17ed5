#include "surface_generator/surface_tiles.hpp"

#include "surface_generator/exact_band.hpp"
#include "surface_generator/excluded_field.hpp"
#include "surface_generator/grid_bits.hpp"
#include "common/parallel_for.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

using GridPoint = std::array<std::size_t, 3>;

// Points along each axis of a tile: a multiple of 64, so that tiles write whole
// words of the grid's bits; large enough that the box around a tile costs
// little more than the tile.
constexpr std::size_t kTile = 128;

class Tiles {
public:
    Tiles(std::span<const SurfaceAtom> atoms, const SurfaceGrid& grid, const SurfaceSettings& settings)
        : atoms_(atoms), grid_(grid), probeRadius_(settings.probeRadius)
    {
        // A point's excluded field is the whole grid's this far inside the box.
        margin_ = excludedFieldReach(settings.probeRadius, grid.spacing) + 1;
        for (std::size_t k = 0; k < 3; ++k)
            count_[k] = (grid.dims[k] + kTile - 1) / kTile;
        // Each atom is listed with the tiles whose boxes its accessible sphere may
        // reach; atomsReaching then picks the exact set of a box from the list.
        byTile_.resize(size());
        double largest = 0;
        for (const SurfaceAtom& atom : atoms)
            largest = std::max(largest, atom.radius);
        const double reach = largest + probeRadius_ + (accessibleCap + 1) * grid.spacing;
        for (std::size_t a = 0; a < atoms.size(); ++a) {
            std::array<std::size_t, 3> low{}, high{};
            for (std::size_t k = 0; k < 3; ++k) {
                const double first = std::floor((atoms[a].centre[k] - reach - grid.origin[k]) / grid.spacing);
                const double last = std::ceil((atoms[a].centre[k] + reach - grid.origin[k]) / grid.spacing);
                const auto tileOf = [&](double step, double shift) {
                    const double tile = std::floor((step + shift) / static_cast<double>(kTile));
                    return static_cast<std::size_t>(std::clamp(tile, 0.0, static_cast<double>(count_[k] - 1)));
                };
                low[k] = tileOf(first, -static_cast<double>(margin_));
                high[k] = tileOf(last, static_cast<double>(margin_));
            }
            for (std::size_t z = low[2]; z <= high[2]; ++z)
                for (std::size_t y = low[1]; y <= high[1]; ++y)
                    for (std::size_t x = low[0]; x <= high[0]; ++x)
                        byTile_[x + count_[0] * (y + count_[1] * z)].push_back(static_cast<std::uint32_t>(a));
        }
    }

    std::size_t size() const { return count_[0] * count_[1] * count_[2]; }

    GridBox core(std::size_t t) const
    {
        const GridPoint tile{t % count_[0], t / count_[0] % count_[1], t / (count_[0] * count_[1])};
        GridBox box;
        for (std::size_t k = 0; k < 3; ++k) {
            box.first[k] = tile[k] * kTile;
            box.dims[k] = std::min(kTile, grid_.dims[k] - box.first[k]);
        }
        return box;
    }
    // The tile's box grown by the margin, within the grid.
    GridBox around(std::size_t t) const
    {
        GridBox box = core(t);
        for (std::size_t k = 0; k < 3; ++k) {
            const std::size_t low = box.first[k] - std::min(box.first[k], margin_);
            const std::size_t high = std::min(box.first[k] + box.dims[k] + margin_, grid_.dims[k]);
            box.first[k] = low;
            box.dims[k] = high - low;
        }
        return box;
    }
    // The tile holding a grid point.
    std::size_t of(const GridPoint& p) const
    {
        return p[0] / kTile + count_[0] * (p[1] / kTile + count_[1] * (p[2] / kTile));
    }

    // The atoms the accessible field of the box depends on; box: within tile t's.
    std::vector<SurfaceAtom> atomsFor(std::size_t t, const GridBox& box) const
    {
        std::vector<SurfaceAtom> listed;
        listed.reserve(byTile_[t].size());
        for (const std::uint32_t a : byTile_[t])
            listed.push_back(atoms_[a]);
        return atomsReaching(listed, grid_, box, probeRadius_);
    }

private:
    std::span<const SurfaceAtom> atoms_;
    const SurfaceGrid& grid_;
    double probeRadius_;
    std::size_t margin_ = 0;
    std::array<std::size_t, 3> count_{};
    std::vector<std::vector<std::uint32_t>> byTile_;
};

// Buffers a core reuses from tile to tile.
struct TileScratch {
    std::vector<unsigned char> steps;
    std::vector<float> field;
};

// Runs work(t, scratch) for every tile, a tile on each core at a time; tiles
// write words of the grid's bits that no other tile writes.
template <class Work>
void forEachTile(const Tiles& tiles, Work work)
{
    std::atomic<std::size_t> next{0};
    parallelFor(2, [&](std::size_t, std::size_t) {
        TileScratch scratch;
        for (std::size_t t = next++; t < tiles.size(); t = next++)
            work(t, scratch);
    });
}

// Calls visit(index in box, grid point) for each point of the box, x fastest.
template <class Visit>
void forEachPoint(const GridBox& box, Visit visit)
{
    std::size_t i = 0;
    for (std::size_t z = 0; z < box.dims[2]; ++z)
        for (std::size_t y = 0; y < box.dims[1]; ++y)
            for (std::size_t x = 0; x < box.dims[0]; ++x, ++i)
                visit(i, GridPoint{box.first[0] + x, box.first[1] + y, box.first[2] + z});
}

// The accessible field of every tile as the excluded field reads it
// (reachedCentreStep), a byte a point; a tile without atoms near it is all deep
// solvent and keeps nothing.
class AccessibleSteps {
public:
    AccessibleSteps(const Tiles& tiles, const SurfaceGrid& grid, double probeRadius)
        : tiles_(tiles), steps_(tiles.size()), deep_(reachedCentreStep(static_cast<float>(accessibleCap), true))
    {
        forEachTile(tiles, [&](std::size_t t, TileScratch&) {
            const GridBox core = tiles.core(t);
            const std::vector<SurfaceAtom> atoms = tiles.atomsFor(t, core);
            if (atoms.empty())
                return;
            const std::vector<float> accessible = accessibleField(atoms, grid, core, probeRadius);
            steps_[t].resize(accessible.size());
            std::ranges::transform(accessible, steps_[t].begin(),
                                   [](float value) { return reachedCentreStep(value, true); });
        });
    }

    // The probe centres of the grid.
    GridBits probeCentres(const SurfaceGrid& grid) const
    {
        GridBits centres(grid.dims);
        for (std::size_t t = 0; t < tiles_.size(); ++t) {
            if (steps_[t].empty()) {
                centres.setBox(tiles_.core(t));
                continue;
            }
            forEachPoint(tiles_.core(t), [&](std::size_t i, const GridPoint& p) {
                if (steps_[t][i] != kNoReachedCentre)
                    centres.set(p);
            });
        }
        return centres;
    }

    // The bytes of a box, where only the probe centres set in `reached` count.
    void of(const GridBox& box, const GridBits& reached, std::vector<unsigned char>& result) const
    {
        result.resize(box.numPoints());
        unsigned char* out = result.data();
        const std::size_t xEnd = box.first[0] + box.dims[0];
        for (std::size_t z = box.first[2]; z < box.first[2] + box.dims[2]; ++z)
            for (std::size_t y = box.first[1]; y < box.first[1] + box.dims[1]; ++y) {
                const std::uint64_t* reachedRow = reached.row(y, z);
                // A run of the row within one tile at a time.
                for (std::size_t x = box.first[0]; x < xEnd;) {
                    const std::size_t t = tiles_.of({x, y, z});
                    const GridBox core = tiles_.core(t);
                    const std::size_t runEnd = std::min(xEnd, core.first[0] + core.dims[0]);
                    const unsigned char* steps = steps_[t].empty() ? nullptr : &steps_[t][core.index({x, y, z})];
                    for (; x < runEnd; ++x, ++out) {
                        const unsigned char step = steps ? *steps++ : deep_;
                        *out = (reachedRow[x / 64] >> (x % 64)) & 1 ? step : kNoReachedCentre;
                    }
                }
            }
    }

private:
    const Tiles& tiles_;
    std::vector<std::vector<unsigned char>> steps_;
    unsigned char deep_;
};

// Tile t's excluded field, its values kept in the band where they are near the
// surface and its solvent marked. reached: the probe centres reached from outside.
void tileField(std::size_t t, const Tiles& tiles, const AccessibleSteps& accessible, const SurfaceGrid& grid,
               double probeRadius, const GridBits& reached, const ExactSurface* exact, LevelSetBand& band,
               GridBits& solvent, TileScratch& scratch)
{
    const GridBox core = tiles.core(t);
    const GridBox box = tiles.around(t);
    const auto uniform = [&](float value) {
        if (value <= 0)
            solvent.setBox(core);
        band.fill(core, value);
    };
    if (!reached.anySet(box))
        return uniform(uniformExcludedValue(false, probeRadius, grid.spacing));
    if (reached.allSet(box) && tiles.atomsFor(t, box).empty())
        return uniform(uniformExcludedValue(true, probeRadius, grid.spacing));

    accessible.of(box, reached, scratch.steps);
    scratch.field.resize(box.numPoints());
    excludedField(scratch.steps, scratch.field, box.dims, probeRadius, grid.spacing);
    if (exact)
        exact->refine(scratch.field, box);
    forEachPoint(core, [&](std::size_t, const GridPoint& p) {
        if (scratch.field[box.index(p)] <= 0)
            solvent.set(p);
    });
    band.add(scratch.field, box, core);
}

} // namespace

std::size_t wholeSurfaceBytes(const SurfaceGrid& grid, std::size_t atoms, const SurfaceSettings& settings)
{
    // Measured at 0.5 A: under 1.5 bytes a grid point for the bits and the
    // accessible field's bytes; under 10 bytes a point of the two tiles' boxes made
    // at once; under 6 KB an atom for the level set, the mesh and the surface (3 KB
    // more with the exact band), as many times more as the grid has more cells
    // across the surface. Nine copies of 3P3W, 103,356 atoms on 110 million grid
    // points: 648 MB (estimated 820); on 410 million: 807 MB (1,250).
    std::size_t boxPoints = 1;
    for (std::size_t k = 0; k < 3; ++k)
        boxPoints *= kTile + 2 * (excludedFieldReach(settings.probeRadius, grid.spacing) + 1);
    const double cellsAcross = std::max(1.0, 0.25 / (grid.spacing * grid.spacing));
    const double perAtom = (settings.exact ? 9 : 6) * 1024 * cellsAcross;
    return grid.numPoints() / 2 * 3 + 2 * std::min(boxPoints, grid.numPoints()) * 10 +
           static_cast<std::size_t>(perAtom * static_cast<double>(atoms));
}

TriangleMesh wholeSurfaceMesh(std::span<const SurfaceAtom> atoms, const SurfaceGrid& grid,
                              const SurfaceSettings& settings)
{
    const Tiles tiles(atoms, grid, settings);
    // Only probe centres reached from outside count: a cavity's would carve an
    // inner surface.
    std::optional<GridBits> reached;
    LevelSetBand band(grid);
    std::optional<ReachedCentres> reachedCentres;
    std::optional<ExactSurface> exact;
    {
        const AccessibleSteps accessible(tiles, grid, settings.probeRadius);
        {
            const GridBits centres = accessible.probeCentres(grid);
            reached.emplace(bothSet(centres, reachableFromOutside(centres)));
        }
        if (settings.exact) {
            reachedCentres.emplace(*reached);
            exact.emplace(atoms, *reachedCentres, grid, settings.probeRadius);
        }
        GridBits solvent(grid.dims);
        forEachTile(tiles, [&](std::size_t t, TileScratch& scratch) {
            tileField(t, tiles, accessible, grid, settings.probeRadius, *reached, exact ? &*exact : nullptr, band,
                      solvent, scratch);
        });
        // Solvent that no probe from outside can reach is filled.
        const GridBits outside = reachableFromOutside(solvent);
        const auto [nx, ny, nz] = grid.dims;
        for (std::size_t z = 0; z < nz; ++z)
            for (std::size_t y = 0; y < ny; ++y)
                for (std::size_t w = 0; w < solvent.wordsPerRow(); ++w)
                    for (std::uint64_t filled = solvent.row(y, z)[w] & ~outside.row(y, z)[w]; filled != 0;
                         filled &= filled - 1)
                        band.set({64 * w + static_cast<std::size_t>(std::countr_zero(filled)), y, z},
                                 kFilledSolvent);
    }
    if (!exact)
        reached.reset();
    TriangleMesh mesh = band.mesh(true);
    if (exact)
        exact->project(mesh.positions);
    return mesh;
}
