#include "geometry/GR_Matrix2d.h"

#include <cmath>

GR_Matrix2d GR_Matrix2d::GR_Matrix2dFromAxisPair(GR_Point2d xAxis, GR_Point2d yAxis) {
    return {xAxis.x, xAxis.y, yAxis.x, yAxis.y, 0.0, 0.0};
}

GR_Matrix2d GR_Matrix2d::GR_Matrix2dFromAxes(GR_Point2d xAxis, GR_Point2d yAxis, GR_Point2d translation) {
    return {xAxis.x, xAxis.y, yAxis.x, yAxis.y, translation.x, translation.y};
}

GR_Matrix2d GR_Matrix2d::Translation(GR_Point2d v) { return {1.0, 0.0, 0.0, 1.0, v.x, v.y}; }
GR_Matrix2d GR_Matrix2d::Scaling(double sx, double sy) { return {sx, 0.0, 0.0, sy, 0.0, 0.0}; }
GR_Matrix2d GR_Matrix2d::Rotation(double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {c, s, -s, c, 0.0, 0.0};
}
GR_Matrix2d GR_Matrix2d::ShearX(double k) { return {1.0, 0.0, k, 1.0, 0.0, 0.0}; }
GR_Matrix2d GR_Matrix2d::ShearY(double k) { return {1.0, k, 0.0, 1.0, 0.0, 0.0}; }

bool GR_Matrix2d::IsIdentity() const { return *this == GR_Matrix2d(); }

GR_Matrix2d GR_Matrix2d::Multiply(const GR_Matrix2d& o) const {
    // o applied to this one's result: o.L * (L * p + t) + o.t.
    return {o.m_a * m_a + o.m_c * m_b,         o.m_b * m_a + o.m_d * m_b,
            o.m_a * m_c + o.m_c * m_d,         o.m_b * m_c + o.m_d * m_d,
            o.m_a * m_tx + o.m_c * m_ty + o.m_tx, o.m_b * m_tx + o.m_d * m_ty + o.m_ty};
}

void GR_Matrix2d::SetProduct(const GR_Matrix2d& first, const GR_Matrix2d& second) { *this = first.Multiply(second); }
void GR_Matrix2d::Compose(const GR_Matrix2d& other) { *this = Multiply(other); }
void GR_Matrix2d::Translate(GR_Point2d v) { Compose(Translation(v)); }
void GR_Matrix2d::Scale(double sx, double sy) { Compose(Scaling(sx, sy)); }
void GR_Matrix2d::Rotate(double angle) { Compose(Rotation(angle)); }
void GR_Matrix2d::ShearXBy(double k) { Compose(ShearX(k)); }
void GR_Matrix2d::ShearYBy(double k) { Compose(ShearY(k)); }

bool GR_Matrix2d::Invert(const GR_Matrix2d& m) {
    const double det = m.Determinant();
    if (det == 0.0) return false;
    *this = {m.m_d / det,  -m.m_b / det, -m.m_c / det, m.m_a / det,
             (m.m_ty * m.m_c - m.m_tx * m.m_d) / det, (m.m_tx * m.m_b - m.m_ty * m.m_a) / det};
    return true;
}
