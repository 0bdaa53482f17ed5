#include "viewer/scene_cache.hpp"

#include "surface/surface_drawing.hpp"
#include "viewer/scene_drawing.hpp"

#include <map>
#include <memory>

bool sceneCaching = true;

namespace {

struct CachedSurface {
    std::unique_ptr<SurfaceBuffers> buffers;
    std::array<double, 3> centre{};
};

std::map<const SurfaceObject*, CachedSurface> surfaces;

} // namespace

void drawCachedStructure(const AtomList& structure, const std::array<double, 3>& centre)
{
    drawStructure(structure, centre);
}

void drawCachedSurface(const SurfaceObject& surface, bool transparent, const std::array<double, 3>& centre)
{
    if (!sceneCaching) {
        drawSceneSurface(surface, transparent, centre);
        return;
    }
    CachedSurface& entry = surfaces[&surface];
    if (!entry.buffers || entry.centre != centre) {
        entry.buffers.reset();  // the old buffers go first: a large surface needs their room
        entry.buffers = std::make_unique<SurfaceBuffers>(surface, centre);
        entry.centre = centre;
    }
    // Without room in the driver the surface is drawn directly, frame after frame.
    if (entry.buffers->uploaded())
        entry.buffers->draw(transparent, sceneSurfaceBackFaces);
    else
        drawSceneSurface(surface, transparent, centre);
}
