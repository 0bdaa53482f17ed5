#define GL_GLEXT_PROTOTYPES  // query objects
#include "structure_drawing/atom_drawing.hpp"
#include "structure_drawing/sphere_set.hpp"
#include "molecule/atom_list.hpp"
#include "molecule/pdb_parser.hpp"
#include "structure_drawing/sphere_impostors.hpp"
#include "tests/support/glut_test_init.hpp"
#include "scene_view/gl_state.hpp"

#include <GL/glu.h>
#include <GL/freeglut.h>
#include <GL/glext.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 600;
constexpr double kEyeDistance = 60.0;

struct Rgb {
    double r, g, b;
};

enum class SpherePath { tessellated, impostor };

class AtomDrawingWindowTest : public testing::Test {
protected:
    // Both suites below share the one window.
    static void SetUpTestSuite()
    {
        static bool opened = false;
        if (opened)
            return;
        opened = true;
        initGlutForTest("atom_drawing_window_test");
        glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
        glutInitWindowSize(kSize, kSize);
        glutCreateWindow("atoms");
        glutDisplayFunc([] {});
        for (int i = 0; i < 5; ++i)
            glutMainLoopEvent();
        initGLState();
    }

    static void use(SpherePath path)
    {
        if (path == SpherePath::impostor)
            ASSERT_TRUE(enableSphereImpostors()) << "llvmpipe runs GLSL 1.20";
        else
            disableSphereImpostors();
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
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSize, kSize, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    }

