#pragma once
// The solvent-excluded (molecular) surface of a set of atoms: the boundary of the
// space that a solvent sphere rolling over the atoms cannot reach.
//
// On a grid: the solvent-accessible spheres (atom radius + probe radius) are
// rasterised; an exact Euclidean distance transform gives each point inside them
// its distance to the nearest probe centre outside; points farther than the probe
// radius are inside the surface (the distances are refined between grid points:
// see excluded_field.cpp, and made exact near the surface: exact_band.hpp);
// level_set_mesher.hpp meshes the boundary, whose points then move onto the exact
// surface. Only the
// outer surface is kept: solvent pockets that no probe can reach from outside the
// molecule (cavities) are filled, so no inner surface is written. Separate
// molecules each keep their outer surface. Both cores share the grid work.
//
// The result is closed and consistently oriented: triangles counter-clockwise seen
// from outside, unit normals pointing out (area-weighted face normals), and each
// point coloured by the element of its nearest atom (atom_properties.hpp).

#include "molecule/atom_list.hpp"
#include "surface/surface_object.hpp"
#include "molecule/atom_index.hpp"
#include "surface_generator/level_set_mesher.hpp"
#include "surface_generator/surface_grid.hpp"

#include <array>
#include <memory>
#include <span>
#include <vector>

struct SurfaceSettings {
    double probeRadius = 1.4;  // angstroms
    double gridSpacing = 0.5;  // angstroms
    bool exact = false;        // made exact near the surface (exact_band.hpp), at about 2.5 times the time
};

struct SurfaceAtom {
    std::array<double, 3> centre{};
    double radius = 0;
    std::array<double, 3> color{};
};

// Every atom of the list, with the radius and colour of its name.
std::vector<SurfaceAtom> surfaceAtoms(const AtomList& atoms);

// The grid the surface of these atoms is computed on (wholeSurfaceBytes in
// surface_tiles.hpp tells the memory generateSurface will take on it).
SurfaceGrid surfaceGridFor(std::span<const SurfaceAtom> atoms, const SurfaceSettings& settings);

// The surface on the planned grid. An empty atom set gives an empty surface.
std::unique_ptr<SurfaceObject> generateSurface(std::span<const SurfaceAtom> atoms, const SurfaceSettings& settings);

// The steps generateSurface takes that a part of the surface (pocket_surface.hpp)
// takes too.
// The nearest-atom index of the atoms' centres, in their order.
AtomIndex surfaceAtomIndex(std::span<const SurfaceAtom> atoms);
// The value of solvent that no probe from outside reaches, once filled: inside,
// next to the surface.
constexpr float kFilledSolvent = 1e-3f;
// Fills the solvent that no probe from outside reaches: reached is one byte per
// point of the field, non-zero where reached.
void fillUnreached(std::span<float> field, std::span<const unsigned char> reached);
// The surface object of a mesh, with its point normals; no colours yet.
std::unique_ptr<SurfaceObject> surfaceOfMesh(TriangleMesh mesh);
// Each point takes the colour of its nearest atom (a point's colour depends on no
// other point: a surface can be coloured before or after it is cut).
void colorByNearestAtom(SurfaceObject& surface, std::span<const SurfaceAtom> atoms, const AtomIndex& index);
