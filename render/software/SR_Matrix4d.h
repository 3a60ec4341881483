#pragma once
#include "geometry/GR_Point2d.h"

#include <array>

// 3-D double vector of the software renderer's projections.
struct SR_Vector3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    bool operator==(const SR_Vector3d&) const = default;
};

// 4x4 double matrix of the software renderer, sixteen elements in column order: element
// (row r, column c) is m[4c + r]. Points are column vectors (x, y, z, 1); the projecting
// operations divide by the fourth coordinate. A plain value; the default is the identity.
class SR_Matrix4d {
public:
    enum class BasicKind { Scale = 0, Translation = 1 };

    SR_Matrix4d() = default;
    explicit SR_Matrix4d(const std::array<double, 16>& columnOrder) : m_m(columnOrder) {}

    // Kind 0: diag(a, b, c, 1); kind 1: the translation by (a, b, c); any other kind leaves
    // the matrix as it is.
    void SetBasic(int kind, double a, double b, double c);
    // A point is first transformed by the matrix as it was, then moved by t.
    void AppendTranslation(const SR_Vector3d& t);

    [[nodiscard]] GR_Point2d Project2d(double x, double y) const;
    [[nodiscard]] GR_Point2d Project2d(GR_Point2d p) const { return Project2d(p.x, p.y); }
    [[nodiscard]] GR_Point2d ProjectOrigin() const;
    [[nodiscard]] SR_Vector3d TransformPoint3d(const SR_Vector3d& p) const;
    // The image of the vector minus the image of the origin.
    [[nodiscard]] SR_Vector3d TransformVector3d(const SR_Vector3d& v) const;
    [[nodiscard]] static SR_Vector3d Cross3d(const SR_Vector3d& a, const SR_Vector3d& b);

    // LU decomposition in place of a 4x4 array whose element (i, j) is at index 4i + j
    // (Crout's method, implicit partial pivoting). Writes the row permutation and the parity
    // (1 or -1) of the row exchanges; false for a singular array (a row whose elements are all
    // below 1e-18 in magnitude, or a zero pivot), the array then partly reduced.
    [[nodiscard]] static bool DecomposeLU(std::array<double, 16>& a, std::array<int, 4>& permutation, int& parity);
    // Solves a x = b in place of b, a and permutation as DecomposeLU left them.
    static void SolveLU(const std::array<double, 16>& a, const std::array<int, 4>& permutation,
                        std::array<double, 4>& b);

    [[nodiscard]] double operator[](int index) const { return m_m[static_cast<std::size_t>(index)]; }
    [[nodiscard]] double& operator[](int index) { return m_m[static_cast<std::size_t>(index)]; }
    [[nodiscard]] const std::array<double, 16>& Elements() const noexcept { return m_m; }

    bool operator==(const SR_Matrix4d&) const = default;

private:
    std::array<double, 16> m_m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
