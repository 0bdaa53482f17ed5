#pragma once
// The GLUT drawing window that the viewer and the probe editor each open: its
// opening, and the bodies of their reshape and idle callbacks.

// Opens the 600 x 600 drawing window at (200, 250) with the program's title,
// drawn by display; mouse and keys in it do nothing (every interaction goes through
// the controls). Returns the GLUT window id; the new window is current.
int openDrawingWindow(void (*display)());

// Sets the viewport to the whole window and asks for a redraw; returns the aspect
// ratio for the projection, a height of 0 counting as 1.
float reshapeDrawingWindow(int width, int height);

// Makes window current and asks it to redraw.
void redrawDrawingWindow(int window);
