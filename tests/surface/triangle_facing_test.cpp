#include "surface/triangle_facing.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace {

using Matrix = std::array<double, 16>;  // column-major, as OpenGL keeps it
using Vec3 = std::array<double, 3>;

Matrix multiply(const Matrix& a, const Matrix& b)
{
    Matrix c{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                c[4 * column + row] += a[4 * k + row] * b[4 * column + k];
    return c;
}

// gluPerspective's matrix, as its manual page gives it.
Matrix perspective(double fovyDegrees, double aspect, double zNear, double zFar)
{
    const double f = 1 / std::tan(fovyDegrees * std::numbers::pi / 360);
    Matrix m{};
    m[0] = f / aspect;
    m[5] = f;
    m[10] = (zFar + zNear) / (zNear - zFar);
    m[11] = -1;
    m[14] = 2 * zFar * zNear / (zNear - zFar);
    return m;
}

// A rotation about y, then about x, a uniform scale (negative: mirrored) and a shift.
Matrix placement(double yDegrees, double xDegrees, double scale, const Vec3& shift)
{
    const double a = yDegrees * std::numbers::pi / 180, b = xDegrees * std::numbers::pi / 180;
    const double rows[3][3] = {{std::cos(a), 0, std::sin(a)},
                               {std::sin(b) * std::sin(a), std::cos(b), -std::sin(b) * std::cos(a)},
                               {-std::cos(b) * std::sin(a), std::sin(b), std::cos(b) * std::cos(a)}};
    Matrix m{};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            m[4 * column + row] = scale * rows[row][column];
        m[12 + row] = shift[row];
    }
    m[15] = 1;
    return m;
}

Vec3 sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec3 cross(const Vec3& a, const Vec3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The eye in object coordinates: where the placement maps to the origin.
Vec3 eyeOf(const Matrix& m)
{
    // m = s R plus a shift t: the eye is R^T (-t) / s.
    const double s2 = m[0] * m[0] + m[1] * m[1] + m[2] * m[2];
    Vec3 eye{};
    for (int column = 0; column < 3; ++column)
        eye[column] = -(m[4 * column] * m[12] + m[4 * column + 1] * m[13] + m[4 * column + 2] * m[14]) / s2;
    return eye;
}

struct Camera {
    const char* name;
    double yDegrees, xDegrees, scale;
    Vec3 shift;
    bool counterClockwiseFront;
};

} // namespace

