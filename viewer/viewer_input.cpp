#include "viewer/viewer_input.hpp"

#include "controls/control_window.hpp"
#include "scene_view/drawing_input.hpp"
#include "viewer/shown_objects.hpp"
#include "viewer/viewer_control.hpp"
#include "viewer/viewer_picture.hpp"
#include "viewer/viewer_state.hpp"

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
        nullptr,
        openingView,
        saveViewerView,
    });
}
