#pragma once
// The viewer's answers to mouse and keys in its drawing window.

// Hands the drawing window's mouse and keys to the viewer's camera and commands;
// call once, with the drawing window current and the Controls window built.
void handleViewerInput();
