#include "surface_generator/excluded_field.hpp"

#include "surface_generator/distance_transform.hpp"
#include "surface_generator/parallel_for.hpp"

#include <algorithm>
#include <cmath>

namespace {

using Point = std::array<double, 3>;

// g in grid steps, stored in a byte: 0 .. accessibleCap steps in units of 1 / kGUnits.
constexpr double kGUnits = 127;

// Distances beyond the probe radius and two steps need not be exact: the
// transform's values stop at this cap (squared steps).
double squaredCap(double reach)
{
    const double capSteps = std::ceil(reach) + 2;
    return capSteps * capSteps;
}

// Calls visit(boxIndex, squaredDistance) for every point of the box within
// `radius` of `centre` whose z index lies in [zBegin, zEnd).
template <class Visit>
void forEachPointInSphere(const SurfaceGrid& grid, const GridBox& box, const Point& centre, double radius,
                          std::size_t zBegin, std::size_t zEnd, Visit visit)
{
    const double h = grid.spacing;
    std::array<std::size_t, 3> low{}, high{};
    for (std::size_t k = 0; k < 3; ++k) {
        const double a = std::ceil((centre[k] - radius - grid.origin[k]) / h);
        const double b = std::floor((centre[k] + radius - grid.origin[k]) / h);
        low[k] = std::max(static_cast<std::size_t>(std::max(a, 0.0)), box.first[k]);
        high[k] = std::min(static_cast<std::size_t>(std::clamp(b + 1, 0.0, static_cast<double>(grid.dims[k]))),
                           box.first[k] + box.dims[k]);
    }
    low[2] = std::max(low[2], zBegin);
    high[2] = std::min(high[2], zEnd);
    const double r2 = radius * radius;
    for (std::size_t z = low[2]; z < high[2]; ++z) {
        const double dz = grid.origin[2] + h * static_cast<double>(z) - centre[2];
        for (std::size_t y = low[1]; y < high[1]; ++y) {
            const double dy = grid.origin[1] + h * static_cast<double>(y) - centre[1];
            const double dyz = dy * dy + dz * dz;
            if (dyz > r2)
                continue;
            const std::size_t row = box.dims[0] * ((y - box.first[1]) + box.dims[1] * (z - box.first[2]));
            for (std::size_t x = low[0]; x < high[0]; ++x) {
                const double dx = grid.origin[0] + h * static_cast<double>(x) - centre[0];
                const double d2 = dx * dx + dyz;
                if (d2 <= r2)
                    visit(row + (x - box.first[0]), d2);
            }
        }
    }
}

} // namespace

std::vector<float> accessibleField(std::span<const SurfaceAtom> atoms, const SurfaceGrid& grid, const GridBox& box,
                                   double probeRadius)
{
    const double h = grid.spacing;
    std::vector<float> field(box.numPoints(), static_cast<float>(accessibleCap));
    const double extra = probeRadius + accessibleCap * h;
    // Both cores take a slab of z each, so that no point is visited by two threads.
    parallelFor(box.dims[2], [&](std::size_t zBegin, std::size_t zEnd) {
        for (const SurfaceAtom& atom : atoms)
            forEachPointInSphere(grid, box, atom.centre, atom.radius + extra,
                                 box.first[2] + zBegin, box.first[2] + zEnd, [&](std::size_t i, double d2) {
                                     field[i] = std::min(
                                         field[i], static_cast<float>((std::sqrt(d2) - atom.radius - probeRadius) / h));
                                 });
    });
    return field;
}

// A grid point q is inside when the nearest place a probe centre can take is
// farther than the probe radius D. The places are the points outside every
// solvent-accessible sphere; each such grid point p stands for the ball of
// radius g(p) around it, its distance to the nearest sphere, which holds probe
// centres only. The distance from q to that ball is s - g with s = |q - p|.
// One distance transform finds the p that minimises s^2 - (2 D g + g^2), which
// equals (s - g)^2 exactly where s - g = D, on the surface, and carries g along;
// s - g then follows from that p's g. So the surface follows the spheres between
// the grid points instead of the grid's steps.
std::vector<float> excludedField(std::vector<float> field, std::vector<unsigned char> g,
                                 std::array<std::size_t, 3> dims, double probeRadius, double spacing)
{
    const std::size_t n = field.size();
    const double h = spacing;
    // Only probe centres reachable from outside count: a cavity's probes would
    // carve an inner surface, or tunnels where their reach meets the outside's.
    // Inside the spheres no probe centre can be.
    const double reach = probeRadius / h;
    const auto cap = static_cast<float>(squaredCap(reach));
    parallelFor(n, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const bool solvent = g[i] != 0 && field[i] > 0;
            g[i] = solvent ? static_cast<unsigned char>(std::lround(field[i] * kGUnits)) : 0;
            const double gSteps = g[i] / kGUnits;
            field[i] = solvent ? static_cast<float>(-(2 * reach * gSteps + gSteps * gSteps)) : cap;
        }
    });
    squaredDistanceTransform(field, g, dims);
    parallelFor(n, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const double gSteps = g[i] / kGUnits;
            const double squared = std::max(gSteps * gSteps + field[i] + 2 * gSteps * reach, 0.0);
            field[i] = static_cast<float>((std::sqrt(squared) - gSteps - reach) * h);
        }
    });
    return field;
}

std::size_t excludedFieldReach(double probeRadius, double spacing)
{
    // Every transformed value is at most the cap, and the smallest input is that
    // of a probe centre accessibleCap steps from the spheres: a point farther than
    // this can never give a value that low.
    const double reach = probeRadius / spacing;
    const double lowest = -(2 * reach * accessibleCap + accessibleCap * accessibleCap);
    return static_cast<std::size_t>(std::ceil(std::sqrt(squaredCap(reach) - lowest))) + 1;
}
