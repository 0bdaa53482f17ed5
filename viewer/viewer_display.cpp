#include "viewer/viewer_display.hpp"

#include "alignment/pocket_atoms.hpp"
#include "structure_drawing/atom_drawing.hpp"
#include "scene_view/axes.hpp"
#include "scene_view/camera.hpp"
#include "scene_view/drawing_window.hpp"
#include "viewer/entry_colours.hpp"
#include "viewer/pick_marks_drawing.hpp"
#include "viewer/scene_cache.hpp"
#include "viewer/viewer_state.hpp"

#include <GL/freeglut.h>

#include <array>
#include <utility>

namespace {

// Set by every change of what the frame shows; the first frame settles the material too.
bool frameAfterChange = true;
// Counts the changes, so that a settling frame asked for before the latest one is dropped.
int changes = 0;
// The settling frame waits for this pause in the changes: while they keep coming (a
// drag), each brings its own frame and the material settles once, at the end.
constexpr unsigned int settleDelayMs = 60;

void noteChange()
{
    frameAfterChange = true;
    ++changes;
}

void settleFrame(int changesThen)
{
    if (changesThen == changes)
        redrawDrawingWindow(mainWindow);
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

void drawSurfacePass(bool transparent)
{
    for (const SceneObject* surface : sceneObjectsOf(SceneObjectKind::surface)) {
        if (!surface->shown() || (surface->transparent != 0) != transparent)
            continue;
        const int entry = surface->entry;
        const std::array<float, 3>* tint = *entryColouring == 1 && entry >= 0 ? &entryColour(entry) : nullptr;
        pushPlacement(surface->translation, surface->rotation);
        drawCachedSurface(*surface->surface, transparent, tint);
        popPlacement();
    }
}

} // namespace

void drawViewerFrame()
{
    beginCameraFrame(*viewerCamera, aspectRatio);

    if (*drawAxes != 0) {
        drawAxisLines();
        drawAxisMarkers();
    }

    // The centre comes off after each object's own placement, eye = camera (R p + t - c),
    // so that objects placed by a fit stay where the fit puts them.
    glPushMatrix();
    if (*centering == 1)
        glTranslated(-sceneCenter[0], -sceneCenter[1], -sceneCenter[2]);
    glColor3f(1, 1, 1);
    for (const SceneObject* structure : sceneObjectsOf(SceneObjectKind::structure)) {
        if (!structure->shown())
            continue;
        pushPlacement(structure->translation, structure->rotation);
        drawCachedStructure(*structure->structure, structure->hetAtoms, structure->structureLook());
        popPlacement();
    }
    for (int i = 0; i < scenePockets.size(); ++i) {
        if (*pocketDrawFlags.get(i) == 0)
            continue;
        pushPlacement(pocketTranslations.get(i), pocketRotations.get(i));
        drawBallAndStick(scenePockets.get(i)->atoms, scenePockets.get(i)->ligandStart,
                         &entryColour(*pocketEntries.get(i)));
        popPlacement();
    }
    drawSurfacePass(false);
    drawSurfacePass(true);
    drawPickMarks();
    glPopMatrix();

    endCameraFrame();
}

void viewerDisplay()
{
    drawViewerFrame();
    showDrawingFrame();
    // A frame depends on the material that the one before left behind (a transparent
    // surface leaves its shine): one more frame after the changes shows the settled picture.
    if (std::exchange(frameAfterChange, false))
        glutTimerFunc(settleDelayMs, settleFrame, changes);
}

void viewerReshape(int width, int height)
{
    aspectRatio = reshapeDrawingWindow(width, height);
    noteChange();
}

void viewerIdle()
{
    redrawDrawingWindow(mainWindow);
    noteChange();
}
