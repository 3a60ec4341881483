/*
 * Moves the recogniser's numbers between streams, memory and text, element by element and counting
 * from 1. The plain matrix functions hand each row `m[row]` to the matching vector function, while
 * the symmetric ones run their own loops over the upper triangle. Reads start where the stream
 * stands and nothing marks a boundary, so callers must read items in their stored order with sizes
 * already set. Use counts are kept in the Shared object itself.
 */
#include "lipsync/models/LipsyncVectorIO.h"
#include "lipsync/Matrix.h"
#include "lipsync/Shared.h"
#include "lipsync/Vector.h"
#include "lipsync/frontend/LipsyncShell.h"
#include <algorithm>
#include <cstring>

namespace lipsync_vector_io {

constexpr std::streamsize kFloatBytes = 4;  // IEEE single, machine (little-endian) order

// Leaves `value` untouched when fewer than four bytes arrive; the callers turn the false result
// into a fatal error that names the component.
bool ReadFloat(std::istream& in, float& value) {
    char bytes[kFloatBytes];
    in.read(bytes, kFloatBytes);
    if (!in.good()) return false;
    std::memcpy(&value, bytes, sizeof value);
    return true;
}

}  // namespace lipsync_vector_io

void ReadVector(Vector& v, std::istream& in) {
    for (int i = 1; i <= v.Length(); ++i)
        if (!lipsync_vector_io::ReadFloat(in, v[i])) ReportFatalError(8, "ReadVector: Reading vector component %d", i);
}

void ReadMatrixRows(Matrix& m, std::istream& in) {
    for (int row = 1; row <= m.NumRows(); ++row) ReadVector(m[row], in);
}

// A 3 by 3 matrix takes six floats from the stream: (1,1) (1,2) (1,3) (2,2) (2,3) (3,3). If the
// matrix is not square, elements outside the leading n by n square keep their old values.
void ReadSymMatrix(Matrix& m, std::istream& in) {
    const int n = std::min(m.NumRows(), m.NumColumns());
    for (int row = 1; row <= n; ++row) {
        for (int i = row; i <= n; ++i) {
            if (!lipsync_vector_io::ReadFloat(in, m[row][i]))
                ReportFatalError(8, "ReadSymMatrix: Reading component %d of row %d", i, row);
            if (i != row) m[i][row] = m[row][i];
        }
    }
}

void PrintVector(const Vector& v, std::FILE* out) {
    for (int i = 1; i <= v.Length(); ++i) std::fprintf(out, "%e ", static_cast<double>(v[i]));
    std::fputc('\n', out);
}

void PrintMatrix(const Matrix& m, std::FILE* out) {
    for (int row = 1; row <= m.NumRows(); ++row) PrintVector(m[row], out);
}

void PrintSymMatrix(const Matrix& m, std::FILE* out) {
    const int n = std::min(m.NumRows(), m.NumColumns());
    for (int row = 1; row <= n; ++row) {
        for (int blank = 1; blank < row; ++blank) std::fputc(' ', out);
        for (int i = row; i <= n; ++i) std::fprintf(out, "%e ", static_cast<double>(m[row][i]));
        std::fputc('\n', out);
    }
}

void ClearVector(Vector& v) {
    std::fill_n(v.Data(), v.Length(), 0.0f);
}

void ClearMatrix(Matrix& m) {
    for (int row = 1; row <= m.NumRows(); ++row) ClearVector(m[row]);
}

// Elements of a longer destination beyond the source's length keep their old values, so clear it
// first if they must be zero.
void CopyVectorInto(const Vector& source, Vector& destination) {
    std::copy_n(source.Data(), std::min(source.Length(), destination.Length()), destination.Data());
}

void CopyMatrixInto(const Matrix& source, Matrix& destination) {
    const int rows = std::min(source.NumRows(), destination.NumRows());
    for (int row = 1; row <= rows; ++row) CopyVectorInto(source[row], destination[row]);
}

void SetUseCount(Shared& shared, int count) {
    shared.SetUseCount(count);
}

void AddUse(Shared& shared) {
    shared.SetUseCount(shared.GetUseCount() + 1);
}

int GetUseCount(const Shared& shared) {
    return shared.GetUseCount();
}
