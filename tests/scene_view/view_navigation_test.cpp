// Mouse navigation checked against an independent projection of scene points to
// window pixels, as the frame draws them (the origin 200 units in front of the eye,
// 30 degrees of vertical field of view).

#include "scene_view/view_navigation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace {

using Vec3 = std::array<double, 3>;

Vec3 eye(const Camera& camera, const Vec3& p)
{
    Vec3 e{camera.translation[0], camera.translation[1], camera.translation[2] - 200.0};
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k < 3; ++k)
            e[row] += camera.rotation[4 * k + row] * p[k];
    return e;
}

// Window pixel (x right, y down) of a scene point in a width x height window.
std::array<double, 2> pixel(const Camera& camera, const Vec3& p, double width, double height)
{
    const Vec3 e = eye(camera, p);
    const double t = std::tan(15 * std::numbers::pi / 180);
    const double x = e[0] / -e[2] / (t * width / height), y = e[1] / -e[2] / t;
    return {(x + 1) / 2 * width, (1 - y) / 2 * height};
}

double rotationAngle(const Camera& camera)
{
    const auto& r = camera.rotation;
    return std::acos(std::clamp((r[0] + r[5] + r[10] - 1.0) / 2, -1.0, 1.0));
}

const ViewSphere pocket{{12, -30, 45}, 20};

} // namespace

TEST(ViewNavigation, LeftDragTurnsAboutTheCentreOfWhatIsShown)
{
    Camera camera;
    const auto centreBefore = pixel(camera, pocket.centre, 600, 600);
    const Vec3 front{pocket.centre[0], pocket.centre[1], pocket.centre[2] + 10};
    const auto frontBefore = pixel(camera, front, 600, 600);
    turnView(camera, pocket, 30, 0, 600);
    const auto centreAfter = pixel(camera, pocket.centre, 600, 600);
    EXPECT_NEAR(centreAfter[0], centreBefore[0], 1e-3);
    EXPECT_NEAR(centreAfter[1], centreBefore[1], 1e-3);
    // The side facing the viewer follows the pointer to the right.
    EXPECT_GT(pixel(camera, front, 600, 600)[0], frontBefore[0] + 1);
    EXPECT_NEAR(rotationAngle(camera), std::numbers::pi * 30 / 600, 1e-5);
}

TEST(ViewNavigation, ADragAcrossTheWindowIsHalfATurnAtAnyPixelDensity)
{
    // The same gesture on a window of twice the pixels, as with a pixel ratio of 2.
    for (const double scale : {1.0, 2.0}) {
        Camera camera;
        turnView(camera, pocket, 0, 600 * scale, 600 * scale);
        EXPECT_NEAR(rotationAngle(camera), std::numbers::pi, 1e-3) << "pixel ratio " << scale;
        EXPECT_NEAR(camera.rotation[5], -1, 1e-5);  // about the x axis
    }
}

TEST(ViewNavigation, RightDragMovesWhatIsShownWithThePointer)
{
    for (const double scale : {1.0, 2.0}) {
        Camera camera;
        camera.translation = {5, -8, -100};
        const double width = 800 * scale, height = 600 * scale;
        const auto before = pixel(camera, pocket.centre, width, height);
        moveViewAcross(camera, pocket, 40 * scale, -25 * scale, height);
        const auto after = pixel(camera, pocket.centre, width, height);
        EXPECT_NEAR(after[0] - before[0], 40 * scale, 1e-2) << "pixel ratio " << scale;
        EXPECT_NEAR(after[1] - before[1], -25 * scale, 1e-2) << "pixel ratio " << scale;
    }
}

TEST(ViewNavigation, ZoomScalesTheDistanceToWhatIsShown)
{
    Camera camera;
    const double before = -eye(camera, pocket.centre)[2];
    moveViewNearer(camera, pocket, wheelStepFactor);
    EXPECT_NEAR(-eye(camera, pocket.centre)[2], before * wheelStepFactor, 1e-3);
    moveViewNearer(camera, pocket, 1 / wheelStepFactor);
    EXPECT_NEAR(-eye(camera, pocket.centre)[2], before, 1e-3);
    EXPECT_DOUBLE_EQ(dragZoomFactor(300, 300), 4);
    EXPECT_DOUBLE_EQ(dragZoomFactor(-600, 1200), 0.5);
}

TEST(ViewNavigation, FitFramesWhatIsShownInEightyPercentOfTheShorterSide)
{
    struct Case {
        ViewSphere shown;
        double width, height;
    };
    const Case cases[] = {
        {pocket, 600, 600},
        {{{-500, 2000, 80}, 900}, 600, 600},  // a large structure far off screen
        {{{0, 0, 0}, 0.5}, 600, 600},         // one atom
        {{{3, 4, 5}, 20}, 1200, 600},         // wide window: the height limits
        {{{3, 4, 5}, 20}, 400, 800},          // tall window: the width limits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.shown.radius << ", " << c.width << " x " << c.height);
        Camera camera;
        turnView(camera, c.shown, 100, 40, c.width);  // some current direction
        const auto rotation = camera.rotation;
        fitView(camera, c.shown, c.width / c.height);
        EXPECT_EQ(camera.rotation, rotation);
        const auto centre = pixel(camera, c.shown.centre, c.width, c.height);
        EXPECT_NEAR(centre[0], c.width / 2, 1e-2);
        EXPECT_NEAR(centre[1], c.height / 2, 1e-2);
        // The outline of a sphere seen from distance d has angular radius asin(r / d).
        const double d = -eye(camera, c.shown.centre)[2];
        const double outline = std::tan(std::asin(c.shown.radius / d)) / std::tan(15 * std::numbers::pi / 180);
        EXPECT_NEAR(outline * std::max(1.0, c.height / c.width), 0.8, 1e-4);
    }
}

