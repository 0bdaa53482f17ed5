#include "surface_generator/exact_band.hpp"

#include "common/parallel_for.hpp"
#include "molecule/atom_index.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace {

using Point = std::array<double, 3>;
using GridPoint = std::array<std::size_t, 3>;

// The band of points refined, in grid steps of the transform's field: a missed
// groove lifts points outside the exact surface to up to two steps inside, but
// nearly all (999 in 1000 on hiv_A) to within one. Points already outside stay
// outside; where they place a crossing, the mesh's points move onto the exact
// surface afterwards.
constexpr double kAbove = 1;
// How far, in steps, a mesh point may lie from the exact surface to be moved onto it.
constexpr double kMeshOff = 0.5;
// Edge, in points, of the blocks of points that share one look-up of nearby atoms.
constexpr std::size_t kBlock = 4;
// How far around a place, in steps, a reached probe centre that sees it is looked
// for: two steps left 1.6 % of 3P3W's surface over grooves the probe reaches.
constexpr std::size_t kSight = 4;
// How far, in steps, the exact values keep the surface off the grid points.
constexpr double kOffZero = 1e-3;
// A place on a sphere counts as outside it (squared angstroms): it is computed
// from that sphere and carries its rounding.
constexpr double kOnSphere = 1e-6;

