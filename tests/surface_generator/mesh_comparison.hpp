#pragma once
// Measures of triangle meshes for checking generated surfaces: area, enclosed
// volume, closedness, and how far two meshes lie from each other. Also reads the
// ASCII PLY meshes of the reference surface program.

#include "surface/surface_object.hpp"

#include <array>
#include <optional>
#include <string>
#include <vector>

struct Mesh {
    std::vector<std::array<double, 3>> points;
    std::vector<std::array<int, 3>> triangles;
};

Mesh meshOf(const SurfaceObject& surface);
// The vertices and triangular faces of an ASCII PLY file; none when it cannot be read.
std::optional<Mesh> readPlyMesh(const std::string& path);

double meshArea(const Mesh& mesh);
// Signed volume by the divergence theorem: positive when the triangles are
// counter-clockwise seen from outside.
double meshVolume(const Mesh& mesh);
// True when every directed edge occurs once and its reverse occurs once too: the
// mesh is closed and consistently oriented.
bool everyEdgeHasReverse(const Mesh& mesh);
// The number of triangles with an area below minArea.
std::size_t degenerateTriangles(const Mesh& mesh, double minArea);

// Distances from the points of one mesh to the surface (triangles) of another.
struct DirectedDistance {
    double maximum = 0;
    std::array<double, 3> farthest{};  // the point at the maximum distance
    double fractionWithin = 0;  // of the points within the given tolerance
};
DirectedDistance directedDistance(const Mesh& from, const Mesh& to, double tolerance);
