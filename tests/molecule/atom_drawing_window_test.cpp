/*
 * Checks drawAtoms against a real GLUT window in two ways: by the pixels it leaves and by the
 * polygons and lines it emits. Pixel tests call beginFrame, draw, then readFrame, after which
 * pixel() looks into the copied frame and project() tells where a scene point should lie in it.
 * Counting tests run the drawing in feedback mode and compare it with plain GLUT spheres. The
 * window and its GL state are set up once and shared, so a test that changes GL state has to put
 * it back.
 */
#include "molecule/atom_drawing.hpp"
#include "molecule/atom_list.hpp"
#include "tests/support/glut_test_init.hpp"
#include "scene_view/gl_state.hpp"

#include <GL/glu.h>
#include <GL/freeglut.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 600;
// At 60 units a 30 degree view spans about 32 units, so one unit covers roughly 18.7 of the 600
// pixels.
constexpr double kEyeDistance = 60.0;

struct Rgb {
    double r, g, b;
};

class AtomDrawingWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The order matters: display mode and size only affect windows created later, and GL state
        // can be set only once a window has made its context current.
        initGlutForTest("atom_drawing_window_test");
        glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
        glutInitWindowSize(kSize, kSize);
        glutCreateWindow("atoms");
        // freeglut aborts when it has to draw a window that has no display callback, so even an
        // empty one must be there before events are handled.
        glutDisplayFunc([] {});
        for (int i = 0; i < 5; ++i)
            glutMainLoopEvent();
        initGLState();
    }

    // Clears the frame and places the camera `distance` in front of the origin.
    void beginFrame(double distance = kEyeDistance)
    {
        glViewport(0, 0, kSize, kSize);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(30, 1.0, 0.1, 75000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslated(0, 0, -distance);
    }

    void readFrame()
    {
        glFinish();
        pixels.assign(kSize * kSize * 3, 0);
        // Buffers are not swapped here, so the finished drawing is still in the back buffer.
        glReadBuffer(GL_BACK);
        // Rows are packed without padding, as the index arithmetic in pixel() assumes for any
        // kSize.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSize, kSize, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    }

    // Needs a frame read by readFrame and coordinates from 0 to kSize - 1; nothing is checked.
    // Pixel (2, 1) starts at byte (600 + 2) * 3 = 1806.
    Rgb pixel(int x, int y) const
    {
        const std::size_t i = (static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 3;
        return {pixels[i] / 255.0, pixels[i + 1] / 255.0, pixels[i + 2] / 255.0};
    }

    // Window position of a point of the scene (origin bottom left, as glReadPixels).
    static std::array<double, 2> project(const std::array<double, 3>& p)
    {
        // Uses the matrices current at the time of the call, so the camera from beginFrame must
        // still be in place after the drawing. The origin then lands at (300, 300).
        GLdouble modelview[16], projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        GLdouble x, y, z;
        gluProject(p[0], p[1], p[2], modelview, projection, viewport, &x, &y, &z);
        return {x, y};
    }

    std::vector<unsigned char> pixels;
};

// Without coordinates every atom sits at the origin; otherwise coords needs an entry for each
// name.
AtomList makeList(const std::vector<std::string>& names, const std::vector<std::array<double, 3>>& coords)
{
    AtomList list(static_cast<int>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        list.atoms[i].atomName = names[i];
        list.atoms[i].coord = coords.empty() ? std::array<double, 3>{} : coords[i];
    }
    return list;
}

bool isBackground(const Rgb& c)
{
    return c.r + c.g + c.b < 0.02;
}

bool isGreen(const Rgb& c)
{
    // A grey atom has equal channels and so can never pass, however brightly it is lit.
    return c.g > 0.5 && c.r < 0.15 && c.b < 0.15;
}

TEST_F(AtomDrawingWindowTest, ElementsHaveTheirColourAndSizeAroundTheCentre)
{
    struct Element {
        std::string name;
        Rgb color;
        double radius;
    };
    // FE, ca and 1HB expect the same colour and radius: lower case does not count as carbon, nor
    // does a leading digit give way to the H after it.
    const std::vector<Element> elements = {
        {"CA", {0.4, 0.4, 0.4}, 1.7},  {"H1", {1, 1, 1}, 1.2},     {"NZ", {0.4, 0.4, 0.6}, 1.55},
        {"OG", {0.8, 0, 0}, 1.52},     {"SD", {0.6, 0.5, 0.2}, 1.85}, {"FE", {0.5, 0, 0.5}, 1.7},
        {"ca", {0.5, 0, 0.5}, 1.7},    {"1HB", {0.5, 0, 0.5}, 1.7},
    };
    // Every atom is drawn shifted by -centre.
    const std::array<double, 3> centre{100, -200, 50};
    std::vector<std::array<double, 3>> places, coords;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // Two rows with columns at -10.5, -3.5, 3.5 and 10.5. Even the largest spheres leave
        // background between them, which the width scan below needs in order to stop.
        places.push_back({-10.5 + 7.0 * static_cast<double>(i % 4), i < 4 ? 5.0 : -5.0, 0});
        coords.push_back({places[i][0] + centre[0], places[i][1] + centre[1], places[i][2] + centre[2]});
        names.push_back(elements[i].name);
    }
    const AtomList list = makeList(names, coords);
    beginFrame();
    drawAtoms(list, centre);
    readFrame();

    for (std::size_t i = 0; i < elements.size(); ++i) {
        SCOPED_TRACE(elements[i].name);
        const auto [cx, cy] = project(places[i]);
        const int x = static_cast<int>(std::lround(cx));
        const int y = static_cast<int>(std::lround(cy));
        // Lit colour at the centre of the disc: 0.8 global ambient plus light 0's diffuse
        // term, for the sphere's normal facing the eye.
        const double ex = -places[i][0], ey = -places[i][1], ez = kEyeDistance;
        // The light comes from direction (1, 1, 1). For the first atom the eye vector is (10.5,
        // -5, 60), giving 0.8 + 0.62 = 1.42, so grey 0.4 shows as about 0.57; brighter channels
        // are capped at 1.
        const double lit = 0.8 + std::max(0.0, (ex + ey + ez) / (std::sqrt(ex * ex + ey * ey + ez * ez) * std::sqrt(3.0)));
        const Rgb expected{std::min(1.0, elements[i].color.r * lit), std::min(1.0, elements[i].color.g * lit),
                           std::min(1.0, elements[i].color.b * lit)};
        const Rgb seen = pixel(x, y);
        EXPECT_NEAR(seen.r, expected.r, 0.05);
        EXPECT_NEAR(seen.g, expected.g, 0.05);
        EXPECT_NEAR(seen.b, expected.b, 0.05);
        // Radius: the disc's width along its centre row.
        int left = x, right = x;
        // The edge test comes first, so pixel() is never asked for a column outside the window.
        while (left > 0 && !isBackground(pixel(left - 1, y)))
            --left;
        while (right < kSize - 1 && !isBackground(pixel(right + 1, y)))
            ++right;
        const double expectedWidth = project({places[i][0] + elements[i].radius, places[i][1], 0})[0] -
                                     project({places[i][0] - elements[i].radius, places[i][1], 0})[0];
        EXPECT_NEAR(right - left + 1, expectedWidth, 3.0);
    }
}

TEST_F(AtomDrawingWindowTest, MarkedAtomsGetAGreenShell)
{
    AtomList list = makeList({"CA", "CB"}, {{-3, 0, 0}, {3, 0, 0}});
    list.selected[0] = 1;
    beginFrame(25);
    drawAtoms(list, {0, 0, 0});
    readFrame();

    // Green pixels on the disc and in the ring between the sphere and its shell.
    struct Green {
        int onDisc = 0, inRing = 0;
        double farthest = 0;
    };
    // Searches a square around the atom at x. From 25 units away the shell radius is about 90
    // pixels and the atoms are about 269 apart, so the square never reaches the neighbour's shell.
    const auto findGreen = [this](double x) {
        const auto [cx, cy] = project({x, 0, 0});
        const double inner = project({x + 1.7, 0, 0})[0] - cx;
        const double outer = project({x + 2.0, 0, 0})[0] - cx;
        Green found;
        const int reach = static_cast<int>(outer) + 20;
        for (int py = static_cast<int>(cy) - reach; py <= static_cast<int>(cy) + reach; ++py)
            for (int px = static_cast<int>(cx) - reach; px <= static_cast<int>(cx) + reach; ++px) {
                if (!isGreen(pixel(px, py)))
                    continue;
                const double d = std::hypot(px - cx, py - cy);
                // The one-pixel margins leave out the sphere's outline, where a pixel could belong
                // to either region.
                found.onDisc += d < inner - 1 ? 1 : 0;
                found.inRing += d > inner + 1 && d < outer + 2 ? 1 : 0;
                found.farthest = std::max(found.farthest, d);
            }
        return found;
    };
    const Green marked = findGreen(-3);
    const Green unmarked = findGreen(3);
    EXPECT_GT(marked.onDisc, 100);
    EXPECT_GT(marked.inRing, 100);
    EXPECT_EQ(unmarked.onDisc + unmarked.inRing, 0);

    // The shell reaches exactly as far as a 15 by 13 wire sphere of radius 1.7 + 0.3.
    beginFrame(25);
    glTranslated(-3, 0, 0);
    glColor3f(0.4f, 0.4f, 0.4f);
    glutSolidSphere(1.7, 18, 14);
    glColor3f(0, 1, 0);
    glutWireSphere(2.0, 15, 13);
    // Undoes the first shift, since findGreen projects x = -3 through the current matrix.
    glTranslated(3, 0, 0);
    readFrame();
    EXPECT_NEAR(marked.farthest, findGreen(-3).farthest, 1.0);
}

// Polygons and lines that a drawing produces, counted in feedback mode.
struct Primitives {
    int polygons = 0;
    int lines = 0;
    bool operator==(const Primitives&) const = default;
};

template <class Draw>
Primitives countPrimitives(Draw draw)
{
    std::vector<GLfloat> buffer(1 << 22);
    // The buffer must be named before feedback mode is entered. Leaving the mode returns the
    // number of values written, or a negative number on overflow, in which case the loop is
    // skipped.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint used = glRenderMode(GL_RENDER);
    EXPECT_GE(used, 0) << "feedback buffer too small";
    Primitives counted;
    for (GLint i = 0; i < used;) {
        const auto token = static_cast<GLint>(buffer[static_cast<std::size_t>(i)]);
        if (token == GL_POLYGON_TOKEN) {
            const auto vertices = static_cast<GLint>(buffer[static_cast<std::size_t>(i) + 1]);
            ++counted.polygons;
            // GL_3D stores three floats per vertex after the token and the vertex count, so a
            // triangle takes 2 + 9 = 11 values. A wrong step would read coordinates as tokens.
            i += 2 + 3 * vertices;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            ++counted.lines;
            i += 1 + 2 * 3;
        } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                   token == GL_COPY_PIXEL_TOKEN) {
            i += 1 + 3;
        } else {
            i += 2;  // pass-through token and its value
        }
    }
    return counted;
}

