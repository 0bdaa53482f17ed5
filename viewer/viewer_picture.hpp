#pragma once
// Pictures of the viewer's drawing.

#include "picture/image.hpp"

class PocketAlignment;

// The viewer's frame drawn into the current context and read back, without a swap:
// exactly the picture that the drawing window shows.
Image viewerPicture();

// The opening scene of the alignment, as the viewer would first show it in a window
// of width x height pixels, drawn into the current off-screen context. The viewer's
// state must exist (Renderer) and no viewer window may be open.
Image openingPicture(const PocketAlignment& alignment, int width, int height);
