#pragma once
// The probe editor's answers to mouse and keys in its drawing window.

#include "scene_view/view_navigation.hpp"

// The surface (when drawn) and every probe whose "draw " box is ticked, in the
// frame the editor draws them in (the surface's centroid at the origin).
ViewSphere editorShownSphere();

// Hands the drawing window's mouse and keys to the editor's camera and commands;
// call once, with the drawing window current and the Controls window built.
void handleEditorInput();
