#pragma once
// Opens the real viewer windows once per program (needs an X display): GLUT, the
// viewer's state, the drawing window with its Controls window, and a drawing area of
// size x size pixels. The drawing window is current afterwards.

#include "tests/support/glut_test_init.hpp"
#include "viewer/viewer_display.hpp"
#include "viewer/viewer_state.hpp"
#include "viewer/viewer_window.hpp"

#include <GL/freeglut.h>

inline void openViewerWindows(const char* programName, int size)
{
    initGlutForTest(programName);
    static Renderer renderer;
    openViewer(nullptr);
    // Let the windows appear and take their sizes.
    for (int i = 0; i < 20; ++i)
        glutMainLoopEvent();
    glutSetWindow(mainWindow);
    viewerReshape(size, size);
}
