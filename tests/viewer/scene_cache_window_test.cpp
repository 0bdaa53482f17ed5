// The frames that the viewer draws from its display lists against the same frames
// drawn in immediate mode: every pixel must agree (needs an X display).

#include "molecule/pdb_parser.hpp"
#include "surface/surface_file_reader.hpp"
#include "tests/viewer/viewer_windows.hpp"
#include "viewer/scene_cache.hpp"
#include "viewer/viewer_display.hpp"
#include "viewer/viewer_state.hpp"
#include "viewer/viewer_window.hpp"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr int size = 600;

std::vector<unsigned char> drawFrame(bool caching)
{
    sceneCaching = caching;
    glutSetWindow(mainWindow);
    viewerDisplay();
    glFinish();
    std::vector<unsigned char> pixels(3 * size * size);
    glReadBuffer(GL_BACK);  // llvmpipe keeps the back buffer's content across the swap
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size, size, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    sceneCaching = true;
    return pixels;
}

int differingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    int n = 0;
    for (std::size_t i = 0; i < a.size(); i += 3)
        n += !std::equal(&a[i], &a[i] + 3, &b[i]);
    return n;
}

int litPixels(const std::vector<unsigned char>& a)
{
    int n = 0;
    for (std::size_t i = 0; i < a.size(); i += 3)
        n += a[i] + a[i + 1] + a[i + 2] > 0;
    return n;
}

class SceneCacheWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        openViewerWindows("scene_cache_window_test", size);

        // Chain A of the HIV protease as atoms, every tenth atom marked (wire shells),
        // the NMR model with its hydrogens beside it, and both pocket surfaces (one
        // with colours). The objects stay alive to the end, as in the program.
        static float zero[3] = {}, besides[3] = {-30, -10, 0};
        static float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        for (const char* file : {"hiv_A.pdb", "lacHP_1lcd_model1.pdb"}) {
            pdbParser parser(std::string(PV_TEST_DATA) + "/" + file);
            AtomList* structure = parser.takeAtomList().release();
            ASSERT_NE(structure, nullptr);
            for (std::size_t i = 0; i < structure->selected.size(); i += 10)
                structure->selected[i] = 1;
            appendStructure(structure, sceneStructures.size() == 0 ? zero : besides, identity);
        }
        testing::internal::CaptureStdout();
        for (const char* file : {"hiv_A_pocket.QELM", "hiv_B_pocket.QELM"}) {
            SurfaceObject* surface = readSurfaceFile(std::string(PV_TEST_DATA) + "/" + file).release();
            ASSERT_NE(surface, nullptr);
            appendSurface(surface, zero, identity);
        }
        testing::internal::GetCapturedStdout();
    }

    // The frame drawn three ways: directly, from freshly compiled lists, and from the
    // lists again. All three must be the same picture, and not an empty one. A frame
    // depends on the material that the frame before left behind (a transparent surface
    // leaves its shine on what is drawn after it), so one frame settles that first.
    static std::vector<unsigned char> expectCachedSameAsImmediate()
    {
        drawFrame(false);
        const std::vector<unsigned char> immediate = drawFrame(false);
        const std::vector<unsigned char> compiled = drawFrame(true);
        const std::vector<unsigned char> replayed = drawFrame(true);
        EXPECT_EQ(differingPixels(immediate, compiled), 0);
        EXPECT_EQ(differingPixels(immediate, replayed), 0);
        EXPECT_GT(litPixels(immediate), size * size / 20);
        return immediate;
    }

    static void setSurfaceTransparent(int surface, int on) { *surfaceTransparentFlags.get(surface) = on; }
};

} // namespace

TEST_F(SceneCacheWindowTest, ListsDrawTheSamePixelsAsImmediateMode)
{
    *centering = 1;
    for (double& c : std::span(sceneCenter, 3))
        c = 0;
    const std::vector<unsigned char> atOrigin = expectCachedSameAsImmediate();

    // A new centre moves every object: the lists must be compiled again.
    sceneCenter[0] = 6;
    sceneCenter[1] = -4;
    const std::vector<unsigned char> moved = expectCachedSameAsImmediate();
    EXPECT_GT(differingPixels(atOrigin, moved), size * size / 50);

    // Centering off draws about the origin again, from lists made for that centre.
    *centering = 0;
    EXPECT_EQ(differingPixels(expectCachedSameAsImmediate(), atOrigin), 0);
    *centering = 1;
    for (double& c : std::span(sceneCenter, 3))
        c = 0;
}

TEST_F(SceneCacheWindowTest, EachLookOfASurfaceHasItsOwnList)
{
    // Both looks of both surfaces, and back to opaque from lists made before: the
    // transparent skin blends over what is behind it, so any state that a list set
    // differently would show.
    const std::vector<unsigned char> opaque = expectCachedSameAsImmediate();
    setSurfaceTransparent(0, 1);
    EXPECT_GT(differingPixels(opaque, expectCachedSameAsImmediate()), 1000);
    setSurfaceTransparent(1, 1);
    expectCachedSameAsImmediate();
    setSurfaceTransparent(0, 0);
    setSurfaceTransparent(1, 0);
    expectCachedSameAsImmediate();
}

TEST_F(SceneCacheWindowTest, HiddenObjectsAndTheAxesAgreeWithImmediateMode)
{
    int* firstStructure = structureDrawFlags.get(0);
    int* firstSurface = surfaceDrawFlags.get(0);
    *firstStructure = 0;
    *firstSurface = 0;
    *drawAxes = 0;
    expectCachedSameAsImmediate();
    *firstStructure = 1;
    *firstSurface = 1;
    *drawAxes = 1;
    expectCachedSameAsImmediate();
}
