// Frames of the real viewer window, read back from OpenGL (needs an X display).

#include "tests/viewer/viewer_windows.hpp"
#include "viewer/viewer_control.hpp"
#include "viewer/viewer_display.hpp"
#include "viewer/viewer_state.hpp"
#include "viewer/viewer_window.hpp"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr int size = 600;

struct Pixel {
    int r, g, b;
};

class Frame {
public:
    Frame()
    {
        glutSetWindow(mainWindow);
        viewerDisplay();
        glFinish();
        // llvmpipe keeps the back buffer's content across the swap.
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size, size, GL_RGB, GL_UNSIGNED_BYTE, pixels_.data());
    }
    // (x, y) from the top-left corner, as on screen.
    Pixel at(int x, int y) const
    {
        const unsigned char* p = &pixels_[3 * ((size - 1 - y) * size + x)];
        return {p[0], p[1], p[2]};
    }
    // Pixels in the rectangle whose colour is mostly the given primary (0 red, 1 green, 2 blue).
    int countPrimary(int channel, int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Pixel p = at(x, y);
                const int c[3] = {p.r, p.g, p.b};
                n += c[channel] > 150 && c[(channel + 1) % 3] < 80 && c[(channel + 2) % 3] < 80;
            }
        return n;
    }

private:
    std::vector<unsigned char> pixels_ = std::vector<unsigned char>(3 * size * size);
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
