#pragma once
// What the floors for frame_rate_bench.py share: the start with one file argument, and a
// 600 x 600 double-buffered window with a depth buffer, seen by the viewer's camera (30
// degrees, the file's origin 200 units in front of the eye), that draws one frame for
// each Expose, as freeglut does: clear, the scene, swap.

// The floors use buffers and shaders: the prototypes must come with the first GL header.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#endif
#include <GL/freeglut.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <cstdio>

// glutInit, then the one argument: the file to draw, or null after printing `usage`.
inline const char* floorFile(int& argc, char** argv, const char* usage)
{
    glutInit(&argc, argv);
    if (argc != 2) {
        std::fputs(usage, stderr);
        return nullptr;
    }
    return argv[1];
}

inline void (*floorScene)() = nullptr;

// Opens the window, current from then on; drawScene draws each frame's scene.
inline void openFloorWindow(const char* title, void (*drawScene)())
{
    floorScene = drawScene;
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(600, 600);
    glutCreateWindow(title);
    glutDisplayFunc([] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        floorScene();
        glutSwapBuffers();
    });
}

// Sets the camera and draws frames until the window closes.
inline void runFloorWindow()
{
    glMatrixMode(GL_PROJECTION);
    gluPerspective(30, 1.0, 0.1, 75000);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(0, 0, -200);
    glutMainLoop();
}