    Rgb pixel(int x, int y) const
    {
        const std::size_t i = (static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 3;
        return {pixels[i] / 255.0, pixels[i + 1] / 255.0, pixels[i + 2] / 255.0};
    }

    // Window position of a point of the scene (origin bottom left, as glReadPixels).
    static std::array<double, 2> project(const std::array<double, 3>& p)
    {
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
    return c.g > 0.5 && c.r < 0.15 && c.b < 0.15;
}

// What both ways of drawing spheres must show alike.
class SphereLookWindowTest : public AtomDrawingWindowTest, public testing::WithParamInterface<SpherePath> {
protected:
    void SetUp() override { use(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(BothPaths, SphereLookWindowTest, testing::Values(SpherePath::tessellated, SpherePath::impostor),
                         [](const testing::TestParamInfo<SpherePath>& info) {
                             return info.param == SpherePath::impostor ? "impostor" : "tessellated";
                         });

TEST_P(SphereLookWindowTest, ElementsHaveTheirColourAndSizeAroundTheCentre)
{
    struct Element {
        std::string name;
        Rgb color;
        double radius;
    };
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
        const double lit = 0.8 + std::max(0.0, (ex + ey + ez) / (std::sqrt(ex * ex + ey * ey + ez * ez) * std::sqrt(3.0)));
        const Rgb expected{std::min(1.0, elements[i].color.r * lit), std::min(1.0, elements[i].color.g * lit),
                           std::min(1.0, elements[i].color.b * lit)};
        const Rgb seen = pixel(x, y);
        EXPECT_NEAR(seen.r, expected.r, 0.05);
        EXPECT_NEAR(seen.g, expected.g, 0.05);
        EXPECT_NEAR(seen.b, expected.b, 0.05);
        // Radius: the disc's width along its centre row.
        int left = x, right = x;
        while (left > 0 && !isBackground(pixel(left - 1, y)))
            --left;
        while (right < kSize - 1 && !isBackground(pixel(right + 1, y)))
            ++right;
        const double expectedWidth = project({places[i][0] + elements[i].radius, places[i][1], 0})[0] -
                                     project({places[i][0] - elements[i].radius, places[i][1], 0})[0];
        EXPECT_NEAR(right - left + 1, expectedWidth, 3.0);
    }
}

TEST_P(SphereLookWindowTest, MarkedAtomsGetAGreenShell)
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
    glTranslated(3, 0, 0);
    readFrame();
    EXPECT_NEAR(marked.farthest, findGreen(-3).farthest, 1.0);
}

// A real structure, its atoms overlapping and in front of each other: where spheres
// cross, the exact spheres must show the atom that the tessellated ones show, and the
// outline must be the same up to the facets of the tessellation.
TEST_F(AtomDrawingWindowTest, ImpostorsShowTheAtomsThatTessellatedSpheresShow)
{
    pdbParser parser(std::string(PV_TEST_DATA) + "/hiv_A.pdb");
    const std::unique_ptr<AtomList> structure = parser.takeAtomList();
    ASSERT_NE(structure, nullptr);
    const auto drawWith = [&](SpherePath path) {
        use(path);
        beginFrame(90);
        drawAtoms(*structure, structure->centroid());
        readFrame();
        return pixels;
    };
    const std::vector<unsigned char> tessellated = drawWith(SpherePath::tessellated);
    const std::vector<unsigned char> impostors = drawWith(SpherePath::impostor);

    int covered = 0, coverageDiffers = 0, colourDiffers = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
        const bool a = tessellated[i] + tessellated[i + 1] + tessellated[i + 2] > 5;
        const bool b = impostors[i] + impostors[i + 1] + impostors[i + 2] > 5;
        covered += a ? 1 : 0;
        coverageDiffers += a != b ? 1 : 0;
        if (a && b)
            for (std::size_t k = 0; k < 3; ++k)
                if (std::abs(tessellated[i + k] - impostors[i + k]) > 40) {
                    ++colourDiffers;
                    break;
                }
    }
    EXPECT_GT(covered, kSize * kSize / 10);
    EXPECT_LT(coverageDiffers, covered / 50);
    EXPECT_LT(colourDiffers, covered / 50);
}

// Atoms are left out before drawing only when no part of them is in view: spheres whose
// centres lie just beyond each edge still show their part; one behind the eye shows nothing.
TEST_F(AtomDrawingWindowTest, ImpostorsReachingIntoTheViewFromOutsideShowTheirPart)
{
    use(SpherePath::impostor);
    const double edge = kEyeDistance * std::tan(15.0 * std::acos(-1.0) / 180.0);
    const AtomList list = makeList({"C", "O", "N", "S", "C"}, {{edge + 1, 0, 0},
                                                               {-edge - 1, 0, 0},
                                                               {0, edge + 1, 0},
                                                               {0, -edge - 1, 0},
                                                               {0, 0, kEyeDistance + 10}});
    beginFrame();
    drawAtoms(list, {0, 0, 0});
    readFrame();
    EXPECT_FALSE(isBackground(pixel(kSize - 1, kSize / 2)));
    EXPECT_FALSE(isBackground(pixel(0, kSize / 2)));
    EXPECT_FALSE(isBackground(pixel(kSize / 2, kSize - 1)));
    EXPECT_FALSE(isBackground(pixel(kSize / 2, 0)));
    EXPECT_TRUE(isBackground(pixel(kSize / 2, kSize / 2)));
}

// A sphere's outline under perspective is an ellipse off its projected centre, and the
// square drawn around it (a point, or four corners where no point holds it) must hold all
// of it: its bounding box is the one of a finely tessellated sphere in the same place.
TEST_F(AtomDrawingWindowTest, ImpostorsKeepTheWholeOutlineWhereverTheyLie)
{
    use(SpherePath::impostor);
    struct Case {
        const char* name;
        std::array<double, 3> place;
    };
    const std::vector<Case> cases = {
        {"small, near a corner", {12, 12, 0}},
        {"far off the axis, near the eye", {8, -8, 20}},
        {"larger than the largest point", {1, 1, 48}},
        {"across the window's edge", {16, 3, 0}},
    };
    const auto boundingBox = [this] {
        std::array<int, 4> box{kSize, kSize, -1, -1};  // left, bottom, right, top
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (!isBackground(pixel(x, y)))
                    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
        return box;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        beginFrame();
        drawAtoms(makeList({"C"}, {c.place}), {0, 0, 0});
        readFrame();
        const std::array<int, 4> drawn = boundingBox();
        beginFrame();
        glTranslated(c.place[0], c.place[1], c.place[2]);
        glutSolidSphere(1.7, 256, 256);
        readFrame();
        const std::array<int, 4> expected = boundingBox();
        ASSERT_GE(expected[2], expected[0]);
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(drawn[k], expected[k], 1) << "side " << k;
    }
}

// A see-through surface leaves a shiny material behind (specular white, shininess
// 102.4): the next frame's spheres show it as a white spot where the normal is light
// 0's half vector, and lose it again once the material is dull.
TEST_F(AtomDrawingWindowTest, ImpostorsShineAsTheMaterialSays)
{
    use(SpherePath::impostor);
    const AtomList list = makeList({"C"}, {{0, 0, 0}});
    const double h = 1 / std::sqrt(3.0);
    const double length = std::sqrt(2 * h * h + (1 + h) * (1 + h));
    beginFrame(25);
    const auto spot = project({1.7 * h / length, 1.7 * h / length, 1.7 * (1 + h) / length});
    const auto drawAndRead = [&] {
        beginFrame(25);
        drawAtoms(list, {0, 0, 0});
        readFrame();
        return pixel(static_cast<int>(std::lround(spot[0])), static_cast<int>(std::lround(spot[1])));
    };
    const GLfloat white[] = {1, 1, 1, 1}, black[] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, white);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 102.4f);
    const Rgb shiny = drawAndRead();
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0);
    const Rgb dull = drawAndRead();
    EXPECT_GT(shiny.r + shiny.g + shiny.b, 2.9);
    // Dull: grey 0.4 times ambient 0.8 plus the diffuse term of light 0 at the spot.
    const double lit = 0.4 * (0.8 + (1 + h) / length);
    EXPECT_NEAR(dull.r, lit, 0.03);
    EXPECT_NEAR(dull.b, lit, 0.03);
}

