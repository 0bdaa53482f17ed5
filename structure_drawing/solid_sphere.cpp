#include "structure_drawing/solid_sphere.hpp"

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace {

// Sines and cosines of n + 1 steps around a circle (half a circle when half is set),
// computed in the same precision and order as GLUT's tables; a negative n goes the
// other way round. The last entry closes the circle exactly.
void circleTable(std::vector<GLfloat>& sines, std::vector<GLfloat>& cosines, int n, bool half)
{
    const int size = std::abs(n);
    const GLfloat angle = (half ? 1 : 2) * static_cast<GLfloat>(std::numbers::pi) / static_cast<GLfloat>(n);
    sines.assign(static_cast<std::size_t>(size) + 1, 0.0f);
    cosines.assign(static_cast<std::size_t>(size) + 1, 1.0f);
    for (int i = 1; i < size; ++i) {
        const double a = angle * static_cast<GLfloat>(i);
        sines[static_cast<std::size_t>(i)] = static_cast<GLfloat>(std::sin(a));
        cosines[static_cast<std::size_t>(i)] = static_cast<GLfloat>(std::cos(a));
    }
    sines[static_cast<std::size_t>(size)] = half ? 0.0f : sines[0];
    cosines[static_cast<std::size_t>(size)] = half ? -1.0f : cosines[0];
}

} // namespace

void drawSolidSphere(double radius, int slices, int stacks)
{
    if (slices <= 0 || stacks < 2)
        return;
    const GLfloat r = static_cast<GLfloat>(radius);
    std::vector<GLfloat> sin1, cos1, sin2, cos2;
    circleTable(sin1, cos1, -slices, false);
    circleTable(sin2, cos2, stacks, true);

    // The top pole, the rings from top to bottom, the bottom pole.
    const int vertexCount = slices * (stacks - 1) + 2;
    std::vector<GLfloat> vertices, normals;
    vertices.reserve(3 * static_cast<std::size_t>(vertexCount));
    normals.reserve(3 * static_cast<std::size_t>(vertexCount));
    const auto add = [&](GLfloat x, GLfloat y, GLfloat z) {
        vertices.insert(vertices.end(), {x * r, y * r, z * r});
        normals.insert(normals.end(), {x, y, z});
    };
    add(0, 0, 1);
    for (int i = 1; i < stacks; ++i)
        for (int j = 0; j < slices; ++j)
            add(cos1[static_cast<std::size_t>(j)] * sin2[static_cast<std::size_t>(i)],
                sin1[static_cast<std::size_t>(j)] * sin2[static_cast<std::size_t>(i)], cos2[static_cast<std::size_t>(i)]);
    add(0, 0, -1);

    // One triangle strip per stack, each closed by repeating its first pair.
    std::vector<GLushort> strips;
    const auto pair = [&](int a, int b) { strips.insert(strips.end(), {static_cast<GLushort>(a), static_cast<GLushort>(b)}); };
    for (int j = 0; j < slices; ++j)
        pair(j + 1, 0);
    pair(1, 0);
    for (int i = 0; i < stacks - 2; ++i) {
        const int offset = 1 + i * slices;
        for (int j = 0; j < slices; ++j)
            pair(offset + j + slices, offset + j);
        pair(offset + slices, offset);
    }
    const int offset = 1 + (stacks - 2) * slices;
    for (int j = 0; j < slices; ++j)
        pair(vertexCount - 1, offset + j);
    pair(vertexCount - 1, offset);

    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices.data());
    glNormalPointer(GL_FLOAT, 0, normals.data());
    const GLsizei stripLength = 2 * (slices + 1);
    for (int i = 0; i < stacks; ++i)
        glDrawElements(GL_TRIANGLE_STRIP, stripLength, GL_UNSIGNED_SHORT, &strips[static_cast<std::size_t>(i * stripLength)]);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
}
