#pragma once
// One bit per point of a structure's whole grid, and the walk from outside over
// such bits: what the whole surface keeps of the grid between its tiles
// (surface_tiles.hpp), an eighth of a byte a point.
//
// Each row along x starts a new 64-bit word, so that parts of the grid whose x
// range starts at a multiple of 64 write words no other part writes.

#include "surface_generator/surface_grid.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class GridBits {
public:
    explicit GridBits(const std::array<std::size_t, 3>& dims);

    const std::array<std::size_t, 3>& dims() const { return dims_; }
    std::size_t wordsPerRow() const { return wordsPerRow_; }

    bool test(const std::array<std::size_t, 3>& p) const
    {
        return (row(p[1], p[2])[p[0] / 64] >> (p[0] % 64)) & 1;
    }
    void set(const std::array<std::size_t, 3>& p) { row(p[1], p[2])[p[0] / 64] |= std::uint64_t{1} << (p[0] % 64); }

    std::uint64_t* row(std::size_t y, std::size_t z) { return &words_[wordsPerRow_ * (y + dims_[1] * z)]; }
    const std::uint64_t* row(std::size_t y, std::size_t z) const
    {
        return &words_[wordsPerRow_ * (y + dims_[1] * z)];
    }
    // Sets the bits x in [begin, end) of a row.
    void setRun(std::size_t y, std::size_t z, std::size_t begin, std::size_t end);
    void setBox(const GridBox& box);
    // Whether every point of the box is set / any is.
    bool allSet(const GridBox& box) const;
    bool anySet(const GridBox& box) const;

private:
    std::array<std::size_t, 3> dims_{};
    std::size_t wordsPerRow_ = 0;
    std::vector<std::uint64_t> words_;
};

// The points of the region that a walk from outside the grid reaches, as
// reachableFromOutside (outside_reach.hpp) finds them on the whole grid: the
// grid's faces count as reached, and the walk goes from the region's points next
// to them between neighbouring points of the region, a run along x at a time.
GridBits reachableFromOutside(const GridBits& region);

// The bits set in both.
GridBits bothSet(const GridBits& a, const GridBits& b);
