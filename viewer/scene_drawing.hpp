#pragma once
// The drawing of one scene object, as the molecule and surface modules provide it.

#include <array>

class AtomList;
class SurfaceObject;

void drawStructure(const AtomList& structure, const std::array<double, 3>& centre);
void drawSceneSurface(const SurfaceObject& surface, bool transparent, const std::array<double, 3>& centre);
