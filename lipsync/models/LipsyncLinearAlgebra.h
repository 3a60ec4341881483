#pragma once
#include <span>

class Matrix;
class Vector;

// LU decomposition of the recogniser's square matrices and what is built on it: the matrix
// inverse with its log-determinant and the log-determinant alone. Rows, columns and the
// permutation's entries count from 1; perm[j - 1] holds p[j]. A singular matrix is fatal 9.

// Crout's decomposition with partial pivoting on implicitly scaled rows, in place: L (unit
// diagonal) below the diagonal, U on and above it. parity is -1 after an odd number of row
// exchanges, else 1.
void LUDecompose(Matrix& a, std::span<int> perm, int& parity);
// Replaces b by the solution x of a x = b, a decomposed by LUDecompose.
void LUSolve(const Matrix& a, std::span<const int> perm, Vector& b);

// destination = source^-1 (both n x n); returns ln|det source|, summed in single precision.
float MatInvert(const Matrix& source, Matrix& destination);
[[nodiscard]] float MatLogDet(const Matrix& source);
