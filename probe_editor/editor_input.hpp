#pragma once
// The probe editor's answers to mouse and keys in its drawing window, and its pictures.

#include "scene_view/view_navigation.hpp"

// The surface (when drawn) and every probe whose "draw " box is ticked, in the
// frame the editor draws them in (the surface's centroid at the origin).
ViewSphere editorShownSphere();

// The "picture" button and key p: the drawing window's picture, exactly as shown,
// written to NAME.png after the "output header" box (pocketview-N.png when it is
// empty). Runs with the drawing window current.
void saveEditorPicture();

// Hands the drawing window's mouse and keys to the editor's camera and commands;
// call once, with the drawing window current and the Controls window built.
void handleEditorInput();
