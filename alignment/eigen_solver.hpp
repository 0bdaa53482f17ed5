#pragma once
// Eigenvalues and eigenvectors of a real symmetric 3x3 matrix by the cyclic
// Jacobi method (plane rotations with a threshold in the first sweeps).

#include <array>

using Vector3 = std::array<double, 3>;
using Matrix3 = std::array<Vector3, 3>;  // rows: m[row][column]

// d = eigenvalues, columns of v = eigenvectors, nrot = rotations made. The
// elements of a above the diagonal are destroyed; the diagonal and the elements
// below it are kept. No convergence within 50 sweeps throws InputError.
void jacobi(Matrix3& a, Vector3& d, Matrix3& v, int& nrot);

// Descending order of d, the columns of v permuted alike; among equal values
// the later index comes first.
void eigenSort(Vector3& d, Matrix3& v);

// values in descending order, unit eigenvectors in the columns of vectors.
void eigenDecompose(const Matrix3& matrix, Matrix3& vectors, Vector3& values);
