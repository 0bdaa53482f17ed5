/*
 * Passes each object on to its module's drawing routine in its own coordinates, adding no offset
 * of its own.
 */
#include "viewer/scene_drawing.hpp"

#include "molecule/atom_drawing.hpp"
#include "surface/surface_drawing.hpp"

void drawStructure(const AtomList& structure) { drawAtoms(structure, {0, 0, 0}); }

void drawSceneSurface(const SurfaceObject& surface, bool transparent, const std::array<float, 3>* tint)
{
    drawSurface(surface, transparent, sceneSurfaceBackFaces, nullptr, tint);
}
