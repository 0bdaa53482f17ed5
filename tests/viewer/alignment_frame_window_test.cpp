// Frames of an alignment in the real viewer window (needs an X display): an object
// placed by a fit stays where the fit puts it, whatever the scene centre.

#include "alignment/pocket_alignment.hpp"
#include "viewer/alignment_import.hpp"
#include "viewer/viewer_display.hpp"
#include "viewer/viewer_state.hpp"

#include "tests/support/frame_pixels.hpp"
#include "tests/support/temp_file.hpp"
#include "tests/viewer/viewer_windows.hpp"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int size = 600;
const std::string kData = PV_TEST_DATA;

class AlignmentFrameWindowTest : public ::testing::Test {
protected:
    // hiv_A with its pocket surface, hiv_B without one: chain B comes in as atoms, fitted
    // onto chain A's pocket, and moves the scene centre to half its own centroid.
    static void SetUpTestSuite()
    {
        openViewerWindows("alignment_frame_window_test", size);
        const std::string site = "{8,23,25,27,28,29,30,32,47,48,49,50,80,81,82,84}";
        const TempFile file(".aln");
        file.write("POCKETPDB " + kData + "/hiv_A.pdb\nPOCKETQELM " + kData + "/hiv_A_pocket.QELM\nPOCKETAA " + site +
                   "\nPOCKETPDB " + kData + "/hiv_B.pdb\nPOCKETQELM missing.QELM\nPOCKETAA " + site + "\n");
        testing::internal::CaptureStdout();
        alignment = std::make_unique<PocketAlignment>(file.path());
        importAlignment(*alignment);
        testing::internal::GetCapturedStdout();
        *drawAxes = 0;
    }

    // The lit pixels of a frame that draws chain A's pocket surface or chain B's fitted
    // pocket residues (ball and stick); chain B's whole structure stays hidden.
    static std::vector<bool> litPixels(bool surface, bool residues)
    {
        *surfaceDrawFlags.get(0) = surface ? 1 : 0;
        *structureDrawFlags.get(0) = 0;
        *pocketDrawFlags.get(1) = residues ? 1 : 0;
        glutSetWindow(mainWindow);
        const FramePixels frame(size, viewerDisplay);
        std::vector<bool> lit;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const Pixel p = frame.at(x, y);
                lit.push_back(p.r + p.g + p.b > 0);
            }
        return lit;
    }

    // Of the residues' pixels, the share that lies on the surface's.
    static double shareOnSurface()
    {
        const std::vector<bool> surface = litPixels(true, false);
        const std::vector<bool> residues = litPixels(false, true);
        int residuePixels = 0, onSurface = 0;
        for (std::size_t i = 0; i < surface.size(); ++i) {
            residuePixels += residues[i] ? 1 : 0;
            onSurface += surface[i] && residues[i] ? 1 : 0;
        }
        EXPECT_GT(residuePixels, 2000);
        return static_cast<double>(onSurface) / residuePixels;
    }

    static std::unique_ptr<PocketAlignment> alignment;
};

std::unique_ptr<PocketAlignment> AlignmentFrameWindowTest::alignment;

} // namespace

TEST_F(AlignmentFrameWindowTest, FittedAtomsLieOnTheReferencePocketWithCenteringOnAndOff)
{
    ASSERT_EQ(sceneSurfaces.size(), 1);
    ASSERT_EQ(sceneStructures.size(), 1);
    ASSERT_GT(sceneCenter[0], 8.0);  // about (8.8, 8.7, 8.8)
    ASSERT_EQ(*centering, 1);
    const double centred = shareOnSurface();
    *centering = 0;
    const double atOrigin = shareOnSurface();
    *centering = 1;
    // Chain B's pocket residues, fitted onto chain A's, lie on A's pocket surface; with
    // the centre taken off before the fit's rotation they were some 19 A (100 pixels) away.
    EXPECT_GT(centred, 0.8);
    EXPECT_GT(atOrigin, 0.8);
    EXPECT_NEAR(centred, atOrigin, 0.05);
}
