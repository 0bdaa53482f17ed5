#pragma once
// A pocket's surface at the cost of the pocket: the whole surface cropped to the
// pocket (surface_crop.hpp), the same points and triangles in the same order, but
// computed only on a box of the structure's grid around the pocket.
//
// The box holds the points within the crop distance of the pocket's atoms, and
// around them as much as their values depend on: the atoms within reach, the
// distance transform's reach (excluded_field.hpp) and the mesher's cells. What the
// box cannot see is whether its solvent connects to the outside beyond it (a
// cavity is filled, the outside is not). The walk from outside starts inside the
// box from the probe centres that a coarse pass over the whole molecule
// (coarse_solvent.hpp) knows to be reached; probe centres that the walk does not
// reach but that run out of the box are followed beyond it, point by point, until
// they meet the outside or close up. When a walk runs too long, or the finished
// field's solvent next to the pocket runs out of the box unreached, or the box
// would be most of the grid anyway, the pocket is cut from the whole surface.
//
// One PocketSurfaces serves every pocket of a structure: the atoms, the grid, the
// atom index and the coarse pass are made once.

#include "surface_generator/coarse_solvent.hpp"
#include "surface_generator/surface_generator.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

struct PocketSurface {
    std::unique_ptr<SurfaceObject> surface;
    bool cutFromWholeSurface = false;  // the box could not settle it alone
};

class PocketSurfaces {
public:
    PocketSurfaces(std::vector<SurfaceAtom> atoms, const SurfaceSettings& settings);

    const std::vector<SurfaceAtom>& atoms() const { return atoms_; }
    const SurfaceGrid& grid() const { return grid_; }

    // The box of the grid the pocket of these site atoms is computed on (the whole
    // grid when it is not worth a box): its numPoints() tells the memory it needs
    // (SurfaceGrid::kBytesPerPoint a point; wholeSurfaceBytes for the whole grid).
    GridBox box(std::span<const std::array<double, 3>> siteAtoms, double cropDistance) const;

    // The pockets to come: those close enough that one box costs no more than
    // theirs apart are computed on one box, the first time one of them is asked for.
    // Boxes are made two at a time where two fit in pointsAtOnce grid points.
    void expect(std::span<const std::vector<std::array<double, 3>>> sites, double cropDistance,
                std::size_t pointsAtOnce = SIZE_MAX);

    // cropSurface(*generateSurface(atoms, settings), siteAtoms, cropDistance). The
    // uncut surfaces are kept for the pockets that follow.
    PocketSurface surface(std::vector<std::array<double, 3>> siteAtoms, double cropDistance);

private:
    struct Boxes;
    // The grid points within the crop distance of the site, as a box.
    GridBox siteBox(std::span<const std::array<double, 3>> siteAtoms, double cropDistance) const;
    Boxes boxesAround(const GridBox& site) const;
    // The expected box that holds this site, or the site's own.
    GridBox sharedSite(const GridBox& site) const;
    std::optional<TriangleMesh> boxMesh(const Boxes& boxes);
    // The mesh of a shared site's box (nullopt where the box cannot settle it). The
    // planned boxes not made yet are made with it, one on each core.
    std::optional<TriangleMesh> sharedMesh(const GridBox& shared);
    // Probe centres of the box that the walk from outside did not reach but that
    // lie next to a face of the box: followed beyond the box, each either joins
    // the outside (and is marked reached) or is enclosed. False when one ends in
    // neither within a bounded walk.
    bool followOpenEnds(const GridBox& box, const std::vector<float>& accessible, std::vector<unsigned char>& reached);
    enum class Trace { reached, enclosed, unknown };
    Trace traceBeyond(const std::array<std::size_t, 3>& start, const GridBox& box, const std::vector<float>& accessible,
                      const std::vector<unsigned char>& reached);
    const CoarseSolvent& coarse();

    std::vector<SurfaceAtom> atoms_;
    SurfaceSettings settings_;
    SurfaceGrid grid_;
    AtomIndex index_;
    std::unique_ptr<CoarseSolvent> coarse_;  // made by the first pocket that needs it
    std::vector<GridBox> planned_;           // site boxes to share
    struct Ahead {
        GridBox site;
        std::optional<TriangleMesh> mesh;
    };
    std::vector<Ahead> ahead_;               // meshes of planned boxes made beside another
    std::size_t pointsAtOnce_ = SIZE_MAX;
    struct Made {
        GridBox site;  // the site box it serves; the whole grid for the whole surface
        std::unique_ptr<SurfaceObject> surface;  // uncut; uncoloured for a box
        bool whole = false;
    };
    std::vector<Made> made_;
};
