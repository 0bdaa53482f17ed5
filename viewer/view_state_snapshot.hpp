#pragma once
// Everything a frame of the viewer depends on, so that frames are drawn only when the
// picture can change: an unchanged scene under an unchanged camera draws the same
// pixels again, and a large scene takes a good part of a second per frame.

// True when the scene or the camera differs from what the last frame drew.
bool viewChangedSinceLastFrame();
// Notes the state the frame now being drawn shows; true when it differs from the frame before.
bool noteFrameState();
