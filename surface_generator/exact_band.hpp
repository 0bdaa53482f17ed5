#pragma once
// The excluded field (excluded_field.hpp) made exact near the surface.
//
// The distance transform knows probe centres only through grid points, each
// standing for the ball around it that holds no atom's accessible sphere. Where
// two or three accessible spheres meet, those balls shrink to nothing, so the
// probe centres of a narrow groove are missed and the groove fills. Near the
// surface each point q takes instead its distance to the nearest place x outside
// every accessible sphere, minus the probe radius. x is one of: q projected onto
// a sphere, the nearest point of a circle where two spheres meet, a point where
// three meet. The place counts only where a probe from outside can take it: some
// reached probe centre of the grid near it must see it along a straight line
// that stays outside every sphere (a cavity's places do not carve).

#include "surface_generator/surface_generator.hpp"
#include "surface_generator/surface_grid.hpp"

#include <cstddef>
#include <span>
#include <vector>

// The probe centres reached from outside, one byte per point: the positive points
// of the accessible field that the walk from outside reached.
std::vector<unsigned char> reachedProbeCentres(std::span<const float> accessible,
                                               std::span<const unsigned char> reached);

// field: the excluded field over `box` (angstroms, positive inside), lowered
// where an exact place is nearer than the transform's. reachedCentres: one byte
// per point of the box, non-zero at the probe centres reached from outside.
// atoms: all atoms whose accessible spheres come within exactBandReach of the box.
void refineNearSurface(std::span<float> field, std::span<const unsigned char> reachedCentres,
                       std::span<const SurfaceAtom> atoms, const SurfaceGrid& grid, const GridBox& box,
                       double probeRadius);

// Moves each mesh point (x y z in turn) onto the exact surface: away from its
// nearest place to the probe radius. The mesh's points sit at the mean of the
// crossings on their cells' edges, which lies inside a curved surface: on the
// default grid, that loses a few per cent of area. Arguments as refineNearSurface.
void projectOntoSurface(std::span<double> positions, std::span<const unsigned char> reachedCentres,
                        std::span<const SurfaceAtom> atoms, const SurfaceGrid& grid, const GridBox& box,
                        double probeRadius);

// How far, in grid steps along one axis, the refinement of a point reads the
// reached probe centres around it.
std::size_t exactBandReach(double probeRadius, double spacing);
