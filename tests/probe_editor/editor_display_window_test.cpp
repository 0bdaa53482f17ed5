// Frames of the real editor window, read back from OpenGL (needs an X display).

#include "probe_editor/editor_display.hpp"
#include "probe_editor/editor_panel.hpp"
#include "probe_editor/editor_state.hpp"
#include "probe_editor/editor_window.hpp"
#include "surface/surface_drawing.hpp"
#include "surface/surface_object.hpp"
#include "tests/support/frame_pixels.hpp"
#include "tests/support/glut_test_init.hpp"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 600;
constexpr int kCentre = kSize / 2;

int maxDifference(const Pixel& a, const Pixel& b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}
// The same colour up to rounding in the blending.
bool near(const Pixel& a, const Pixel& b) { return maxDifference(a, b) <= 3; }
// Lit magenta, darker where the surface turns away from the light.
bool magenta(const Pixel& p) { return p.r > 150 && p.g < 30 && std::abs(p.r - p.b) < 10; }

const Pixel kBlack{0, 0, 0};
const Pixel kMagenta{255, 0, 255};

// The editor's next frame.
class Frame : public FramePixels {
public:
    Frame()
        : FramePixels(kSize, [] {
              glutSetWindow(editorWindow);
              editorDisplay();
          })
    {
    }
    Pixel centre() const { return at(kCentre, kCentre); }
};

// The pixel at (x, y) of a frame that holds only the surface, drawn once by the
// surface module under the editor's camera.
Pixel surfaceDrawnOnce(bool transparent, int x, int y)
{
    glutSetWindow(editorWindow);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(30.0, 1.0, 0.1, 75000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -200.0f);
    drawSurface(*editorSurface, transparent, false, &editorSurface->centroid);
    return FramePixels(kSize).at(x, y);
}

// A 40 x 40 square facing +z, centred on (100, 200, 300): drawn centred, it lies
// in the plane z = 0 and covers the middle of the window.
std::unique_ptr<SurfaceObject> square()
{
    const std::vector<double> positions = {80, 180, 300, 120, 180, 300, 120, 220, 300, 80, 220, 300};
    const std::vector<double> normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    const std::vector<std::int32_t> triangles = {0, 1, 2, 0, 2, 3};
    return std::make_unique<SurfaceObject>(4, positions, normals, 2, triangles);
}

PrimitiveValues newSphere() { return appendPrimitive(sphereTables()); }
PrimitiveValues newCube() { return appendPrimitive(cubeTables()); }

class EditorDisplayWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        initGlutForTest("editor_display_window_test");
        static ObjRenderer renderer;
        openProbeEditor(square(), {"square.QELM", {}, {}});
        // Let the windows appear and take their sizes.
        for (int i = 0; i < 20; ++i)
            glutMainLoopEvent();
        glutSetWindow(editorWindow);
        editorReshape(kSize, kSize);
    }

    // Every test starts with no primitive, the axes off and the surface hidden.
    void SetUp() override
    {
        glutSetWindow(editorWindow);
        for (TypedIdTable<float>* table : {&spherePositions, &sphereRadii, &cubePositions, &cubeSizes})
            *table = TypedIdTable<float>::create();
        for (TypedIdTable<int>* table : {&sphereDrawFlags, &sphereTransparentFlags, &cubeDrawFlags, &cubeTransparentFlags})
            *table = TypedIdTable<int>::create();
        *editorDrawAxes = 0;
        *editorDrawSurface = 0;
        *editorSurfaceTransparent = 1;
        std::fill_n(editorTranslation, 3, 0.0f);
        std::fill_n(editorRotation, 16, 0.0f);
        for (int i = 0; i < 4; ++i)
            editorRotation[5 * i] = 1.0f;
    }
};

TEST_F(EditorDisplayWindowTest, NewSphereIsSolidMagentaAtTheCentreOfTheSurface)
{
    *editorDrawSurface = 1;
    newSphere();
    const Frame frame;
    EXPECT_PRED2(near, frame.centre(), kMagenta);
    // Radius 5 at 200 units is about 28 pixels; the see-through surface lies around it.
    EXPECT_PRED1(magenta, frame.at(kCentre - 22, kCentre));
    EXPECT_PRED1(magenta, frame.at(kCentre, kCentre + 22));
    const Pixel outside = frame.at(kCentre - 34, kCentre + 34);
    EXPECT_FALSE(magenta(outside)) << outside;
    EXPECT_NE(outside, kBlack);
}

TEST_F(EditorDisplayWindowTest, SeeThroughPrimitivesAreBlendedAtHalfOverWhatIsBehind)
{
    *editorDrawSurface = 1;
    *editorSurfaceTransparent = 0;
    const Pixel surface = Frame().centre();
    ASSERT_NE(surface, kBlack);
    const Pixel halfOverSurface{(255 + surface.r) / 2, surface.g / 2, (255 + surface.b) / 2};

    for (auto add : {newSphere, newCube}) {
        SetUp();
        *editorDrawSurface = 1;
        *editorSurfaceTransparent = 0;
        const PrimitiveValues primitive = add();
        EXPECT_PRED2(near, Frame().centre(), kMagenta);
        // In front of the opaque surface, drawn after it.
        *primitive.transparent = 1;
        EXPECT_PRED2(near, Frame().centre(), halfOverSurface);
        *editorDrawSurface = 0;
        EXPECT_PRED2(near, Frame().centre(), (Pixel{128, 0, 128}));
    }
}

