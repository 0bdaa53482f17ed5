// Frames of the real viewer window, read back from OpenGL (needs an X display).

#include "viewer/viewer_control.hpp"
#include "viewer/viewer_display.hpp"
#include "viewer/viewer_state.hpp"
#include "viewer/viewer_window.hpp"

#include "tests/support/frame_pixels.hpp"
#include "tests/viewer/viewer_windows.hpp"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr int size = 600;

// The viewer's next frame.
class Frame : public FramePixels {
public:
    Frame()
        : FramePixels(size, [] {
              glutSetWindow(mainWindow);
              viewerDisplay();
          })
    {
    }
};

class ViewerFrameWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        openViewerWindows("viewer_frame_window_test", size);
    }

    void SetUp() override
    {
        glutSetWindow(mainWindow);
        *drawAxes = 1;
        if (backgroundState != 0)
            toggleBackground();
        for (float& t : std::span(globalTranslation, 3))
            t = 0;
    }
};

} // namespace

TEST_F(ViewerFrameWindowTest, EmptySceneShowsAxesAndMarkersOnBlack)
{
    const Frame frame;
    // Red x axis to the right of the centre, green y axis above it.
    EXPECT_GT(frame.countPrimary(0, 320, 295, 590, 306), 400);
    EXPECT_GT(frame.countPrimary(1, 295, 10, 306, 280), 400);
    EXPECT_EQ(frame.countPrimary(0, 0, 0, 290, 600), 0);
    const Pixel corner = frame.at(40, 560);
    EXPECT_EQ(corner.r + corner.g + corner.b, 0);
    // Marker points are 5 pixels wide, the axes 2: the red marker at x = 2 is about
    // 11 pixels right of the centre. The blue markers lie on the line of sight.
    EXPECT_GE(frame.countPrimary(0, 311, 290, 312, 310), 4);
    EXPECT_LE(frame.countPrimary(0, 400, 290, 401, 310), 2);
    EXPECT_GT(frame.countPrimary(2, 295, 295, 306, 306), 0);
}

TEST_F(ViewerFrameWindowTest, DrawAxesAndBackgroundButtons)
{
    viewerControl(drawAxesButtonId);
    const Frame hidden;
    EXPECT_EQ(hidden.countPrimary(0, 0, 0, size, size), 0);
    EXPECT_EQ(hidden.countPrimary(1, 0, 0, size, size), 0);

    testing::internal::CaptureStdout();
    viewerControl(backgroundButtonId);
    const Frame white;
    viewerControl(backgroundButtonId);
    const Frame black;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Change background to white\nChange background to black\n");
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{300, 300}, std::pair{590, 100}}) {
        const Pixel w = white.at(x, y), b = black.at(x, y);
        EXPECT_EQ(w.r + w.g + w.b, 3 * 255);
        EXPECT_EQ(b.r + b.g + b.b, 0);
    }
    viewerControl(drawAxesButtonId);
    EXPECT_GT(Frame().countPrimary(0, 320, 295, 590, 306), 400);
    // Unknown ids and the ids of the live controls do nothing.
    viewerControl(-1);
    viewerControl(12345);
    EXPECT_EQ(*drawAxes, 1);
    EXPECT_EQ(backgroundState, 0);
}

TEST_F(ViewerFrameWindowTest, TranslationMovesTheOriginAndFramesKeepTheStackDepth)
{
    GLint before = 0, after = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &before);
    globalTranslation[1] = 10;  // up by 10 units: about 56 pixels at 200 units' distance
    const Frame moved;
    for (int i = 0; i < 10; ++i)
        const Frame again;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(moved.countPrimary(0, 320, 295, 590, 306), 0);
    EXPECT_GT(moved.countPrimary(0, 320, 235, 590, 250), 400);
}

TEST_F(ViewerFrameWindowTest, ZeroHeightTakesTheWidthAsAspect)
{
    viewerReshape(300, 0);
    EXPECT_FLOAT_EQ(aspectRatio, 300.0f);
    viewerReshape(size, size);
    EXPECT_FLOAT_EQ(aspectRatio, 1.0f);
}
