#pragma once
// The GLUT drawing window that the viewer and the probe editor each open: its
// opening, and the bodies of their reshape and idle callbacks.

// Opens the 600 x 600 drawing window at (200, 250) with the program's title,
// drawn by display; mouse and keys in it do nothing until scene_view/drawing_input.hpp
// hands them to the mode. Returns the GLUT window id; the new window is current.
int openDrawingWindow(void (*display)());

// Hands the process to GLUT once the mode's windows are open; closing a window ends it
// with status 0.
[[noreturn]] void runDrawingLoop();

// Shows the frame just drawn: swaps the buffers and flushes.
void showDrawingFrame();

// Sets the viewport to the whole width x height drawing area; returns the aspect
// ratio for the projection, a height of 0 counting as 1.
float setDrawingViewport(int width, int height);
// setDrawingViewport for the current window, which is then asked to redraw.
float reshapeDrawingWindow(int width, int height);

// Makes window current and asks it to redraw.
void redrawDrawingWindow(int window);
