#include "viewer/scene_drawing.hpp"

#include "molecule/atom_drawing.hpp"
#include "surface/surface_drawing.hpp"

void drawStructure(const AtomList& structure, const std::array<double, 3>& centre) { drawAtoms(structure, centre); }

// Back faces are lit too: a cropped pocket surface is seen from both sides.
void drawSceneSurface(const SurfaceObject& surface, bool transparent, const std::array<double, 3>& centre)
{
    drawSurface(surface, transparent, true, &centre);
}
