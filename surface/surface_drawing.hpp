#pragma once
// Immediate-mode drawing of a surface into the current OpenGL frame. Relies on the
// shared GL set-up: lighting, colour tracking of ambient and diffuse, back-face
// culling, depth test, GL_NORMALIZE.

#include "surface/surface_object.hpp"

#include <array>

// transparent: an olive skin blended over what was drawn before, instead of the
// opaque look (per-point colours or teal). backFaces: also the inner side, every
// triangle again with reversed winding. centre: subtracted from every position;
// nullptr means the origin. Must be called outside glBegin/glEnd.
void drawSurface(const SurfaceObject& surface, bool transparent, bool backFaces,
                 const std::array<double, 3>* centre);
