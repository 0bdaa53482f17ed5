/*
 * Draws the axes in immediate mode from one table, whose rows serve both as direction and as
 * colour: {0, 1, 0} is the y axis and pure green. Both functions leave blue as the current colour.
 */
#include "scene_view/axes.hpp"

#include <GL/gl.h>

namespace {

constexpr GLfloat axisDirections[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

} // namespace

void drawAxisLines()
{
    glBegin(GL_LINES);
    for (const GLfloat* d : axisDirections) {
        glColor3fv(d);
        glVertex3f(0, 0, 0);
        glVertex3f(1000 * d[0], 1000 * d[1], 1000 * d[2]);
    }
    glEnd();
}

void drawAxisMarkers()
{
    glBegin(GL_POINTS);
    glColor3f(1, 1, 1);
    glVertex3f(0, 0, 0);
    for (const GLfloat* d : axisDirections) {
        glColor3fv(d);
        glVertex3fv(d);
        glVertex3f(2 * d[0], 2 * d[1], 2 * d[2]);
    }
    glEnd();
}
