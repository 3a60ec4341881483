#pragma once
#include <cstdio>
#include <istream>

class Matrix;
class Shared;
class Vector;

// Reading the recogniser's vectors and matrices from the built-in model data (4-byte
// little-endian floats, no header: the container gives the count), printing them as text,
// clearing, copying, and the use counts of shared ones. A short read is fatal 8.
void ReadVector(Vector& v, std::istream& in);
void ReadMatrixRows(Matrix& m, std::istream& in);
void ReadSymMatrix(Matrix& m, std::istream& in);  // the upper triangle, row by row, mirrored
void PrintVector(const Vector& v, std::FILE* out);
void PrintMatrix(const Matrix& m, std::FILE* out);
void PrintSymMatrix(const Matrix& m, std::FILE* out);
void ClearVector(Vector& v);
void ClearMatrix(Matrix& m);
// Copies the source's elements; a shorter destination takes only as many as it holds.
void CopyVectorInto(const Vector& source, Vector& destination);
void CopyMatrixInto(const Matrix& source, Matrix& destination);
void SetUseCount(Shared& shared, int count);
void AddUse(Shared& shared);
[[nodiscard]] int GetUseCount(const Shared& shared);
