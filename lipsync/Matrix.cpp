/*
 * Builds a matrix as a zeroed array of row pointers, then one Vector per row, and takes it down in
 * reverse.
 */
#include "lipsync/Matrix.h"
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/frontend/LipsyncShell.h"

Matrix::Matrix(int rows, int columns) : m_numRows(rows), m_numColumns(columns) {
    CreateMatrix(rows, columns);
}

Matrix::~Matrix() {
    DestroyRows();
}

void Matrix::CreateMatrix(int rows, int columns) {
    if (rows >= 0) m_rows = static_cast<Vector**>(LipsyncAllocZeroed(static_cast<std::size_t>(rows), sizeof(Vector*)));
    // A negative count skips the allocation and ends here too; 0 rows gets a non-null, empty
    // array.
    if (!m_rows) ReportFatalError(2, "CreateMatrix: Cannot create matrix pointers with %d rows", rows);
    try {
        for (int i = 0; i < rows; ++i) m_rows[i] = new Vector(columns);  // owned by the row array
    } catch (...) {
        // The destructor does not run when the constructor throws; rows not reached are still
        // null, so deleting them does nothing.
        DestroyRows();
        throw;
    }
}

void Matrix::DestroyRows() noexcept {
    if (!m_rows) return;
    for (int i = 0; i < m_numRows; ++i) delete m_rows[i];
    LipsyncFree(m_rows);
    m_rows = nullptr;
}
