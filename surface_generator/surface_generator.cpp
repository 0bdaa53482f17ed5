#include "surface_generator/surface_generator.hpp"

#include "surface_generator/atom_index.hpp"
#include "surface_generator/atom_properties.hpp"
#include "surface_generator/distance_transform.hpp"
#include "surface_generator/parallel_for.hpp"
#include "surface_generator/level_set_mesher.hpp"

#include <algorithm>
#include <cmath>

namespace {

using Point = std::array<double, 3>;

// Calls visit(gridIndex, squaredDistance) for every grid point within `radius` of
// `centre` whose z index lies in [zBegin, zEnd).
template <class Visit>
void forEachPointInSphere(const SurfaceGrid& grid, const Point& centre, double radius, std::size_t zBegin,
                          std::size_t zEnd, Visit visit)
{
    const double h = grid.spacing;
    std::array<std::size_t, 3> low{}, high{};
    for (std::size_t k = 0; k < 3; ++k) {
        const double a = std::ceil((centre[k] - radius - grid.origin[k]) / h);
        const double b = std::floor((centre[k] + radius - grid.origin[k]) / h);
        low[k] = static_cast<std::size_t>(std::max(a, 0.0));
        high[k] = static_cast<std::size_t>(std::clamp(b + 1, 0.0, static_cast<double>(grid.dims[k])));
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
            const std::size_t row = grid.dims[0] * (y + grid.dims[1] * z);
            for (std::size_t x = low[0]; x < high[0]; ++x) {
                const double dx = grid.origin[0] + h * static_cast<double>(x) - centre[0];
                const double d2 = dx * dx + dyz;
                if (d2 <= r2)
                    visit(row + x, d2);
            }
        }
    }
}

// Runs visit over the spheres of all atoms (atom radius + extra), both cores
// taking a slab of z each so that no grid point is visited by two threads.
template <class Visit>
void forEachAtomSphere(const SurfaceGrid& grid, std::span<const SurfaceAtom> atoms, double extra, Visit visit)
{
    parallelFor(grid.dims[2], [&](std::size_t zBegin, std::size_t zEnd) {
        for (const SurfaceAtom& atom : atoms)
            forEachPointInSphere(grid, atom.centre, atom.radius + extra, zBegin, zEnd,
                                 [&](std::size_t i, double d2) { visit(atom, i, d2); });
    });
}

// Marks the grid points of a region (inRegion(index)) that can be reached from
// the grid's faces through neighbouring points of the region. The grid's faces
// lie in the solvent, two steps away from every sphere, so they belong to the
// region and the walk inside needs no bounds checks.
template <class InRegion>
std::vector<unsigned char> reachableFromOutside(const SurfaceGrid& grid, InRegion inRegion)
{
    const auto [nx, ny, nz] = grid.dims;
    std::vector<unsigned char> reached(grid.numPoints(), 0);
    std::vector<std::size_t> frontier, next;
    const auto visit = [&](std::size_t i) {
        if (!reached[i] && inRegion(i)) {
            reached[i] = 1;
            next.push_back(i);
        }
    };
    for (std::size_t z = 0; z < nz; ++z)
        for (std::size_t y = 0; y < ny; ++y)
            for (std::size_t x = 0; x < nx; ++x) {
                const bool border = x == 0 || y == 0 || z == 0 || x + 1 == nx || y + 1 == ny || z + 1 == nz;
                if (border)
                    reached[x + nx * (y + ny * z)] = 1;
            }
    const std::size_t strides[] = {1, nx, nx * ny};
    for (std::size_t z = 1; z + 1 < nz; ++z)
        for (std::size_t y = 1; y + 1 < ny; ++y)
            for (std::size_t x = 1; x + 1 < nx; ++x)
                if (x == 1 || y == 1 || z == 1 || x + 2 == nx || y + 2 == ny || z + 2 == nz)
                    visit(x + nx * (y + ny * z));
    while (!next.empty()) {
        std::swap(frontier, next);
        next.clear();
        for (const std::size_t i : frontier)
            for (const std::size_t stride : strides) {
                visit(i - stride);
                visit(i + stride);
            }
    }
    return reached;
}

