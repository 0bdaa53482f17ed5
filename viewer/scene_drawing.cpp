#include "viewer/scene_drawing.hpp"

// The structure and surface drawing come from their own modules; a build without
// one of them still has a viewer, which then draws no object of that kind.
#if __has_include("molecule/atom_list.hpp")
#include "molecule/atom_list.hpp"

void drawStructure(const AtomList& structure, const std::array<double, 3>& centre) { structure.drawAtoms(centre); }
#else
void drawStructure(const AtomList&, const std::array<double, 3>&) {}
#endif

#if __has_include("surface/surface_drawing.hpp")
#include "surface/surface_drawing.hpp"

void drawSceneSurface(const SurfaceObject& surface, bool transparent, const std::array<double, 3>& centre)
{
    drawSurface(surface, transparent, true, &centre);
}
#else
void drawSceneSurface(const SurfaceObject&, bool, const std::array<double, 3>&) {}
#endif