// Spheres many layers deep, apart from each other so that no two meet: each pixel has
// one nearest sphere, whatever the order of drawing.
AtomList sphereLattice()
{
    std::vector<std::string> names;
    std::vector<std::array<double, 3>> coords;
    for (int layer = 0; layer < 6; ++layer)
        for (int row = 0; row < 10; ++row)
            for (int column = 0; column < 10; ++column) {
                names.push_back(layer % 2 == 0 ? "C" : "O");
                coords.push_back({3.6 * (column - 4.5) + 0.9 * layer, 3.6 * (row - 4.5) + 0.7 * layer, -3.6 * layer});
            }
    return makeList(names, coords);
}

// A lit-less blue wall across the view at z = 3, with a square hole of the given half
// side around (x, y).
void drawWall(double x, double y, double halfSide)
{
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glColor3f(0, 0, 1);
    const double far = 100;
    const double z = 3;
    glBegin(GL_QUADS);
    for (const auto& [x0, y0, x1, y1] : {std::array<double, 4>{-far, -far, far, y - halfSide},
                                         std::array<double, 4>{-far, y + halfSide, far, far},
                                         std::array<double, 4>{-far, y - halfSide, x - halfSide, y + halfSide},
                                         std::array<double, 4>{x + halfSide, y - halfSide, far, y + halfSide}}) {
        glVertex3d(x0, y0, z);
        glVertex3d(x1, y0, z);
        glVertex3d(x1, y1, z);
        glVertex3d(x0, y1, z);
    }
    glEnd();
    glPopAttrib();
}