Point minus(const Point& a, const Point& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Point plus(const Point& a, const Point& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Point scaled(const Point& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
double dot(const Point& a, const Point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Point cross(const Point& a, const Point& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

struct Sphere {
    Point centre;
    double radius = 0;
};

struct Place {
    double distance = 0;
    Point x{};
};

// The points where spheres a, b and c meet (none, or two).
template <class Visit>
void meetingPoints(const Sphere& a, const Sphere& b, const Sphere& c, Visit visit)
{
    // x = a + alpha u + beta v + t n, on the two planes where a meets b and c.
    const Point u = minus(b.centre, a.centre), v = minus(c.centre, a.centre);
    const double uu = dot(u, u), uv = dot(u, v), vv = dot(v, v);
    const double det = uu * vv - uv * uv;
    if (det <= 0)
        return;
    const double p = (a.radius * a.radius - b.radius * b.radius + uu) / 2;
    const double r = (a.radius * a.radius - c.radius * c.radius + vv) / 2;
    const Point base = plus(scaled(u, (p * vv - r * uv) / det), scaled(v, (r * uu - p * uv) / det));
    const Point n = cross(u, v);
    const double t2 = (a.radius * a.radius - dot(base, base)) / dot(n, n);
    if (t2 < 0)
        return;
    const double t = std::sqrt(t2);
    visit(plus(a.centre, plus(base, scaled(n, t))));
    visit(plus(a.centre, minus(base, scaled(n, t))));
}

bool meet(const Sphere& a, const Sphere& b)
{
    const Point v = minus(a.centre, b.centre);
    return dot(v, v) < (a.radius + b.radius) * (a.radius + b.radius);
}

// A circle where two spheres meet.
struct Circle {
    Point centre;
    Point axis;  // unit normal of its plane
    double radius = 0;
};

// What the spheres give besides themselves: for each sphere, the circles where it
// meets a later one and that no sphere holds whole (a circle inside a sphere has no
// place outside them all), by the later one's index; and every point where three
// spheres meet that lies outside all other spheres. A sphere that holds a point of
// sphere i meets sphere i.
struct Contacts {
    std::vector<std::vector<std::pair<std::size_t, Circle>>> circles;
    std::vector<std::vector<Point>> corners;  // by the first of the three spheres
};

Contacts contacts(std::span<const Sphere> spheres, const AtomIndex& index, double largest)
{
    Contacts result;
    result.circles.resize(spheres.size());
    result.corners.resize(spheres.size());
    parallelFor(spheres.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const Sphere& a = spheres[i];
            std::vector<std::size_t> near = index.within(a.centre, a.radius + largest);
            std::erase_if(near, [&](std::size_t j) { return j == i || !meet(a, spheres[j]); });
            std::sort(near.begin(), near.end());
            const auto held = [&](const Point& x) {
                for (const std::size_t j : near) {
                    const Point v = minus(x, spheres[j].centre);
                    if (dot(v, v) < spheres[j].radius * spheres[j].radius - kOnSphere)
                        return true;
                }
                return false;
            };
            const auto later = std::upper_bound(near.begin(), near.end(), i);
            for (auto j = later; j != near.end(); ++j) {
                const Sphere& b = spheres[*j];
                const Point axis = minus(b.centre, a.centre);
                const double length = std::sqrt(dot(axis, axis));
                if (length <= std::abs(a.radius - b.radius))
                    continue;
                const Point e = scaled(axis, 1 / length);
                const double along = (length * length + a.radius * a.radius - b.radius * b.radius) / (2 * length);
                const Circle circle{plus(a.centre, scaled(e, along)), e,
                                    std::sqrt(a.radius * a.radius - along * along)};
                const bool heldWhole = std::any_of(near.begin(), near.end(), [&](std::size_t k) {
                    // The farthest point of the circle from the sphere's centre.
                    const Sphere& s = spheres[k];
                    const Point v = minus(s.centre, circle.centre);
                    const double height = dot(v, e);
                    const double off = std::sqrt(std::max(dot(v, v) - height * height, 0.0)) + circle.radius;
                    return height * height + off * off < s.radius * s.radius - kOnSphere;
                });
                if (!heldWhole)
                    result.circles[i].push_back({*j, circle});
                // Each triple once, from its first sphere.
                for (auto k = j + 1; k != near.end(); ++k)
                    if (meet(b, spheres[*k]))
                        meetingPoints(a, b, spheres[*k], [&](const Point& x) {
                            if (!held(x))
                                result.corners[i].push_back(x);
                        });
            }
        }
    });
    return result;
}

// The accessible spheres near one block of points, in the atoms' order, so that a
// point's value does not depend on the block it falls in, and the corners near it.
class NearestPlace {
public:
    // A circle where two of the close spheres meet, by their places in that list.
    struct CloseCircle {
        Circle circle;
        std::size_t first, second;
    };

    NearestPlace(std::vector<Sphere> spheres, std::vector<Sphere> close, std::vector<CloseCircle> circles,
                 std::vector<Point> corners, const ReachedCentres& reachedCentres, const SurfaceGrid& grid)
        : spheres_(std::move(spheres)), close_(std::move(close)), circles_(std::move(circles)),
          corners_(std::move(corners)), reached_(reachedCentres), grid_(grid), onBoundary_(close_.size(), 0)
    {
    }

    // The nearest place to q that a probe from outside can take, when nearer than
    // `bound`; otherwise one at distance `bound`.
    Place find(const Point& q, double bound)
    {
        around_.clear();
        boundary_.clear();
        double lowest = 0;  // the deepest q lies in a sphere: no place is nearer
        const Sphere* deepest = nullptr;
        double deepestDistance = 0;
        for (const Sphere& s : close_) {
            onBoundary_[static_cast<std::size_t>(&s - close_.data())] = 0;
            const Point v = minus(q, s.centre);
            const double d2 = dot(v, v);
            const double outer = s.radius + bound;
            if (d2 >= outer * outer)
                continue;
            around_.push_back(&s);
            const double d = std::sqrt(d2);
            if (d > s.radius - bound) {
                boundary_.push_back({&s, d});
                onBoundary_[static_cast<std::size_t>(&s - close_.data())] = 1;
            }
            if (s.radius - d > lowest) {
                lowest = s.radius - d;
                deepest = &s;
                deepestDistance = d;
            }
        }
        // The transform's value is an upper bound; where it meets the lower one it is exact.
        if (bound <= lowest + 1e-6)
            return {bound, q};
        places_.clear();
        const auto consider = [&](const Point& x) {
            const double d = std::sqrt(dot(minus(x, q), minus(x, q)));
            if (d < bound && outsideAll(x))
                places_.push_back({d, x});
        };
        // q projected onto the sphere it lies deepest in is as near as a place can
        // be: when that point is a place, no other is nearer.
        if (deepest && deepestDistance > 0) {
            consider(plus(deepest->centre, scaled(minus(q, deepest->centre), deepest->radius / deepestDistance)));
            if (!places_.empty() && seenFromOutside(places_.front().x))
                return places_.front();
            places_.clear();
        }
        for (const auto& [sphere, d] : boundary_)
            if (d > 0)
                consider(plus(sphere->centre, scaled(minus(q, sphere->centre), sphere->radius / d)));
        // A circle passes near q only if both its spheres do.
        for (const auto& [circle, first, second] : circles_) {
            if (!onBoundary_[first] || !onBoundary_[second])
                continue;
            Point w = minus(q, circle.centre);
            const double height = dot(w, circle.axis);
            if (std::abs(height) >= bound)
                continue;
            w = minus(w, scaled(circle.axis, height));
            const double off = std::sqrt(dot(w, w));
            if (off > 0 && height * height + (off - circle.radius) * (off - circle.radius) < bound * bound)
                consider(plus(circle.centre, scaled(w, circle.radius / off)));
        }
        // Corners are outside every sphere already.
        for (const Point& x : corners_) {
            const double d = std::sqrt(dot(minus(x, q), minus(x, q)));
            if (d < bound)
                places_.push_back({d, x});
        }
        std::sort(places_.begin(), places_.end(),
                  [](const Place& a, const Place& b) { return a.distance < b.distance; });
        for (const Place& place : places_)
            if (seenFromOutside(place.x))
                return place;
        return {bound, q};
    }

private:
    struct Near {
        const Sphere* sphere;
        double distance;  // of its centre from q
    };

    bool outsideAll(const Point& x) const
    {
        for (const Sphere* s : around_) {
            const Point v = minus(x, s->centre);
            if (dot(v, v) < s->radius * s->radius - kOnSphere)
                return false;
        }
        return true;
    }

    // Whether a reached probe centre of the grid near x sees it along a segment
    // outside every sphere. The nearest centres are tried first.
    bool seenFromOutside(const Point& x)
    {
        const double h = grid_.spacing;
        const double longest = static_cast<double>(kSight + 1) * std::sqrt(3.0) * h;
        blocking_.clear();
        for (const Sphere& s : spheres_) {
            const Point v = minus(s.centre, x);
            const double reach = s.radius + longest;
            if (dot(v, v) < reach * reach)
                blocking_.push_back(&s);
        }
        GridPoint cell{};
        for (std::size_t k = 0; k < 3; ++k)
            cell[k] = static_cast<std::size_t>(std::floor((x[k] - grid_.origin[k]) / h));
        for (const std::array<int, 3>& offset : sightOffsets()) {
            GridPoint p{};
            for (std::size_t k = 0; k < 3; ++k)
                p[k] = cell[k] + static_cast<std::size_t>(offset[k]);  // wraps below zero, then fails the test
            if (reached_.at(p) && clearSegment(x, gridPosition(p)))
                return true;
        }
        return false;
    }

    // The grid points around a place's cell, nearest to its middle first.
    static const std::vector<std::array<int, 3>>& sightOffsets()
    {
        static const std::vector<std::array<int, 3>> offsets = [] {
            std::vector<std::array<int, 3>> result;
            const int low = 1 - static_cast<int>(kSight), high = static_cast<int>(kSight);
            for (int z = low; z <= high; ++z)
                for (int y = low; y <= high; ++y)
                    for (int x = low; x <= high; ++x)
                        result.push_back({x, y, z});
            const auto fromMiddle = [](const std::array<int, 3>& o) {
                double sum = 0;
                for (const int c : o)
                    sum += (c - 0.5) * (c - 0.5);
                return sum;
            };
            std::stable_sort(result.begin(), result.end(),
                             [&](const auto& a, const auto& b) { return fromMiddle(a) < fromMiddle(b); });
            return result;
        }();
        return offsets;
    }

    Point gridPosition(const GridPoint& p) const
    {
        Point result;
        for (std::size_t k = 0; k < 3; ++k)
            result[k] = grid_.origin[k] + grid_.spacing * static_cast<double>(p[k]);
        return result;
    }

    bool clearSegment(const Point& x, const Point& y) const
    {
        const Point step = minus(y, x);
        const double length2 = dot(step, step);
        for (const Sphere* s : blocking_) {
            const Point toCentre = minus(s->centre, x);
            const double t = length2 > 0 ? std::clamp(dot(toCentre, step) / length2, 0.0, 1.0) : 0.0;
            const Point gap = minus(toCentre, scaled(step, t));
            if (dot(gap, gap) < s->radius * s->radius - kOnSphere)
                return false;
        }
        return true;
    }

    std::vector<Sphere> spheres_;  // those a segment from a place can meet
    std::vector<Sphere> close_;  // those a place near the block can lie in
    std::vector<CloseCircle> circles_;
    std::vector<Point> corners_;  // points where three spheres meet outside all others
    const ReachedCentres& reached_;
    const SurfaceGrid& grid_;
    std::vector<const Sphere*> around_;  // spheres a place near q can lie in
    std::vector<Near> boundary_;         // spheres whose boundary passes near q
    std::vector<Place> places_;
    std::vector<unsigned char> onBoundary_;  // by close_: whether the sphere is in boundary_
    std::vector<const Sphere*> blocking_;  // spheres a segment from a place can meet
};

struct Update {
    std::size_t index;
    float value;
};

} // namespace

std::vector<unsigned char> reachedProbeCentres(std::span<const float> accessible,
                                               std::span<const unsigned char> reached)
{
    std::vector<unsigned char> centres(accessible.size());
    parallelFor(centres.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            centres[i] = reached[i] != 0 && accessible[i] > 0;
    });
    return centres;
}

struct ExactSurface::Places {
    Places(std::span<const SurfaceAtom> atoms, const ReachedCentres& reachedCentres, const SurfaceGrid& grid,
           double probeRadius)
        : index_(surfaceAtomIndex(atoms)), reached_(reachedCentres), grid_(grid)
    {
        double largest = 0;
        for (const SurfaceAtom& atom : atoms) {
            spheres_.push_back({atom.centre, atom.radius + probeRadius});
            largest = std::max(largest, atom.radius + probeRadius);
        }
        contacts_ = contacts(spheres_, index_, largest);
        const double h = grid.spacing;
        const double blockHalfDiagonal = 0.5 * static_cast<double>(kBlock) * std::sqrt(3.0) * h;
        reach_ = probeRadius + kAbove * h + blockHalfDiagonal;
        lookAround_ = largest + reach_ + static_cast<double>(kSight + 1) * std::sqrt(3.0) * h;
    }

    // The places for the points of the block of grid cells from `first` (kBlock
    // cells along each axis), whose points lie within kAbove steps of probe + the
    // exact surface; passing: scratch of one entry per atom, all zero.
    NearestPlace block(const GridPoint& first, std::vector<std::size_t>& passing) const
    {
        Point middle;
        for (std::size_t k = 0; k < 3; ++k)
            middle[k] = grid_.origin[k] +
                        grid_.spacing * (static_cast<double>(first[k]) + 0.5 * static_cast<double>(kBlock));
        std::vector<std::size_t> near = index_.within(middle, lookAround_);
        std::sort(near.begin(), near.end());
        std::vector<Sphere> spheres;
        spheres.reserve(near.size());
        std::vector<Sphere> close;
        for (const std::size_t a : near) {
            const Sphere& sphere = spheres_[a];
            spheres.push_back(sphere);
            const double d = std::sqrt(dot(minus(middle, sphere.centre), minus(middle, sphere.centre)));
            if (d < sphere.radius + reach_)
                close.push_back(sphere);
            passing[a] = std::abs(d - sphere.radius) < reach_ ? close.size() : 0;
        }
        // The corners and circles of the spheres that pass near the block.
        std::vector<NearestPlace::CloseCircle> circles;
        std::vector<Point> corners;
        for (const std::size_t a : near) {
            if (!passing[a])
                continue;
            corners.insert(corners.end(), contacts_.corners[a].begin(), contacts_.corners[a].end());
            for (const auto& [b, circle] : contacts_.circles[a]) {
                Point w = minus(middle, circle.centre);
                const double height = dot(w, circle.axis);
                w = minus(w, scaled(circle.axis, height));
                const double off = std::sqrt(dot(w, w)) - circle.radius;
                if (passing[b] && height * height + off * off < reach_ * reach_)
                    circles.push_back({circle, passing[a] - 1, passing[b] - 1});
            }
        }
        for (const std::size_t a : near)
            passing[a] = 0;
        return NearestPlace(std::move(spheres), std::move(close), std::move(circles), std::move(corners), reached_,
                            grid_);
    }

    std::size_t atomCount() const { return spheres_.size(); }

    AtomIndex index_;
    std::vector<Sphere> spheres_;
    Contacts contacts_;
    const ReachedCentres& reached_;
    const SurfaceGrid& grid_;
    double reach_ = 0;       // how far from a block's middle its places and their spheres lie
    double lookAround_ = 0;  // and the spheres that can hide them from a probe centre
};

ExactSurface::ExactSurface(std::span<const SurfaceAtom> atoms, const ReachedCentres& reachedCentres,
                           const SurfaceGrid& grid, double probeRadius)
    : places_(std::make_unique<Places>(atoms, reachedCentres, grid, probeRadius)), grid_(grid),
      probeRadius_(probeRadius)
{
}

ExactSurface::~ExactSurface() = default;

void ExactSurface::refine(std::span<float> field, const GridBox& box) const
{
    const Places& places = *places_;
    const SurfaceGrid& grid = grid_;
    const double probeRadius = probeRadius_;
    const double h = grid.spacing;
    std::array<std::size_t, 3> blocks{};
    for (std::size_t k = 0; k < 3; ++k)
        blocks[k] = (box.dims[k] + kBlock - 1) / kBlock;
    std::vector<Update> updates;
    std::mutex updatesMutex;
    parallelFor(blocks[0] * blocks[1] * blocks[2], [&](std::size_t begin, std::size_t end) {
        std::vector<Update> found;
        std::vector<std::size_t> band;
        std::vector<std::size_t> passing(places.atomCount(), 0);
        for (std::size_t b = begin; b < end; ++b) {
            const GridPoint first{box.first[0] + kBlock * (b % blocks[0]),
                                  box.first[1] + kBlock * (b / blocks[0] % blocks[1]),
                                  box.first[2] + kBlock * (b / (blocks[0] * blocks[1]))};
            std::array<std::size_t, 3> dims{};
            for (std::size_t k = 0; k < 3; ++k)
                dims[k] = std::min(kBlock, box.first[k] + box.dims[k] - first[k]);
            band.clear();
            for (std::size_t z = 0; z < dims[2]; ++z)
                for (std::size_t y = 0; y < dims[1]; ++y)
                    for (std::size_t x = 0; x < dims[0]; ++x) {
                        const std::size_t i = box.index({first[0] + x, first[1] + y, first[2] + z});
                        if (field[i] > 0 && field[i] < kAbove * h)
                            band.push_back(i);
                    }
            if (band.empty())
                continue;
            NearestPlace nearest = places.block(first, passing);
            for (const std::size_t i : band) {
                const GridPoint p = box.point(i);
                Point q;
                for (std::size_t k = 0; k < 3; ++k)
                    q[k] = grid.origin[k] + h * static_cast<double>(p[k]);
                const double bound = static_cast<double>(field[i]) + probeRadius;
                const double d = nearest.find(q, bound).distance;
                // A value of zero puts the surface on the grid point, where the
                // cells around it would share collapsed triangles.
                const double value = d - probeRadius;
                if (d < bound)
                    found.push_back({i, static_cast<float>(std::abs(value) < kOffZero * h ? -kOffZero * h : value)});
            }
        }
        const std::lock_guard lock(updatesMutex);
        updates.insert(updates.end(), found.begin(), found.end());
    });
    // Applied once all are found: each point's value reads only the transform's.
    for (const Update& u : updates)
        field[u.index] = std::min(field[u.index], u.value);
}

void ExactSurface::project(std::span<double> positions) const
{
    if (positions.empty())
        return;
    const Places& places = *places_;
    const SurfaceGrid& grid = grid_;
    const double probeRadius = probeRadius_;
    const double h = grid.spacing;
    // The points by the block of cells that holds them.
    const auto blockOf = [&](std::size_t i) {
        GridPoint first{};
        for (std::size_t k = 0; k < 3; ++k) {
            const double cell = std::floor((positions[3 * i + k] - grid.origin[k]) / h);
            first[k] = static_cast<std::size_t>(std::max(cell, 0.0)) / kBlock * kBlock;
        }
        return first;
    };
    std::vector<std::pair<GridPoint, std::size_t>> order;
    order.reserve(positions.size() / 3);
    for (std::size_t i = 0; i < positions.size() / 3; ++i)
        order.push_back({blockOf(i), i});
    std::sort(order.begin(), order.end());
    std::vector<std::size_t> starts;
    for (std::size_t j = 0; j < order.size(); ++j)
        if (j == 0 || order[j].first != order[j - 1].first)
            starts.push_back(j);
    starts.push_back(order.size());
    parallelFor(starts.size() - 1, [&](std::size_t begin, std::size_t end) {
        std::vector<std::size_t> passing(places.atomCount(), 0);
        for (std::size_t b = begin; b < end; ++b) {
            NearestPlace nearest = places.block(order[starts[b]].first, passing);
            for (std::size_t j = starts[b]; j < starts[b + 1]; ++j) {
                double* v = &positions[3 * order[j].second];
                const Point q{v[0], v[1], v[2]};
                const double bound = probeRadius + kMeshOff * h;
                const Place place = nearest.find(q, bound);
                if (place.distance < bound && place.distance > 0)
                    for (std::size_t k = 0; k < 3; ++k)
                        v[k] = place.x[k] + (q[k] - place.x[k]) * (probeRadius / place.distance);
            }
        }
    });
}

std::size_t exactBandReach(double probeRadius, double spacing)
{
    // A place lies within probe + kAbove steps of its point; its seeing centre
    // within kSight + 1 steps of it along each axis.
    return static_cast<std::size_t>(std::ceil(probeRadius / spacing + kAbove)) + kSight + 1;
}
