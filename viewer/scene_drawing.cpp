#include "viewer/scene_drawing.hpp"

#include "molecule/atom_list.hpp"
#include "surface/surface_drawing.hpp"

void drawStructure(const AtomList& structure, const std::array<double, 3>& centre) { structure.drawAtoms(centre); }

void drawSceneSurface(const SurfaceObject& surface, bool transparent, const std::array<double, 3>& centre)
{
    drawSurface(surface, transparent, sceneSurfaceBackFaces, &centre);
}
