#pragma once
#include "geometry/GR_Point2d.h"

// 2-D affine matrix of six doubles a, b, c, d, tx, ty mapping (x, y) to
// (a*x + c*y + tx, b*x + d*y + ty): (a, b) is the image of the x axis, (c, d) of the y axis.
// A plain value; the default is the identity.
class GR_Matrix2d {
public:
    GR_Matrix2d() = default;
    GR_Matrix2d(double a, double b, double c, double d, double tx, double ty)
        : m_a(a), m_b(b), m_c(c), m_d(d), m_tx(tx), m_ty(ty) {}

    // The matrix with the given axis images and translation.
    [[nodiscard]] static GR_Matrix2d GR_Matrix2dFromAxisPair(GR_Point2d xAxis, GR_Point2d yAxis);
    [[nodiscard]] static GR_Matrix2d GR_Matrix2dFromAxes(GR_Point2d xAxis, GR_Point2d yAxis, GR_Point2d translation);

    [[nodiscard]] static GR_Matrix2d Translation(GR_Point2d v);
    [[nodiscard]] static GR_Matrix2d Scaling(double sx, double sy);
    // Angle in radians, counter-clockwise: (cos, sin, -sin, cos, 0, 0).
    [[nodiscard]] static GR_Matrix2d Rotation(double angle);
    [[nodiscard]] static GR_Matrix2d ShearX(double k);
    [[nodiscard]] static GR_Matrix2d ShearY(double k);

    void SetIdentity() { *this = GR_Matrix2d(); }
    void Assign(const GR_Matrix2d& m) { *this = m; }
    [[nodiscard]] bool IsIdentity() const;

    // The matrix that applies this one first and then other.
    [[nodiscard]] GR_Matrix2d Multiply(const GR_Matrix2d& other) const;
    // This becomes first applied, then second.
    void SetProduct(const GR_Matrix2d& first, const GR_Matrix2d& second);
    // This becomes this matrix followed by other.
    void Compose(const GR_Matrix2d& other);
    // Each composes the maker matrix after this one.
    void Translate(GR_Point2d v);
    void Scale(double sx, double sy);
    void Scale(GR_Point2d s) { Scale(s.x, s.y); }
    void Rotate(double angle);
    void ShearXBy(double k);
    void ShearYBy(double k);

    [[nodiscard]] GR_Point2d TransformPoint(GR_Point2d p) const {
        return {m_a * p.x + m_c * p.y + m_tx, m_b * p.x + m_d * p.y + m_ty};
    }
    // The point transformed where it stands.
    void TransformPointInPlace(GR_Point2d& p) const { p = TransformPoint(p); }
    // Linear part only (no translation).
    [[nodiscard]] GR_Point2d TransformVector(GR_Point2d v) const { return {m_a * v.x + m_c * v.y, m_b * v.x + m_d * v.y}; }

    [[nodiscard]] double Determinant() const { return m_a * m_d - m_c * m_b; }
    // This becomes the inverse of m; false and this unchanged when m's determinant is 0.
    [[nodiscard]] bool Invert(const GR_Matrix2d& m);

    [[nodiscard]] double GetA() const { return m_a; }
    [[nodiscard]] double GetB() const { return m_b; }
    [[nodiscard]] double GetC() const { return m_c; }
    [[nodiscard]] double GetD() const { return m_d; }
    [[nodiscard]] double GetTx() const { return m_tx; }
    [[nodiscard]] double GetTy() const { return m_ty; }

    // All six values equal (exact).
    bool operator==(const GR_Matrix2d&) const = default;

private:
    double m_a = 1.0;
    double m_b = 0.0;
    double m_c = 0.0;
    double m_d = 1.0;
    double m_tx = 0.0;
    double m_ty = 0.0;
};
