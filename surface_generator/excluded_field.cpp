#include "surface_generator/excluded_field.hpp"

#include "surface_generator/distance_transform.hpp"
#include "common/parallel_for.hpp"

#include <algorithm>
#include <cmath>

namespace {

using Point = std::array<double, 3>;
using GridPoint = std::array<std::size_t, 3>;

// g in grid steps, stored in a byte: 0 .. accessibleCap steps in units of 1 / kGUnits.
constexpr double kGUnits = 127;

// Distances beyond the probe radius and two steps need not be exact: the
// transform's values stop at this cap (squared steps).
double squaredCap(double reach)
{
    const double capSteps = std::ceil(reach) + 2;
    return capSteps * capSteps;
}

// The box of grid points [low, high) around a sphere.
std::array<GridPoint, 2> sphereBounds(const SurfaceGrid& grid, const Point& centre, double radius)
{
    const double h = grid.spacing;
    std::array<GridPoint, 2> bounds{};
    for (std::size_t k = 0; k < 3; ++k) {
        const double a = std::ceil((centre[k] - radius - grid.origin[k]) / h);
        const double b = std::floor((centre[k] + radius - grid.origin[k]) / h);
        bounds[0][k] = static_cast<std::size_t>(std::max(a, 0.0));
        bounds[1][k] = static_cast<std::size_t>(std::clamp(b + 1, 0.0, static_cast<double>(grid.dims[k])));
    }
    return bounds;
}

double offset(const SurfaceGrid& grid, std::size_t k, std::size_t i, const Point& centre)
{
    return grid.origin[k] + grid.spacing * static_cast<double>(i) - centre[k];
}

// An atom's value in the accessible field at a squared distance d2 from its centre.
float accessibleStep(const SurfaceAtom& atom, double d2, double probeRadius, double h)
{
    return static_cast<float>((std::sqrt(d2) - atom.radius - probeRadius) / h);
}

// Calls visit(boxIndex, squaredDistance) for every point of the box within
// `radius` of `centre` whose z index lies in [zBegin, zEnd).
template <class Visit>
void forEachPointInSphere(const SurfaceGrid& grid, const GridBox& box, const Point& centre, double radius,
                          std::size_t zBegin, std::size_t zEnd, Visit visit)
{
    auto [low, high] = sphereBounds(grid, centre, radius);
    for (std::size_t k = 0; k < 3; ++k) {
        low[k] = std::max(low[k], box.first[k]);
        high[k] = std::min(high[k], box.first[k] + box.dims[k]);
    }
    low[2] = std::max(low[2], zBegin);
    high[2] = std::min(high[2], zEnd);
    const double r2 = radius * radius;
    for (std::size_t z = low[2]; z < high[2]; ++z) {
        const double dz = offset(grid, 2, z, centre);
        for (std::size_t y = low[1]; y < high[1]; ++y) {
            const double dy = offset(grid, 1, y, centre);
            const double dyz = dy * dy + dz * dz;
            if (dyz > r2)
                continue;
            const std::size_t row = box.dims[0] * ((y - box.first[1]) + box.dims[1] * (z - box.first[2]));
            for (std::size_t x = low[0]; x < high[0]; ++x) {
                const double dx = offset(grid, 0, x, centre);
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
                                     field[i] = std::min(field[i], accessibleStep(atom, d2, probeRadius, h));
                                 });
    });
    return field;
}

std::vector<SurfaceAtom> atomsReaching(std::span<const SurfaceAtom> atoms, const SurfaceGrid& grid, const GridBox& box,
                                       double probeRadius)
{
    const double h = grid.spacing;
    std::vector<SurfaceAtom> near;
    for (const SurfaceAtom& atom : atoms) {
        const double reach = atom.radius + probeRadius + (accessibleCap + 1) * h;
        bool touches = true;
        for (std::size_t k = 0; k < 3; ++k) {
            const double low = grid.origin[k] + h * static_cast<double>(box.first[k]);
            const double high = grid.origin[k] + h * static_cast<double>(box.first[k] + box.dims[k] - 1);
            touches = touches && atom.centre[k] + reach >= low && atom.centre[k] - reach <= high;
        }
        if (touches)
            near.push_back(atom);
    }
    return near;
}

ProbeCentres::ProbeCentres(std::span<const SurfaceAtom> atoms, const AtomIndex& index, const SurfaceGrid& grid,
                           double probeRadius)
    : atoms_(atoms), index_(index), grid_(grid), probeRadius_(probeRadius)
{
    double maxRadius = 0;
    for (const SurfaceAtom& atom : atoms)
        maxRadius = std::max(maxRadius, atom.radius);
    // A step more than the atoms' spheres reach, against rounding.
    look_ = maxRadius + probeRadius + (accessibleCap + 1) * grid.spacing;
}

