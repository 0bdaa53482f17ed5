// The mesh floor for frame_rate_bench.py: about the least a frame of a surface can cost
// on this renderer. Every point once in one vertex buffer (position and normal), every
// triangle once in one index buffer, filled once and drawn once per frame in one colour,
// lit by the viewer's two lights with the viewer's culling and depth test; nothing else
// (no inner side, no state changes between frames). The camera is the viewer's: 600 x
// 600, 30 degrees, the file's origin 200 units in front of the eye. A frame is drawn for
// each Expose, as freeglut does.
// Usage: pv_mesh_floor FILE.QELM

#include "bench/floor_window.hpp"
#include "scene_view/gl_state.hpp"
#include "surface/surface_file_reader.hpp"

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace {

struct Vertex {
    std::array<GLfloat, 3> place, normal;
};

GLsizei indices = 0;

void drawMesh() { glDrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr); }

} // namespace

int main(int argc, char** argv)
{
    const char* file = floorFile(argc, argv, "usage: pv_mesh_floor FILE.QELM\n");
    if (!file)
        return 1;
    const std::unique_ptr<SurfaceObject> surface = readSurfaceFile(file);
    if (!surface || surface->numTriangles == 0)
        return 1;
    std::vector<Vertex> vertices(static_cast<std::size_t>(surface->numPoints));
    for (std::size_t i = 0; i < vertices.size(); ++i)
        for (std::size_t k = 0; k < 3; ++k) {
            vertices[i].place[k] = static_cast<GLfloat>(surface->points[3 * i + k]);
            vertices[i].normal[k] = static_cast<GLfloat>(surface->normals[3 * i + k]);
        }
    indices = static_cast<GLsizei>(surface->triangles.size());

    openFloorWindow("mesh floor", drawMesh);
    initGLState();

    std::array<GLuint, 2> buffers{};
    glGenBuffers(2, buffers.data());
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(surface->triangles.size() * sizeof(std::int32_t)),
                 surface->triangles.data(), GL_STATIC_DRAW);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, place)));
    glNormalPointer(GL_FLOAT, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glColor3f(0.0f, 0.5f, 0.5f);
    runFloorWindow();
    return 0;
}
