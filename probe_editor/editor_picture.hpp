#pragma once
// Pictures of the probe editor's drawing.

// The "picture" button and key p: the drawing window's picture, exactly as shown,
// written to NAME.png after the "output header" box (pocketview-N.png when it is
// empty). Runs with the drawing window current.
void saveEditorPicture();
