#include "surface_generator/pocket_surface.hpp"

#include "surface_generator/exact_band.hpp"
#include "surface_generator/excluded_field.hpp"
#include "surface_generator/outside_reach.hpp"
#include "surface_generator/surface_crop.hpp"
#include "common/parallel_for.hpp"

#include <algorithm>
#include <atomic>
#include <functional>
#include <cmath>
#include <unordered_set>

namespace {

using Point = std::array<double, 3>;
using GridPoint = std::array<std::size_t, 3>;

// Steps beyond the crop distance whose values must be the whole grid's: a kept
// point's cell (its corners lie up to two steps beyond the crop distance) and the
// cells around it, whose quads give its triangles and normal.
constexpr std::size_t kMeshMargin = 3;
// Steps beyond those over which the solvent's connection to the outside is
// looked for: room for the probe centres of the solvent next to the mesh's box.
constexpr std::size_t kWalkMargin = 4;
// Points a walk through the solvent beyond the box may take before the whole
// surface is cheaper.
constexpr std::size_t kTraceLimit = 200000;
// A box is not worth it when its points are more than this share of the grid's.
constexpr double kWorthwhileShare = 0.6;
// Below this many grid steps of probe radius, a probe centre's own grid point
// could come out a hair outside the solvent of the finished field: the second
// walk, which starts from the probe centres, needs the margin.
constexpr double kLeastProbeSteps = 0.1;

// A box grown by `steps` on every side within the grid; sides within two steps
// of the grid's faces are taken to them, so that the walk from outside starts
// where the whole grid's does.
GridBox grown(const GridBox& box, std::size_t steps, const SurfaceGrid& grid)
{
    GridBox result;
    for (std::size_t k = 0; k < 3; ++k) {
        std::size_t low = box.first[k] > steps + 2 ? box.first[k] - steps : 0;
        std::size_t high = box.first[k] + box.dims[k] + steps;
        if (high + 2 >= grid.dims[k])
            high = grid.dims[k];
        result.first[k] = low;
        result.dims[k] = high - low;
    }
    return result;
}

// Calls visit(index, gridPoint) for the points of `box`, x fastest, with their
// index in `outer`, a box that holds it.
template <class Visit>
void forEachPoint(const GridBox& box, const GridBox& outer, Visit visit)
{
    for (std::size_t z = 0; z < box.dims[2]; ++z)
        for (std::size_t y = 0; y < box.dims[1]; ++y) {
            GridPoint p{box.first[0], box.first[1] + y, box.first[2] + z};
            const std::size_t row = outer.index(p);
            for (std::size_t x = 0; x < box.dims[0]; ++x, ++p[0])
                visit(row + x, p);
        }
}

std::vector<float> cut(const std::vector<float>& values, const GridBox& from, const GridBox& to)
{
    std::vector<float> result;
    result.reserve(to.numPoints());
    forEachPoint(to, from, [&](std::size_t i, const GridPoint&) { result.push_back(values[i]); });
    return result;
}

// Whether box a holds box b.
bool holds(const GridBox& a, const GridBox& b)
{
    for (std::size_t k = 0; k < 3; ++k)
        if (b.first[k] < a.first[k] || b.first[k] + b.dims[k] > a.first[k] + a.dims[k])
            return false;
    return true;
}

bool sameBox(const GridBox& a, const GridBox& b) { return a.first == b.first && a.dims == b.dims; }

// Whether a box of these points is cheaper than the whole grid.
bool worthwhile(const GridBox& field, const GridBox& whole)
{
    return static_cast<double>(field.numPoints()) < kWorthwhileShare * static_cast<double>(whole.numPoints());
}

// The smallest box that holds both.
GridBox joined(const GridBox& a, const GridBox& b)
{
    GridBox result;
    for (std::size_t k = 0; k < 3; ++k) {
        result.first[k] = std::min(a.first[k], b.first[k]);
        result.dims[k] = std::max(a.first[k] + a.dims[k], b.first[k] + b.dims[k]) - result.first[k];
    }
    return result;
}

// The box without its faces, where the walk from outside can go.
GridBox inner(const GridBox& box)
{
    GridBox result = box;
    for (std::size_t k = 0; k < 3; ++k) {
        result.first[k] += 1;
        result.dims[k] = box.dims[k] > 2 ? box.dims[k] - 2 : 0;
    }
    return result;
}

// Calls visit(index) for the points of the box next to its faces that are not
// the grid's faces (the faces themselves are never walked).
template <class Visit>
void forEachPointNextToInnerFace(const SurfaceGrid& grid, const GridBox& box, Visit visit)
{
    const auto [nx, ny, nz] = box.dims;
    const auto nextToInnerFace = [&](std::size_t k, std::size_t i, std::size_t n) {
        return (i == 1 && box.first[k] != 0) || (i + 2 == n && box.first[k] + n != grid.dims[k]);
    };
    for (std::size_t z = 1; z + 1 < nz; ++z)
        for (std::size_t y = 1; y + 1 < ny; ++y)
            for (std::size_t x = 1; x + 1 < nx; ++x)
                if (nextToInnerFace(0, x, nx) || nextToInnerFace(1, y, ny) || nextToInnerFace(2, z, nz))
                    visit(x + nx * (y + ny * z));
}

// The points of the region that the walk from outside did not reach but that
// join a face of the box that is not the grid's: beyond the box they may connect
// to the outside. Calls settled(index, gridPoint) on each; false as soon as one
// returns false, true when all are settled (or there are none).
template <class InRegion, class Settled>
bool openEndsSettled(const SurfaceGrid& grid, const GridBox& box, const std::vector<unsigned char>& reached,
                     InRegion inRegion, Settled settled)
{
    const std::size_t nx = box.dims[0], ny = box.dims[1];
    std::vector<unsigned char> seen;
    std::vector<std::size_t> pending;
    const auto open = [&](std::size_t i) { return !reached[i] && inRegion(i) && (seen.empty() || !seen[i]); };
    const auto mark = [&](std::size_t i) {
        if (seen.empty())
            seen.assign(box.numPoints(), 0);
        seen[i] = 1;
        pending.push_back(i);
    };
    const std::size_t strides[] = {1, nx, nx * ny};
    bool allSettled = true;
    forEachPointNextToInnerFace(grid, box, [&](std::size_t start) {
        if (allSettled && open(start))
            mark(start);
        while (allSettled && !pending.empty()) {
            const std::size_t i = pending.back();
            pending.pop_back();
            allSettled = settled(i, box.point(i));
            for (const std::size_t stride : strides)
                for (const std::size_t j : {i - stride, i + stride})
                    // Faces count as reached, so the walk stays inside.
                    if (open(j))
                        mark(j);
        }
    });
    return allSettled;
}

} // namespace

