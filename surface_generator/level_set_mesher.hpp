#pragma once
// The boundary of the region where a grid field is positive, as a closed,
// consistently oriented triangle mesh.
//
// The grid points within three steps of the boundary go into a sparse level set
// (OpenVDB), which volumeToMesh turns into quads: one point per grid cell that the
// boundary crosses, placed at the mean of the crossings on the cell's edges, and
// more than one where a cell's sign pattern is ambiguous, so the mesh stays
// manifold. Each quad is split along its shorter diagonal.

#include "surface_generator/surface_grid.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

struct TriangleMesh {
    std::vector<double> positions;       // 3 per point
    std::vector<std::int32_t> triangles; // 3 per triangle, counter-clockwise seen from the non-positive side
};

// The field's values near its boundary, given box by box or point by point at the
// grid's own coordinates (a point given again takes the later value). The band is
// sparse: its memory follows the boundary's area and the positive region's volume,
// not the grid's.
class LevelSetBand {
public:
    explicit LevelSetBand(const SurfaceGrid& grid);
    ~LevelSetBand();
    LevelSetBand(const LevelSetBand&) = delete;
    LevelSetBand& operator=(const LevelSetBand&) = delete;

    // Whether a value is near enough to the boundary to be kept.
    bool holds(float value) const;
    // field: one value per point of the box, x fastest, in angstroms; the values
    // of the part of it given (the whole box by default) are added. Boxes may be
    // added from several threads at once.
    void add(std::span<const float> field, const GridBox& box);
    void add(std::span<const float> field, const GridBox& box, const GridBox& part);
    // Every point of the box takes this value.
    void fill(const GridBox& box, float value);
    void set(const std::array<std::size_t, 3>& p, float value);
    // wholeGrid: the values given are all those of the whole grid near the
    // boundary; otherwise those of one box.
    TriangleMesh mesh(bool wholeGrid);

private:
    struct Grid;
    std::unique_ptr<Grid> levelSet_;
    const SurfaceGrid& grid_;
    std::mutex adding_;
};

// field: one value per point of a box of the grid, x fastest, in angstroms. Points
// on the box's faces must not be positive: the mesh is closed only when the region
// stays inside the box. Cut from the grid at its own coordinates, a box gives the
// whole grid's points and triangles, in the same order, wherever its values are the
// whole grid's over the cells around them.
TriangleMesh meshPositiveRegion(std::span<const float> field, const SurfaceGrid& grid, const GridBox& box);
