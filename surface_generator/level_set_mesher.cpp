#include "surface_generator/level_set_mesher.hpp"

#include <openvdb/openvdb.h>
#include <openvdb/tools/SignedFloodFill.h>
#include <openvdb/tools/VolumeToMesh.h>

#include <cmath>

TriangleMesh meshPositiveRegion(std::span<const float> field, const SurfaceGrid& grid, const GridBox& box)
{
    openvdb::initialize();
    // A level set is negative inside; the band's outer value stands for everything beyond it.
    const auto band = static_cast<float>(3 * grid.spacing);
    auto levelSet = openvdb::FloatGrid::create(band);
    levelSet->setGridClass(openvdb::GRID_LEVEL_SET);
    {
        auto accessor = levelSet->getAccessor();
        const auto [nx, ny, nz] = box.dims;
        const auto coord = [&box](std::size_t k, std::size_t i) { return static_cast<int>(box.first[k] + i); };
        for (std::size_t z = 0; z < nz; ++z)
            for (std::size_t y = 0; y < ny; ++y)
                for (std::size_t x = 0; x < nx; ++x) {
                    const float value = -field[x + nx * (y + ny * z)];
                    if (std::abs(value) < band)
                        accessor.setValue(openvdb::Coord(coord(0, x), coord(1, y), coord(2, z)), value);
                }
    }
    // The inside beyond the band takes the inside's sign. A surface's field never
    // leaves the band on the inside and never steps across it between neighbours,
    // so this leaves every point off the band outside, as the background says. On
    // a part of the grid it would carry the inside's sign from the cut faces into
    // the solvent within: there the background stands as it is.
    if (box.numPoints() == grid.numPoints())
        openvdb::tools::signedFloodFill(levelSet->tree());

    std::vector<openvdb::Vec3s> points;
    std::vector<openvdb::Vec3I> triangles;
    std::vector<openvdb::Vec4I> quads;
    openvdb::tools::volumeToMesh(*levelSet, points, triangles, quads, 0.0, 0.0, false);

    TriangleMesh mesh;
    mesh.positions.reserve(3 * points.size());
    for (const openvdb::Vec3s& p : points)
        for (std::size_t k = 0; k < 3; ++k)
            mesh.positions.push_back(grid.origin[k] + grid.spacing * static_cast<double>(p[static_cast<int>(k)]));
    // volumeToMesh winds its polygons clockwise seen from outside: each is reversed.
    const auto add = [&mesh](unsigned a, unsigned b, unsigned c) {
        for (const unsigned corner : {a, c, b})
            mesh.triangles.push_back(static_cast<std::int32_t>(corner));
    };
    const auto squaredDistance = [&points](unsigned a, unsigned b) { return (points[a] - points[b]).lengthSqr(); };
    mesh.triangles.reserve(3 * (triangles.size() + 2 * quads.size()));
    for (const openvdb::Vec3I& t : triangles)
        add(t[0], t[1], t[2]);
    for (const openvdb::Vec4I& q : quads) {
        if (squaredDistance(q[0], q[2]) <= squaredDistance(q[1], q[3])) {
            add(q[0], q[1], q[2]);
            add(q[0], q[2], q[3]);
        } else {
            add(q[1], q[2], q[3]);
            add(q[1], q[3], q[0]);
        }
    }
    return mesh;
}
