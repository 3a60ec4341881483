/*
 * Grows a box point by point, with the empty flag deciding whether a point replaces the corners or
 * widens them.
 */
#include "canvas/C3DBoundingBox.h"

#include "canvas/VS_Matrix4.h"

#include <algorithm>

void C3DBoundingBox::AddPoint(const VS_Vec3& p) noexcept {
    if (m_empty) {
        m_min = p;
        m_max = p;
        m_empty = false;
        return;
    }
    m_min = {std::min(m_min.x, p.x), std::min(m_min.y, p.y), std::min(m_min.z, p.z)};
    m_max = {std::max(m_max.x, p.x), std::max(m_max.y, p.y), std::max(m_max.z, p.z)};
}

void C3DBoundingBox::Transform(const VS_Matrix4& matrix) noexcept {
    if (m_empty) return;
    // Copied because Reset puts both corners back to the origin before the loop reads them.
    const VS_Vec3 lo = m_min;
    const VS_Vec3 hi = m_max;
    Reset();
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of corner pick hi over lo for x, y and z: corner 5 is (hi.x, lo.y,
        // hi.z).
        const VS_Vec3 p{(corner & 1) != 0 ? hi.x : lo.x, (corner & 2) != 0 ? hi.y : lo.y,
                        (corner & 4) != 0 ? hi.z : lo.z};
        AddPoint(matrix.TransformPoint(p));
    }
}

C3DBoundingBox C3DBoundingBox::Union(const C3DBoundingBox& other) const noexcept {
    if (m_empty) return other;
    if (other.m_empty) return *this;
    C3DBoundingBox result = *this;
    result.AddPoints(other.m_min, other.m_max);
    return result;
}
