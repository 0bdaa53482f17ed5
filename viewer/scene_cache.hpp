#pragma once
// What the scene keeps in the GL from frame to frame: each surface's points and
// triangles in buffers (SurfaceBuffers), so that a frame does not issue and light every
// triangle corner again (with the software rasteriser a surface frame takes about 0.45
// of the immediate-mode time), with the same pixels. The buffers hold one surface in
// its own coordinates and serve both its looks. Structures and surfaces are never
// changed once they are in the scene, so nothing else can make them stale. Spheres are
// drawn directly: their shader already sends one square per atom in view. The buffers
// belong to the viewer window's OpenGL context: draw only with that window current.

#include "structure_drawing/structure_look.hpp"

#include <array>
#include <vector>

class AtomList;
class PdbAtom;
class SurfaceObject;

// Off: every frame draws in immediate mode, as without a cache (for comparisons).
extern bool sceneCaching;

// drawStructure and drawSceneSurface of scene_drawing.hpp; a surface goes through its
// buffers. A structure in another look than space-filling keeps what that look computed.
void drawCachedStructure(const AtomList& structure, const std::vector<PdbAtom>* hetAtoms, StructureLook look);
void drawCachedSurface(const SurfaceObject& surface, bool transparent, const std::array<float, 3>* tint);

// Frees what the cache keeps of an object (its GL buffers among it) before the object
// leaves the scene, so that a later object at the same address starts afresh; with the
// viewer window current. Null does nothing.
void forgetCachedStructure(const AtomList* structure);
void forgetCachedSurface(const SurfaceObject* surface);
