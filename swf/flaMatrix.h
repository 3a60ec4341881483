#pragma once

class flaDump;
class flaRead;

// An SWF placement matrix: x' = a·x + c·y + tx, y' = b·x + d·y + ty, translations in fractions
// of the movie width. A plain value; two matrices are equal when their bytes are.
class flaMatrix {
public:
    flaMatrix() = default;
    flaMatrix(float a, float b, float c, float d, float tx, float ty) : a(a), b(b), c(c), d(d), tx(tx), ty(ty) {}

    // The matrix that applies first, then second.
    [[nodiscard]] static flaMatrix Multiply(const flaMatrix& first, const flaMatrix& second);

    // MATRIX record: scale and rotate terms in 16.16 fixed point when present, translations
    // in twips (fractions × 20 × the stream's coordinate scale); ends aligned.
    void Write(flaDump& dump) const;
    // Reads a MATRIX from the next byte boundary; translations × the stream's coordinate scale.
    void Read(flaRead& in);

    bool operator==(const flaMatrix& other) const noexcept;

    float a = 1.0f;   // scale x
    float b = 0.0f;   // rotate-skew 0
    float c = 0.0f;   // rotate-skew 1
    float d = 1.0f;   // scale y
    float tx = 0.0f;
    float ty = 0.0f;
};
