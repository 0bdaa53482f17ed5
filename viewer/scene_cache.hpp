#pragma once
// Display lists of the scene's objects, kept from frame to frame: compiling an
// object's drawing once and replaying it gives the same picture, pixel for pixel,
// without issuing every vertex again (with the software rasteriser a surface frame
// takes about 0.7 of the time; spheres, bound by rasterising, gain little). A list
// stands for one object (and, for a surface, one look) in its own coordinates.
// Structures and surfaces are never changed once they are in the scene, so nothing
// can make a list stale. The lists
// belong to the viewer window's OpenGL context: draw only with that window current.

class AtomList;
class SurfaceObject;

// Off: every frame draws in immediate mode, as without a cache (for comparisons).
extern bool sceneCaching;

// drawStructure and drawSceneSurface of scene_drawing.hpp; a surface goes through its list.
void drawCachedStructure(const AtomList& structure);
void drawCachedSurface(const SurfaceObject& surface, bool transparent);
