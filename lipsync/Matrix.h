#pragma once
#include "lipsync/LipsyncMemoryManagerObject.h"
#include "lipsync/Vector.h"

// A float matrix of the recogniser: rows from 1, each row a Vector of the column count
// addressed from 1, so that m[i][j] is column j of row i. Rows, their storage and the row array
// come from the current memory manager and are zeroed.
class Matrix : public virtual LipsyncMemoryManagerObject {
public:
    Matrix(int rows, int columns);  // a shortage: fatal 2, nothing left allocated
    ~Matrix() override;
    Matrix(const Matrix&) = delete;
    Matrix& operator=(const Matrix&) = delete;

    [[nodiscard]] int NumRows() const noexcept { return m_numRows; }
    [[nodiscard]] int NumColumns() const noexcept { return m_numColumns; }
    Vector& operator[](int i) noexcept { return *m_rows[i - 1]; }  // i from 1
    const Vector& operator[](int i) const noexcept { return *m_rows[i - 1]; }

private:
    void CreateMatrix(int rows, int columns);
    void DestroyRows() noexcept;

    Vector** m_rows = nullptr;
    int m_numRows = 0;
    int m_numColumns = 0;
};
