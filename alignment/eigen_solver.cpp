/*
 * Finds the eigenvalues and eigenvectors of a symmetric 3x3 matrix by rotating its off-diagonal
 * elements to zero. eigenDecompose works on a copy, because jacobi destroys the upper elements,
 * and sorts only after jacobi has returned. Only the diagonal and the elements above it are read,
 * so an asymmetric input goes unnoticed.
 */
#include "alignment/eigen_solver.hpp"

#include "common/input_error.hpp"

#include <cmath>
#include <utility>

namespace {

constexpr int kMaxSweeps = 50;
constexpr std::array<std::pair<int, int>, 3> kOffDiagonal = {{{0, 1}, {0, 2}, {1, 2}}};

} // namespace

void jacobi(Matrix3& a, Vector3& d, Matrix3& v, int& nrot)
{
    // b holds the diagonal as the sweep began and z sums the sweep's changes to it, while d is
    // updated at once for use in the next rotation.
    Vector3 b{};
    Vector3 z{};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            v[r][c] = r == c ? 1.0 : 0.0;
        b[r] = d[r] = a[r][r];
    }
    nrot = 0;

    for (int sweep = 0; sweep < kMaxSweeps; ++sweep) {
        const double sm = std::fabs(a[0][1]) + std::fabs(a[0][2]) + std::fabs(a[1][2]);
        if (sm == 0.0)
            return;
        // The first three sweeps rotate only elements above a share of the sum: with sm = 9 the
        // limit is 0.2. Later sweeps take any nonzero element.
        const double tresh = sweep < 3 ? 0.2 * sm / 9.0 : 0.0;

        for (const auto& [p, q] : kOffDiagonal) {
            const double g = 100.0 * std::fabs(a[p][q]);
            // After four sweeps an element too small to change either diagonal
            // element is dropped instead of rotated away.
            if (sweep >= 4 && std::fabs(d[p] + g) == std::fabs(d[p]) && std::fabs(d[q] + g) == std::fabs(d[q])) {
                a[p][q] = 0.0;
                continue;
            }
            // The negated comparison also skips a NaN, which then never becomes zero, so the
            // sweeps run out and the function throws.
            if (!(std::fabs(a[p][q]) > tresh))
                continue;

            double h = d[q] - d[p];
            double t;
            // For a huge h, theta squared could overflow; t = a[p][q] / h is the limit of the
            // formula below.
            if (std::fabs(h) + g == std::fabs(h)) {
                t = a[p][q] / h;
            } else {
                // t is the smaller root, which keeps the angle within 45 degrees. Diagonal 2, 2
                // with element 1 gives theta 0, t 1 and the new diagonal 1, 3.
                const double theta = 0.5 * h / a[p][q];
                t = 1.0 / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                if (theta < 0.0)
                    t = -t;
            }
            const double c = 1.0 / std::sqrt(t * t + 1.0);
            const double s = t * c;
            const double tau = s / (1.0 + c);
            h = t * a[p][q];
            z[p] -= h;
            z[q] += h;
            d[p] -= h;
            d[q] += h;
            a[p][q] = 0.0;

            const auto rotate = [s, tau](double& x, double& y) {
                const double oldX = x;
                const double oldY = y;
                x = oldX - s * (oldY + oldX * tau);
                y = oldY + s * (oldX - oldY * tau);
            };
            // The three loops keep every index pair above the diagonal. In a 3x3 matrix just one
            // of them runs, once: for p = 0, q = 2 it is the middle one, with j = 1.
            for (int j = 0; j < p; ++j)
                rotate(a[j][p], a[j][q]);
            for (int j = p + 1; j < q; ++j)
                rotate(a[p][j], a[j][q]);
            for (int j = q + 1; j < 3; ++j)
                rotate(a[p][j], a[q][j]);
            for (int j = 0; j < 3; ++j)
                rotate(v[j][p], v[j][q]);
            ++nrot;
        }

        // Rebuilding d from b plus the summed changes keeps rounding errors of the single updates
        // from piling up.
        for (int k = 0; k < 3; ++k) {
            b[k] += z[k];
            d[k] = b[k];
            z[k] = 0.0;
        }
    }
    throw InputError("Too many iterations in the jacobi routine.\n");
}

void eigenSort(Vector3& d, Matrix3& v)
{
    for (int i = 0; i < 3; ++i) {
        int k = i;
        double m = d[i];
        for (int j = i + 1; j < 3; ++j) {
            if (d[j] >= m) {
                k = j;
                m = d[j];
            }
        }
        if (k != i) {
            d[k] = d[i];
            d[i] = m;
            for (int r = 0; r < 3; ++r)
                std::swap(v[r][i], v[r][k]);
        }
    }
}

void eigenDecompose(const Matrix3& matrix, Matrix3& vectors, Vector3& values)
{
    Matrix3 scratch = matrix;
    int nrot = 0;
    jacobi(scratch, values, vectors, nrot);
    eigenSort(values, vectors);
}
