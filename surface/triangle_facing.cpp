#include "surface/triangle_facing.hpp"

#include <cmath>
#include <cstddef>

namespace {

// Renderers snap window positions to a sub-pixel grid (llvmpipe: 1/256 pixel) after
// transforming them in float; twice a triangle's area then moves by at most about its
// perimeter times the snap. Ten times that, in pixels per pixel of perimeter:
constexpr double areaTolerancePerPerimeter = 0.02;
// A point this close to the eye's plane, relative to the size of its terms, is taken as
// reaching behind it.
constexpr double aheadTolerance = 1e-6;

} // namespace

void TriangleFacing::split(std::span<const float> positions, std::span<const std::int32_t> triangles,
                           const std::array<double, 16>& m, std::array<double, 2> viewport,
                           bool counterClockwiseFront)
{
    const std::size_t numPoints = positions.size() / 3;
    window_.resize(numPoints);
    const double halfWidth = viewport[0] / 2;
    const double halfHeight = viewport[1] / 2;
    for (std::size_t i = 0; i < numPoints; ++i) {
        const double x = positions[3 * i], y = positions[3 * i + 1], z = positions[3 * i + 2];
        const double w = m[3] * x + m[7] * y + m[11] * z + m[15];
        const double wSize = std::abs(m[3] * x) + std::abs(m[7] * y) + std::abs(m[11] * z) + std::abs(m[15]);
        WindowPoint& p = window_[i];
        p.ahead = w > aheadTolerance * wSize;
        p.x = (m[0] * x + m[4] * y + m[8] * z + m[12]) / w * halfWidth;
        p.y = (m[1] * x + m[5] * y + m[9] * z + m[13]) / w * halfHeight;
    }

    front_.clear();
    back_.clear();
    const double frontSign = counterClockwiseFront ? 1.0 : -1.0;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const std::int32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        const WindowPoint& pa = window_[static_cast<std::size_t>(a)];
        const WindowPoint& pb = window_[static_cast<std::size_t>(b)];
        const WindowPoint& pc = window_[static_cast<std::size_t>(c)];
        bool mayFront = true;
        bool mayBack = true;
        if (pa.ahead && pb.ahead && pc.ahead) {
            const double abx = pb.x - pa.x, aby = pb.y - pa.y;
            const double acx = pc.x - pa.x, acy = pc.y - pa.y;
            const double twiceArea = frontSign * (abx * acy - aby * acx);
            // The perimeter, over-estimated by the sum of each edge's |dx| + |dy|.
            const double perimeter = std::abs(abx) + std::abs(aby) + std::abs(acx) + std::abs(acy) +
                                     std::abs(pc.x - pb.x) + std::abs(pc.y - pb.y);
            const double tolerance = areaTolerancePerPerimeter * perimeter;
            // Written so that a NaN, or a triangle shrunk to a point, counts both ways.
            mayFront = !(twiceArea < -tolerance);
            mayBack = !(twiceArea > tolerance);
        }
        if (mayFront)
            front_.insert(front_.end(), {a, b, c});
        if (mayBack)
            back_.insert(back_.end(), {a, c, b});
    }
}
