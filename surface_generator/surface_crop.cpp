/*
 * Marks the points near the site, picks triangles by their corners' marks, then packs the points
 * in use into new arrays. newIndex links the later steps: -1 means unused, 0 used, and packing
 * replaces the 0 with the final number. The source surface is only read.
 */
#include "surface_generator/surface_crop.hpp"

#include "molecule/atom_index.hpp"
#include "common/parallel_for.hpp"

#include <cstdint>

std::unique_ptr<SurfaceObject> cropSurface(const SurfaceObject& surface,
                                           std::vector<std::array<double, 3>> siteAtoms, double distance)
{
    const auto numPoints = static_cast<std::size_t>(surface.numPoints);
    // Bytes, not vector<bool>: threads write neighbouring marks at once, and packed bits would
    // share a word. Without site atoms all marks stay 0 and the result is empty.
    std::vector<unsigned char> near(numPoints, 0);
    if (!siteAtoms.empty()) {
        const AtomIndex site(std::move(siteAtoms));
        parallelFor(numPoints, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                double squared = 0;
                site.nearest({surface.points[3 * i], surface.points[3 * i + 1], surface.points[3 * i + 2]}, &squared);
                near[i] = squared <= distance * distance;
            }
        });
    }
    std::vector<std::int32_t> triangles;
    std::vector<std::int32_t> newIndex(numPoints, -1);
    for (std::size_t t = 0; t < static_cast<std::size_t>(surface.numTriangles); ++t) {
        const std::int32_t* corner = &surface.triangles[3 * t];
        if (!near[static_cast<std::size_t>(corner[0])] || !near[static_cast<std::size_t>(corner[1])] ||
            !near[static_cast<std::size_t>(corner[2])])
            continue;
        for (int k = 0; k < 3; ++k) {
            triangles.push_back(corner[k]);
            newIndex[static_cast<std::size_t>(corner[k])] = 0;
        }
    }
    std::vector<double> points, normals, colors;
    std::int32_t kept = 0;
    for (std::size_t i = 0; i < numPoints; ++i) {
        if (newIndex[i] < 0)
            continue;
        // If only points 1 and 3 of four are used, they become 0 and 1.
        newIndex[i] = kept++;
        points.insert(points.end(), &surface.points[3 * i], &surface.points[3 * i] + 3);
        normals.insert(normals.end(), &surface.normals[3 * i], &surface.normals[3 * i] + 3);
        if (surface.hasColors())
            colors.insert(colors.end(), &surface.colors[3 * i], &surface.colors[3 * i] + 3);
    }
    // Needs the finished numbering; each corner listed here was marked above, so no -1 can come
    // out.
    for (std::int32_t& index : triangles)
        index = newIndex[static_cast<std::size_t>(index)];
    auto cropped = std::make_unique<SurfaceObject>(std::move(points), std::move(normals), std::move(triangles));
    cropped->setColors(colors);
    return cropped;
}
