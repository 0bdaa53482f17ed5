// The sphere drawn without GLUT gives exactly the pixels of GLUT's solid sphere, lit
// as the viewer lights it, for every tessellation the program draws atoms and probes with.

#include "structure_drawing/solid_sphere.hpp"
#include "tests/support/frame_pixels.hpp"
#include "tests/support/glut_test_init.hpp"
#include "scene_view/gl_state.hpp"

#include <GL/freeglut.h>

#include <gtest/gtest.h>

namespace {

constexpr int kSize = 200;

struct Tessellation {
    double radius;
    int slices, stacks;
};

void frameFor(double radius)
{
    glViewport(0, 0, kSize, kSize);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.2 * radius, 1.2 * radius, -1.2 * radius, 1.2 * radius, -10 * radius, 10 * radius);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Tilted, so the poles and the seam where the strips close are in view.
    glRotatef(35, 1, 0.5f, 0);
    glColor3f(0.4f, 0.4f, 0.6f);
}

} // namespace

TEST(SolidSphereWindowTest, SamePixelsAsGlutsSolidSphere)
{
    initGlutForTest("solid_sphere_window_test");
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(kSize, kSize);
    glutCreateWindow("spheres");
    glutDisplayFunc([] {});
    for (int i = 0; i < 5; ++i)
        glutMainLoopEvent();
    initGLState();

    // The element styles of the atom drawing, then a new probe sphere of the editor.
    const Tessellation cases[] = {{1.7, 18, 14}, {1.2, 16, 15}, {1.55, 17, 13}, {1.52, 17, 13},
                                  {1.85, 16, 13}, {5.0, 9, 6},   {0.5, 3, 2}};
    for (const Tessellation& t : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << t.radius << ", " << t.slices << " x " << t.stacks);
        frameFor(t.radius);
        glutSolidSphere(t.radius, t.slices, t.stacks);
        const FramePixels glut(kSize);
        frameFor(t.radius);
        drawSolidSphere(t.radius, t.slices, t.stacks);
        const FramePixels own(kSize);

        int differing = 0, lit = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                differing += !(glut.at(x, y) == own.at(x, y));
                lit += own.at(x, y) != Pixel{0, 0, 0};
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(lit, kSize * kSize / 5);  // the sphere was drawn: even the double pyramid covers a fifth
    }
}
