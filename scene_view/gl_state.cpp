/*
 * Sets the fixed-function OpenGL state that later drawing relies on, and toggles the clear colour.
 * With colour material enabled, glColor sets the ambient and diffuse reflection of lit surfaces.
 */
#include "scene_view/gl_state.hpp"

#include <GL/gl.h>

#include <cstdio>

void initGLState()
{
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_NORMALIZE);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_TEXTURE_2D);
    glClearDepth(1.0);
    const GLfloat light0[] = {10, 10, 10, 0};
    const GLfloat light1[] = {-20, 20, 20, 0};
    // The fourth component 0 makes each light directional; glLightfv transforms it by the
    // modelview matrix of this moment.
    glLightfv(GL_LIGHT0, GL_POSITION, light0);
    glLightfv(GL_LIGHT1, GL_POSITION, light1);
    const GLfloat ambient[] = {0.8f, 0.8f, 0.8f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glClearColor(0, 0, 0, 0);
    glPointSize(5);
    glLineWidth(2);
}

// The new colour shows from the next glClear on; any state other than 0 counts as white.
void switchBackground(int& state)
{
    if (state == 0) {
        std::printf("Change background to white\n");
        glClearColor(1, 1, 1, 1);
        state = 1;
    } else {
        std::printf("Change background to black\n");
        glClearColor(0, 0, 0, 0);
        state = 0;
    }
    std::fflush(stdout);
}
