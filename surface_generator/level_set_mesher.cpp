#include "surface_generator/level_set_mesher.hpp"

#include <openvdb/openvdb.h>
#include <openvdb/tools/SignedFloodFill.h>
#include <openvdb/tools/VolumeToMesh.h>

#include <cmath>

struct LevelSetBand::Grid {
    openvdb::FloatGrid::Ptr levelSet;
    float band = 0;
};

namespace {

openvdb::Coord coordOf(const std::array<std::size_t, 3>& p)
{
    return {static_cast<int>(p[0]), static_cast<int>(p[1]), static_cast<int>(p[2])};
}

} // namespace

LevelSetBand::LevelSetBand(const SurfaceGrid& grid) : levelSet_(std::make_unique<Grid>()), grid_(grid)
{
    openvdb::initialize();
    // A level set is negative inside; the band's outer value stands for everything beyond it.
    levelSet_->band = static_cast<float>(3 * grid.spacing);
    levelSet_->levelSet = openvdb::FloatGrid::create(levelSet_->band);
    levelSet_->levelSet->setGridClass(openvdb::GRID_LEVEL_SET);
}

LevelSetBand::~LevelSetBand() = default;

bool LevelSetBand::holds(float value) const { return std::abs(value) < levelSet_->band; }

void LevelSetBand::add(std::span<const float> field, const GridBox& box) { add(field, box, box); }

void LevelSetBand::add(std::span<const float> field, const GridBox& box, const GridBox& part)
{
    const std::lock_guard lock(adding_);
    auto accessor = levelSet_->levelSet->getAccessor();
    std::array<std::size_t, 3> p{};
    for (p[2] = part.first[2]; p[2] < part.first[2] + part.dims[2]; ++p[2])
        for (p[1] = part.first[1]; p[1] < part.first[1] + part.dims[1]; ++p[1]) {
            p[0] = part.first[0];
            const float* row = &field[box.index(p)];
            for (std::size_t x = 0; x < part.dims[0]; ++x, ++p[0])
                if (holds(row[x]))
                    accessor.setValue(coordOf(p), -row[x]);
        }
}

void LevelSetBand::fill(const GridBox& box, float value)
{
    if (!holds(value))
        return;
    const std::lock_guard lock(adding_);
    auto accessor = levelSet_->levelSet->getAccessor();
    std::array<std::size_t, 3> p{};
    for (p[2] = box.first[2]; p[2] < box.first[2] + box.dims[2]; ++p[2])
        for (p[1] = box.first[1]; p[1] < box.first[1] + box.dims[1]; ++p[1])
            for (p[0] = box.first[0]; p[0] < box.first[0] + box.dims[0]; ++p[0])
                accessor.setValue(coordOf(p), -value);
}

void LevelSetBand::set(const std::array<std::size_t, 3>& p, float value)
{
    if (holds(value))
        levelSet_->levelSet->tree().setValue(coordOf(p), -value);
}

TriangleMesh LevelSetBand::mesh(bool wholeGrid)
{
    // The inside beyond the band takes the inside's sign. A surface's field never
    // leaves the band on the inside and never steps across it between neighbours,
    // so this leaves every point off the band outside, as the background says. On
    // a part of the grid it would carry the inside's sign from the cut faces into
    // the solvent within: there the background stands as it is.
    if (wholeGrid)
        openvdb::tools::signedFloodFill(levelSet_->levelSet->tree());

    std::vector<openvdb::Vec3s> points;
    std::vector<openvdb::Vec3I> triangles;
    std::vector<openvdb::Vec4I> quads;
    openvdb::tools::volumeToMesh(*levelSet_->levelSet, points, triangles, quads, 0.0, 0.0, false);
    levelSet_->levelSet.reset();

    TriangleMesh mesh;
    mesh.positions.reserve(3 * points.size());
    for (const openvdb::Vec3s& p : points)
        for (std::size_t k = 0; k < 3; ++k)
            mesh.positions.push_back(grid_.origin[k] + grid_.spacing * static_cast<double>(p[static_cast<int>(k)]));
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

TriangleMesh meshPositiveRegion(std::span<const float> field, const SurfaceGrid& grid, const GridBox& box)
{
    LevelSetBand band(grid);
    band.add(field, box);
    return band.mesh(box.numPoints() == grid.numPoints());
}