struct PocketSurfaces::Boxes {
    GridBox mesh;   // the kept points and the cells around them
    GridBox walk;   // where the excluded field is the whole grid's
    GridBox field;  // where the accessible field is computed
};

PocketSurfaces::PocketSurfaces(std::vector<SurfaceAtom> atoms, const SurfaceSettings& settings)
    : atoms_(std::move(atoms)), settings_(settings), grid_(surfaceGridFor(atoms_, settings_)),
      index_(surfaceAtomIndex(atoms_))
{
}

GridBox PocketSurfaces::siteBox(std::span<const Point> siteAtoms, double cropDistance) const
{
    GridBox site;
    for (std::size_t k = 0; k < 3; ++k) {
        double low = INFINITY, high = -INFINITY;
        for (const Point& atom : siteAtoms) {
            low = std::min(low, atom[k]);
            high = std::max(high, atom[k]);
        }
        const double last = static_cast<double>(grid_.dims[k] - 1);
        const double first = std::clamp(std::floor((low - cropDistance - grid_.origin[k]) / grid_.spacing), 0.0, last);
        const double end = std::clamp(std::ceil((high + cropDistance - grid_.origin[k]) / grid_.spacing), 0.0, last);
        site.first[k] = static_cast<std::size_t>(first);
        site.dims[k] = static_cast<std::size_t>(std::max(end, first) - first) + 1;
    }
    return site;
}

