#pragma once
// Where spheres land in the current frame, from the OpenGL state as it stands: whether
// any part of a sphere lies in the view volume, and for a perspective view the window
// rectangle that holds its outline and the window depth of its nearest point.

#include <array>
#include <optional>

// Where a sphere's centre lands in the window, and how far ahead of the eye its nearest
// point lies.
struct SphereSpot {
    double x, y;
    double nearest;
};

struct SphereFootprint {
    double left, bottom, right, top;  // window pixels (x right, y up)
    double nearestDepth;              // window depth, 0 at the near plane, 1 at the far one
};

class SphereView {
public:
    SphereView();  // the current modelview and projection matrices, viewport and depth range

    // False only when the sphere lies wholly outside one of the six planes of the view.
    bool inView(const std::array<double, 3>& centre, double radius) const;
    // True when the sphere lies wholly inside all six.
    bool wholeInView(const std::array<double, 3>& centre, double radius) const;
    // Empty for a view that is not a plain perspective (no skew, depth growing with
    // distance) and for a sphere that reaches the near plane.
    std::optional<SphereFootprint> footprint(const std::array<double, 3>& centre, double radius) const;
    // Less than the footprint and cheaper, for ranking spheres by nearness; empty where
    // the footprint is.
    std::optional<SphereSpot> spot(const std::array<double, 3>& centre, double radius) const;
    // For a plain perspective: (a, b, c, d) such that the eye ray through window point
    // (x, y) runs along (a x + c, b y + d, -1).
    std::array<double, 4> windowRay() const;
    // For a perspective: (a, b, n) such that a point at eye depth -t lands at window depth
    // a + b / t, and n the near plane's distance.
    std::array<double, 3> windowDepth() const;
    std::array<int, 4> viewport() const { return viewport_; }

private:
    std::array<double, 16> modelview_{}, projection_{};
    std::array<std::array<double, 4>, 6> planes_{};
    std::array<int, 4> viewport_{};
    std::array<double, 2> depthRange_{};
    double scale_ = 1;  // of lengths, from the structure's units to the eye's
    bool perspective_ = false;
};
