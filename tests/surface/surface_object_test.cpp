/*
 * Builds surface objects from interleaved records, from separate arrays with counts and from whole
 * vectors, and checks that the three end up in the same state. The input buffers are overwritten
 * before the comparison, which shows that the objects own their data. Further tests pin down the
 * centroid's arithmetic to its rounding, the state without points, the optional colours and the
 * input that must throw. The tests share nothing but constant arrays, so they can run in any
 * order.
 */
#include "surface/surface_object.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// The points (0,0,0), (2,0,0) and (0,4,0), with normals of different lengths.
const std::vector<double> positions = {0, 0, 0, 2, 0, 0, 0, 4, 0};
const std::vector<double> normals = {0, 0, 5, 0, 0.1, 0, -3, 4, 0};
// Six numbers a point, position then normal: the second point is 2, 0, 0 followed by 0, 0.1, 0.
// The content equals the two arrays above, so one set of expected values serves the three
// constructors.
const std::vector<double> records = {0, 0, 0, 0, 0, 5, 2, 0, 0, 0, 0.1, 0, 0, 4, 0, -3, 4, 0};
const std::vector<std::int32_t> triangle = {0, 2, 1};

TEST(SurfaceObject, EveryConstructorSplitsCopiesAndCentres)
{
    std::vector<double> recordInput = records;
    std::vector<double> positionInput = positions;
    std::vector<double> normalInput = normals;
    std::vector<std::int32_t> triangleInput = triangle;
    SurfaceObject fromRecords(3, recordInput, 1, triangleInput);
    SurfaceObject fromArrays(3, positionInput, normalInput, 1, triangleInput);
    SurfaceObject fromVectors(positions, normals, triangle);
    // The inputs stay the caller's: changing them afterwards changes no object.
    recordInput.assign(recordInput.size(), 9.0);
    positionInput.assign(positionInput.size(), 9.0);
    normalInput.assign(normalInput.size(), 9.0);
    triangleInput.assign(triangleInput.size(), 0);

    for (const SurfaceObject* surface : {&fromRecords, &fromArrays, &fromVectors}) {
        EXPECT_EQ(surface->numPoints, 3);
        EXPECT_EQ(surface->numTriangles, 1);
        EXPECT_EQ(surface->points, positions);
        EXPECT_EQ(surface->normals, normals);  // never rescaled: (0, 0, 5) stays so
        EXPECT_EQ(surface->triangles, triangle);
        EXPECT_FALSE(surface->hasColors());
        EXPECT_DOUBLE_EQ(surface->centroid[0], 2.0 / 3.0);
        EXPECT_DOUBLE_EQ(surface->centroid[1], 4.0 / 3.0);
        EXPECT_DOUBLE_EQ(surface->centroid[2], 0.0);
    }
}

TEST(SurfaceObject, CentroidIsASumThenOneDivision)
{
    // Exactly (sum of x) / n, in point order, not a running mean.
    const std::vector<double> p = {0.1, 1e16, -3, 0.2, 1, 7, 0.3, -1e16, 11};
    SurfaceObject surface(3, p, p, 0, {});
    EXPECT_EQ(surface.centroid[0], ((0.1 + 0.2) + 0.3) / 3.0);
    // Doubles near 1e16 are 2 apart, so 1e16 + 1 rounds back to 1e16 and the result is 0. A sum
    // that pairs the two large values first would give 1/3 and fail here.
    EXPECT_EQ(surface.centroid[1], ((1e16 + 1) + -1e16) / 3.0);
    EXPECT_EQ(surface.centroid[2], 5.0);
}

TEST(SurfaceObject, NoPointsGiveTheOriginAsCentroid)
{
    SurfaceObject empty(0, std::span<const double>(), 0, std::span<const std::int32_t>());
    // Dividing the zero sum by zero points would give NaN, which equals nothing, so the empty case
    // needs its own path.
    EXPECT_EQ(empty.centroid, (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(empty.numPoints, 0);
    EXPECT_TRUE(empty.points.empty());
    EXPECT_FALSE(empty.hasColors());
}

TEST(SurfaceObject, SetColorsCopiesOrLeavesTheSurfaceWithout)
{
    SurfaceObject surface(3, records, 1, triangle);
    surface.setColors({});
    EXPECT_FALSE(surface.hasColors());

    std::vector<double> colours = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0.5, 0.5, 0.5};  // one value set too many
    surface.setColors(colours);
    colours.assign(colours.size(), 0.25);
    EXPECT_TRUE(surface.hasColors());
    // Three points use nine values; the tenth to twelfth are dropped.
    EXPECT_EQ(surface.colors, (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));

    // An object built from the arrays of a coloured one has no colours.
    SurfaceObject derived(surface.numPoints, surface.points, surface.normals, surface.numTriangles, surface.triangles);
    EXPECT_FALSE(derived.hasColors());
}

TEST(SurfaceObject, RefusesInputThatWouldBreakItsInvariants)
{
    // Enough for one record or two positions, but three points need 18 record values, or 9 normals
    // or colours.
    const std::vector<double> six(6, 0.0);
    const std::vector<std::int32_t> outside = {0, 1, 3};
    const std::vector<std::int32_t> negative = {0, -1, 2};
    EXPECT_THROW(SurfaceObject(3, records, 1, outside), std::invalid_argument);
    EXPECT_THROW(SurfaceObject(3, positions, normals, 1, negative), std::invalid_argument);
    EXPECT_THROW(SurfaceObject(positions, normals, outside), std::invalid_argument);
    EXPECT_THROW(SurfaceObject(3, six, 0, {}), std::invalid_argument);             // too few records
    EXPECT_THROW(SurfaceObject(3, records, 2, triangle), std::invalid_argument);   // too few corners
    EXPECT_THROW(SurfaceObject(-1, records, 0, {}), std::invalid_argument);
    EXPECT_THROW(SurfaceObject(3, positions, six, 0, {}), std::invalid_argument);  // too few normals
    EXPECT_THROW(SurfaceObject(positions, six, {}), std::invalid_argument);
    SurfaceObject surface(3, records, 1, triangle);
    // Unlike the empty list, which means no colours, a list that is too short is refused.
    EXPECT_THROW(surface.setColors(six), std::invalid_argument);
}

} // namespace
