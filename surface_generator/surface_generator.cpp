/*
 * Turns atoms into a coloured triangle surface. generateSurface plans a grid around the atoms, has
 * wholeSurfaceMesh build the mesh on it, adds point normals, then colours the points. The atom
 * span and the index built from it go together: a position returned by the index is used directly
 * in the span, so both must keep the same order. fillUnreached stands apart from this path and
 * works on a raw field, not on a mesh.
 */
#include "surface_generator/surface_generator.hpp"

#include "surface_generator/atom_properties.hpp"
#include "surface_generator/surface_tiles.hpp"
#include "common/parallel_for.hpp"

#include <algorithm>
#include <cmath>

namespace {

using Point = std::array<double, 3>;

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
        // The cross product is twice the triangle's area long, so plain summing weights by area.
        // Corners (0,0,0), (2,0,0), (0,2,0) give (0,0,4): length 4 for area 2, pointing to the
        // side that sees them counter-clockwise.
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

std::vector<double> nearestAtomColors(std::span<const SurfaceAtom> atoms, const AtomIndex& index,
                                      const std::vector<double>& positions)
{
    std::vector<double> colors(positions.size());
    // Ranges write separate triples of the presized array, so the threads need no lock.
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
    // The largest radius sets the margin: with 1.8 here, a probe of 1.4 and a spacing of 0.5, the
    // box reaches at least 1.8 + 1.4 + 2 * 0.5 = 4.2 beyond the outermost centres.
    return planSurfaceGrid(centres, maxRadius, settings.probeRadius, settings.gridSpacing);
}

AtomIndex surfaceAtomIndex(std::span<const SurfaceAtom> atoms)
{
    std::vector<Point> centres;
    centres.reserve(atoms.size());
    for (const SurfaceAtom& atom : atoms)
        centres.push_back(atom.centre);
    return AtomIndex(std::move(centres));
}

std::unique_ptr<SurfaceObject> surfaceOfMesh(TriangleMesh mesh)
{
    // Must come before the return, which moves the positions and triangles out of the mesh.
    std::vector<double> normals = pointNormals(mesh);
    return std::make_unique<SurfaceObject>(std::move(mesh.positions), std::move(normals), std::move(mesh.triangles));
}

void colorByNearestAtom(SurfaceObject& surface, std::span<const SurfaceAtom> atoms, const AtomIndex& index)
{
    surface.setColors(nearestAtomColors(atoms, index, surface.points));
}

std::unique_ptr<SurfaceObject> generateSurface(std::span<const SurfaceAtom> atoms, const SurfaceSettings& settings)
{
    // Without atoms the planned grid would have no points and no atom could give a colour, so this
    // returns first.
    if (atoms.empty())
        return std::make_unique<SurfaceObject>(std::vector<double>{}, std::vector<double>{},
                                               std::vector<std::int32_t>{});
    const SurfaceGrid grid = surfaceGridFor(atoms, settings);
    TriangleMesh mesh = wholeSurfaceMesh(atoms, grid, settings);
    std::unique_ptr<SurfaceObject> surface = surfaceOfMesh(std::move(mesh));
    colorByNearestAtom(*surface, atoms, surfaceAtomIndex(atoms));
    return surface;
}

void fillUnreached(std::span<float> field, std::span<const unsigned char> reached)
{
    // Zero counts as solvent too. An unreached -0.7 becomes 0.001, just inside; an unreached 0.3
    // and a reached -0.7 stay. reached must be at least as long as field.
    parallelFor(field.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            if (!reached[i] && field[i] <= 0)
                field[i] = kFilledSolvent;
    });
}
