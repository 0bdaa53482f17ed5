#include "structure_drawing/sphere_view.hpp"

#include <GL/gl.h>

#include <cmath>

SphereView::SphereView()
{
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview_.data());
    glGetDoublev(GL_PROJECTION_MATRIX, projection_.data());
    glGetIntegerv(GL_VIEWPORT, viewport_.data());
    glGetDoublev(GL_DEPTH_RANGE, depthRange_.data());
    scale_ = std::hypot(modelview_[0], modelview_[1], modelview_[2]);

    // The planes in the structure's own coordinates, each scaled to unit normal so that a
    // point's value is its distance (Gribb and Hartmann: rows of projection times modelview).
    std::array<double, 16> m{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                m[4 * column + row] += projection_[4 * k + row] * modelview_[4 * column + k];
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            const double sign = side == 0 ? 1.0 : -1.0;
            std::array<double, 4>& plane = planes_[static_cast<std::size_t>(2 * axis + side)];
            for (int column = 0; column < 4; ++column)
                plane[static_cast<std::size_t>(column)] = m[4 * column + 3] + sign * m[4 * column + axis];
            const double length = std::hypot(plane[0], plane[1], plane[2]);
            for (double& p : plane)
                p /= length;
        }

    // gluPerspective and symmetric or off-centre glFrustum: clip w = -z, x and y without
    // shear by the other axis, depth from z alone.
    const std::array<double, 16>& p = projection_;
    perspective_ = p[3] == 0 && p[7] == 0 && p[11] == -1 && p[15] == 0 && p[1] == 0 && p[4] == 0 && p[2] == 0 &&
                   p[6] == 0 && p[12] == 0 && p[13] == 0 && p[14] < 0 && depthRange_[0] < depthRange_[1];
}

bool SphereView::inView(const std::array<double, 3>& c, double radius) const
{
    for (const std::array<double, 4>& plane : planes_)
        if (plane[0] * c[0] + plane[1] * c[1] + plane[2] * c[2] + plane[3] < -radius)
            return false;
    return true;
}

bool SphereView::wholeInView(const std::array<double, 3>& c, double radius) const
{
    for (const std::array<double, 4>& plane : planes_)
        if (plane[0] * c[0] + plane[1] * c[1] + plane[2] * c[2] + plane[3] < radius)
            return false;
    return true;
}

std::optional<SphereSpot> SphereView::spot(const std::array<double, 3>& c, double radius) const
{
    if (!perspective_)
        return std::nullopt;
    const std::array<double, 16>& m = modelview_;
    const std::array<double, 16>& p = projection_;
    const double w = -(m[2] * c[0] + m[6] * c[1] + m[10] * c[2] + m[14]);
    const double nearest = w - radius * scale_;
    if (nearest <= p[14] / (p[10] - 1))
        return std::nullopt;
    const double x = m[0] * c[0] + m[4] * c[1] + m[8] * c[2] + m[12];
    const double y = m[1] * c[0] + m[5] * c[1] + m[9] * c[2] + m[13];
    const std::array<int, 4>& v = viewport_;
    return SphereSpot{v[0] + 0.5 * (p[0] * x / w - p[8] + 1) * v[2], v[1] + 0.5 * (p[5] * y / w - p[9] + 1) * v[3],
                      nearest};
}

std::optional<SphereFootprint> SphereView::footprint(const std::array<double, 3>& c, double radius) const
{
    if (!perspective_)
        return std::nullopt;
    const std::array<double, 16>& m = modelview_;
    const std::array<double, 16>& p = projection_;
    const double x = m[0] * c[0] + m[4] * c[1] + m[8] * c[2] + m[12];
    const double y = m[1] * c[0] + m[5] * c[1] + m[9] * c[2] + m[13];
    const double w = -(m[2] * c[0] + m[6] * c[1] + m[10] * c[2] + m[14]);  // distance ahead of the eye
    const double r = radius * scale_;
    const double nearest = w - r;
    const double nearPlane = p[14] / (p[10] - 1);
    if (nearest <= nearPlane)
        return std::nullopt;
    // The lines from the eye that touch the sphere, seen along one axis: slopes
    // (a t -+ r w) / (w t +- a r) with t the length of the tangent, for a = x or y.
    const auto slopes = [&](double a) {
        const double t = std::sqrt(a * a + w * w - r * r);
        return std::array<double, 2>{(a * t - r * w) / (w * t + a * r), (a * t + r * w) / (w * t - a * r)};
    };
    const auto window = [](double slope, double scale, double shift, int origin, int size) {
        return origin + 0.5 * (scale * slope - shift + 1) * size;
    };
    const std::array<double, 2> sx = slopes(x), sy = slopes(y);
    const std::array<int, 4>& v = viewport_;
    const double ndc = -p[10] + p[14] / nearest;
    return SphereFootprint{window(sx[0], p[0], p[8], v[0], v[2]), window(sy[0], p[5], p[9], v[1], v[3]),
                           window(sx[1], p[0], p[8], v[0], v[2]), window(sy[1], p[5], p[9], v[1], v[3]),
                           depthRange_[0] + 0.5 * (ndc + 1) * (depthRange_[1] - depthRange_[0])};
}

std::array<double, 4> SphereView::windowRay() const
{
    // Window to normalized device coordinates, n = 2 (x - origin) / size - 1; then a ray
    // at eye depth -1 meets the view's plane there: x = (n + p8) / p0, y = (n + p9) / p5.
    const std::array<double, 16>& p = projection_;
    const std::array<int, 4>& v = viewport_;
    return {2 / (v[2] * p[0]), 2 / (v[3] * p[5]), (-2.0 * v[0] / v[2] - 1 + p[8]) / p[0],
            (-2.0 * v[1] / v[3] - 1 + p[9]) / p[5]};
}

std::array<double, 3> SphereView::windowDepth() const
{
    // Normalized device depth -p10 + p14 / t, from -1 at the near plane to 1 at the far one.
    const std::array<double, 16>& p = projection_;
    const double half = 0.5 * (depthRange_[1] - depthRange_[0]);
    return {depthRange_[0] + half * (1 - p[10]), half * p[14], p[14] / (p[10] - 1)};
}
