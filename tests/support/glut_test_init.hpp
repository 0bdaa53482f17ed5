#pragma once
// GLUT start-up for a window test, with the test's name as the program name.

#include <GL/freeglut.h>

#include <string>

inline void initGlutForTest(const char* name)
{
    std::string program = name;
    char* argv[] = {program.data(), nullptr};
    int argc = 1;
    glutInit(&argc, argv);
}

// GLUT start-up, then one size x size double-buffered RGB window with a depth buffer at
// the screen's corner, shown and current, that draws nothing by itself.
inline void openTestWindow(const char* name, const char* title, int size)
{
    initGlutForTest(name);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(size, size);
    glutInitWindowPosition(0, 0);
    glutCreateWindow(title);
    glutDisplayFunc([] {});
    glutMainLoopEvent();
}
