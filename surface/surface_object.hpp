#pragma once
// One triangulated surface in memory: points with normals, triangles over them,
// optional per-point colours, and the centroid of the points. Built once and
// never changed afterwards (apart from attaching the colours right after it is built).

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class SurfaceObject {
public:
    // records: numPoints x 6 doubles (x y z nx ny nz); triangles: numTriangles x 3.
    // Throws std::invalid_argument when a count is negative, an array is shorter
    // than its count needs, or a triangle names a point outside 0..numPoints-1.
    SurfaceObject(int numPoints, std::span<const double> records, int numTriangles,
                  std::span<const std::int32_t> triangles);
    // positions and normals: numPoints x 3 doubles each.
    SurfaceObject(int numPoints, std::span<const double> positions, std::span<const double> normals,
                  int numTriangles, std::span<const std::int32_t> triangles);
    // Takes over positions and normals (numPoints x 3 each) and triangles
    // (numTriangles x 3), sparing the reader a copy of large surfaces.
    SurfaceObject(std::vector<double> positions, std::vector<double> normals,
                  std::vector<std::int32_t> triangles);
    virtual ~SurfaceObject() = default;

    // numPoints x 3 values, copied; an empty span leaves the surface without colours.
    void setColors(std::span<const double> colors);
    bool hasColors() const;

    std::array<double, 3> centroid{};    // mean of the points; (0, 0, 0) when there are none
    int numPoints;
    std::vector<double> points;          // numPoints x 3
    std::vector<double> normals;         // numPoints x 3, as given (not rescaled)
    int numTriangles;
    std::vector<std::int32_t> triangles; // numTriangles x 3, 0-based point indices, winding order
    std::vector<double> colors;          // numPoints x 3, or empty when the surface has none

private:
    void finish();
};
