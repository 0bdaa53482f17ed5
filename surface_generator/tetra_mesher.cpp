#include "surface_generator/tetra_mesher.hpp"

#include "surface_generator/parallel_for.hpp"

#include <array>
#include <algorithm>
#include <numeric>
#include <utility>

namespace {

using Point = std::array<double, 3>;

// The six tetrahedra of a cube: corners 0, a, a|b and 7 for each order (a, b, c) of
// the axis bits x = 1, y = 2, z = 4. Corner bits give the offset from the cube's origin.
constexpr std::array<std::array<int, 4>, 6> kTetrahedra = {{
    {0, 1, 3, 7}, {0, 1, 5, 7}, {0, 2, 3, 7}, {0, 2, 6, 7}, {0, 4, 5, 7}, {0, 4, 6, 7},
}};

// Edges from a grid point go in 7 directions, the non-empty subsets of the axis bits.
constexpr int kDirections = 7;

Point operator-(const Point& a, const Point& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Point cross(const Point& a, const Point& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const Point& a, const Point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Triangles of a cube by the sign pattern of its 8 corners.
std::array<int, 256> trianglesPerCubeMask()
{
    std::array<int, 256> counts{};
    for (int mask = 0; mask < 256; ++mask)
        for (const auto& tet : kTetrahedra) {
            int in = 0;
            for (const int corner : tet)
                in += (mask >> corner) & 1;
            counts[static_cast<std::size_t>(mask)] += in == 2 ? 2 : (in == 1 || in == 3) ? 1 : 0;
        }
    return counts;
}

class Mesher {
public:
    Mesher(std::span<const float> field, const SurfaceGrid& grid)
        : field_(field), grid_(grid), nx_(grid.dims[0]), ny_(grid.dims[1]), nz_(grid.dims[2]),
          cubeTriangles_(trianglesPerCubeMask())
    {
        for (int d = 1; d <= kDirections; ++d)
            step_[static_cast<std::size_t>(d)] = static_cast<std::size_t>(d & 1) + nx_ * ((d >> 1) & 1) +
                                                  nx_ * ny_ * ((d >> 2) & 1);
    }

    TriangleMesh run()
    {
        TriangleMesh mesh;
        if (nx_ < 2 || ny_ < 2 || nz_ < 2)
            return mesh;
        // First the counts of each layer, then each layer writes its own share.
        std::vector<std::size_t> vertexBase(nz_ + 1, 0), triangleBase(nz_ + 1, 0);
        parallelFor(nz_, [&](std::size_t begin, std::size_t end) {
            for (std::size_t z = begin; z < end; ++z) {
                vertexBase[z + 1] = numberLayer(z, nullptr, 0, nullptr);
                triangleBase[z + 1] = z + 1 < nz_ ? countLayerTriangles(z) : 0;
            }
        });
        std::partial_sum(vertexBase.begin(), vertexBase.end(), vertexBase.begin());
        std::partial_sum(triangleBase.begin(), triangleBase.end(), triangleBase.begin());
        mesh.positions.resize(3 * vertexBase[nz_]);
        mesh.triangles.resize(3 * triangleBase[nz_]);

        parallelFor(nz_, [&](std::size_t begin, std::size_t end) {
            std::vector<std::int32_t> layer(kDirections * nx_ * ny_), above(layer.size());
            numberLayer(begin, layer.data(), vertexBase[begin], mesh.positions.data());
            for (std::size_t z = begin; z < end; ++z) {
                if (z + 1 >= nz_)
                    break;
                numberLayer(z + 1, above.data(), vertexBase[z + 1], z + 1 < end ? mesh.positions.data() : nullptr);
                emitLayerTriangles(z, layer, above, mesh.triangles.data() + 3 * triangleBase[z]);
                std::swap(layer, above);
            }
        });
        return mesh;
    }

private:
    bool inside(std::size_t i) const { return field_[i] > 0; }

    // Whether the edge from (x, y, z) in direction d stays inside the grid.
    bool edgeInside(std::size_t x, std::size_t y, std::size_t z, int d) const
    {
        return x + (d & 1) < nx_ && y + ((d >> 1) & 1) < ny_ && z + ((d >> 2) & 1) < nz_;
    }

    Point edgePoint(std::size_t x, std::size_t y, std::size_t z, int d) const
    {
        const std::size_t i = x + nx_ * (y + ny_ * z);
        const double a = field_[i];
        const double b = field_[i + step_[static_cast<std::size_t>(d)]];
        const double t = std::clamp(a / (a - b), 0.01, 0.99);
        const double h = grid_.spacing;
        return {grid_.origin[0] + h * (static_cast<double>(x) + t * (d & 1)),
                grid_.origin[1] + h * (static_cast<double>(y) + t * ((d >> 1) & 1)),
                grid_.origin[2] + h * (static_cast<double>(z) + t * ((d >> 2) & 1))};
    }

    // Gives the crossing edges of layer z the numbers base, base + 1, ... in a fixed
    // order (ids: -1 elsewhere) and writes their points when positions is given.
    // Returns how many there are.
    std::size_t numberLayer(std::size_t z, std::int32_t* ids, std::size_t base, double* positions) const
    {
        if (ids)
            std::fill(ids, ids + kDirections * nx_ * ny_, -1);
        std::size_t count = 0;
        for (std::size_t y = 0; y < ny_; ++y)
            for (std::size_t x = 0; x < nx_; ++x) {
                // The edge from this point in direction d ends at corner d of the
                // cube that starts here: it crosses where bit d differs from bit 0.
                const int mask = cubeMask(x, y, z);
                if (mask == 0 || mask == 255)
                    continue;
                for (int d = 1; d <= kDirections; ++d) {
                    if (((mask >> d) & 1) == (mask & 1) || !edgeInside(x, y, z, d))
                        continue;
                    if (ids)
                        ids[(y * nx_ + x) * kDirections + static_cast<std::size_t>(d - 1)] =
                            static_cast<std::int32_t>(base + count);
                    if (positions) {
                        const Point p = edgePoint(x, y, z, d);
                        std::copy(p.begin(), p.end(), positions + 3 * (base + count));
                    }
                    ++count;
                }
            }
        return count;
    }

    // The mask of the cube that starts at (x, y, z); corners beyond the grid count as outside.
    int cubeMask(std::size_t x, std::size_t y, std::size_t z) const
    {
        int mask = 0;
        for (int c = 0; c < 8; ++c)
            if (edgeInside(x, y, z, c) &&
                inside((x + (c & 1)) + nx_ * ((y + ((c >> 1) & 1)) + ny_ * (z + ((c >> 2) & 1)))))
                mask |= 1 << c;
        return mask;
    }

    std::size_t countLayerTriangles(std::size_t z) const
    {
        std::size_t count = 0;
        for (std::size_t y = 0; y + 1 < ny_; ++y)
            for (std::size_t x = 0; x + 1 < nx_; ++x)
                count += static_cast<std::size_t>(cubeTriangles_[static_cast<std::size_t>(cubeMask(x, y, z))]);
        return count;
    }

    void emitLayerTriangles(std::size_t z, const std::vector<std::int32_t>& layer,
                            const std::vector<std::int32_t>& above, std::int32_t* out) const
    {
        for (std::size_t y = 0; y + 1 < ny_; ++y)
            for (std::size_t x = 0; x + 1 < nx_; ++x) {
                const int mask = cubeMask(x, y, z);
                if (mask == 0 || mask == 255)
                    continue;
                // The point on the cube edge from corner u to corner v (u's bits a subset of v's).
                const auto vertex = [&](int u, int v) {
                    const auto& ids = (u & 4) ? above : layer;
                    const std::size_t at = ((y + ((u >> 1) & 1)) * nx_ + x + (u & 1)) * kDirections +
                                           static_cast<std::size_t>((v & ~u) - 1);
                    const Point p = edgePoint(x + (u & 1), y + ((u >> 1) & 1), z + ((u >> 2) & 1), v & ~u);
                    return std::pair<std::int32_t, Point>{ids[at], p};
                };
                for (const auto& tet : kTetrahedra)
                    out = emitTetrahedron(tet, mask, vertex, out);
            }
    }

    // The triangles of one tetrahedron, oriented so that they face from its
    // positive corners towards its other corners.
    template <class Vertex>
    static std::int32_t* emitTetrahedron(const std::array<int, 4>& tet, int mask, const Vertex& vertex,
                                         std::int32_t* out)
    {
        std::array<int, 4> in{}, outCorners{};
        int numIn = 0, numOut = 0;
        for (const int corner : tet) {
            if ((mask >> corner) & 1)
                in[static_cast<std::size_t>(numIn++)] = corner;
            else
                outCorners[static_cast<std::size_t>(numOut++)] = corner;
        }
        if (numIn == 0 || numOut == 0)
            return out;
        // From the mean of the positive corners to the mean of the others, in corner bits.
        Point outward{};
        for (int k = 0; k < 3; ++k) {
            double sumIn = 0, sumOut = 0;
            for (int i = 0; i < numIn; ++i)
                sumIn += (in[static_cast<std::size_t>(i)] >> k) & 1;
            for (int i = 0; i < numOut; ++i)
                sumOut += (outCorners[static_cast<std::size_t>(i)] >> k) & 1;
            outward[static_cast<std::size_t>(k)] = sumOut / numOut - sumIn / numIn;
        }
        // Corners of a tetrahedron are nested bit sets, so the smaller one is the edge's start.
        const auto edge = [&vertex](int a, int b) { return a < b ? vertex(a, b) : vertex(b, a); };
        if (numIn == 2) {
            // A quadrilateral around the cycle ac, ad, bd, bc; split along its shorter diagonal.
            std::array<std::pair<std::int32_t, Point>, 4> q = {edge(in[0], outCorners[0]), edge(in[0], outCorners[1]),
                                                               edge(in[1], outCorners[1]), edge(in[1], outCorners[0])};
            if (dot(cross(q[2].second - q[0].second, q[3].second - q[1].second), outward) < 0)
                std::swap(q[1], q[3]);
            const Point d02 = q[2].second - q[0].second, d13 = q[3].second - q[1].second;
            const int s = dot(d02, d02) <= dot(d13, d13) ? 0 : 1;
            for (const int i : {s, s + 1, s + 2, s, s + 2, (s + 3) % 4})
                *out++ = q[static_cast<std::size_t>(i % 4)].first;
            return out;
        }
        const int lone = numIn == 1 ? in[0] : outCorners[0];
        const auto& others = numIn == 1 ? outCorners : in;
        std::array<std::pair<std::int32_t, Point>, 3> t = {edge(lone, others[0]), edge(lone, others[1]),
                                                           edge(lone, others[2])};
        if (dot(cross(t[1].second - t[0].second, t[2].second - t[0].second), outward) < 0)
            std::swap(t[1], t[2]);
        for (const auto& v : t)
            *out++ = v.first;
        return out;
    }

    std::span<const float> field_;
    const SurfaceGrid& grid_;
    std::size_t nx_, ny_, nz_;
    std::array<std::size_t, kDirections + 1> step_{};
    std::array<int, 256> cubeTriangles_;
};

} // namespace

TriangleMesh meshPositiveRegion(std::span<const float> field, const SurfaceGrid& grid)
{
    return Mesher(field, grid).run();
}