TEST_F(AtomDrawingWindowTest, UnlistedLettersKeepTheTessellationOfTheAtomBefore)
{
    struct Sphere {
        double radius;
        int slices, stacks;
    };
    struct Case {
        std::vector<std::string> names;
        std::vector<Sphere> spheres;
    };
    // X after O takes O's 17 by 13 but its own radius 1.7. The last case follows a list ending in
    // 18 by 14 and still expects 16 by 15, so nothing carries over from one drawAtoms call to the
    // next.
    const std::vector<Case> cases = {
        {{"X"}, {{1.7, 16, 15}}},
        {{"O", "X"}, {{1.52, 17, 13}, {1.7, 17, 13}}},
        {{"C", "ZN", "MG"}, {{1.7, 18, 14}, {1.7, 18, 14}, {1.7, 18, 14}}},
        {{"H", "N", "S", "CL"}, {{1.2, 16, 15}, {1.55, 17, 13}, {1.85, 16, 13}, {1.7, 18, 14}}},
        {{"", "s"}, {{1.7, 16, 15}, {1.7, 16, 15}}},
    };
    // Culled faces never reach the feedback buffer; without culling each sphere counts in full.
    glDisable(GL_CULL_FACE);
    beginFrame();
    for (const Case& c : cases) {
        const AtomList list = makeList(c.names, {});
        const Primitives drawn = countPrimitives([&] { drawAtoms(list, {0, 0, 0}); });
        const Primitives expected = countPrimitives([&] {
            for (const Sphere& s : c.spheres)
                glutSolidSphere(s.radius, s.slices, s.stacks);
        });
        // Two empty drawings would also compare equal.
        EXPECT_GT(expected.polygons, 0);
        EXPECT_EQ(drawn, expected) << c.names.front() << " ... " << c.names.back();
    }

    // The shell of a marked atom is a 15 by 13 wire sphere, 0.3 larger than the atom.
    AtomList marked = makeList({"S"}, {});
    marked.selected[0] = 1;
    const Primitives drawn = countPrimitives([&] { drawAtoms(marked, {0, 0, 0}); });
    const Primitives expected = countPrimitives([] {
        glutSolidSphere(1.85, 16, 13);
        glutWireSphere(2.15, 15, 13);
    });
    EXPECT_GT(expected.lines, 0);
    EXPECT_EQ(drawn, expected);
    glEnable(GL_CULL_FACE);
}

}  // namespace
