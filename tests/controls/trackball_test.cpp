#include "controls/trackball.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace controls;

namespace {

std::array<float, 16> identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

void expectOrthonormal(const float* m)
{
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
            float d = 0;
            for (int r = 0; r < 3; ++r)
                d += m[4 * a + r] * m[4 * b + r];
            EXPECT_NEAR(d, a == b ? 1.0f : 0.0f, 1e-5f) << "columns " << a << ", " << b;
        }
    // A rotation, not a reflection.
    const float det = m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
                      m[8] * (m[1] * m[6] - m[5] * m[2]);
    EXPECT_NEAR(det, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(m[12], 0);
    EXPECT_FLOAT_EQ(m[13], 0);
    EXPECT_FLOAT_EQ(m[14], 0);
    EXPECT_FLOAT_EQ(m[15], 1);
}

} // namespace

TEST(Trackball, DragDirectionPicksTheAxis)
{
    // A drag to the right turns about +y, a drag upwards about -x.
    struct Case { float x0, y0, x1, y1; std::array<float, 3> axis; };
    const Case cases[] = {
        {0, 0, 0.2f, 0, {0, 1, 0}},
        {0, 0, 0, 0.2f, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        const AxisAngle turn = trackballTurn(c.x0, c.y0, c.x1, c.y1);
        EXPECT_GT(turn.angle, 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(turn.axis[i], c.axis[i], 1e-5f);
    }
    // Counter-clockwise around the centre turns counter-clockwise about the view axis.
    EXPECT_GT(trackballTurn(0.6f, 0, 0, 0.6f).axis[2], 0);
    EXPECT_EQ(trackballTurn(0.3f, 0.3f, 0.3f, 0.3f).angle, 0);
}

TEST(Trackball, ComposingTurnsOntoTheMatrixKeepsItARotation)
{
    auto m = identity();
    composeTurn(m.data(), {{0, 0, 1}, static_cast<float>(M_PI / 2)});
    // x goes to y: column 0 is (0, 1, 0).
    EXPECT_NEAR(m[0], 0, 1e-6f);
    EXPECT_NEAR(m[1], 1, 1e-6f);
    // The next turn is applied on the left (in eye space): y (now where x was) goes to z.
    composeTurn(m.data(), {{1, 0, 0}, static_cast<float>(M_PI / 2)});
    EXPECT_NEAR(m[2], 1, 1e-6f);

    // Thousands of small turns do not let rounding build up.
    for (int i = 0; i < 5000; ++i)
        composeTurn(m.data(), trackballTurn(0.1f, 0.05f * (i % 7), 0.12f, 0.05f * (i % 7) + 0.01f));
    expectOrthonormal(m.data());
}
