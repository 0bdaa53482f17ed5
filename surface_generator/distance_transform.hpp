#pragma once
// Exact Euclidean distance transform of a 3-D grid, separable along the three
// axes (lower envelope of parabolas per line), on both cores.

#include <array>
#include <cstddef>
#include <span>

// values: dims[0] x dims[1] x dims[2] floats f, x fastest. On return each point
// q holds min over all points p of f(p) + |q - p|^2, in grid steps. With f = 0 on
// feature points and a cap c elsewhere, that is the squared distance to the
// nearest feature point where it is below c, and at least c elsewhere. Exact
// while the values stay below 2^24.
// labels: one byte per point, carried along: on return each point holds the label
// of the point p that gave its minimum.
void squaredDistanceTransform(std::span<float> values, std::span<unsigned char> labels,
                              std::array<std::size_t, 3> dims);
