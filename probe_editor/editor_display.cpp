/*
 * Draws the probe editor's frame from the editor's shared state: the surface, the loaded
 * structure, and the spheres and cubes, which are looked up by index in parallel arrays of
 * positions, sizes and flags. The solid things go first and fill the depth buffer. A transparent
 * surface follows, and then the blending state is set for the see-through primitives. The same
 * sphere and cube functions serve both passes, told apart by a pass number. Drawing is kept apart
 * from showing the frame, so that it can also run without a buffer swap.
 */
#include "probe_editor/editor_display.hpp"

#include "structure_drawing/atom_drawing.hpp"
#include "probe_editor/editor_state.hpp"
#include "probe_editor/editor_structure.hpp"
#include "scene_view/axes.hpp"
#include "scene_view/camera.hpp"
#include "scene_view/drawing_window.hpp"
#include "surface/surface_drawing.hpp"
#include "surface/surface_object.hpp"

#include <GL/freeglut.h>

namespace {

// The values are compared directly with the stored transparent flags, so they must stay 0 and 1.
enum Pass { kSolid = 0, kSeeThrough = 1 };

// Primitives dragged to a negative size are not drawn: a negative size would turn them inside out.
void drawSphere(int key)
{
    const float* position = spherePositions.get(key);
    const float radius = *sphereRadii.get(key);
    if (radius < 0.0f)
        return;
    const SphereTessellation tessellation = sphereTessellation(radius);
    glPushMatrix();
    glTranslatef(position[0], position[1], position[2]);
    glutSolidSphere(radius, tessellation.slices, tessellation.stacks);
    glPopMatrix();
}

void drawSpheres(int pass)
{
    for (int k = 0; k < spherePositions.size(); ++k) {
        // In the see-through pass the colour comes from setSeeThroughState, which has to run
        // before it.
        if (pass == kSolid)
            glColor4f(1.0f, 0.0f, 1.0f, 0.5f);
        // A flag equals at most one pass number, so no sphere is drawn twice. The draw flag must
        // be exactly 1 here, while drawCubes takes any nonzero value.
        if (*sphereTransparentFlags.get(k) == pass && *sphereDrawFlags.get(k) == 1)
            drawSphere(k);
    }
}

// A cube's two triangles per face, counter-clockwise seen from outside, with the
// face's outward normal. Corners are named by the signs of their offsets.
struct CubeFace {
    float normal[3];
    signed char corners[6][3];
};
constexpr CubeFace kCubeFaces[6] = {
    {{0, 0, -1}, {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {-1, -1, -1}, {1, 1, -1}, {1, -1, -1}}},
    {{0, 0, 1}, {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}},
    {{-1, 0, 0}, {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, -1, -1}, {-1, 1, 1}, {-1, 1, -1}}},
    {{1, 0, 0}, {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, -1}, {1, 1, 1}, {1, -1, 1}}},
    {{0, -1, 0}, {{-1, -1, -1}, {1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}}},
    {{0, 1, 0}, {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {-1, 1, -1}, {1, 1, 1}, {1, 1, -1}}},
};

void drawCube(int key)
{
    const float* c = cubePositions.get(key);
    // This is half the edge length: a centre coordinate of 1 and a size of 2 span -1 to 3.
    const float s = *cubeSizes.get(key);
    if (s < 0.0f)
        return;
    glBegin(GL_TRIANGLES);
    for (const CubeFace& face : kCubeFaces) {
        glNormal3fv(face.normal);
        for (const auto& corner : face.corners)
            glVertex3f(c[0] + corner[0] * s, c[1] + corner[1] * s, c[2] + corner[2] * s);
    }
    glEnd();
}

// The structure's atoms and its ligands, in the surface's centred frame.
void drawEditorStructure()
{
    const StructureFile* structure = editorStructure();
    if (structure == nullptr)
        return;
    // Without a surface the centre is zero, and the structure stays at its own coordinates.
    const std::array<double, 3> centre = editorSurface != nullptr ? editorSurface->centroid : std::array<double, 3>{};
    drawAtoms(*structure->atoms, centre);
    // drawBallAndStick is given no centre, so the matrix does the shift that drawAtoms gets as an
    // argument.
    glPushMatrix();
    glTranslated(-centre[0], -centre[1], -centre[2]);
    drawBallAndStick(editorLigandAtoms(), 0);
    glPopMatrix();
}

void drawEditorSurface(bool transparent)
{
    if (editorSurface != nullptr)
        drawSurface(*editorSurface, transparent, false, &editorSurface->centroid);
}

void setSeeThroughState()
{
    static const GLfloat ambientAndDiffuse[] = {0.2f, 0.5f, 1.0f, 0.1f};
    static const GLfloat specular[] = {1.0f, 1.0f, 1.0f, 1.0f};
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, ambientAndDiffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 102.4f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through shapes are still tested against the depth of the solid ones, but with depth
    // writing off they do not hide each other, whatever order they are drawn in.
    glDepthMask(GL_FALSE);
    glColor4f(1.0f, 0.0f, 1.0f, 0.5f);
}

} // namespace

// A radius of 3.7 gives 4 + 3 = 7 slices and 4 + 1 = 5 stacks; below 1 both stay at 4.
SphereTessellation sphereTessellation(float radius)
{
    // Float-to-int conversion truncates toward zero.
    return {4 + static_cast<int>(radius), 4 - static_cast<int>(-0.5f * radius)};
}

void drawCubes(int pass)
{
    glColor4f(1.0f, 0.0f, 1.0f, 0.5f);
    for (int k = 0; k < cubePositions.size(); ++k)
        if (*cubeTransparentFlags.get(k) == pass && *cubeDrawFlags.get(k) != 0)
            drawCube(k);
}

void drawEditorFrame()
{
    beginCameraFrame(*editorCamera, editorAspectRatio);
    if (*editorDrawAxes != 0)
        drawAxisLines();

    // An opaque surface is drawn before the primitives and a transparent one after the solid ones,
    // so that it can blend over them.
    if (*editorSurfaceTransparent == 0 && *editorDrawSurface == 1)
        drawEditorSurface(false);
    drawEditorStructure();
    drawSpheres(kSolid);
    drawCubes(kSolid);

    if (*editorSurfaceTransparent == 1 && *editorDrawSurface == 1)
        drawEditorSurface(true);
    setSeeThroughState();
    drawSpheres(kSeeThrough);
    drawCubes(kSeeThrough);

    // glClear obeys the depth mask too, so leaving it off would keep a later clear from resetting
    // the depth buffer.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    endCameraFrame();
}

void editorDisplay()
{
    drawEditorFrame();
    showDrawingFrame();
}
