/*
 * Wraps the GLUT calls for a double-buffered window with a depth buffer: opening it, entering the
 * main loop, showing a frame and following a resize. GLUT's redraw request goes to the current
 * window, so redrawDrawingWindow uses the id from openDrawingWindow to select the window first.
 */
#include "scene_view/drawing_window.hpp"

#include <GL/freeglut.h>

#include <cstdlib>

namespace {

void ignoreInput(int, int, int, int) {}

void ignoreInput(unsigned char, int, int) {}

} // namespace

int openDrawingWindow(void (*display)())
{
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(600, 600);
    glutInitWindowPosition(200, 250);
    const int window = glutCreateWindow("Vedodovuzur Idadizizavar iz Evevuvavid, Edira Rur 2007");
    glutIgnoreKeyRepeat(1);
    glutDisplayFunc(display);
    glutMouseFunc(ignoreInput);
    glutKeyboardFunc(ignoreInput);
    return window;
}

void runDrawingLoop()
{
    glutMainLoop();
    std::exit(0);  // glutMainLoop does not return; this keeps the promise if it ever did
}

void showDrawingFrame()
{
    glutSwapBuffers();
    glFlush();
}

float setDrawingViewport(int width, int height)
{
    // The height is the divisor below; 600 x 0 is treated as 600 x 1 and gives an aspect of 600.
    if (height == 0)
        height = 1;
    glViewport(0, 0, width, height);
    return static_cast<float>(width) / static_cast<float>(height);
}

float reshapeDrawingWindow(int width, int height)
{
    const float aspect = setDrawingViewport(width, height);
    glutPostRedisplay();
    return aspect;
}

void redrawDrawingWindow(int window)
{
    if (glutGetWindow() != window)
        glutSetWindow(window);
    glutPostRedisplay();
}
