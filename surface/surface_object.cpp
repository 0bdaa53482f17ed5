/*
 * Fills a surface's flat arrays from the caller's data, checks them and derives the centroid. The
 * constructors each verify array sizes first, then store the data and end in finish(), which reads
 * the stored arrays and numPoints, so it has to run last. A failed check throws out of the
 * constructor, so no half-built surface survives. Colours come later through setColors, which
 * measures them against the numPoints fixed at construction.
 */
#include "surface/surface_object.hpp"

#include <climits>
#include <stdexcept>
#include <string>

namespace {

void requireSize(std::size_t have, long long need, const char* what)
{
    // A negative count shows up as a negative need and is refused here, before a caller casts it
    // to size_t for a resize. Surplus values pass, since callers copy only the leading part they
    // need.
    if (need < 0 || have < static_cast<unsigned long long>(need))
        throw std::invalid_argument(std::string("SurfaceObject: ") + what + " holds " +
                                    std::to_string(have) + " values, needs " +
                                    std::to_string(need));
}

} // namespace

SurfaceObject::SurfaceObject(int numPoints, std::span<const double> records, int numTriangles,
                             std::span<const std::int32_t> triangles)
    : numPoints(numPoints), numTriangles(numTriangles)
{
    // The LL factor widens the product: 400,000,000 points need 2,400,000,000 values, which would
    // overflow int.
    requireSize(records.size(), 6LL * numPoints, "the point records");
    requireSize(triangles.size(), 3LL * numTriangles, "the triangles");
    points.resize(3 * static_cast<std::size_t>(numPoints));
    normals.resize(3 * static_cast<std::size_t>(numPoints));
    for (std::size_t i = 0; i < static_cast<std::size_t>(numPoints); ++i)
        for (std::size_t k = 0; k < 3; ++k) {
            // Splits interleaved records: point 2 takes records[12..14] as its position and
            // records[15..17] as its normal, both stored at 6..8.
            points[3 * i + k] = records[6 * i + k];
            normals[3 * i + k] = records[6 * i + 3 + k];
        }
    this->triangles.assign(triangles.begin(), triangles.begin() + 3LL * numTriangles);
    finish();
}

SurfaceObject::SurfaceObject(int numPoints, std::span<const double> positions,
                             std::span<const double> normals, int numTriangles,
                             std::span<const std::int32_t> triangles)
    : numPoints(numPoints), numTriangles(numTriangles)
{
    requireSize(positions.size(), 3LL * numPoints, "the positions");
    requireSize(normals.size(), 3LL * numPoints, "the normals");
    requireSize(triangles.size(), 3LL * numTriangles, "the triangles");
    points.assign(positions.begin(), positions.begin() + 3LL * numPoints);
    this->normals.assign(normals.begin(), normals.begin() + 3LL * numPoints);
    this->triangles.assign(triangles.begin(), triangles.begin() + 3LL * numTriangles);
    finish();
}

SurfaceObject::SurfaceObject(std::vector<double> positions, std::vector<double> normals,
                             std::vector<std::int32_t> triangles)
    : numPoints(0), points(std::move(positions)), normals(std::move(normals)), numTriangles(0),
      triangles(std::move(triangles))
{
    // The normals and triangles parameters are already moved from and hide the members, hence
    // this->. The INT_MAX tests must precede the narrowing casts below.
    if (points.size() % 3 != 0 || this->normals.size() != points.size() || this->triangles.size() % 3 != 0 ||
        points.size() / 3 > static_cast<std::size_t>(INT_MAX) ||
        this->triangles.size() / 3 > static_cast<std::size_t>(INT_MAX))
        throw std::invalid_argument("SurfaceObject: positions, normals and triangles must hold 3 values each");
    numPoints = static_cast<int>(points.size() / 3);
    numTriangles = static_cast<int>(this->triangles.size() / 3);
    finish();
}

// Shared tail of the constructors: refuse any corner that is not a point (drawing
// indexes the points with them), then take the centroid.
void SurfaceObject::finish()
{
    // With no points, even corner 0 is refused.
    for (std::int32_t corner : triangles)
        if (corner < 0 || corner >= numPoints)
            throw std::invalid_argument("SurfaceObject: triangle corner " + std::to_string(corner) +
                                        " is not a point index (" + std::to_string(numPoints) +
                                        " points)");

    // Every stored point counts once, whether or not a triangle uses it: (0, 0, 0) and (2, 4, 6)
    // give (1, 2, 3).
    std::array<double, 3> sum{};
    for (std::size_t i = 0; i < points.size(); i += 3)
        for (std::size_t k = 0; k < 3; ++k)
            sum[k] += points[i + k];
    // The mean of no points is undefined; such a surface is centred on the origin.
    if (numPoints > 0)
        for (std::size_t k = 0; k < 3; ++k)
            centroid[k] = sum[k] / static_cast<double>(numPoints);
}

void SurfaceObject::setColors(std::span<const double> colors)
{
    // Returns before the size check, which would throw for an empty span on a surface that has
    // points.
    if (colors.empty())
        return;
    requireSize(colors.size(), 3LL * numPoints, "the colours");
    this->colors.assign(colors.begin(), colors.begin() + 3LL * numPoints);
}

bool SurfaceObject::hasColors() const
{
    return !colors.empty();
}
