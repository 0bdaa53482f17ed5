// The whole surface made a tile at a time (surface_tiles.hpp) against the path the
// program took before: every step on the whole grid at once, the walks from
// outside over a byte a point. The meshes must be the same points and triangles in
// the same order, bit for bit.
//
// cavity_slab.pdb spans two tiles along x, with a filled tunnel and a channel
// whose mouth a probe of 1.4 A just clears (1.7 A does not) running across the
// tiles' border; large_3p3w.pdb.gz (3P3W) spans twelve tiles.

#include "surface_generator/surface_tiles.hpp"

#include "molecule/structure_file.hpp"
#include "surface_generator/exact_band.hpp"
#include "surface_generator/excluded_field.hpp"
#include "surface_generator/grid_bits.hpp"
#include "surface_generator/outside_reach.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

namespace {

using GridPoint = std::array<std::size_t, 3>;

// generateSurface's mesh as the program made it on the whole grid at once.
TriangleMesh wholeGridMesh(std::span<const SurfaceAtom> atoms, const SurfaceGrid& grid,
                           const SurfaceSettings& settings)
{
    const GridBox box = wholeBox(grid);
    std::vector<float> field = accessibleField(atoms, grid, box, settings.probeRadius);
    std::vector<unsigned char> reached =
        reachableFromOutside(grid, box, [&field](std::size_t i) { return field[i] > 0; });
    const std::vector<unsigned char> centres = reachedProbeCentres(field, reached);
    field = excludedField(std::move(field), std::move(reached), box.dims, settings.probeRadius, grid.spacing);
    const ReachedCentres reachedCentres(centres, box);
    std::optional<ExactSurface> exact;
    if (settings.exact) {
        exact.emplace(atoms, reachedCentres, grid, settings.probeRadius);
        exact->refine(field, box);
    }
    fillUnreached(field, reachableFromOutside(grid, box, [&field](std::size_t i) { return field[i] <= 0; }));
    TriangleMesh mesh = meshPositiveRegion(field, grid, box);
    if (exact)
        exact->project(mesh.positions);
    return mesh;
}

TEST(SurfaceTiles, MakeTheMeshOfTheWholeGridBitForBit)
{
    struct Case {
        std::string file;
        SurfaceSettings settings;
    };
    const Case cases[] = {
        {"cavity_slab.pdb", {1.4, 0.5, false}},
        {"cavity_slab.pdb", {1.7, 0.5, false}},
        {"cavity_slab.pdb", {1.4, 0.5, true}},
        {"cavity_slab.pdb", {0.2, 0.35, false}},
        {"large_3p3w.pdb.gz", {1.4, 0.5, false}},
    };
    for (const Case& c : cases) {
        StructureReading reading = readStructureFile(std::string(PV_TEST_DATA "/") + c.file, EmptyFileNotice::silent);
        ASSERT_TRUE(reading.structure) << c.file;
        const std::vector<SurfaceAtom> atoms = surfaceAtoms(*reading.structure->atoms);
        const SurfaceGrid grid = surfaceGridFor(atoms, c.settings);
        const TriangleMesh tiled = wholeSurfaceMesh(atoms, grid, c.settings);
        const TriangleMesh whole = wholeGridMesh(atoms, grid, c.settings);
        const std::string label = c.file + " probe " + std::to_string(c.settings.probeRadius) + " grid " +
                                  std::to_string(c.settings.gridSpacing) + (c.settings.exact ? " exact" : "");
        EXPECT_GT(whole.triangles.size(), 0u) << label;
        EXPECT_TRUE(tiled.positions == whole.positions) << label;
        EXPECT_TRUE(tiled.triangles == whole.triangles) << label;
    }
}

// Random regions, dense enough that the reached part winds, on grids narrower and
// wider than a word along x, against the walk over bytes.
TEST(GridBits, WalkFromOutsideReachesWhatTheWalkOverBytesReaches)
{
    const std::array<std::size_t, 3> sizes[] = {{1, 1, 1}, {2, 5, 5}, {3, 3, 3}, {64, 4, 5},
                                                {65, 7, 9}, {130, 9, 6}, {200, 5, 17}};
    std::mt19937 random(7);
    for (const auto& dims : sizes)
        for (const double share : {0.3, 0.62, 0.9}) {
            const SurfaceGrid grid{{0, 0, 0}, 1.0, dims};
            const GridBox box = wholeBox(grid);
            std::bernoulli_distribution inRegion(share);
            std::vector<unsigned char> bytes(box.numPoints());
            GridBits bits(dims);
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                bytes[i] = inRegion(random);
                if (bytes[i])
                    bits.set(box.point(i));
            }
            const std::vector<unsigned char> expected =
                reachableFromOutside(grid, box, [&bytes](std::size_t i) { return bytes[i] != 0; });
            const GridBits reached = reachableFromOutside(bits);
            std::size_t wrong = 0, inside = 0;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                wrong += reached.test(box.point(i)) != (expected[i] != 0);
                inside += expected[i] == 0;
            }
            EXPECT_EQ(wrong, 0u) << dims[0] << " x " << dims[1] << " x " << dims[2] << ", share " << share;
            if (dims[0] > 64 && share == 0.62) {
                EXPECT_GT(inside, 0u) << "the region should leave some of it unreached";
            }
        }
}

} // namespace
