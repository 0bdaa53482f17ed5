#pragma once
// The drawing of one scene object, as the molecule and surface modules provide it.

#include <array>

class AtomList;
class SurfaceObject;

// Back faces are drawn too: a cropped pocket surface is seen from both sides.
inline constexpr bool sceneSurfaceBackFaces = true;

void drawStructure(const AtomList& structure, const std::array<double, 3>& centre);
void drawSceneSurface(const SurfaceObject& surface, bool transparent, const std::array<double, 3>& centre);
