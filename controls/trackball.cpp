/*
 * Turns a pointer drag into a rotation and applies it to a matrix the caller owns; nothing is
 * remembered between calls. trackballTurn lifts both drag points onto a curved surface and
 * measures the turn between them, and composeTurn multiplies that turn in from the left.
 */
#include "controls/trackball.hpp"

#include <cmath>

namespace controls {
namespace {

using Vec3 = std::array<float, 3>;

// Inside radius 1/sqrt(2) the point lies on the unit sphere, outside on a hyperbolic
// sheet that meets it smoothly, so drags beyond the square's edge still turn.
Vec3 projectToSphere(float x, float y)
{
    const float r2 = x * x + y * y;
    // At r2 = 0.5 both branches give z = 0.707, so the surface has no step there.
    const float z = r2 <= 0.5f ? std::sqrt(1.0f - r2) : 0.5f / std::sqrt(r2);
    return {x, y, z};
}

Vec3 cross(const Vec3& a, const Vec3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

float dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

float length(const Vec3& a) { return std::sqrt(dot(a, a)); }

} // namespace

AxisAngle trackballTurn(float x0, float y0, float x1, float y1)
{
    const Vec3 p0 = projectToSphere(x0, y0);
    const Vec3 p1 = projectToSphere(x1, y1);
    const Vec3 axis = cross(p0, p1);
    // Sine and dot product both carry the two vectors' lengths, which cancel in atan2, so points
    // off the unit sphere need no normalizing. From (0, 0) to (0.5, 0) they are 0.5 and 0.866: 30
    // degrees about +y.
    const float sine = length(axis);
    // Parallel vectors define no axis and would divide by zero; the default result has angle 0 and
    // turns nothing.
    if (sine < 1e-7f)
        return {};
    const float angle = std::atan2(sine, dot(p0, p1));
    return {{axis[0] / sine, axis[1] / sine, axis[2] / sine}, angle};
}

void composeTurn(float* m, const AxisAngle& turn)
{
    const auto& [x, y, z] = turn.axis;
    const float c = std::cos(turn.angle), s = std::sin(turn.angle), t = 1 - c;
    // Rotation matrix, row-major r[row][col].
    const float r[3][3] = {{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
                           {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
                           {t * x * z - s * y, t * y * z + s * x, t * z * z + c}};
    float out[16];
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 3; ++row)
            out[4 * col + row] = r[row][0] * m[4 * col] + r[row][1] * m[4 * col + 1] + r[row][2] * m[4 * col + 2];
        out[4 * col + 3] = m[4 * col + 3];
    }
    // Gram-Schmidt on the three rotation columns.
    Vec3 cols[3];
    for (int col = 0; col < 3; ++col)
        cols[col] = {out[4 * col], out[4 * col + 1], out[4 * col + 2]};
    auto normalize = [](Vec3& v) {
        const float n = length(v);
        for (float& e : v)
            e /= n;
    };
    normalize(cols[0]);
    const float d01 = dot(cols[0], cols[1]);
    for (int i = 0; i < 3; ++i)
        cols[1][i] -= d01 * cols[0][i];
    normalize(cols[1]);
    // The cross product of two perpendicular unit vectors is already unit length, and it makes the
    // result right-handed.
    cols[2] = cross(cols[0], cols[1]);
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            out[4 * col + row] = cols[col][row];
    for (int i = 0; i < 16; ++i)
        m[i] = out[i];
}

} // namespace controls
