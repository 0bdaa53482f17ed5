#include "viewer/viewer_input.hpp"

#include "controls/control_window.hpp"
#include "scene_view/drawing_input.hpp"
#include "scene_view/sphere_pick.hpp"
#include "viewer/atom_picks.hpp"
#include "viewer/shown_objects.hpp"
#include "viewer/viewer_control.hpp"
#include "viewer/viewer_picture.hpp"
#include "viewer/viewer_state.hpp"

#include <GL/freeglut.h>

namespace {

// The ray through the centre of window pixel (x, y) of the drawing window.
Ray rayAt(int x, int y)
{
    return pixelRay(*viewerCamera, x + 0.5, y + 0.5, glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
}

} // namespace

void handleViewerInput()
{
    handleDrawingInput({
        viewerCamera,
        viewerShownSphere,
        [] { viewerControl(backgroundButtonId); },
        [] { viewerControl(drawAxesButtonId); },
        saveViewerPicture,
        // The Controls window redraws, so the Rotation ball shows the turn, and its
        // idle handler asks the drawing window for a frame.
        [] { controlsWindow->valueSet(); },
        [](int x, int y) { pickAtom(rayAt(x, y), false); },
        openingView,
        saveViewerView,
        [](int x, int y) { pickAtom(rayAt(x, y), true); },
        clearPicks,
    });
}
