/*
 * Measures and blends points and stores them as x, y, z, an order that Load and Store must share.
 */
#include "functions/C3DPoint.h"

#include "persistence/DB_Archive.h"

#include <cmath>

double C3DPoint::Distance(const C3DPoint& o) const noexcept {
    const long double dx = static_cast<long double>(x) - o.x;
    const long double dy = static_cast<long double>(y) - o.y;
    const long double dz = static_cast<long double>(z) - o.z;
    return static_cast<double>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

C3DPoint C3DPoint::Lerp(const C3DPoint& a, const C3DPoint& b, double s) noexcept {
    // This form gives exactly u at s = 0 and v at s = 1 for finite coordinates; u + s * (v - u)
    // could miss v by rounding.
    auto blend = [s](float u, float v) { return static_cast<float>((1.0 - s) * u + s * v); };
    return {blend(a.x, b.x), blend(a.y, b.y), blend(a.z, b.z)};
}

void C3DPoint::Load(DB_Archive& archive) {
    float px = 0;
    float py = 0;
    float pz = 0;
    archive.ReadValues(px, py, pz);
    Set(px, py, pz);
}

void C3DPoint::Store(DB_Archive& archive) const {
    archive.WriteValues(x, y, z);
}
