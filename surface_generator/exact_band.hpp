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
#include <memory>
#include <span>
#include <vector>

// The probe centres reached from outside, one byte per point: the positive points
// of the accessible field that the walk from outside reached.
std::vector<unsigned char> reachedProbeCentres(std::span<const float> accessible,
                                               std::span<const unsigned char> reached);

// The exact surface of the atoms near a box of the grid. atoms: all atoms whose
// accessible spheres come within exactBandReach of the box; reachedCentres: one
// byte per point of the box, non-zero at the probe centres reached from outside
// (both must outlive it).
class ExactSurface {
public:
    ExactSurface(std::span<const SurfaceAtom> atoms, std::span<const unsigned char> reachedCentres,
                 const SurfaceGrid& grid, const GridBox& box, double probeRadius);
    ~ExactSurface();
    ExactSurface(const ExactSurface&) = delete;
    ExactSurface& operator=(const ExactSurface&) = delete;

    // field: the excluded field over the box (angstroms, positive inside), lowered
    // where an exact place is nearer than the transform's.
    void refine(std::span<float> field) const;
    // Moves each mesh point (x y z in turn) onto the exact surface: away from its
    // nearest place to the probe radius. A mesh point sits at the mean of the
    // crossings on its cell's edges, which lies inside a curved surface: on the
    // default grid that loses about 2 % of area.
    void project(std::span<double> positions) const;

private:
    struct Places;
    std::unique_ptr<Places> places_;
    const SurfaceGrid& grid_;
    const GridBox& box_;
    double probeRadius_;
};

// How far, in grid steps along one axis, the refinement of a point reads the
// reached probe centres around it.
std::size_t exactBandReach(double probeRadius, double spacing);
