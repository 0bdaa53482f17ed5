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

    // Takes from back() the triangles that a depth test of "less" or "less or equal"
    // against `depth` would wholly reject, or that lie wholly outside the viewport.
    // depth: the viewport's depth buffer as 0..1 values, bottom row first, as
    // glReadPixels gives it; depthRange: glDepthRange's near and far.
    void dropHiddenBack(std::span<const float> depth, std::array<double, 2> depthRange);

    // The triangles that may show their front, corners as stored.
    const std::vector<std::int32_t>& front() const { return front_; }
    // The triangles that may show their back, corners a, c, b: turned to face the eye.
    const std::vector<std::int32_t>& back() const { return back_; }

private:
    struct WindowPoint {
        double x, y;  // pixels from the viewport's centre
        double z;     // normalised device depth, -1..1 within the view
        bool ahead;   // in front of the eye, where the division by w keeps the orientation
    };
    std::vector<WindowPoint> window_;  // kept from split to split, as are the lists
    std::array<double, 2> viewport_{};
    std::vector<float> tileDepths_;    // the farthest depth of each tile of the depth buffer
    std::vector<unsigned char> hidden_;  // for each triangle of back_, whether the depth buffer hides it
    std::vector<std::int32_t> front_;
    std::vector<std::int32_t> back_;
    std::vector<std::int32_t> frontRest_;  // the second thread's share, before it joins the lists
    std::vector<std::int32_t> backRest_;
};
