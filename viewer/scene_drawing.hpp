#pragma once
// The drawing of one scene object in its own coordinates, as the molecule and surface
// modules provide it; the frame places it and takes off the scene centre. A surface's
// tint, where given, replaces its own colours (surface_drawing.hpp).

#include <array>

class AtomList;
class SurfaceObject;

// Back faces are drawn too: a cropped pocket surface is seen from both sides.
inline constexpr bool sceneSurfaceBackFaces = true;

void drawStructure(const AtomList& structure);
void drawSceneSurface(const SurfaceObject& surface, bool transparent, const std::array<float, 3>* tint = nullptr);