TEST_F(EditorDisplayWindowTest, HiddenPrimitiveIsDrawnInNeitherPass)
{
    const Pixel empty = Frame().centre();
    for (auto add : {newSphere, newCube})
        for (int transparent : {0, 1}) {
            SetUp();
            const PrimitiveValues primitive = add();
            *primitive.transparent = transparent;
            EXPECT_NE(Frame().centre(), empty);
            *primitive.draw = 0;
            EXPECT_EQ(Frame().centre(), empty) << "transparent " << transparent;
        }
}

TEST_F(EditorDisplayWindowTest, SurfaceIsDrawnInTheOnePassItsTransSwitchChooses)
{
    // A sphere 20 units behind the surface, at the centre; (x, y) is off the sphere.
    newSphere().position[2] = -20.0f;
    const Pixel sphere = Frame().centre();
    EXPECT_PRED2(near, sphere, kMagenta);
    const int x = kCentre - 80, y = kCentre + 80;

    *editorDrawSurface = 1;
    *editorSurfaceTransparent = 0;
    // Opaque, drawn once before the spheres: it hides the sphere.
    const Frame opaque;
    EXPECT_EQ(opaque.at(x, y), surfaceDrawnOnce(false, x, y));
    EXPECT_EQ(opaque.centre(), opaque.at(x, y));

    // See-through, drawn once after the solid primitives. Over a background B it
    // gives P(B) = P(black) + k B, so over the sphere P(black) + k * sphere.
    *editorSurfaceTransparent = 1;
    const Frame overBlack;
    toggleEditorBackground();
    const Pixel overWhite = Frame().at(x, y);
    toggleEditorBackground();
    EXPECT_EQ(overBlack.at(x, y), surfaceDrawnOnce(true, x, y));
    const Pixel black = overBlack.at(x, y);
    EXPECT_NE(black, overWhite);
    auto through = [](int black, int white, int behind) { return black + (white - black) * behind / 255; };
    const Pixel expected{through(black.r, overWhite.r, sphere.r), through(black.g, overWhite.g, sphere.g),
                         through(black.b, overWhite.b, sphere.b)};
    EXPECT_PRED2(near, overBlack.centre(), expected);

    *editorDrawSurface = 0;
    EXPECT_EQ(Frame().at(x, y), kBlack);
}

TEST_F(EditorDisplayWindowTest, AxesSwitchShowsAndHidesTheThreeLines)
{
    // Moved left, the z axis (towards the eye) shows as a line running left.
    editorTranslation[0] = -20.0f;
    *editorDrawAxes = 1;
    const Frame shown;
    const int left = kCentre - 112;  // the origin, 20 units left
    EXPECT_GT(shown.countPrimary(0, left + 10, kCentre - 5, kSize, kCentre + 5), 400);
    EXPECT_GT(shown.countPrimary(1, left - 5, 5, left + 5, kCentre - 10), 400);
    EXPECT_GT(shown.countPrimary(2, 0, kCentre - 5, left - 10, kCentre + 5), 200);

    *editorDrawAxes = 0;
    const Frame hidden;
    for (int channel : {0, 1, 2})
        EXPECT_EQ(hidden.countPrimary(channel, 0, 0, kSize, kSize), 0) << "channel " << channel;
}

TEST_F(EditorDisplayWindowTest, EveryCubeFaceIsWoundAndLitAsSeenFromOutside)
{
    newCube();
    // Rotations (column-major) that turn each face towards the eye. A face wound the
    // wrong way is culled; a face with an inward normal gets no diffuse light.
    struct Case {
        const char* face;
        float rotation[16];
    };
    const Case cases[] = {
        {"z+", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"z-", {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}},
        {"x+", {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1}},
        {"x-", {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
        {"y+", {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1}},
        {"y-", {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        std::copy_n(c.rotation, 16, editorRotation);
        const Frame frame;
        EXPECT_PRED2(near, frame.centre(), kMagenta) << c.face;
        // Half the edge is 5 units, about 28 pixels.
        EXPECT_PRED2(near, frame.at(kCentre + 24, kCentre - 24), kMagenta) << c.face;
        EXPECT_EQ(frame.at(kCentre + 34, kCentre - 34), kBlack) << c.face;
    }
}

TEST_F(EditorDisplayWindowTest, NegativeSizesDrawNothing)
{
    const PrimitiveValues sphere = newSphere();
    const PrimitiveValues cube = newCube();
    cube.position[0] = 30.0f;
    *sphere.size = -5.0f;
    *cube.size = -5.0f;
    const Frame frame;
    EXPECT_EQ(frame.centre(), kBlack);
    EXPECT_EQ(frame.at(kCentre + 168, kCentre), kBlack);
}

TEST_F(EditorDisplayWindowTest, BackgroundReshapeIdleAndTheMatrixStack)
{
    testing::internal::CaptureStdout();
    editorControl(backgroundButtonId);
    const Frame white;
    editorControl(backgroundButtonId);
    const Frame black;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Change background to white\nChange background to black\n");
    EXPECT_EQ(white.at(5, 5), (Pixel{255, 255, 255}));
    EXPECT_EQ(black.at(5, 5), kBlack);
    EXPECT_EQ(editorBackgroundState, 0);

    GLint before = 0, after = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &before);
    for (int i = 0; i < 5; ++i)
        const Frame again;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
    EXPECT_EQ(after, before);

    editorReshape(300, 0);
    EXPECT_FLOAT_EQ(editorAspectRatio, 300.0f);
    editorReshape(kSize, kSize);
    EXPECT_FLOAT_EQ(editorAspectRatio, 1.0f);

    const int other = glutCreateWindow("other");
    EXPECT_EQ(glutGetWindow(), other);
    editorIdle();
    EXPECT_EQ(glutGetWindow(), editorWindow);
    glutDestroyWindow(other);
}

} // namespace
