/*
 * Checks the eigenvalues and eigenvectors of symmetric 3 x 3 matrices: exactly for diagonal input,
 * against a hand-worked answer, by rebuilding random matrices, and for input that cannot converge.
 * jacobi works in place on the matrix it is given and eigenSort then orders its results, while
 * eigenDecompose gives sorted results and leaves its input alone. Mind the argument order: jacobi
 * takes values before vectors, eigenDecompose vectors before values.
 */
#include "alignment/eigen_solver.hpp"

#include "tests/support/captured_call.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

Matrix3 diagonal(double x, double y, double z) { return {{{x, 0, 0}, {0, y, 0}, {0, 0, z}}}; }

// Diagonal input: no rotation, and the sort alone orders values and columns.
TEST(EigenDecompose, DiagonalInputsAreSortedWithLaterIndexFirstAmongEqualValues)
{
    struct Case {
        const char* name;
        Matrix3 input;
        Vector3 values;
        Matrix3 vectors;  // rows, as returned: column k is eigenvector k
    };
    // Read the vectors by column: for 1,3,2 column 0 is the y axis, which holds the value 3. With
    // three equal values the axes come out as z, x, y, not fully reversed, as when the last
    // largest value is swapped to the front: x y z, then z y x, then z x y.
    const std::vector<Case> cases = {
        {"zero", diagonal(0, 0, 0), {0, 0, 0}, {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}}},
        {"1,3,2", diagonal(1, 3, 2), {3, 2, 1}, {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}}},
        {"2,2,1", diagonal(2, 2, 1), {2, 2, 1}, {{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}}},
        {"already sorted", diagonal(7, -1, -4), {7, -1, -4}, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix3 a = c.input;
        Vector3 d{};
        Matrix3 v{};
        // Starts at -1 so that a count of 0 must have been written by jacobi.
        int nrot = -1;
        jacobi(a, d, v, nrot);
        EXPECT_EQ(nrot, 0);

        Matrix3 vectors{};
        Vector3 values{};
        eigenDecompose(c.input, vectors, values);
        // Exact comparison works here because no rotation brings in rounding.
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(vectors, c.vectors);
    }
}

TEST(Jacobi, OneOffDiagonalPairNeedsOneRotationAndKeepsTheLowerTriangle)
{
    // The upper block has the eigenvalues 2 + 1 = 3 and 2 - 1 = 1 along (1, 1) and (1, -1), and 5
    // stands alone on the z axis. Clearing the single non-zero pair therefore finishes the work.
    const Matrix3 input = {{{2, 1, 0}, {1, 2, 0}, {0, 0, 5}}};
    Matrix3 a = input;
    Vector3 d{};
    Matrix3 v{};
    int nrot = 0;
    jacobi(a, d, v, nrot);
    EXPECT_EQ(nrot, 1);
    EXPECT_EQ(a[0][1], 0.0);
    // The loop includes the diagonal: only the element above it is cleared, its mirror a[1][0]
    // still holds 1, and the eigenvalues appear in d alone.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c <= r; ++c)
            EXPECT_EQ(a[r][c], input[r][c]) << r << "," << c;

    eigenSort(d, v);
    const double s = 1.0 / std::sqrt(2.0);
    const Vector3 values = {5, 3, 1};
    const Matrix3 vectors = {{{0, s, s}, {0, s, -s}, {1, 0, 0}}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(d[k], values[k], 1e-15);
        // An eigenvector's sign is free; compare up to it.
        const double sign = v[0][k] * vectors[0][k] + v[1][k] * vectors[1][k] + v[2][k] * vectors[2][k] < 0 ? -1 : 1;
        for (int r = 0; r < 3; ++r)
            EXPECT_NEAR(sign * v[r][k], vectors[r][k], 1e-15) << "vector " << k;
    }
}

// Any correct answer passes, whatever the signs of its vectors, since only properties of the
// result are checked and no expected vectors are stored.
TEST(EigenDecompose, RandomSymmetricMatricesAreReconstructedFromSortedOrthonormalVectors)
{
    std::mt19937 generator(20240607);
    std::uniform_real_distribution<double> element(-50.0, 50.0);
    for (int trial = 0; trial < 200; ++trial) {
        Matrix3 m{};
        for (int r = 0; r < 3; ++r)
            for (int c = r; c < 3; ++c)
                m[r][c] = m[c][r] = element(generator);
        // The first has a repeated eigenvalue: 3 I + 100 w w' / |w|^2 with w = (1, 2, 3).
        if (trial == 0)
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    m[r][c] = (r == c ? 3.0 : 0.0) + 100.0 * (r + 1) * (c + 1) / 14.0;
        const Matrix3 original = m;
        Matrix3 v{};
        Vector3 d{};
        eigenDecompose(m, v, d);
        ASSERT_EQ(m, original) << "input changed";
        // Equality must be allowed: trial 0 has the eigenvalues 103, 3 and 3.
        EXPECT_GE(d[0], d[1]);
        EXPECT_GE(d[1], d[2]);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                // Sums element (r, c) of V D V', which must give back the input, and of V'V, the
                // dot product of columns r and c, which must be 1 on the diagonal and 0 elsewhere.
                // The first tolerance is wider because its terms are scaled by the eigenvalues.
                double rebuilt = 0.0;
                double gram = 0.0;
                for (int k = 0; k < 3; ++k) {
                    rebuilt += v[r][k] * d[k] * v[c][k];
                    gram += v[k][r] * v[k][c];
                }
                EXPECT_NEAR(rebuilt, original[r][c], 1e-12) << "trial " << trial;
                EXPECT_NEAR(gram, r == c ? 1.0 : 0.0, 1e-14) << "trial " << trial;
            }
        }
    }
}

// NaN never compares equal to zero, so an off-diagonal NaN cannot pass as cleared. The expected
// outcome is a reported failure, not an endless loop.
TEST(Jacobi, NoConvergenceIsAnInputError)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const CapturedCall call = captureCall([nan] {
        Matrix3 vectors{};
        Vector3 values{};
        eigenDecompose({{{1, nan, 0}, {nan, 1, 0}, {0, 0, 1}}}, vectors, values);
    });
    EXPECT_TRUE(call.failed);
    EXPECT_EQ(call.output, "Too many iterations in the jacobi routine.\n");
}

} // namespace
