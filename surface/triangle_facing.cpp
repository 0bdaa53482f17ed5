#include "surface/triangle_facing.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <thread>

namespace {

// Renderers snap window positions to a sub-pixel grid (llvmpipe: 1/256 pixel) after
// transforming them in float; twice a triangle's area then moves by at most about its
// perimeter times the snap. Ten times that, in pixels per pixel of perimeter:
constexpr double areaTolerancePerPerimeter = 0.02;
// Interpolated depths differ from ours by rounding and by the depth buffer's steps
// (2^-24 of the range for 24 bits): a triangle counts as hidden only this much behind.
constexpr double depthTolerance = 1e-6;
// The depth buffer is searched in square tiles of this many pixels a side.
constexpr int tileSize = 4;
// A point this close to the eye's plane, relative to the size of its terms, is taken as
// reaching behind it.
constexpr double aheadTolerance = 1e-6;
// Meshes of this many triangles or more are shared out between two threads.
constexpr std::size_t shortestSharedMesh = 1 << 14;

} // namespace

void TriangleFacing::split(std::span<const float> positions, std::span<const std::int32_t> triangles,
                           const std::array<double, 16>& m, std::array<double, 2> viewport,
                           bool counterClockwiseFront)
{
    const std::size_t numPoints = positions.size() / 3;
    window_.resize(numPoints);
    const double halfWidth = viewport[0] / 2;
    const double halfHeight = viewport[1] / 2;
    const auto transform = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const double x = positions[3 * i], y = positions[3 * i + 1], z = positions[3 * i + 2];
            const double w = m[3] * x + m[7] * y + m[11] * z + m[15];
            const double wSize = std::abs(m[3] * x) + std::abs(m[7] * y) + std::abs(m[11] * z) + std::abs(m[15]);
            WindowPoint& p = window_[i];
            p.ahead = w > aheadTolerance * wSize;
            p.x = (m[0] * x + m[4] * y + m[8] * z + m[12]) / w * halfWidth;
            p.y = (m[1] * x + m[5] * y + m[9] * z + m[13]) / w * halfHeight;
            p.z = (m[2] * x + m[6] * y + m[10] * z + m[14]) / w;
        }
    };
    viewport_ = viewport;

    const double frontSign = counterClockwiseFront ? 1.0 : -1.0;
    const auto classify = [&](std::size_t begin, std::size_t end, std::vector<std::int32_t>& front,
                              std::vector<std::int32_t>& back) {
        front.clear();
        back.clear();
        for (std::size_t t = 3 * begin; t < 3 * end; t += 3) {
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
                front.insert(front.end(), {a, b, c});
            if (mayBack)
                back.insert(back.end(), {a, c, b});
        }
    };

    // A large mesh is shared out between two threads, each half of the triangles in order.
    const std::size_t numTriangles = triangles.size() / 3;
    if (numTriangles < shortestSharedMesh) {
        transform(0, numPoints);
        classify(0, numTriangles, front_, back_);
        return;
    }
    {
        const std::jthread helper([&] { transform(numPoints / 2, numPoints); });
        transform(0, numPoints / 2);
    }
    {
        const std::jthread helper([&] { classify(numTriangles / 2, numTriangles, frontRest_, backRest_); });
        classify(0, numTriangles / 2, front_, back_);
    }
    front_.insert(front_.end(), frontRest_.begin(), frontRest_.end());
    back_.insert(back_.end(), backRest_.begin(), backRest_.end());
}

void TriangleFacing::dropHiddenBack(std::span<const float> depth, std::array<double, 2> depthRange)
{
    const int width = static_cast<int>(viewport_[0]);
    const int height = static_cast<int>(viewport_[1]);
    if (width <= 0 || height <= 0 || depth.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return;
    const int tilesX = (width + tileSize - 1) / tileSize;
    const int tilesY = (height + tileSize - 1) / tileSize;
    tileDepths_.assign(static_cast<std::size_t>(tilesX) * static_cast<std::size_t>(tilesY), 0.0f);
    for (int y = 0; y < height; ++y) {
        const float* row = depth.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        float* tiles = tileDepths_.data() + static_cast<std::size_t>(y / tileSize) * static_cast<std::size_t>(tilesX);
        for (int x = 0; x < width; ++x)
            tiles[x / tileSize] = std::max(tiles[x / tileSize], row[x]);
    }

    const double halfWidth = viewport_[0] / 2, halfHeight = viewport_[1] / 2;
    const double depthScale = (depthRange[1] - depthRange[0]) / 2;
    const auto hiddenWhole = [&](std::size_t t) {
        const WindowPoint* corners[3] = {&window_[static_cast<std::size_t>(back_[t])],
                                         &window_[static_cast<std::size_t>(back_[t + 1])],
                                         &window_[static_cast<std::size_t>(back_[t + 2])]};
        if (!(corners[0]->ahead && corners[1]->ahead && corners[2]->ahead))
            return false;
        double minX = corners[0]->x, maxX = minX, minY = corners[0]->y, maxY = minY, nearest = corners[0]->z;
        for (const WindowPoint* p : corners) {
            minX = std::min(minX, p->x);
            maxX = std::max(maxX, p->x);
            minY = std::min(minY, p->y);
            maxY = std::max(maxY, p->y);
            nearest = std::min(nearest, p->z);
        }
        // The pixels whose centres the triangle may cover, one more all round for snapping.
        const double x0 = std::floor(minX + halfWidth) - 1, x1 = std::ceil(maxX + halfWidth) + 1;
        const double y0 = std::floor(minY + halfHeight) - 1, y1 = std::ceil(maxY + halfHeight) + 1;
        if (x1 < 0 || y1 < 0 || x0 >= width || y0 >= height)
            return true;  // wholly outside the viewport
        const int tx0 = static_cast<int>(std::max(x0, 0.0)) / tileSize;
        const int tx1 = static_cast<int>(std::min(x1, width - 1.0)) / tileSize;
        const int ty0 = static_cast<int>(std::max(y0, 0.0)) / tileSize;
        const int ty1 = static_cast<int>(std::min(y1, height - 1.0)) / tileSize;
        float farthest = 0;
        for (int ty = ty0; ty <= ty1; ++ty)
            for (int tx = tx0; tx <= tx1; ++tx)
                farthest = std::max(farthest, tileDepths_[static_cast<std::size_t>(ty * tilesX + tx)]);
        // Written so that a NaN depth keeps the triangle.
        return depthRange[0] + depthScale * (nearest + 1) > farthest + depthTolerance;
    };
    const std::size_t numBack = back_.size() / 3;
    hidden_.resize(numBack);
    const auto markHidden = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            hidden_[i] = hiddenWhole(3 * i);
    };
    if (numBack < shortestSharedMesh) {
        markHidden(0, numBack);
    } else {
        const std::jthread helper([&] { markHidden(numBack / 2, numBack); });
        markHidden(0, numBack / 2);
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < numBack; ++i) {
        if (hidden_[i])
            continue;
        std::copy_n(back_.begin() + static_cast<std::ptrdiff_t>(3 * i), 3,
                    back_.begin() + static_cast<std::ptrdiff_t>(kept));
        kept += 3;
    }
    back_.resize(kept);
}
