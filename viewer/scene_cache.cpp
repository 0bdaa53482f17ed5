#include "viewer/scene_cache.hpp"

#include "structure_drawing/structure_looks.hpp"
#include "surface/surface_drawing.hpp"
#include "viewer/scene_drawing.hpp"

#include <map>
#include <memory>

bool sceneCaching = true;

namespace {

// The frame takes the scene centre off after each object's placement, so a surface's
// buffers hold it in its own coordinates and never go stale.
std::map<const SurfaceObject*, std::unique_ptr<SurfaceBuffers>> surfaces;
// What a structure's looks computed: its spheres, bonds, the cartoon's tube.
std::map<const AtomList*, std::unique_ptr<StructureLooks>> structures;

} // namespace

void drawCachedStructure(const AtomList& structure, const std::vector<PdbAtom>* hetAtoms, StructureLook look)
{
    if (look == StructureLook::spheres && !sceneCaching) {
        drawStructure(structure);
        return;
    }
    std::unique_ptr<StructureLooks>& looks = structures[&structure];
    if (!looks)
        looks = std::make_unique<StructureLooks>(structure, hetAtoms);
    looks->draw(look);
}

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

void forgetCachedStructure(const AtomList* structure) { structures.erase(structure); }

void forgetCachedSurface(const SurfaceObject* surface) { surfaces.erase(surface); }