PocketSurfaces::Boxes PocketSurfaces::boxesAround(const GridBox& site) const
{
    Boxes boxes;
    boxes.mesh = grown(site, kMeshMargin, grid_);
    boxes.walk = grown(boxes.mesh, kWalkMargin, grid_);
    // As far as the excluded field and the exact band read beyond a point; a step
    // more: the field box's faces take no part in the walk from outside.
    const std::size_t transformReach = excludedFieldReach(settings_.probeRadius, grid_.spacing);
    const std::size_t reach = settings_.exact
                                  ? std::max(transformReach, exactBandReach(settings_.probeRadius, grid_.spacing))
                                  : transformReach;
    boxes.field = grown(boxes.walk, reach + 1, grid_);
    return boxes;
}

GridBox PocketSurfaces::sharedSite(const GridBox& site) const
{
    const auto holding = std::find_if(planned_.begin(), planned_.end(),
                                      [&site](const GridBox& shared) { return holds(shared, site); });
    return holding == planned_.end() ? site : *holding;
}

GridBox PocketSurfaces::box(std::span<const Point> siteAtoms, double cropDistance) const
{
    const GridBox whole = wholeBox(grid_);
    if (siteAtoms.empty() || settings_.probeRadius < kLeastProbeSteps * grid_.spacing)
        return whole;
    const GridBox field = boxesAround(sharedSite(siteBox(siteAtoms, cropDistance))).field;
    return worthwhile(field, whole) ? field : whole;
}

void PocketSurfaces::expect(std::span<const std::vector<Point>> sites, double cropDistance, std::size_t pointsAtOnce)
{
    pointsAtOnce_ = pointsAtOnce;
    const auto cost = [this](const GridBox& site) { return boxesAround(site).field.numPoints(); };
    planned_.clear();
    for (const std::vector<Point>& atoms : sites) {
        if (atoms.empty())
            continue;
        GridBox site = siteBox(atoms, cropDistance);
        // Joined to the first planned box with which one box costs no more than two.
        const auto partner = std::find_if(planned_.begin(), planned_.end(), [&](const GridBox& shared) {
            return cost(joined(shared, site)) <= cost(shared) + cost(site);
        });
        if (partner == planned_.end())
            planned_.push_back(site);
        else
            *partner = joined(*partner, site);
    }
}

const CoarseSolvent& PocketSurfaces::coarse()
{
    if (!coarse_)
        coarse_ = std::make_unique<CoarseSolvent>(atoms_, grid_, settings_.probeRadius);
    return *coarse_;
}

