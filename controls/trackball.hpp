#pragma once
// Virtual trackball: a drag across a square turns a sphere under the pointer.
// Points are in the square's own coordinates, -1 .. 1 on both axes, y up.
// Matrices are 4x4, column-major (element [4 * column + row]).

#include <array>

namespace controls {

struct AxisAngle {
    std::array<float, 3> axis{0, 0, 1};  // unit length
    float angle = 0;                     // radians
};

// The turn that carries the sphere point under (x0, y0) to the one under (x1, y1).
AxisAngle trackballTurn(float x0, float y0, float x1, float y1);

// matrix = rotation(turn) * matrix, then its 3x3 part made orthonormal again so that
// rounding does not build up over many small turns.
void composeTurn(float* matrix, const AxisAngle& turn);

} // namespace controls
