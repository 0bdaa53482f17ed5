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
#include "surface_generator/grid_bits.hpp"
#include "surface_generator/surface_grid.hpp"

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

// The probe centres reached from outside, one byte per point: the positive points
// of the accessible field that the walk from outside reached.
std::vector<unsigned char> reachedProbeCentres(std::span<const float> accessible,
                                               std::span<const unsigned char> reached);

// The probe centres reached from outside, as the exact band reads them: one
// byte per point of a box (non-zero where reached), or one bit per point of the
// whole grid. Points beyond what is given count as not reached.
class ReachedCentres {
public:
    ReachedCentres(std::span<const unsigned char> bytes, const GridBox& box) : bytes_(bytes), box_(box) {}
    explicit ReachedCentres(const GridBits& bits) : bits_(&bits), box_{{0, 0, 0}, bits.dims()} {}

    bool at(const std::array<std::size_t, 3>& p) const
    {
        if (!box_.contains(p))
            return false;
        return bits_ ? bits_->test(p) : bytes_[box_.index(p)] != 0;
    }

private:
    std::span<const unsigned char> bytes_;
    const GridBits* bits_ = nullptr;
    GridBox box_;
};

// The exact surface of atoms: all whose accessible spheres come within
// exactBandReach of the points it serves (atoms and centres must outlive it).
class ExactSurface {
public:
    ExactSurface(std::span<const SurfaceAtom> atoms, const ReachedCentres& reachedCentres, const SurfaceGrid& grid,
                 double probeRadius);
    ~ExactSurface();
    ExactSurface(const ExactSurface&) = delete;
    ExactSurface& operator=(const ExactSurface&) = delete;

    // field: the excluded field over a box of the grid (angstroms, positive
    // inside), lowered where an exact place is nearer than the transform's.
    // Boxes may be refined from several threads at once.
    void refine(std::span<float> field, const GridBox& box) const;
    // Moves each mesh point (x y z in turn) onto the exact surface: away from its
    // nearest place to the probe radius. A mesh point sits at the mean of the
    // crossings on its cell's edges, which lies inside a curved surface: on the
    // default grid that loses about 2 % of area.
    void project(std::span<double> positions) const;

private:
    struct Places;
    std::unique_ptr<Places> places_;
    const SurfaceGrid& grid_;
    double probeRadius_;
};

// How far, in grid steps along one axis, the refinement of a point reads the
// reached probe centres around it.
std::size_t exactBandReach(double probeRadius, double spacing);
