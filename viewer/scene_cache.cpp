#include "viewer/scene_cache.hpp"

#include "molecule/atom_list.hpp"
#include "surface/surface_object.hpp"
#include "viewer/scene_drawing.hpp"

#include <GL/gl.h>

#include <map>
#include <utility>

bool sceneCaching = true;

namespace {

// A list holds a copy of every vertex it draws (some 40 bytes each): objects bigger than
// this are drawn directly, as they take seconds per frame anyway. Surfaces are counted
// at three corners per triangle on each of their two sides.
constexpr double kMaxListVertices = 4e6;
constexpr double kVerticesPerTriangle = 6;

struct CachedList {
    GLuint list = 0;                // 0: none (yet, or the driver had no room for it)
    bool failed = false;            // the driver ran out of memory compiling it: draw directly
};

// One list per object and look (0 for structures; 0 opaque, 1 transparent for surfaces).
std::map<std::pair<const void*, int>, CachedList> lists;

template <class Draw>
void drawThroughList(const void* object, int look, double vertices, const Draw& draw)
{
    if (!sceneCaching || vertices > kMaxListVertices) {
        draw();
        return;
    }
    CachedList& entry = lists[{object, look}];
    if (entry.failed) {
        draw();
        return;
    }
    if (entry.list == 0) {
        entry.list = glGenLists(1);
        if (entry.list == 0) {
            entry.failed = true;
            draw();
            return;
        }
        while (glGetError() != GL_NO_ERROR) {
        }
        glNewList(entry.list, GL_COMPILE);
        draw();
        glEndList();
        if (glGetError() == GL_OUT_OF_MEMORY) {
            glDeleteLists(entry.list, 1);
            entry = CachedList{0, true};
            draw();
            return;
        }
    }
    glCallList(entry.list);
}

} // namespace

void drawCachedStructure(const AtomList& structure)
{
    // Spheres are drawn directly: a compiled sphere costs the driver some 43 kB an atom
    // (measured), hundreds of megabytes for a large structure, and rasterising, not
    // issuing the vertices, bounds their frame anyway.
    drawStructure(structure);
}

void drawCachedSurface(const SurfaceObject& surface, bool transparent)
{
    drawThroughList(&surface, transparent ? 1 : 0, kVerticesPerTriangle * surface.numTriangles,
                    [&] { drawSceneSurface(surface, transparent); });
}
