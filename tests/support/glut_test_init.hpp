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
