#pragma once
#include "lipsync/Matrix.h"
#include "lipsync/Shared.h"

// A matrix that several models may share; its use count starts at 0.
class SMatrix : public Matrix, public Shared {
public:
    SMatrix(int rows, int columns) : Matrix(rows, columns) {}
    ~SMatrix() override = default;
};
