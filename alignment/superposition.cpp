#include "alignment/superposition.hpp"

#include <cassert>
#include <cmath>

namespace {

constexpr double kNegligible = 1e-6;

double dot(const Vector3& x, const Vector3& y) { return x[0] * y[0] + x[1] * y[1] + x[2] * y[2]; }

Vector3 cross(const Vector3& x, const Vector3& y)
{
    return {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
}

Vector3 normalized(const Vector3& x)
{
    const double length = std::sqrt(dot(x, x));
    return {x[0] / length, x[1] / length, x[2] / length};
}

// A unit vector perpendicular to the unit vector u, always the same for the same u.
Vector3 perpendicular(const Vector3& u)
{
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(u[i]) < std::fabs(u[axis]))
            axis = i;
    Vector3 e{};
    e[axis] = 1.0;
    return normalized(cross(u, e));
}

Vector3 column(const Matrix3& m, int c) { return {m[0][c], m[1][c], m[2][c]}; }

Vector3 centroid(std::span<const Vector3> points)
{
    Vector3 sum{};
    for (const Vector3& p : points)
        for (int r = 0; r < 3; ++r)
            sum[r] += p[r];
    const auto n = static_cast<double>(points.size());
    return {sum[0] / n, sum[1] / n, sum[2] / n};
}

// The rotation R = sum of u_k v_k' that maximises the trace of R K', where v_k are
// the eigenvectors of K'K (descending eigenvalues) and u_k = K v_k / |K v_k|.
// A rank-deficient K leaves some u_k undetermined, and a K with negative
// determinant would give a reflection: the basis u is completed so that R is
// always a proper rotation, and the best one.
Matrix3 bestRotation(const Matrix4& k, const Matrix3& v)
{
    std::array<Vector3, 3> u{};
    int determined = 0;
    for (int c = 0; c < 3; ++c) {
        Vector3 uc{};
        for (int r = 0; r < 3; ++r)
            uc[r] = k[r][0] * v[0][c] + k[r][1] * v[1][c] + k[r][2] * v[2][c];
        const double length = std::sqrt(dot(uc, uc));
        if (length < kNegligible)
            break;
        u[c] = {uc[0] / length, uc[1] / length, uc[2] / length};
        determined = c + 1;
    }

    if (determined == 0)  // one pair, or every moving point in one place: any rotation fits
        return {{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};
    if (determined == 1)  // collinear: every turn about the line fits equally well
        u[1] = perpendicular(u[0]);
    if (determined <= 2)
        u[2] = cross(u[0], u[1]);
    // det(R) = det(U) det(V); a reflection is turned into the best proper rotation
    // by flipping the direction that belongs to the smallest singular value.
    const double detU = dot(u[0], cross(u[1], u[2]));
    const double detV = dot(column(v, 0), cross(column(v, 1), column(v, 2)));
    if (detU * detV < 0.0)
        u[2] = {-u[2][0], -u[2][1], -u[2][2]};

    Matrix3 rotation{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            rotation[r][c] = v[c][0] * u[0][r] + v[c][1] * u[1][r] + v[c][2] * u[2][r];
    return rotation;
}

} // namespace

void multiplyMatrix4(const Matrix4& a, const Matrix4& b, Matrix4& out)
{
    Matrix4 product{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            product[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j] + a[i][3] * b[3][j];
    out = product;
}

std::vector<double> superpose(std::span<const Vector3> fixed, std::span<const Vector3> moving,
                              Transform& transform)
{
    assert(fixed.size() == moving.size() && !fixed.empty());
    const std::size_t n = fixed.size();
    std::vector<Vector3> b(moving.begin(), moving.end());
    const Vector3 ca = centroid(fixed);
    const Vector3 cb = centroid(moving);

    Matrix4 k{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            for (std::size_t j = 0; j < n; ++j)
                k[r][c] += (fixed[j][r] - ca[r]) * (moving[j][c] - cb[c]);
    k[3][3] = 1.0;

    Matrix4 kt{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            kt[r][c] = k[c][r];
    Matrix4 q{};
    multiplyMatrix4(kt, k, q);
    Matrix3 ktk{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            ktk[r][c] = q[r][c];
    Matrix3 v{};
    Vector3 eigenvalues{};
    eigenDecompose(ktk, v, eigenvalues);

    Matrix3 rotation = bestRotation(k, v);
    for (auto& row : rotation)
        for (double& x : row)
            if (std::fabs(x) < kNegligible)
                x = 0.0;

    transform = {};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            transform[4 * c + r] = rotation[r][c];
    transform[15] = 1.0;

    for (Vector3& p : b) {
        const Vector3 old = p;
        for (int r = 0; r < 3; ++r)
            p[r] = rotation[r][0] * old[0] + rotation[r][1] * old[1] + rotation[r][2] * old[2];
    }
    const Vector3 rotatedCentre = centroid(b);
    Vector3 t{};
    for (int r = 0; r < 3; ++r) {
        t[r] = ca[r] - rotatedCentre[r];
        if (std::fabs(t[r]) < kNegligible)
            t[r] = 0.0;
        transform[12 + r] += t[r];
    }

    std::vector<double> distances(n + 1);
    double sumOfSquares = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
        double squared = 0.0;
        for (int r = 0; r < 3; ++r) {
            const double delta = fixed[j][r] - (b[j][r] + t[r]);
            squared += delta * delta;
        }
        distances[j + 1] = std::sqrt(squared);
        sumOfSquares += distances[j + 1] * distances[j + 1];
    }
    distances[0] = std::sqrt(sumOfSquares / static_cast<double>(n));
    return distances;
}
