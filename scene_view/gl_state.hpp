#pragma once
// OpenGL state shared by the drawing windows of the viewer and the probe editor.

// Lights, materials, depth test, culling and clear colour. Call once, with the
// drawing window current and the modelview matrix still the identity, so the
// lights are fixed relative to the eye.
void initGLState();

// Switches the clear colour between black (state 0) and white (state 1), flips state
// and says which colour it chose.
void switchBackground(int& state);