TEST(ViewNavigation, FitWithNothingShownAndResetLeaveTheOpeningView)
{
    Camera camera;
    camera.translation = {1, 2, 3};
    fitView(camera, ViewSphere{}, 1);
    EXPECT_EQ(camera.translation, (std::array<float, 3>{1, 2, 3}));
    turnView(camera, pocket, 10, 20, 600);
    resetView(camera);
    EXPECT_EQ(camera.translation, (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(camera.rotation, identityMatrix);
}

TEST(ViewNavigation, EnclosingSphereHoldsEveryBall)
{
    struct Case {
        std::vector<std::array<double, 4>> balls;
        ViewSphere expected;
    };
    const Case cases[] = {
        {{}, {{0, 0, 0}, 0}},
        {{{5, 6, 7, 1.7}}, {{5, 6, 7}, 1.7}},
        {{{0, 0, 0, 1}, {10, 0, 0, 1}}, {{5, 0, 0}, 6}},
        {{{0, 0, 0, 0}, {10, 0, 0, 0}, {0, 10, 0, 0}, {10, 10, 0, 0}}, {{5, 5, 0}, std::sqrt(50.0)}},
        {{{0, 0, 0, 4}, {1, 0, 0, 0}}, {{0, 0, 0}, 4}},  // a point inside a large ball
    };
    for (const Case& c : cases) {
        const ViewSphere s = enclosingSphere(c.balls);
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(s.centre[i], c.expected.centre[i]) << c.balls.size() << " balls";
        EXPECT_DOUBLE_EQ(s.radius, c.expected.radius) << c.balls.size() << " balls";
    }
}

// Whether any of a few thousand points on and in the sphere projects into the window,
// in front of the eye.
bool seenByProjection(const Camera& camera, const ViewSphere& s, double width, double height)
{
    constexpr int steps = 40;
    for (double fraction : {0.0, 0.5, 1.0})
        for (int i = 0; i <= steps; ++i)
            for (int j = 0; j < 2 * steps; ++j) {
                const double polar = std::numbers::pi * i / steps, around = std::numbers::pi * j / steps;
                const double r = fraction * s.radius;
                const Vec3 p{s.centre[0] + r * std::sin(polar) * std::cos(around),
                             s.centre[1] + r * std::sin(polar) * std::sin(around), s.centre[2] + r * std::cos(polar)};
                if (eye(camera, p)[2] >= -0.1)
                    continue;
                const auto [x, y] = pixel(camera, p, width, height);
                if (x >= 0 && x <= width && y >= 0 && y <= height)
                    return true;
            }
    return false;
}

TEST(ViewNavigation, ASphereIsInViewWhenAnyPartOfItIsInsideTheWindow)
{
    // At the origin's depth the opening view is 2 * 200 * tan 15 = 107.2 high.
    struct Case {
        ViewSphere sphere;
        double width, height;
        bool expected;
    };
    const Case cases[] = {
        {{{0, 0, 0}, 1}, 600, 600, true},
        {{{0, 60, 0}, 10}, 600, 600, true},    // its lower rim reaches over the top edge at 53.6
        {{{0, 60, 0}, 5}, 600, 600, false},
        {{{-60, 0, 0}, 5}, 600, 600, false},
        {{{100, 0, 0}, 1}, 1200, 600, true},  // twice as wide: the side edge at 107.2
        {{{100, 0, 0}, 1}, 600, 600, false},
        {{{120, -15, -35}, 20}, 600, 600, false},  // a real site far from the origin
        {{{0, 0, 250}, 20}, 600, 600, false},      // behind the eye
        {{{0, 0, 195}, 20}, 600, 600, true},       // around the eye
    };
    for (const Case& c : cases) {
        const Camera opening;
        const std::string what = "centre (" + std::to_string(c.sphere.centre[0]) + ", " +
                                 std::to_string(c.sphere.centre[1]) + ", " + std::to_string(c.sphere.centre[2]) +
                                 "), radius " + std::to_string(c.sphere.radius);
        EXPECT_EQ(sphereInView(opening, c.sphere, c.width / c.height), c.expected) << what;
        EXPECT_EQ(seenByProjection(opening, c.sphere, c.width, c.height), c.expected) << what;
    }
    // Fitted, the far site is in view; turned about its centre, it stays there.
    Camera camera;
    const ViewSphere site{{120, -15, -35}, 20};
    fitView(camera, site, 1);
    EXPECT_TRUE(sphereInView(camera, site, 1));
    turnView(camera, site, 150, 40, 600);
    EXPECT_TRUE(sphereInView(camera, site, 1));
    EXPECT_TRUE(seenByProjection(camera, site, 600, 600));
}
