#pragma once
// Least-squares rigid fit of one point set onto another.

#include "alignment/eigen_solver.hpp"

#include <array>
#include <span>
#include <vector>

using Matrix4 = std::array<std::array<double, 4>, 4>;  // rows: m[row][column]

// Column-major 4x4, element [4c + r]: rotation in [0..2], [4..6], [8..10],
// translation in [12..14]; a point p is placed at R p + t.
using Transform = std::array<double, 16>;

// out = a x b; out may be a or b.
void multiplyMatrix4(const Matrix4& a, const Matrix4& b, Matrix4& out);

// Fits moving[j] onto fixed[j] (same size, at least one pair): fills transform
// with the proper rotation and translation that minimise the sum of squared
// distances, and returns n + 1 values: the RMSD, then the distance of each pair
// after the fit. Rotation elements and translation components below 1e-6 in
// magnitude are snapped to 0.
std::vector<double> superpose(std::span<const Vector3> fixed, std::span<const Vector3> moving,
                              Transform& transform);