std::optional<TriangleMesh> PocketSurfaces::boxMesh(const Boxes& boxes)
{
    const GridBox& fieldBox = boxes.field;
    const double h = grid_.spacing;
    const std::vector<SurfaceAtom> near = atomsReaching(atoms_, grid_, fieldBox, settings_.probeRadius);
    std::vector<float> accessible = accessibleField(near, grid_, fieldBox, settings_.probeRadius);
    const auto probeCentre = [&accessible](std::size_t i) { return accessible[i] > 0; };

    // Probe centres from outside: walked from those the coarse pass knows.
    const CoarseSolvent& solvent = coarse();
    std::vector<std::size_t> known;
    solvent.forEachReachedCell(inner(fieldBox), [&](const GridPoint& p) { known.push_back(fieldBox.index(p)); });
    std::vector<unsigned char> reached = reachableFromOutside(grid_, fieldBox, probeCentre, known);
    if (!followOpenEnds(fieldBox, accessible, reached))
        return std::nullopt;

    // The same probe centres start the walk through the solvent of the finished
    // field: each lies in it, and they join the outside through it.
    known.clear();
    forEachPoint(inner(boxes.walk), fieldBox, [&](std::size_t i, const GridPoint& p) {
        if (reached[i] && probeCentre(i))
            known.push_back(boxes.walk.index(p));
    });
    std::vector<unsigned char> centres;
    if (settings_.exact)
        centres = reachedProbeCentres(accessible, reached);
    std::vector<float> boxField =
        excludedField(std::move(accessible), std::move(reached), fieldBox.dims, settings_.probeRadius, h);
    std::optional<ReachedCentres> reachedCentres;
    std::optional<ExactSurface> exact;
    if (settings_.exact) {
        reachedCentres.emplace(centres, fieldBox);
        exact.emplace(near, *reachedCentres, grid_, settings_.probeRadius);
        exact->refine(boxField, fieldBox);
    }
    std::vector<float> field = cut(boxField, fieldBox, boxes.walk);
    const auto solventPoint = [&field](std::size_t i) { return field[i] <= 0; };
    const std::vector<unsigned char> outside = reachableFromOutside(grid_, boxes.walk, solventPoint, known);
    const GridBox& meshBox = boxes.mesh;
    if (!openEndsSettled(grid_, boxes.walk, outside, solventPoint,
                         [&meshBox](std::size_t, const GridPoint& p) { return !meshBox.contains(p); }))
        return std::nullopt;
    fillUnreached(field, outside);
    TriangleMesh mesh = meshPositiveRegion(cut(field, boxes.walk, meshBox), grid_, meshBox);
    if (exact)
        exact->project(mesh.positions);
    return mesh;
}

std::optional<TriangleMesh> PocketSurfaces::sharedMesh(const GridBox& shared)
{
    const auto same = [&shared](const Ahead& other) { return sameBox(other.site, shared); };
    if (const auto ahead = std::find_if(ahead_.begin(), ahead_.end(), same); ahead != ahead_.end()) {
        std::optional<TriangleMesh> mesh = std::move(ahead->mesh);
        ahead_.erase(ahead);
        return mesh;
    }
    // A box's passes keep the two cores busy only in part (a pocket's CPU time is
    // about its wall time), so the boxes still to make are shared out between them.
    std::vector<GridBox> sites{shared};
    const GridBox whole = wholeBox(grid_);
    for (const GridBox& planned : planned_) {
        const bool made = std::ranges::any_of(made_, [&planned](const Made& m) { return holds(m.site, planned); });
        if (worthwhile(boxesAround(planned).field, whole) && !made && !sameBox(planned, shared))
            sites.push_back(planned);
    }
    std::vector<std::size_t> points;
    for (const GridBox& site : sites)
        points.push_back(boxesAround(site).field.numPoints());
    std::ranges::sort(points, std::greater{});
    if (points.size() > 1 && points[0] + points[1] > pointsAtOnce_)
        sites.resize(1);
    std::vector<std::optional<TriangleMesh>> meshes(sites.size());
    if (sites.size() == 1) {
        meshes[0] = boxMesh(boxesAround(shared));
    } else {
        coarse();  // made once, before the cores share it
        std::atomic<std::size_t> next{0};
        parallelFor(2, [&](std::size_t, std::size_t) {
            for (std::size_t i = next++; i < sites.size(); i = next++)
                meshes[i] = boxMesh(boxesAround(sites[i]));
        });
    }
    for (std::size_t i = 1; i < sites.size(); ++i)
        ahead_.push_back({sites[i], std::move(meshes[i])});
    return std::move(meshes[0]);
}