// The signed field of the solvent-excluded volume: positive inside, in angstroms.
//
// A grid point q is inside when the nearest place a probe centre can take is
// farther than the probe radius D. The places are the points outside every
// solvent-accessible sphere; each such grid point p stands for the ball of
// radius g(p) around it, its distance to the nearest sphere, which holds probe
// centres only. The distance from q to that ball is s - g with s = |q - p|.
// One distance transform finds the p that minimises s^2 - (2 D g + g^2), which
// equals (s - g)^2 exactly where s - g = D, on the surface, and carries g along;
// s - g then follows from that p's g. So the surface follows the spheres between
// the grid points instead of the grid's steps.
std::vector<float> excludedField(std::span<const SurfaceAtom> atoms, const SurfaceGrid& grid, double probe)
{
    const std::size_t n = grid.numPoints();
    const double h = grid.spacing;
    // g in grid steps, stored in a byte: 0 .. kMaxG steps in units of 1 / kGUnits.
    constexpr double kMaxG = 2, kGUnits = 127;
    std::vector<float> field(n, static_cast<float>(kMaxG));
    forEachAtomSphere(grid, atoms, probe + kMaxG * h, [&](const SurfaceAtom& atom, std::size_t i, double d2) {
        field[i] = std::min(field[i], static_cast<float>((std::sqrt(d2) - atom.radius - probe) / h));
    });
    // Only probe centres reachable from outside count: a cavity's probes would
    // carve an inner surface, or tunnels where their reach meets the outside's.
    std::vector<unsigned char> g = reachableFromOutside(grid, [&](std::size_t i) { return field[i] > 0; });
    // Inside the spheres no probe centre can be; distances beyond the probe
    // radius and two steps need not be exact.
    const double reach = probe / h;
    const double capSteps = std::ceil(reach) + 2;
    const auto cap = static_cast<float>(capSteps * capSteps);
    parallelFor(n, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const bool solvent = g[i] != 0 && field[i] > 0;
            g[i] = solvent ? static_cast<unsigned char>(std::lround(field[i] * kGUnits)) : 0;
            const double gSteps = g[i] / kGUnits;
            field[i] = solvent ? static_cast<float>(-(2 * reach * gSteps + gSteps * gSteps)) : cap;
        }
    });
    squaredDistanceTransform(field, g, grid.dims);
    parallelFor(n, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const double gSteps = g[i] / kGUnits;
            const double squared = std::max(gSteps * gSteps + field[i] + 2 * gSteps * reach, 0.0);
            field[i] = static_cast<float>((std::sqrt(squared) - gSteps - reach) * h);
        }
    });
    return field;
}

// Unit area-weighted averages of the normals of the triangles around each point.
std::vector<double> pointNormals(const TriangleMesh& mesh)
{
    std::vector<double> normals(mesh.positions.size(), 0.0);
    const auto at = [&mesh](std::int32_t i) { return &mesh.positions[3 * static_cast<std::size_t>(i)]; };
    for (std::size_t t = 0; t < mesh.triangles.size(); t += 3) {
        const double* a = at(mesh.triangles[t]);
        const double* b = at(mesh.triangles[t + 1]);
        const double* c = at(mesh.triangles[t + 2]);
        const Point u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const Point v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const Point n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        for (std::size_t k = 0; k < 3; ++k)
            for (std::size_t j = 0; j < 3; ++j)
                normals[3 * static_cast<std::size_t>(mesh.triangles[t + k]) + j] += n[j];
    }
    for (std::size_t i = 0; i < normals.size(); i += 3) {
        const double length = std::hypot(normals[i], normals[i + 1], normals[i + 2]);
        for (std::size_t j = 0; j < 3; ++j)
            normals[i + j] /= length;
    }
    return normals;
}

std::vector<double> nearestAtomColors(std::span<const SurfaceAtom> atoms, const std::vector<double>& positions)
{
    std::vector<Point> centres;
    centres.reserve(atoms.size());
    for (const SurfaceAtom& atom : atoms)
        centres.push_back(atom.centre);
    const AtomIndex index(std::move(centres));
    std::vector<double> colors(positions.size());
    parallelFor(positions.size() / 3, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const Point& color = atoms[index.nearest({positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]})].color;
            std::copy(color.begin(), color.end(), colors.begin() + static_cast<std::ptrdiff_t>(3 * i));
        }
    });
    return colors;
}

} // namespace

std::vector<SurfaceAtom> surfaceAtoms(const AtomList& atoms)
{
    std::vector<SurfaceAtom> result;
    result.reserve(atoms.atoms.size());
    for (const PdbAtom& atom : atoms.atoms)
        result.push_back({atom.coord, atomRadius(atom.atomName), atomColor(atom.atomName)});
    return result;
}

SurfaceGrid surfaceGridFor(std::span<const SurfaceAtom> atoms, const SurfaceSettings& settings)
{
    std::vector<Point> centres;
    double maxRadius = 0;
    for (const SurfaceAtom& atom : atoms) {
        centres.push_back(atom.centre);
        maxRadius = std::max(maxRadius, atom.radius);
    }
    return planSurfaceGrid(centres, maxRadius, settings.probeRadius, settings.gridSpacing);
}

std::unique_ptr<SurfaceObject> generateSurface(std::span<const SurfaceAtom> atoms, const SurfaceSettings& settings)
{
    if (atoms.empty())
        return std::make_unique<SurfaceObject>(std::vector<double>{}, std::vector<double>{},
                                               std::vector<std::int32_t>{});
    const SurfaceGrid grid = surfaceGridFor(atoms, settings);
    TriangleMesh mesh;
    {
        std::vector<float> field = excludedField(atoms, grid, settings.probeRadius);
        // Solvent that no probe from outside can reach is filled.
        const std::vector<unsigned char> outside =
            reachableFromOutside(grid, [&field](std::size_t i) { return field[i] <= 0; });
        parallelFor(field.size(), [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i)
                if (!outside[i] && field[i] <= 0)
                    field[i] = 1e-3f;
        });
        mesh = meshPositiveRegion(field, grid);
    }
    std::vector<double> normals = pointNormals(mesh);
    std::vector<double> colors = nearestAtomColors(atoms, mesh.positions);
    auto surface = std::make_unique<SurfaceObject>(std::move(mesh.positions), std::move(normals),
                                                   std::move(mesh.triangles));
    surface->setColors(colors);
    return surface;
}
