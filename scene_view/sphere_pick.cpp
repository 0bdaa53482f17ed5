#include "scene_view/sphere_pick.hpp"

#include <cmath>
#include <limits>

namespace {

constexpr double kFieldOfViewDegrees = 30;  // vertical, as beginCameraFrame sets it
constexpr double kSceneDistance = 200;      // the scene's origin ahead of the eye

} // namespace

Ray pixelRay(const Camera& camera, double x, double y, double width, double height)
{
    const double halfHeight = std::tan(kFieldOfViewDegrees / 2 * std::acos(-1.0) / 180);
    const double ndcX = 2 * x / width - 1, ndcY = 1 - 2 * y / height;
    const std::array<double, 3> eyeDirection{ndcX * halfHeight * width / height, ndcY * halfHeight, -1};
    // eye = R scene + t + (0, 0, -200); R is orthonormal, so scene = R^T (eye - t - (0, 0, -200)).
    const std::array<double, 3> shift{camera.translation[0], camera.translation[1],
                                      camera.translation[2] - kSceneDistance};
    const auto& m = camera.rotation;  // column-major: row r, column c at m[4c + r]
    Ray ray{};
    double length = 0;
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            ray.origin[c] -= m[4 * c + r] * shift[r];
            ray.direction[c] += m[4 * c + r] * eyeDirection[r];
        }
        length += ray.direction[c] * ray.direction[c];
    }
    for (double& d : ray.direction)
        d /= std::sqrt(length);
    return ray;
}

std::optional<std::size_t> firstSphereHit(const Ray& ray, std::span<const std::array<double, 4>> spheres)
{
    std::optional<std::size_t> hit;
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < spheres.size(); ++i) {
        const auto& s = spheres[i];
        // |o + t d - c|^2 = r^2 with |d| = 1: t^2 + 2 b t + q = 0.
        double b = 0, q = -s[3] * s[3];
        for (int k = 0; k < 3; ++k) {
            const double oc = ray.origin[k] - s[k];
            b += oc * ray.direction[k];
            q += oc * oc;
        }
        const double discriminant = b * b - q;
        if (discriminant < 0)
            continue;
        const double root = std::sqrt(discriminant);
        // The entry point, or the exit when the eye sits inside the sphere.
        const double t = -b - root >= 0 ? -b - root : -b + root;
        if (t >= 0 && t < nearest) {
            nearest = t;
            hit = i;
        }
    }
    return hit;
}
