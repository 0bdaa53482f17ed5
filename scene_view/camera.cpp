#include "scene_view/camera.hpp"

#include <GL/freeglut.h>
#include <GL/glu.h>

void beginCameraFrame(const Camera& camera, float aspectRatio)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(30, aspectRatio, 0.1, 75000);

    // The user's translation moves the scene in eye space; the rotation turns it about its origin.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPushMatrix();
    glTranslatef(0, 0, -200);
    glTranslatef(camera.translation[0], camera.translation[1], camera.translation[2]);
    glMultMatrixf(camera.rotation.data());
}

// Every frame leaves the modelview stack as deep as it found it.
void endCameraFrame()
{
    glPopMatrix();
    glutSwapBuffers();
    glFlush();
}
