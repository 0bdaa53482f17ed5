// The ray through a pixel and the first sphere it meets. The ray is checked against
// the forward projection written out here: eye = R p + t - (0, 0, 200), then a 30
// degree perspective onto the window.

#include "scene_view/sphere_pick.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Window pixel (x, y) of scene point p under the camera.
std::array<double, 2> project(const Camera& camera, const std::array<double, 3>& p, double width, double height)
{
    std::array<double, 3> eye{camera.translation[0], camera.translation[1], camera.translation[2] - 200.0};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            eye[r] += camera.rotation[4 * c + r] * p[c];
    const double f = 1 / std::tan(15 * kPi / 180);
    const double ndcX = f * height / width * eye[0] / -eye[2], ndcY = f * eye[1] / -eye[2];
    return {(ndcX + 1) / 2 * width, (1 - ndcY) / 2 * height};
}

Camera turnedAndMoved()
{
    Camera camera;
    // 40 degrees about the axis (1, 2, 2) / 3, then moved.
    const double a = 40 * kPi / 180, c = std::cos(a), s = std::sin(a);
    const double u[3] = {1.0 / 3, 2.0 / 3, 2.0 / 3};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double v = (1 - c) * u[i] * u[j] + (i == j ? c : 0);
            const int k = 3 - i - j;
            if (i != j)
                v += ((j - i + 3) % 3 == 1 ? -1 : 1) * s * u[k];
            camera.rotation[4 * j + i] = static_cast<float>(v);  // row i, column j
        }
    camera.translation = {3.5f, -7.0f, 20.0f};
    return camera;
}

TEST(SpherePick, ThePixelRayPassesThroughWhatThePixelShows)
{
    const Camera cameras[] = {Camera{}, turnedAndMoved()};
    const std::array<double, 3> points[] = {{0, 0, 0}, {10, -4, 3}, {-25, 12, -30}};
    for (const Camera& camera : cameras)
        for (const auto& p : points) {
            const auto [x, y] = project(camera, p, 800, 600);
            const Ray ray = pixelRay(camera, x, y, 800, 600);
            // Distance of p from the ray.
            std::array<double, 3> op{p[0] - ray.origin[0], p[1] - ray.origin[1], p[2] - ray.origin[2]};
            const double along = op[0] * ray.direction[0] + op[1] * ray.direction[1] + op[2] * ray.direction[2];
            double off = 0;
            for (int k = 0; k < 3; ++k)
                off += std::pow(op[k] - along * ray.direction[k], 2);
            EXPECT_GT(along, 0);
            EXPECT_LT(std::sqrt(off), 1e-4) << p[0] << " " << p[1] << " " << p[2];
        }
}

TEST(SpherePick, TheFirstSphereAlongTheRayIsTaken)
{
    const Ray ray{{0, 0, 10}, {0, 0, -1}};
    const struct {
        const char* name;
        std::vector<std::array<double, 4>> spheres;
        std::optional<std::size_t> hit;
    } cases[] = {
        {"nothing", {}, std::nullopt},
        {"a miss beside the ray", {{2, 0, 0, 1.5}}, std::nullopt},
        {"the nearer one, listed last", {{0, 0, -5, 1}, {0, 0, 0, 1}}, 1},
        // A large sphere farther away whose front reaches nearer than a small near one.
        {"by where the ray enters, not by centre", {{0, 0, 4, 0.5}, {0, 0, -2, 7}}, 1},
        {"off-centre: the bigger one is met first", {{0.9, 0, 2, 1}, {0.9, 0, 1.5, 0.95}}, 0},
        {"behind the eye it is not seen", {{0, 0, 12, 1}, {0, 0, -3, 1}}, 1},
        {"the eye inside a sphere sees its inside", {{0, 0, 9, 2}, {0, 0, 0, 1}}, 0},
        {"a graze counts", {{1, 0, 0, 1}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(firstSphereHit(ray, c.spheres), c.hit);
    }
}

} // namespace