// A large structure is drawn in rounds that leave out what the depth buffer already
// hides; the picture must be the one that drawing the atoms a few at a time makes, also
// where something drawn before hides all but a few pixels, and also when the first
// round is what a kept set drew last, in a frame seen from elsewhere.
TEST_F(AtomDrawingWindowTest, ImpostorsLeftOutAreOnlyThoseThatShowNothing)
{
    use(SpherePath::impostor);
    const AtomList lattice = sphereLattice();
    struct Case {
        const char* name;
        double holeX, holeY, holeHalfSide;  // no wall: half side 0
    };
    const std::vector<Case> cases = {
        {"open view", 0, 0, 0},
        {"wall with a wide hole", -4.1, 2.3, 2.5},
        {"wall with a hole of a few pixels", 1.3, -0.4, 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reference draws 20 atoms at a time, too few for rounds. (llvmpipe rounds the
        // shader's values a little differently from batch to batch: a level of colour.)
        SphereSet kept(lattice, {0, 0, 0});
        beginFrame();
        glRotated(35, 0.3, 1, 0.2);
        drawAtoms(lattice, {0, 0, 0}, kept);
        ASSERT_FALSE(kept.lastShown().empty());
        enum class Way { inParts, together, keptSet };
        const auto frame = [&](Way way) {
            beginFrame();
            if (c.holeHalfSide > 0)
                drawWall(c.holeX, c.holeY, c.holeHalfSide);
            if (way == Way::keptSet) {
                drawAtoms(lattice, {0, 0, 0}, kept);
            } else if (way == Way::inParts) {
                for (std::size_t i = 0; i < lattice.atoms.size(); i += 20) {
                    AtomList part(20);
                    std::copy_n(lattice.atoms.begin() + static_cast<long>(i), 20, part.atoms.begin());
                    drawAtoms(part, {0, 0, 0});
                }
            } else {
                drawAtoms(lattice, {0, 0, 0});
            }
            readFrame();
            return pixels;
        };
        const std::vector<unsigned char> inParts = frame(Way::inParts);
        const std::vector<unsigned char> together = frame(Way::together);
        const std::vector<unsigned char> fromKept = frame(Way::keptSet);
        int differing = 0, differingKept = 0, spherePixels = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 3) {
            for (std::size_t k = 0; k < 3; ++k) {
                differing += std::abs(inParts[i + k] - together[i + k]) > 2 ? 1 : 0;
                differingKept += std::abs(inParts[i + k] - fromKept[i + k]) > 2 ? 1 : 0;
            }
            spherePixels += inParts[i] + inParts[i + 1] > 20 ? 1 : 0;  // neither background nor wall
        }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(differingKept, 0);
        EXPECT_GT(spherePixels, c.holeHalfSide == 0 ? kSize * kSize / 2 : c.holeHalfSide < 1 ? 1 : 1000);
    }
}

// Behind a wall without a hole, the spheres cost about one round of the nearest ones:
// most never reach the rasteriser.
TEST_F(AtomDrawingWindowTest, ImpostorsHiddenBehindWhatIsDrawnNeverReachTheRasteriser)
{
    use(SpherePath::impostor);
    const AtomList lattice = sphereLattice();
    beginFrame();
    drawWall(0, 0, 0);
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    drawAtoms(lattice, {0, 0, 0});
    glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint primitives = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
    glDeleteQueries(1, &query);
    readFrame();
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [n = 0](unsigned char v) mutable {
        return (n++ % 3 == 2) ? v > 200 : v < 5;
    })) << "only the wall shows";
    EXPECT_GT(primitives, 0u);
    EXPECT_LT(primitives, lattice.atoms.size()) << "each sphere drawn is one point or two triangles";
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
    const std::vector<Case> cases = {
        {{"X"}, {{1.7, 16, 15}}},
        {{"O", "X"}, {{1.52, 17, 13}, {1.7, 17, 13}}},
        {{"C", "ZN", "MG"}, {{1.7, 18, 14}, {1.7, 18, 14}, {1.7, 18, 14}}},
        {{"H", "N", "S", "CL"}, {{1.2, 16, 15}, {1.55, 17, 13}, {1.85, 16, 13}, {1.7, 18, 14}}},
        {{"", "s"}, {{1.7, 16, 15}, {1.7, 16, 15}}},
    };
    use(SpherePath::tessellated);
    glDisable(GL_CULL_FACE);
    beginFrame();
    for (const Case& c : cases) {
        const AtomList list = makeList(c.names, {});
        const Primitives drawn = countPrimitives([&] { drawAtoms(list, {0, 0, 0}); });
        const Primitives expected = countPrimitives([&] {
            for (const Sphere& s : c.spheres)
                glutSolidSphere(s.radius, s.slices, s.stacks);
        });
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
