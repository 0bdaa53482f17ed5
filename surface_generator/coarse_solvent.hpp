#pragma once
// A coarse look at the solvent of the whole molecule, cheap enough for any
// assembly: the probe centres that a probe from outside surely reaches. A part of
// the surface (pocket_surface.hpp) starts its walk from outside at those within
// its box.
//
// The grid's points are grouped into cells of k x k x k (about 3 A), and a ring of
// cells beyond the grid's faces stands for the outside. A cell is deep when every
// point in it lies more than the accessible field's cap (two steps) outside every
// solvent-accessible sphere: its points are probe centres, and in the solvent of
// the finished field too. A deep cell joined to the ring through deep cells is
// reached from outside.

#include "surface_generator/surface_generator.hpp"
#include "surface_generator/surface_grid.hpp"

#include <array>
#include <cstddef>
#include <span>
#include <vector>

class CoarseSolvent {
public:
    CoarseSolvent(std::span<const SurfaceAtom> atoms, const SurfaceGrid& grid, double probeRadius);

    // p: a point of the grid. True when it is a probe centre a probe from outside reaches.
    bool surelyReached(const std::array<std::size_t, 3>& p) const { return deepReached_[cellOf(p)] != 0; }
    // Calls visit(p) with one point of the box in each reached cell that the box
    // holds part of.
    template <class Visit>
    void forEachReachedCell(const GridBox& box, Visit visit) const
    {
        if (box.numPoints() == 0)
            return;
        std::array<std::size_t, 3> p{};
        const auto next = [this](std::size_t i) { return (i / k_ + 1) * k_; };  // first point of the next cell
        for (p[2] = box.first[2]; p[2] < box.first[2] + box.dims[2]; p[2] = next(p[2]))
            for (p[1] = box.first[1]; p[1] < box.first[1] + box.dims[1]; p[1] = next(p[1]))
                for (p[0] = box.first[0]; p[0] < box.first[0] + box.dims[0]; p[0] = next(p[0]))
                    if (surelyReached(p))
                        visit(p);
    }

private:
    std::size_t cellOf(const std::array<std::size_t, 3>& p) const
    {
        return (p[0] / k_ + 1) + cells_[0] * ((p[1] / k_ + 1) + cells_[1] * (p[2] / k_ + 1));
    }

    std::size_t k_ = 1;
    std::array<std::size_t, 3> cells_{};
    std::vector<unsigned char> deepReached_;
};