bool ProbeCentres::at(const GridPoint& p) const
{
    const double extra = probeRadius_ + accessibleCap * grid_.spacing;
    const Point centre{offset(grid_, 0, p[0], {}), offset(grid_, 1, p[1], {}), offset(grid_, 2, p[2], {})};
    for (const std::size_t i : index_.within(centre, look_)) {
        const SurfaceAtom& atom = atoms_[i];
        const double radius = atom.radius + extra;
        const auto [low, high] = sphereBounds(grid_, atom.centre, radius);
        bool inBounds = true;
        for (std::size_t k = 0; k < 3; ++k)
            inBounds = inBounds && p[k] >= low[k] && p[k] < high[k];
        if (!inBounds)
            continue;
        const double dx = offset(grid_, 0, p[0], atom.centre), dy = offset(grid_, 1, p[1], atom.centre),
                     dz = offset(grid_, 2, p[2], atom.centre);
        const double d2 = dx * dx + (dy * dy + dz * dz);
        if (d2 <= radius * radius && accessibleStep(atom, d2, probeRadius_, grid_.spacing) <= 0)
            return false;
    }
    return true;
}

// The transform's input at a point and its value once transformed (see below).
class TransformInput {
public:
    TransformInput(double probeRadius, double spacing)
        : h_(spacing), reach_(probeRadius / spacing), cap_(static_cast<float>(squaredCap(reach_)))
    {
    }

    // step: reachedCentreStep's byte; on return g in units of 1 / kGUnits.
    float start(unsigned char& step) const
    {
        const bool solvent = step != kNoReachedCentre;
        step = solvent ? step : 0;
        const double gSteps = step / kGUnits;
        return solvent ? static_cast<float>(-(2 * reach_ * gSteps + gSteps * gSteps)) : cap_;
    }
    float finish(float transformed, unsigned char g) const
    {
        const double gSteps = g / kGUnits;
        const double squared = std::max(gSteps * gSteps + transformed + 2 * gSteps * reach_, 0.0);
        return static_cast<float>((std::sqrt(squared) - gSteps - reach_) * h_);
    }

private:
    double h_;
    double reach_;
    float cap_;
};

// A grid point q is inside when the nearest place a probe centre can take is
// farther than the probe radius D. The places are the points outside every
// solvent-accessible sphere; each such grid point p stands for the ball of
// radius g(p) around it, its distance to the nearest sphere, which holds probe
// centres only. The distance from q to that ball is s - g with s = |q - p|.
// One distance transform finds the p that minimises s^2 - (2 D g + g^2), which
// equals (s - g)^2 exactly where s - g = D, on the surface, and carries g along;
// s - g then follows from that p's g. So the surface follows the spheres between
// the grid points instead of the grid's steps.
std::vector<float> excludedField(std::vector<float> accessible, std::vector<unsigned char> reached,
                                 std::array<std::size_t, 3> dims, double probeRadius, double spacing)
{
    parallelFor(reached.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            reached[i] = reachedCentreStep(accessible[i], reached[i] != 0);
    });
    excludedField(reached, accessible, dims, probeRadius, spacing);
    return accessible;
}

unsigned char reachedCentreStep(float accessible, bool reached)
{
    // Only probe centres reachable from outside count: a cavity's would carve an
    // inner surface, or tunnels where their reach meets the outside's.
    return reached && accessible > 0 ? static_cast<unsigned char>(std::lround(accessible * kGUnits))
                                     : kNoReachedCentre;
}

void excludedField(std::span<unsigned char> g, std::span<float> field, std::array<std::size_t, 3> dims,
                   double probeRadius, double spacing)
{
    const std::size_t n = g.size();
    const TransformInput input(probeRadius, spacing);
    parallelFor(n, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            field[i] = input.start(g[i]);
    });
    squaredDistanceTransform(field, g, dims);
    parallelFor(n, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            field[i] = input.finish(field[i], g[i]);
    });
}

float uniformExcludedValue(bool deepSolvent, double probeRadius, double spacing)
{
    // The transform leaves a field of one value as it is.
    const TransformInput input(probeRadius, spacing);
    unsigned char g = reachedCentreStep(static_cast<float>(accessibleCap), deepSolvent);
    const float transformed = input.start(g);
    return input.finish(transformed, g);
}

std::size_t excludedFieldReach(double probeRadius, double spacing)
{
    // Every transformed value is at most the cap, and the smallest input is that
    // of a probe centre accessibleCap steps from the spheres: a point farther than
    // this can never give a value that low.
    const double reach = probeRadius / spacing;
    const double lowest = -(2 * reach * accessibleCap + accessibleCap * accessibleCap);
    return static_cast<std::size_t>(std::ceil(std::sqrt(squaredCap(reach) - lowest)));
}
