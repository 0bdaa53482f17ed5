#pragma once
// Mouse and keys in a drawing window (the viewer's or the probe editor's):
//   left drag            turn the scene about the centre of what is shown
//   right drag, Shift + left drag   move it in the view plane
//   wheel, middle drag   move it nearer or farther
//   left click, Shift + left click (no drag)   pick what the pixel shows, as the mode says
//   f  fit what is shown into the window    r  the opening view
//   b  switch the background    a  switch the axes    p  write a picture
//   c  clear what clicks marked, where the mode marks anything
//   v  write the view (where the window has view files)
// Escape and every other key do nothing. Gestures change the camera's live values,
// the ones the XY, Z and Rotation controls edit, so the controls show them.

#include "scene_view/view_navigation.hpp"

struct DrawingInput {
    Camera* camera;
    ViewSphere (*shown)();        // what the window shows now
    void (*switchBackground)();
    void (*switchAxes)();
    void (*writePicture)();
    void (*viewChanged)();        // after any change: redraw what shows it
    // A left click that did not drag, at window pixel (x, y); null: clicks only turn.
    void (*clicked)(int x, int y) = nullptr;
    // Key r, for a window of the given width / height; null: the plain opening view (resetView).
    void (*reset)(Camera& camera, double aspect) = nullptr;
    // Key v; null: the key does nothing.
    void (*writeView)() = nullptr;
    // A left click with Shift held that did not drag; null: Shift + clicks only move.
    void (*shiftClicked)(int x, int y) = nullptr;
    // Key c: removes what clicks marked; null: the key does nothing.
    void (*clearMarks)() = nullptr;
};

// Registers the mouse and keyboard handlers on the current GLUT window, which must be
// the drawing window; one drawing window per process.
void handleDrawingInput(const DrawingInput& input);

// Key f and the "fit" button: frames what is shown in the current GLUT window,
// which must be the drawing window.
void fitDrawing();
