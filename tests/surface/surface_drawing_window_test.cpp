#include "surface/surface_drawing.hpp"
#include "tests/support/glut_test_init.hpp"
#include "scene_view/gl_state.hpp"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace {

constexpr int windowSize = 600;
constexpr double halfWidth = 10.0;  // the window shows -10..10 in x and y

struct Pixel {
    int r, g, b;
};

std::ostream& operator<<(std::ostream& out, const Pixel& p)
{
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

enum class Route { immediate, buffers };

// One 600 x 600 double-buffered RGB window with a depth buffer, set up as the
// viewer sets up its drawing window, looking down -z at -10..10 x -10..10. Every test
// runs twice: drawing in immediate mode, and from buffers uploaded for the call.
class SurfaceDrawingWindowTest : public ::testing::TestWithParam<Route> {
protected:
    static void SetUpTestSuite()
    {
        initGlutForTest("surface_drawing_window_test");
        glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
        glutInitWindowSize(windowSize, windowSize);
        glutInitWindowPosition(0, 0);
        glutCreateWindow("surface drawing test");
        glutDisplayFunc([] {});
        glutMainLoopEvent();

        // The viewer's GL set-up, made while the modelview matrix is the identity.
        initGLState();

        glViewport(0, 0, windowSize, windowSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-halfWidth, halfWidth, -halfWidth, halfWidth, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    void SetUp() override
    {
        // The material defaults, so that no test sees what another one left behind.
        const GLfloat black[] = {0, 0, 0, 1};
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    void TearDown() override { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }

    static void draw(const SurfaceObject& surface, bool transparent, bool backFaces,
                     const std::array<double, 3>* centre, const std::array<float, 3>* tint = nullptr)
    {
        if (GetParam() == Route::immediate) {
            drawSurface(surface, transparent, backFaces, centre, tint);
            return;
        }
        const SurfaceBuffers buffers(surface, centre ? *centre : std::array<double, 3>{});
        ASSERT_TRUE(buffers.uploaded());
        buffers.draw(transparent, backFaces, tint);
    }

    // The pixel showing the point (x, y) of the scene.
    static Pixel at(double x, double y)
    {
        glFinish();
        const int px = static_cast<int>((x + halfWidth) / (2 * halfWidth) * windowSize);
        const int py = static_cast<int>((y + halfWidth) / (2 * halfWidth) * windowSize);
        unsigned char rgba[4] = {};
        glReadBuffer(GL_BACK);
        glReadPixels(px, py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }

    static std::array<float, 4> currentColour()
    {
        std::array<float, 4> colour{};
        glGetFloatv(GL_CURRENT_COLOR, colour.data());
        return colour;
    }
};

// A triangle in the plane z = `z`, corners (-5,-5), (5,-5), (0,5) shifted by
// (dx, dy), counter-clockwise as seen from the viewer, or clockwise when `away`.
SurfaceObject triangle(bool away, double z = 0, double dx = 0, double dy = 0)
{
    const std::vector<double> points = {-5 + dx, -5 + dy, z, 5 + dx, -5 + dy, z, dx, 5 + dy, z};
    const double nz = away ? -1 : 1;
    const std::vector<double> normals = {0, 0, nz, 0, 0, nz, 0, 0, nz};
    const std::vector<std::int32_t> corners = {0, away ? 2 : 1, away ? 1 : 2};
    return SurfaceObject(3, points, normals, 1, corners);
}

// A square -10..0 x -10..10 in the plane z = 0, facing the viewer.
SurfaceObject leftHalf()
{
    const std::vector<double> points = {-10, -10, 0, 0, -10, 0, 0, 10, 0, -10, 10, 0};
    const std::vector<double> normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    return SurfaceObject(4, points, normals, 2, std::vector<std::int32_t>{0, 1, 2, 0, 2, 3});
}

void expectNear(const Pixel& actual, const Pixel& expected, const char* what)
{
    constexpr int tolerance = 6;
    EXPECT_TRUE(std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
                std::abs(actual.b - expected.b) <= tolerance)
        << what << ": " << actual << ", expected about " << expected;
}

// Lit by light 0 head-on through a normal (0,0,1) and the global ambient 0.8:
// colour * (0.8 + 1/sqrt(3)), i.e. 0.5 -> 176 of 255.
constexpr int litHalf = 176;
constexpr Pixel black{0, 0, 0};

TEST_P(SurfaceDrawingWindowTest, OpaqueLookIsTealOrThePointColours)
{
    draw(triangle(false), false, true, nullptr);
    expectNear(at(0, -1), {0, litHalf, litHalf}, "teal front side");
    expectNear(at(7, 7), black, "outside the triangle");
    EXPECT_EQ(currentColour(), (std::array<float, 4>{1, 1, 1, 1}));

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SurfaceObject coloured = triangle(false);
    coloured.setColors(std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1});
    draw(coloured, false, true, nullptr);
    // Interpolated across the triangle: each corner's own colour dominates near it.
    const Pixel nearRed = at(-4.5, -4.7);
    const Pixel nearGreen = at(4.5, -4.7);
    const Pixel nearBlue = at(0, 4.3);
    EXPECT_TRUE(nearRed.r > 200 && nearRed.g < 40 && nearRed.b < 40) << nearRed;
    EXPECT_TRUE(nearGreen.g > 200 && nearGreen.r < 40 && nearGreen.b < 40) << nearGreen;
    EXPECT_TRUE(nearBlue.b > 200 && nearBlue.r < 40 && nearBlue.g < 40) << nearBlue;
    EXPECT_EQ(currentColour(), (std::array<float, 4>{1, 1, 1, 1}));
}

TEST_P(SurfaceDrawingWindowTest, InnerSideShowsWhereTheOuterSideIsCulled)
{
    // The triangle faces away from the viewer: its outer side is culled.
    const SurfaceObject away = triangle(true);
    draw(away, false, false, nullptr);
    expectNear(at(0, -1), black, "opaque, outer side only");
    draw(away, true, false, nullptr);
    expectNear(at(0, -1), black, "transparent, outer side only");

    // Opaque inner side: (0, 0.25, 0.25) with the stored normal, which faces away
    // from the light, so only the ambient part: 0.25 * 0.8 -> 51.
    draw(away, false, true, nullptr);
    expectNear(at(0, -1), {0, 51, 51}, "opaque inner side");

    // Transparent inner side: olive at alpha 0.3, normals turned towards the viewer.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw(away, true, true, nullptr);
    expectNear(at(0, -1), {53, 53, 0}, "transparent inner side over black");
}

TEST_P(SurfaceDrawingWindowTest, TransparentLookBlendsOliveOverWhatWasDrawnBefore)
{
    SurfaceObject blue = leftHalf();
    blue.setColors(std::vector<double>(12, 0.0));
    for (int i = 0; i < 4; ++i)
        blue.colors[3 * i + 2] = 1.0;
    draw(blue, false, false, nullptr);
    expectNear(at(-5, 5), {0, 0, 255}, "opaque blue, lit beyond 1");

    // Olive (0.5, 0.5, 0) lit to 176, at alpha 0.5, for a surface without colours of its own.
    const SurfaceObject olive = triangle(false, 1.0);
    draw(olive, true, true, nullptr);
    expectNear(at(-1, -2), {88, 88, 128}, "olive over blue");
    expectNear(at(1, -2), {88, 88, 0}, "olive over black");
    expectNear(at(-5, 8), {0, 0, 255}, "blue outside the olive triangle");

    // The look restores blending and depth writes, and leaves white as the colour.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites);
    EXPECT_EQ(currentColour(), (std::array<float, 4>{1, 1, 1, 1}));

    // It wrote no depth: an opaque surface drawn afterwards behind it still shows.
    SurfaceObject behind = triangle(false, -5.0, 0, 0);
    draw(behind, false, false, nullptr);
    expectNear(at(1, -2), {0, litHalf, litHalf}, "teal behind the olive, drawn after it");
}

TEST_P(SurfaceDrawingWindowTest, TransparentLookKeepsThePointColours)
{
    // Red, green and blue corners, lit beyond 1, at alpha 0.5 over black: each corner's
    // colour at half strength near it; the inner side (seen when the triangle faces
    // away) at alpha 0.3.
    struct Case {
        bool away;
        int strength;
        const char* what;
    };
    for (const Case& c : {Case{false, 128, "outer side"}, Case{true, 77, "inner side"}}) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SurfaceObject coloured = triangle(c.away);
        coloured.setColors(std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1});
        draw(coloured, true, true, nullptr);
        const Pixel nearRed = at(-4.5, -4.7), nearGreen = at(4.5, -4.7), nearBlue = at(0, 4.3);
        EXPECT_TRUE(nearRed.r > c.strength - 30 && nearRed.r <= c.strength + 2 && nearRed.g < 25 && nearRed.b < 25)
            << c.what << ": " << nearRed;
        EXPECT_TRUE(nearGreen.g > c.strength - 30 && nearGreen.r < 25 && nearGreen.b < 25) << c.what << ": " << nearGreen;
        EXPECT_TRUE(nearBlue.b > c.strength - 30 && nearBlue.r < 25 && nearBlue.g < 25) << c.what << ": " << nearBlue;
        EXPECT_EQ(currentColour(), (std::array<float, 4>{1, 1, 1, 1}));
    }
}

TEST_P(SurfaceDrawingWindowTest, TintColoursTheWholeSurface)
{
    // Orange over per-point blue: lit (1, 0.5, 0) * 1.38 -> (255, 176, 0); the opaque
    // inner side at half the tint, ambient only: (0.5, 0.25, 0) * 0.8 -> (102, 51, 0);
    // see-through, half the lit tint over black.
    const std::array<float, 3> orange{1.0f, 0.5f, 0.0f};
    SurfaceObject blue = triangle(false);
    blue.setColors(std::vector<double>{0, 0, 1, 0, 0, 1, 0, 0, 1});
    draw(blue, false, true, nullptr, &orange);
    expectNear(at(0, -1), {255, litHalf, 0}, "opaque outer side");

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SurfaceObject away = triangle(true);
    away.setColors(std::vector<double>(9, 1.0));
    draw(away, false, true, nullptr, &orange);
    expectNear(at(0, -1), {102, 51, 0}, "opaque inner side");

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw(blue, true, true, nullptr, &orange);
    expectNear(at(0, -1), {128, 88, 0}, "see-through outer side over black");
    EXPECT_EQ(currentColour(), (std::array<float, 4>{1, 1, 1, 1}));
}

TEST_P(SurfaceDrawingWindowTest, MaterialStateLeftBehindByEachLook)
{
    // An empty surface still switches the transparent state on and off again.
    const SurfaceObject empty(0, std::span<const double>(), 0, std::span<const std::int32_t>());
    glEnable(GL_LIGHTING);
    draw(empty, true, true, nullptr);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLfloat specular[4] = {};
    GLfloat shininess = 0;
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glGetMaterialfv(GL_BACK, GL_SHININESS, &shininess);
    EXPECT_EQ(std::vector<float>(specular, specular + 4), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(shininess, 102.4f);
    GLint twoSide = 1;
    glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &twoSide);
    EXPECT_EQ(twoSide, 0);

    // The opaque look sets the front emission and leaves blending as it found it.
    const GLfloat glow[] = {0.5f, 0.5f, 0.5f, 1};
    glMaterialfv(GL_FRONT, GL_EMISSION, glow);
    glEnable(GL_BLEND);
    draw(empty, false, true, nullptr);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLfloat emission[4] = {};
    glGetMaterialfv(GL_FRONT, GL_EMISSION, emission);
    EXPECT_EQ(std::vector<float>(emission, emission + 4), (std::vector<float>{0, 0, 0, 1}));
    EXPECT_EQ(currentColour(), (std::array<float, 4>{1, 1, 1, 1}));
    glDisable(GL_BLEND);
}

TEST_P(SurfaceDrawingWindowTest, CentreIsSubtractedInDoublePrecision)
{
    // Corners 5 apart at x = 1e8, where floats are 8 apart: only a subtraction
    // done before the cut to float keeps the triangle's shape.
    const SurfaceObject far = triangle(false, 0, 1e8, 1e8);
    draw(far, false, false, nullptr);
    expectNear(at(0, -1), black, "without centre the triangle is far away");

    const std::array<double, 3> centre = {1e8, 1e8, 0};
    draw(far, false, false, &centre);
    expectNear(at(0, -1), {0, litHalf, litHalf}, "drawn about the centre");
    // Cut to float first, the corners would move to x, y = -8, 8 and cover this point.
    expectNear(at(-6, -6.5), black, "below the triangle about the centre");

    // The centroid as centre puts the surface about the origin.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const SurfaceObject shifted = triangle(false, 0, 3, 0);
    draw(shifted, false, false, &shifted.centroid);
    expectNear(at(0, -1), {0, litHalf, litHalf}, "shifted triangle about its centroid");
    expectNear(at(3, 4.5), black, "where the tip would be without the centre");
}

INSTANTIATE_TEST_SUITE_P(BothRoutes, SurfaceDrawingWindowTest, testing::Values(Route::immediate, Route::buffers),
                         [](const testing::TestParamInfo<Route>& info) {
                             return info.param == Route::immediate ? "immediate" : "buffers";
                         });

} // namespace