PocketSurfaces::Trace PocketSurfaces::traceBeyond(const GridPoint& start, const GridBox& box,
                                                  const std::vector<float>& accessible,
                                                  const std::vector<unsigned char>& reached)
{
    const CoarseSolvent& solvent = coarse();
    const GridBox walked = inner(box);
    const std::size_t nx = grid_.dims[0];
    const std::size_t ny = grid_.dims[1];
    const auto key = [nx, ny](const GridPoint& p) { return p[0] + nx * (p[1] + ny * p[2]); };
    const ProbeCentres beyond(atoms_, index_, grid_, settings_.probeRadius);
    const auto probeCentre = [&](const GridPoint& p) {
        return walked.contains(p) ? accessible[box.index(p)] > 0 : beyond.at(p);
    };
    std::unordered_set<std::size_t> seen{key(start)};
    std::vector<GridPoint> pending{start};
    while (!pending.empty()) {
        const GridPoint p = pending.back();
        pending.pop_back();
        // The grid's faces count as reached, as do the probe centres known to be.
        for (std::size_t k = 0; k < 3; ++k)
            if (p[k] == 0 || p[k] + 1 == grid_.dims[k])
                return Trace::reached;
        if (solvent.surelyReached(p) || (walked.contains(p) && reached[box.index(p)]))
            return Trace::reached;
        if (seen.size() > kTraceLimit)
            return Trace::unknown;
        for (std::size_t k = 0; k < 3; ++k)
            for (const std::size_t step : {std::size_t{0}, std::size_t{2}}) {
                GridPoint q = p;
                q[k] = q[k] + step - 1;
                if (seen.insert(key(q)).second && probeCentre(q))
                    pending.push_back(q);
            }
    }
    return Trace::enclosed;
}

bool PocketSurfaces::followOpenEnds(const GridBox& box, const std::vector<float>& accessible,
                                    std::vector<unsigned char>& reached)
{
    const std::size_t nx = box.dims[0], ny = box.dims[1];
    const std::size_t strides[] = {1, nx, nx * ny};
    std::vector<unsigned char> enclosed;
    const auto open = [&](std::size_t i) {
        return !reached[i] && accessible[i] > 0 && (enclosed.empty() || !enclosed[i]);
    };
    bool followed = true;
    forEachPointNextToInnerFace(grid_, box, [&](std::size_t start) {
        if (!followed || !open(start))
            return;
        const Trace trace = traceBeyond(box.point(start), box, accessible, reached);
        if (trace == Trace::unknown) {
            followed = false;
            return;
        }
        // The probe centres joined to the start inside the box share its fate.
        if (trace == Trace::enclosed && enclosed.empty())
            enclosed.assign(box.numPoints(), 0);
        std::vector<unsigned char>& mark = trace == Trace::reached ? reached : enclosed;
        std::vector<std::size_t> pending{start};
        mark[start] = 1;
        while (!pending.empty()) {
            const std::size_t i = pending.back();
            pending.pop_back();
            for (const std::size_t stride : strides)
                for (const std::size_t j : {i - stride, i + stride})
                    if (open(j)) {
                        mark[j] = 1;
                        pending.push_back(j);
                    }
        }
    });
    return followed;
}

PocketSurface PocketSurfaces::surface(std::vector<Point> siteAtoms, double cropDistance)
{
    PocketSurface result;
    const GridBox whole = wholeBox(grid_);
    const bool inBox = box(siteAtoms, cropDistance).numPoints() != whole.numPoints();
    const GridBox site = inBox ? siteBox(siteAtoms, cropDistance) : whole;
    auto made = std::find_if(made_.begin(), made_.end(), [&site](const Made& m) { return holds(m.site, site); });
    if (made == made_.end()) {
        const GridBox shared = inBox ? sharedSite(site) : whole;
        std::optional<TriangleMesh> mesh;
        if (inBox)
            mesh = sharedMesh(shared);
        made_.push_back(mesh ? Made{shared, surfaceOfMesh(std::move(*mesh)), false}
                             : Made{whole, generateSurface(atoms_, settings_), true});
        made = made_.end() - 1;
    }
    result.surface = cropSurface(*made->surface, std::move(siteAtoms), cropDistance);
    // A box's surface is coloured once cut, the whole surface before.
    if (!result.surface->hasColors())
        colorByNearestAtom(*result.surface, atoms_, index_);
    result.cutFromWholeSurface = made->whole;
    return result;
}
