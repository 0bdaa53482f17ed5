/*
 * Copies generated surfaces or ASCII PLY text into plain indexed meshes, then measures them. Area,
 * signed volume and the degenerate count are built from cross or triple products of each
 * triangle's corners, while the closedness check uses corner indices alone. The distance measure
 * runs one way, from the points of one mesh to the triangles of the other, so a two-sided
 * comparison needs a call in each direction. Corner indices are used unchecked, so each must be a
 * valid zero-based index into the same mesh's points.
 */
#include "tests/surface_generator/mesh_comparison.hpp"

#include "molecule/atom_index.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using Point = std::array<double, 3>;

Point sub(const Point& a, const Point& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double dot(const Point& a, const Point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Point cross(const Point& a, const Point& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Point along(const Point& a, const Point& d, double t) { return {a[0] + t * d[0], a[1] + t * d[1], a[2] + t * d[2]}; }

// The point of triangle abc nearest to p (by the triangle's Voronoi regions).
Point closestOnTriangle(const Point& p, const Point& a, const Point& b, const Point& c)
{
    const Point ab = sub(b, a), ac = sub(c, a), ap = sub(p, a);
    const double d1 = dot(ab, ap), d2 = dot(ac, ap);
    // Both dot products being non-positive puts p behind a along both sides, so the corner itself
    // is nearest.
    if (d1 <= 0 && d2 <= 0)
        return a;
    const Point bp = sub(p, b);
    const double d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return b;
    // vc is c's unnormalised barycentric weight; when it is not positive, p lies on or beyond edge
    // ab. With a=(0,0,0), b=(2,0,0), c=(0,2,0) and p=(1,-1,0), d1=2, d3=-2 and vc=-8, so the step
    // along ab is 2/(2+2)=0.5, giving (1,0,0).
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return along(a, ab, d1 / (d1 - d3));
    const Point cp = sub(p, c);
    const double d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return along(a, ac, d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    // d4 - d3 is bp projected on bc and d5 - d6 is cp projected on cb; both non-negative means p
    // falls between b and c.
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return along(b, sub(c, b), (d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Only the interior is left here. Dividing by the sum turns the weights into fractions, and
    // a's share is implied as 1 - v - w.
    const double denominator = 1 / (va + vb + vc);
    const double v = vb * denominator, w = vc * denominator;
    return {a[0] + ab[0] * v + ac[0] * w, a[1] + ab[1] * v + ac[1] * w, a[2] + ab[2] * v + ac[2] * w};
}

} // namespace

Mesh meshOf(const SurfaceObject& surface)
{
    Mesh mesh;
    for (int i = 0; i < surface.numPoints; ++i) {
        // Coordinates are stored flat, three per point, so point 2 starts at element 6.
        const double* p = &surface.points[3 * static_cast<std::size_t>(i)];
        mesh.points.push_back({p[0], p[1], p[2]});
    }
    for (int t = 0; t < surface.numTriangles; ++t) {
        const std::int32_t* c = &surface.triangles[3 * static_cast<std::size_t>(t)];
        mesh.triangles.push_back({c[0], c[1], c[2]});
    }
    return mesh;
}

std::optional<Mesh> readPlyMesh(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    std::size_t vertices = 0, faces = 0;
    while (std::getline(file, line) && line != "end_header") {
        std::istringstream words(line);
        std::string keyword, kind;
        std::size_t count = 0;
        // "element vertex 120" passes, whereas "format ascii 1.0" also yields a number but is
        // turned away by its keyword.
        if (words >> keyword >> kind >> count && keyword == "element")
            (kind == "vertex" ? vertices : faces) = count;
    }
    // The stream has failed if the file did not open or ended before the header did.
    if (!file)
        return std::nullopt;
    Mesh mesh;
    for (std::size_t i = 0; i < vertices && std::getline(file, line); ++i) {
        Point p{};
        std::istringstream(line) >> p[0] >> p[1] >> p[2];
        mesh.points.push_back(p);
    }
    for (std::size_t i = 0; i < faces && std::getline(file, line); ++i) {
        std::istringstream words(line);
        int n = 0;
        std::array<int, 3> t{};
        // A face with another corner count is skipped, which leaves the total short and makes the
        // check below reject the whole file.
        if (words >> n >> t[0] >> t[1] >> t[2] && n == 3)
            mesh.triangles.push_back(t);
    }
    if (mesh.points.size() != vertices || mesh.triangles.size() != faces)
        return std::nullopt;
    return mesh;
}

namespace {

// Twice the triangle's area, along its winding normal.
Point areaVector(const Mesh& mesh, const std::array<int, 3>& t)
{
    const Point& a = mesh.points[static_cast<std::size_t>(t[0])];
    return cross(sub(mesh.points[static_cast<std::size_t>(t[1])], a), sub(mesh.points[static_cast<std::size_t>(t[2])], a));
}

} // namespace

double meshArea(const Mesh& mesh)
{
    double area = 0;
    for (const auto& t : mesh.triangles)
        area += 0.5 * std::sqrt(dot(areaVector(mesh, t), areaVector(mesh, t)));
    return area;
}

double meshVolume(const Mesh& mesh)
{
    // Sums signed tetrahedra from the origin to each triangle; (1,0,0), (0,1,0), (0,0,1) adds 1/6.
    // On an open mesh the result depends on where the origin lies.
    double volume = 0;
    for (const auto& t : mesh.triangles)
        volume += dot(mesh.points[static_cast<std::size_t>(t[0])],
                      cross(mesh.points[static_cast<std::size_t>(t[1])], mesh.points[static_cast<std::size_t>(t[2])])) /
                  6;
    return volume;
}

bool everyEdgeHasReverse(const Mesh& mesh)
{
    std::map<std::pair<int, int>, int> edges;
    for (const auto& t : mesh.triangles)
        for (int k = 0; k < 3; ++k)
            ++edges[{t[static_cast<std::size_t>(k)], t[static_cast<std::size_t>((k + 1) % 3)]}];
    // A boundary edge lacks its reverse, and a repeated triangle or flipped neighbour raises a
    // count to 2; either fails. A mesh without triangles passes.
    return std::all_of(edges.begin(), edges.end(), [&edges](const auto& edge) {
        const auto reverse = edges.find({edge.first.second, edge.first.first});
        return edge.second == 1 && reverse != edges.end() && reverse->second == 1;
    });
}

std::size_t degenerateTriangles(const Mesh& mesh, double minArea)
{
    return static_cast<std::size_t>(std::count_if(mesh.triangles.begin(), mesh.triangles.end(), [&](const auto& t) {
        const Point n = areaVector(mesh, t);
        return 0.5 * std::sqrt(dot(n, n)) < minArea;
    }));
}

DirectedDistance directedDistance(const Mesh& from, const Mesh& to, double tolerance)
{
    DirectedDistance result;
    // With no points on either side, the result keeps its zeros, so fractionWithin reads 0 rather
    // than a perfect match.
    if (from.points.empty() || to.points.empty())
        return result;
    std::vector<std::vector<std::size_t>> trianglesAt(to.points.size());
    for (std::size_t t = 0; t < to.triangles.size(); ++t)
        for (const int corner : to.triangles[t])
            trianglesAt[static_cast<std::size_t>(corner)].push_back(t);
    const AtomIndex index(to.points);
    std::size_t within = 0;
    for (const Point& p : from.points) {
        // The nearest triangle has one of the nearest vertices as a corner (on
        // meshes of even triangles).
        double best = INFINITY;
        // A triangle sharing several of these vertices is measured more than once, which cannot
        // change the minimum.
        for (const std::size_t v : index.nearest(p, 8))
            for (const std::size_t t : trianglesAt[v]) {
                const auto& c = to.triangles[t];
                const Point q = closestOnTriangle(p, to.points[static_cast<std::size_t>(c[0])],
                                                  to.points[static_cast<std::size_t>(c[1])],
                                                  to.points[static_cast<std::size_t>(c[2])]);
                best = std::min(best, std::sqrt(dot(sub(p, q), sub(p, q))));
            }
        // If none of those vertices belongs to a triangle, best stays infinite: the maximum
        // becomes infinite and the point counts as outside the tolerance.
        if (best > result.maximum) {
            result.maximum = best;
            result.farthest = p;
        }
        within += best <= tolerance;
    }
    result.fractionWithin = static_cast<double>(within) / static_cast<double>(from.points.size());
    return result;
}
