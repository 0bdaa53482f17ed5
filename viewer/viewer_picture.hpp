#pragma once
// Pictures of the viewer's drawing.

#include "picture/image.hpp"

class PocketAlignment;

// The "picture" button and key p: the drawing window's picture, exactly as shown,
// written to NAME.png after the "output header" box (pocketview-N.png when it is
// empty). Runs with the drawing window current.
void saveViewerPicture();

// The opening scene of the alignment, as the viewer would first show it in a window
// of width x height pixels, drawn into the current off-screen context. The viewer's
// state must exist (Renderer) and no viewer window may be open.
Image openingPicture(const PocketAlignment& alignment, int width, int height);
