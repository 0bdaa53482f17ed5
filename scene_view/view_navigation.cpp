#include "scene_view/view_navigation.hpp"

#include "controls/trackball.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The frame's camera: the scene's origin 200 units in front of the eye, 30 degrees of
// vertical field of view.
constexpr double eyeDistance = 200;
const double halfFieldTangent = std::tan(15 * std::numbers::pi / 180);
constexpr double fitFraction = 0.8;
// The depth range of the frame's perspective.
constexpr double nearPlane = 0.1;
constexpr double farPlane = 75000;

using Vec3 = std::array<double, 3>;

Vec3 rotate(const float* m, const Vec3& p)
{
    Vec3 r{};
    for (int row = 0; row < 3; ++row)
        r[row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2];
    return r;
}

// The centre of what is shown, in eye coordinates.
Vec3 eyePosition(const Camera& camera, const ViewSphere& shown)
{
    const Vec3 r = rotate(camera.rotation.data(), shown.centre);
    return {camera.translation[0] + r[0], camera.translation[1] + r[1], camera.translation[2] + r[2] - eyeDistance};
}

// How far in front of the eye that centre is; at least 1, so gestures still move a
// scene whose centre has come to or behind the eye.
double depth(const Camera& camera, const ViewSphere& shown)
{
    return std::max(1.0, -eyePosition(camera, shown)[2]);
}

} // namespace

ViewSphere enclosingSphere(const std::vector<std::array<double, 4>>& balls)
{
    if (balls.empty())
        return {};
    Vec3 low = {balls[0][0], balls[0][1], balls[0][2]}, high = low;
    for (const auto& b : balls)
        for (int i = 0; i < 3; ++i) {
            low[i] = std::min(low[i], b[i] - b[3]);
            high[i] = std::max(high[i], b[i] + b[3]);
        }
    ViewSphere sphere;
    for (int i = 0; i < 3; ++i)
        sphere.centre[i] = (low[i] + high[i]) / 2;
    for (const auto& b : balls) {
        const double reach = std::hypot(b[0] - sphere.centre[0], b[1] - sphere.centre[1], b[2] - sphere.centre[2]) + b[3];
        sphere.radius = std::max(sphere.radius, reach);
    }
    return sphere;
}

void turnView(Camera& camera, const ViewSphere& shown, double dx, double dy, double width)
{
    const double length = std::hypot(dx, dy);
    if (length == 0 || width <= 0)
        return;
    const Vec3 before = rotate(camera.rotation.data(), shown.centre);
    // Dragging right turns about the eye's y axis, dragging down about its x axis.
    controls::AxisAngle turn;
    turn.axis = {static_cast<float>(dy / length), static_cast<float>(dx / length), 0.0f};
    turn.angle = static_cast<float>(std::numbers::pi * length / width);
    controls::composeTurn(camera.rotation.data(), turn);
    const Vec3 after = rotate(camera.rotation.data(), shown.centre);
    for (int i = 0; i < 3; ++i)
        camera.translation[i] += static_cast<float>(before[i] - after[i]);
}

void moveViewAcross(Camera& camera, const ViewSphere& shown, double dx, double dy, double height)
{
    if (height <= 0)
        return;
    const double unitsPerPixel = 2 * depth(camera, shown) * halfFieldTangent / height;
    camera.translation[0] += static_cast<float>(dx * unitsPerPixel);
    camera.translation[1] -= static_cast<float>(dy * unitsPerPixel);
}

void moveViewNearer(Camera& camera, const ViewSphere& shown, double factor)
{
    camera.translation[2] += static_cast<float>(depth(camera, shown) * (1 - factor));
}

double dragZoomFactor(double dy, double height)
{
    // A drag over the window's height takes the scene four times as far away.
    return height <= 0 ? 1 : std::pow(4.0, dy / height);
}

void fitView(Camera& camera, const ViewSphere& shown, double aspect)
{
    if (shown.radius <= 0 || aspect <= 0)
        return;
    // The sphere's outline spans 80 % of the shorter side: its angular radius is
    // fixed by the smaller of the two half fields of view.
    const double halfTangent = std::min(halfFieldTangent, aspect * halfFieldTangent);
    const double distance = shown.radius / std::sin(std::atan(fitFraction * halfTangent));
    const Vec3 r = rotate(camera.rotation.data(), shown.centre);
    camera.translation[0] = static_cast<float>(-r[0]);
    camera.translation[1] = static_cast<float>(-r[1]);
    camera.translation[2] = static_cast<float>(eyeDistance - distance - r[2]);
}

bool sphereInView(const Camera& camera, const ViewSphere& sphere, double aspect)
{
    const Vec3 e = eyePosition(camera, sphere);
    if (e[2] - sphere.radius > -nearPlane || -e[2] - sphere.radius > farPlane)
        return false;
    // A side plane through the eye holds the directions (±tangent, -1) in its axis: the
    // centre lies beyond it by its distance along the plane's unit normal.
    const auto within = [&](double offset, double tangent) {
        return (std::abs(offset) + tangent * e[2]) / std::hypot(1.0, tangent) <= sphere.radius;
    };
    return within(e[0], aspect * halfFieldTangent) && within(e[1], halfFieldTangent);
}

void resetView(Camera& camera) { camera = Camera{}; }
