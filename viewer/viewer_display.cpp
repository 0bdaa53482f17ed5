#include "viewer/viewer_display.hpp"

#include "viewer/drawing_window.hpp"
#include "viewer/scene_cache.hpp"
#include "viewer/view_state_snapshot.hpp"
#include "viewer/viewer_state.hpp"

#include <GL/freeglut.h>
#include <GL/glu.h>

namespace {

// Each axis is drawn in the colour of its direction: x red, y green, z blue.
constexpr GLfloat axisDirections[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

void drawAxesAndMarkers()
{
    glBegin(GL_LINES);
    for (const GLfloat* d : axisDirections) {
        glColor3fv(d);
        glVertex3f(0, 0, 0);
        glVertex3f(1000 * d[0], 1000 * d[1], 1000 * d[2]);
    }
    glEnd();

    glBegin(GL_POINTS);
    glColor3f(1, 1, 1);
    glVertex3f(0, 0, 0);
    for (const GLfloat* d : axisDirections) {
        glColor3fv(d);
        glVertex3fv(d);
        glVertex3f(2 * d[0], 2 * d[1], 2 * d[2]);
    }
    glEnd();
}

// Pushes the object's own placement: its translation, then its rotation.
void pushPlacement(const float* translation, const float* rotation)
{
    glPushMatrix();
    glTranslatef(translation[0], translation[1], translation[2]);
    glMultMatrixf(rotation);
    glPushMatrix();
}

void popPlacement()
{
    glPopMatrix();
    glPopMatrix();
}

void drawSurfacePass(bool transparent, const std::array<double, 3>& centre)
{
    for (int i = 0; i < idTableSize(sceneSurfaces); ++i) {
        if (*idTableGetAs<int>(surfaceDrawFlags, i) == 0 ||
            (*idTableGetAs<int>(surfaceTransparentFlags, i) != 0) != transparent)
            continue;
        pushPlacement(idTableGetAs<float>(surfaceTranslations, i), idTableGetAs<float>(surfaceRotations, i));
        drawCachedSurface(*idTableGetAs<SurfaceObject>(sceneSurfaces, i), transparent, centre);
        popPlacement();
    }
}

} // namespace

void drawViewerFrame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(30, aspectRatio, 0.1, 75000);

    // The scene's origin sits 200 units in front of the eye; the user's translation
    // moves it in eye space and the user's rotation turns it about its origin.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPushMatrix();
    glTranslatef(0, 0, -200);
    glTranslatef(globalTranslation[0], globalTranslation[1], globalTranslation[2]);
    glMultMatrixf(globalRotation);
    glPushMatrix();

    if (*drawAxes != 0)
        drawAxesAndMarkers();

    std::array<double, 3> centre{0, 0, 0};
    if (*centering == 1)
        centre = {sceneCenter[0], sceneCenter[1], sceneCenter[2]};

    glColor3f(1, 1, 1);
    for (int i = 0; i < idTableSize(sceneStructures); ++i) {
        if (*idTableGetAs<int>(structureDrawFlags, i) == 0)
            continue;
        pushPlacement(idTableGetAs<float>(structureTranslations, i), idTableGetAs<float>(structureRotations, i));
        drawCachedStructure(*idTableGetAs<AtomList>(sceneStructures, i), centre);
        popPlacement();
    }
    drawSurfacePass(false, centre);
    drawSurfacePass(true, centre);

    glPopMatrix();
    glPopMatrix();
}

void viewerDisplay()
{
    const bool changed = noteFrameState();
    drawViewerFrame();
    glutSwapBuffers();
    glFlush();
    // A frame depends on the material that the one before left behind (a transparent
    // surface leaves its shine): one more frame after a change shows the settled picture.
    if (changed)
        glutPostRedisplay();
}

void viewerReshape(int width, int height) { aspectRatio = reshapeDrawingWindow(width, height); }

void viewerIdle()
{
    if (glutGetWindow() != mainWindow)
        glutSetWindow(mainWindow);
    if (viewChangedSinceLastFrame())
        glutPostRedisplay();
}