// Each triangle's side is checked against the classical test: a triangle shows its
// front when the eye lies on the side its normal points to (the normal by the right
// hand from a, b, c; turned by a mirrored placement and by clockwise fronts).
TEST(TriangleFacing, EachSideGetsTheTrianglesThatFaceTheEyeOnIt)
{
    const std::vector<Camera> cameras = {
        {"the viewer's start", 0, 0, 1, {0, 0, -200}, true},
        {"turned", 35, -50, 1, {3, -2, -150}, true},
        {"mirrored placement", 120, 10, -1, {0, 0, -180}, true},
        {"clockwise fronts", -70, 25, 2, {0, 5, -300}, false},
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(-40, 40), corner(-3, 3);
    constexpr int numTriangles = 20000;
    std::vector<float> positions;
    std::vector<std::int32_t> triangles;
    for (int t = 0; t < numTriangles; ++t) {
        const Vec3 centre = {place(random), place(random), place(random)};
        for (int k = 0; k < 3; ++k) {
            for (int d = 0; d < 3; ++d)
                positions.push_back(static_cast<float>(centre[d] + corner(random)));
            triangles.push_back(3 * t + k);
        }
    }
    const Matrix projection = perspective(30, 1, 0.1, 75000);
    for (const Camera& c : cameras) {
        SCOPED_TRACE(c.name);
        const Matrix modelview = placement(c.yDegrees, c.xDegrees, c.scale, c.shift);
        TriangleFacing facing;
        facing.split(positions, triangles, multiply(projection, modelview), {600, 600}, c.counterClockwiseFront);

        std::vector<int> inFront(numTriangles), inBack(numTriangles);
        for (std::size_t i = 0; i < facing.front().size(); i += 3) {
            const std::int32_t a = facing.front()[i];
            ASSERT_EQ(facing.front()[i + 1], a + 1);
            ASSERT_EQ(facing.front()[i + 2], a + 2);
            ++inFront[static_cast<std::size_t>(a / 3)];
        }
        for (std::size_t i = 0; i < facing.back().size(); i += 3) {
            const std::int32_t a = facing.back()[i];
            ASSERT_EQ(facing.back()[i + 1], a + 2);  // corners a, c, b
            ASSERT_EQ(facing.back()[i + 2], a + 1);
            ++inBack[static_cast<std::size_t>(a / 3)];
        }

        const Vec3 eye = eyeOf(modelview);
        const double turn = (c.scale < 0 ? -1 : 1) * (c.counterClockwiseFront ? 1 : -1);
        int both = 0;
        for (int t = 0; t < numTriangles; ++t) {
            Vec3 p[3];
            for (int k = 0; k < 3; ++k)
                for (int d = 0; d < 3; ++d)
                    p[k][d] = positions[static_cast<std::size_t>(9 * t + 3 * k + d)];
            const Vec3 normal = cross(sub(p[1], p[0]), sub(p[2], p[0]));
            const Vec3 toEye = sub(eye, p[0]);
            const double side = turn * dot(normal, toEye);
            const double size = std::sqrt(dot(normal, normal) * dot(toEye, toEye));
            ASSERT_LE(inFront[t] + inBack[t] - 1, 1) << t;
            ASSERT_GE(inFront[t] + inBack[t], 1) << t;
            if (side > 1e-2 * size) {
                EXPECT_EQ(inFront[t], 1) << t;
            }
            if (side < -1e-2 * size) {
                EXPECT_EQ(inBack[t], 1) << t;
            }
            both += inFront[t] + inBack[t] == 2;
        }
        // Only the nearly edge-on ones are left to culling.
        EXPECT_LT(both, numTriangles / 100);
    }
}

TEST(TriangleFacing, DoubtfulTrianglesGoToBothSides)
{
    const Matrix clip = multiply(perspective(30, 1, 0.1, 75000), placement(0, 0, 1, {0, 0, -200}));
    struct Case {
        const char* name;
        std::vector<float> positions;
    };
    const std::vector<Case> cases = {
        {"edge-on: in a plane through the eye", {0, 0, 0, 5, 0, 0, 0, 0, 10}},
        {"shrunk to a point", {1, 2, 3, 1, 2, 3, 1, 2, 3}},
        {"reaching behind the eye", {0, 0, 0, 5, 0, 0, 0, 5, 300}},
        {"a corner at the eye", {0, 0, 0, 5, 0, 0, 0, 0, 200}},
        {"a corner that is not a number", {0, 0, 0, 5, 0, 0, std::nanf(""), 5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TriangleFacing facing;
        facing.split(c.positions, std::vector<std::int32_t>{0, 1, 2}, clip, {600, 600}, true);
        EXPECT_EQ(facing.front(), (std::vector<std::int32_t>{0, 1, 2}));
        EXPECT_EQ(facing.back(), (std::vector<std::int32_t>{0, 2, 1}));
    }
}

// Against a depth buffer of 16 x 16 pixels: the left half (columns 0 to 7) at
// depth 0.5, the right half empty (1). The camera maps x, y, z straight to the view's
// -1..1, so a depth is (z + 1) / 2 and a pixel column is 8 x + 8.
TEST(TriangleFacing, TheDepthBufferTakesTheInnerTrianglesItHidesWhole)
{
    struct Case {
        const char* name;
        double left, right;  // x of the triangle
        double depth;        // of all its corners
        bool kept;
    };
    const std::vector<Case> cases = {
        {"behind the left half", -0.9, -0.4, 0.75, false},
        {"in front of the left half", -0.9, -0.4, 0.25, true},
        {"behind, but reaching the empty right half", -0.9, 0.2, 0.75, true},
        {"behind by less than the depth buffer's rounding", -0.9, -0.4, 0.5 + 1e-8, true},
        {"right of the viewport", 1.2, 1.5, 0.25, false},
        {"on the left edge, behind", -1.3, -0.8, 0.75, false},
    };
    std::vector<float> positions;
    std::vector<std::int32_t> triangles;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const float z = static_cast<float>(2 * c.depth - 1);
        // Clockwise in the window: the back faces the eye.
        const float corners[] = {float(c.left), -0.5f, z, float((c.left + c.right) / 2), 0.5f, z,
                                 float(c.right), -0.5f, z};
        positions.insert(positions.end(), corners, corners + 9);
        for (int k = 0; k < 3; ++k)
            triangles.push_back(static_cast<std::int32_t>(3 * i) + k);
    }
    std::vector<float> depth(16 * 16, 1.0f);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            depth[static_cast<std::size_t>(16 * y + x)] = 0.5f;
    const Matrix identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    TriangleFacing facing;
    facing.split(positions, triangles, identity, {16, 16}, true);
    ASSERT_TRUE(facing.front().empty());
    ASSERT_EQ(facing.back().size(), 3 * cases.size());
    facing.dropHiddenBack(depth, {0, 1});
    std::vector<std::int32_t> expected;
    for (std::size_t i = 0; i < cases.size(); ++i)
        if (cases[i].kept)
            expected.insert(expected.end(), {static_cast<std::int32_t>(3 * i), static_cast<std::int32_t>(3 * i + 2),
                                             static_cast<std::int32_t>(3 * i + 1)});
    EXPECT_EQ(facing.back(), expected);
}
