#pragma once
// Which side of each triangle of a mesh a camera sees, worked out as OpenGL's culling
// works it out: from the sign of the triangle's area in the window. A triangle whose
// area is too close to zero for a renderer's float and sub-pixel arithmetic to be sure
// to agree with ours, or that reaches to or behind the eye, counts as seen from both
// sides, so that culling still decides for it.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class TriangleFacing {
public:
    // positions: x, y, z of each point; triangles: three point indices each.
    // clipFromObject: projection times modelview, column-major as OpenGL keeps it.
    // viewport: width and height in pixels. counterClockwiseFront: glFrontFace is GL_CCW.
    void split(std::span<const float> positions, std::span<const std::int32_t> triangles,
               const std::array<double, 16>& clipFromObject, std::array<double, 2> viewport,
               bool counterClockwiseFront);

    // The triangles that may show their front, corners as stored.
    const std::vector<std::int32_t>& front() const { return front_; }
    // The triangles that may show their back, corners a, c, b: turned to face the eye.
    const std::vector<std::int32_t>& back() const { return back_; }

private:
    struct WindowPoint {
        double x, y;  // pixels from the window's centre
        bool ahead;   // in front of the eye, where the division by w keeps the orientation
    };
    std::vector<WindowPoint> window_;  // kept from split to split, as are the lists
    std::vector<std::int32_t> front_;
    std::vector<std::int32_t> back_;
};
