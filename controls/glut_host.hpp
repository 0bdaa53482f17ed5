#pragma once
// The GLUT side of a Controls window: the top-level window, its input callbacks
// feeding the window's input queue, and its display function, which runs one
// ImGui frame, draws it with OpenGL and asks for more frames only while needed.

#include <functional>

namespace controls {

class Window;

// Creates the GLUT window for window at (x, y) and makes the previous GLUT window current again.
int openHostWindow(Window& window, int x, int y);
// Asks GLUT for a frame of the given window.
void requestHostFrame(int glutWindow);
// Runs work with glutWindow current, then makes the previous window current again.
void runInGlutWindow(int glutWindow, const std::function<void()>& work);
// Registers a reshape function on the current GLUT window.
void setHostReshape(void (*reshape)(int width, int height));

} // namespace controls
