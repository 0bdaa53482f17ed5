#pragma once
// Pictures of the viewer's drawing.

#include "picture/image.hpp"
#include "scene_view/camera.hpp"

#include <optional>

class PocketAlignment;

// The "picture" button and key p: the drawing window's picture, exactly as shown,
// written to NAME.png after the "output header" box (pocketview-N.png when it is
// empty). Runs with the drawing window current.
void saveViewerPicture();

// What -picture may change in the opening scene, as a user of the window would: the
// boxes ticked first, then the fit, then the view.
struct PictureChoices {
    bool residues = false;       // every entry's "residues" box
    bool transparent = false;    // every surface's "trans" box
    bool entryColours = false;   // the "entry colours" box
    bool fit = false;            // fit what is shown (key f), even when the opening view shows some of it
    std::optional<Camera> view;  // the camera of a view file (key v), in place of any other
};

// The opening scene of the alignment, as the viewer would first show it in a window
// of width x height pixels (fitted when nothing would be in view), with the choices
// made, drawn into the current off-screen context. The viewer's state must exist
// (Renderer) and no viewer window may be open.
Image openingPicture(const PocketAlignment& alignment, int width, int height, const PictureChoices& choices);
