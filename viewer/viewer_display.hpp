#pragma once
// The viewer window's frame, reshape and idle handlers.

// One frame: camera, axes, structures, opaque surfaces, then transparent surfaces.
void viewerDisplay();
// A height of 0 counts as 1.
void viewerReshape(int width, int height);
// Makes the viewer window current and asks for a frame: the Controls window calls
// it after every change of a control's value and every command.
void viewerIdle();
