#pragma once
// A pocket cut out of a surface: the triangles whose three corners all lie within
// `distance` of one of the site's atoms. Points no kept triangle uses are dropped;
// the others keep their order (and normals and colours), renumbered from 0.

#include "surface/surface_object.hpp"

#include <array>
#include <memory>
#include <vector>

std::unique_ptr<SurfaceObject> cropSurface(const SurfaceObject& surface,
                                           std::vector<std::array<double, 3>> siteAtoms, double distance);
