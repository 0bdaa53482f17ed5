#pragma once
// The whole surface's field made a tile of the grid at a time, so that its memory
// follows the surface and not the grid's box: an assembly's box is mostly solvent.
//
// Each tile computes its points' values on a box around it wide enough that they
// are the whole grid's (the transform's reach), as a pocket does
// (pocket_surface.hpp). The two walks from outside, the only steps that look
// at the whole molecule, go over one bit a point of the whole grid (grid_bits.hpp):
//   1. each tile marks its probe centres, and the walk from outside over them
//      gives the reached ones;
//   2. each tile makes its excluded field from them, keeps its values near the
//      surface in one sparse level set (level_set_mesher.hpp) and marks its
//      solvent; the walk from outside over the solvent gives what is filled;
//   3. the level set is meshed whole (and its points moved onto the exact
//      surface, with the exact band, which reads the reached probe centres' bits).
// A tile whose box holds no reached probe centre, or only deep solvent, takes its
// values without a transform. The points and triangles are those of the field
// computed on the whole grid at once, in the same order, bit for bit.

#include "surface_generator/level_set_mesher.hpp"
#include "surface_generator/surface_generator.hpp"

#include <cstddef>
#include <span>

// About the memory the whole surface takes at its peak, mesh and surface object
// included, before anything is allocated.
std::size_t wholeSurfaceBytes(const SurfaceGrid& grid, std::size_t atoms, const SurfaceSettings& settings);

TriangleMesh wholeSurfaceMesh(std::span<const SurfaceAtom> atoms, const SurfaceGrid& grid,
                              const SurfaceSettings& settings);
