// A surface drawn from its buffers, each side handed only the triangles that may face
// the eye, against every triangle drawn twice in immediate mode: every pixel must agree,
// from any side, close up, through the near plane, mirrored and with clockwise fronts
// (needs an X display).

#include "scene_view/gl_state.hpp"
#include "surface/surface_drawing.hpp"
#include "surface/surface_file_reader.hpp"
#include "tests/support/frame_pixels.hpp"
#include "tests/support/glut_test_init.hpp"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int windowSize = 600;

struct View {
    const char* name;
    float yDegrees, xDegrees;
    float distance;  // from the eye to the surface's centroid
    float mirror;    // -1: the placement mirrors x
    GLenum frontFace;
};

class SurfaceBuffersWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        openTestWindow("surface_buffers_window_test", "surface buffers test", windowSize);
        initGLState();
        glViewport(0, 0, windowSize, windowSize);

        // The pocket surface of chain A: open, so that its inner side shows, and coloured.
        testing::internal::CaptureStdout();
        surface_ = readSurfaceFile(std::string(PV_TEST_DATA) + "/hiv_A_pocket.QELM").release();
        testing::internal::GetCapturedStdout();
    }

    static void TearDownTestSuite() { delete surface_; }

    // One frame of the surface, as the viewer's camera shows it.
    static FramePixels frame(const View& view, bool fromBuffers, bool transparent, const std::array<float, 3>* tint)
    {
        const GLfloat black[] = {0, 0, 0, 1};
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0);
        glFrontFace(view.frontFace);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(30, 1, 0.1, 75000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0, 0, -view.distance);
        glRotatef(view.xDegrees, 1, 0, 0);
        glRotatef(view.yDegrees, 0, 1, 0);
        glScalef(view.mirror, 1, 1);
        if (fromBuffers) {
            static std::unique_ptr<SurfaceBuffers> buffers;
            if (!buffers)
                buffers = std::make_unique<SurfaceBuffers>(*surface_, surface_->centroid);
            EXPECT_TRUE(buffers->uploaded());
            buffers->draw(transparent, true, tint);
        } else {
            drawSurface(*surface_, transparent, true, &surface_->centroid, tint);
        }
        FramePixels pixels(windowSize);
        glFrontFace(GL_CCW);
        return pixels;
    }

    static SurfaceObject* surface_;
};

SurfaceObject* SurfaceBuffersWindowTest::surface_ = nullptr;

} // namespace

TEST_F(SurfaceBuffersWindowTest, EachSideFromItsFacingTrianglesGivesThePixelsOfEveryTriangle)
{
    ASSERT_NE(surface_, nullptr);
    const std::vector<View> views = {
        {"the viewer's start", 0, 0, 200, 1, GL_CCW},
        {"from the other side", 180, 0, 60, 1, GL_CCW},
        {"turned both ways, close", 70, -40, 40, 1, GL_CCW},
        {"from below", 20, 95, 50, 1, GL_CCW},
        {"the near plane through the surface", 30, 20, 4, 1, GL_CCW},
        {"the eye inside the surface's box", -60, 10, 0.5f, 1, GL_CCW},
        {"mirrored", 45, 30, 50, -1, GL_CCW},
        {"clockwise fronts", -120, 15, 50, 1, GL_CW},
    };
    const std::array<float, 3> tint = {0.9f, 0.3f, 0.1f};
    for (const View& view : views)
        for (const bool transparent : {false, true})
            for (const std::array<float, 3>* colour : {static_cast<const std::array<float, 3>*>(nullptr), &tint}) {
                SCOPED_TRACE(std::string(view.name) + (transparent ? ", transparent" : ", opaque") +
                             (colour ? ", tinted" : ", point colours"));
                const FramePixels everyTriangle = frame(view, false, transparent, colour);
                EXPECT_EQ(frame(view, true, transparent, colour).differingPixels(everyTriangle), 0);
                EXPECT_GT(everyTriangle.litPixels(), 2000);
            }
}
