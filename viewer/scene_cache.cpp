#include "viewer/scene_cache.hpp"

#include "surface/surface_drawing.hpp"
#include "viewer/scene_drawing.hpp"

#include <map>
#include <memory>

bool sceneCaching = true;

namespace {

// The frame takes the scene centre off after each object's placement, so a surface's
// buffers hold it in its own coordinates and never go stale.
std::map<const SurfaceObject*, std::unique_ptr<SurfaceBuffers>> surfaces;

} // namespace

void drawCachedStructure(const AtomList& structure) { drawStructure(structure); }

void drawCachedSurface(const SurfaceObject& surface, bool transparent, const std::array<float, 3>* tint)
{
    if (!sceneCaching) {
        drawSceneSurface(surface, transparent, tint);
        return;
    }
    std::unique_ptr<SurfaceBuffers>& buffers = surfaces[&surface];
    if (!buffers)
        buffers = std::make_unique<SurfaceBuffers>(surface, std::array<double, 3>{0, 0, 0});
    // Without room in the driver the surface is drawn directly, frame after frame.
    if (buffers->uploaded())
        buffers->draw(transparent, sceneSurfaceBackFaces, tint);
    else
        drawSceneSurface(surface, transparent, tint);
}
