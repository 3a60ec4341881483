#pragma once
#include "canvas/VS_Vec3.h"

class VS_Matrix4;

// An axis-aligned box in three dimensions: a minimum and a maximum corner of floats and an
// empty flag. A new box is empty with both corners at the origin. A plain value.
class C3DBoundingBox {
public:
    // Empty, corners at the origin.
    void Reset() noexcept { *this = C3DBoundingBox(); }
    [[nodiscard]] bool IsEmpty() const noexcept { return m_empty; }
    [[nodiscard]] const VS_Vec3& GetMin() const noexcept { return m_min; }
    [[nodiscard]] const VS_Vec3& GetMax() const noexcept { return m_max; }

    // An empty box becomes the point; otherwise each coordinate is widened to take it.
    void AddPoint(const VS_Vec3& p) noexcept;
    void AddPoints(const VS_Vec3& a, const VS_Vec3& b) noexcept {
        AddPoint(a);
        AddPoint(b);
    }
    // The box becomes the bounds of its eight corners mapped by the matrix; an empty box stays
    // empty.
    void Transform(const VS_Matrix4& matrix) noexcept;
    // The other box when this one is empty, this one when the other is, else the
    // coordinate-wise minimum and maximum.
    [[nodiscard]] C3DBoundingBox Union(const C3DBoundingBox& other) const noexcept;

    bool operator==(const C3DBoundingBox&) const = default;

private:
    VS_Vec3 m_min;
    VS_Vec3 m_max;
    bool m_empty = true;
};
