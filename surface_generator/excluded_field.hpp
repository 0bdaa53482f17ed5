#pragma once
// The signed field of the solvent-excluded volume on a box of a structure's grid,
// in the steps the whole surface takes (surface_generator.hpp):
//   1. accessibleField: each point's distance outside the solvent-accessible
//      spheres (atom radius + probe radius), in grid steps, capped at two steps;
//      positive where a probe centre can be.
//   2. reachableFromOutside (outside_reach.hpp) on the positive points: the probe
//      centres a probe from outside the molecule can take.
//   3. excludedField: positive inside the surface, in angstroms.
//   4. ExactSurface::refine (exact_band.hpp): exact values just inside the
//      crossing, where the grid's probe centres miss narrow grooves.
// A box's points take the whole grid's coordinates, so that a point's values are
// those of the whole grid wherever the box holds all that they depend on.

#include "surface_generator/surface_generator.hpp"
#include "surface_generator/surface_grid.hpp"

#include <cstddef>
#include <span>
#include <vector>

// One value per point of the box, x fastest.
std::vector<float> accessibleField(std::span<const SurfaceAtom> atoms, const SurfaceGrid& grid, const GridBox& box,
                                   double probeRadius);

// The atoms whose accessible spheres, with the field's cap, reach the box: all that
// its points' accessible field depends on, in their order.
std::vector<SurfaceAtom> atomsReaching(std::span<const SurfaceAtom> atoms, const SurfaceGrid& grid, const GridBox& box,
                                       double probeRadius);

// The sign of the accessible field at single grid points, as accessibleField
// computes it: whether a probe centre can take the point. index: that of the
// atoms' centres (surfaceAtomIndex).
class ProbeCentres {
public:
    ProbeCentres(std::span<const SurfaceAtom> atoms, const AtomIndex& index, const SurfaceGrid& grid,
                 double probeRadius);
    bool at(const std::array<std::size_t, 3>& p) const;

private:
    std::span<const SurfaceAtom> atoms_;
    const AtomIndex& index_;
    const SurfaceGrid& grid_;
    double probeRadius_;
    double look_ = 0;  // how far an atom's field reaches, for the largest atom
};

// accessible and reached (non-zero: reached from outside) over a box of these
// dims; the result over the same box.
std::vector<float> excludedField(std::vector<float> accessible, std::vector<unsigned char> reached,
                                 std::array<std::size_t, 3> dims, double probeRadius, double spacing);

// What the excluded field reads of a point, a byte: a probe centre reached from
// outside holds its accessible field in 1/127 steps (0 .. 254); every other point
// kNoReachedCentre.
constexpr unsigned char kNoReachedCentre = 255;
unsigned char reachedCentreStep(float accessible, bool reached);
// The excluded field of those bytes over a box of these dims, into field (one
// value per point); steps are overwritten.
void excludedField(std::span<unsigned char> steps, std::span<float> field, std::array<std::size_t, 3> dims,
                   double probeRadius, double spacing);

// The excluded field all over a box whose input is the same everywhere, and
// beyond it as far as the transform's reach: inside, where no probe centre is
// reached from outside, or deep solvent, where every point is a reached probe
// centre farther than the accessible field's cap from every sphere.
float uniformExcludedValue(bool deepSolvent, double probeRadius, double spacing);

// How far, in grid steps along one axis, the excluded field of a point looks for
// its nearest probe centre: the box's values are the whole grid's at least this
// far from the box's faces. A point's accessible field depends on the atoms
// within atomRadius + probe + accessibleCap * spacing of it.
std::size_t excludedFieldReach(double probeRadius, double spacing);
constexpr double accessibleCap = 2;
