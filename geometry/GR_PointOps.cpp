#include "geometry/GR_PointOps.h"

bool GR_CompareAngles(GR_Point2d a, GR_Point2d b) noexcept {
    const double cross = a.CrossProduct(b);
    if (a.y < 0.0) return b.y >= 0.0 || cross > 0.0;
    if (a.y > 0.0) return b.y >= 0.0 && cross > 0.0;
    // a lies on the x axis: angle 0 when a.x > 0, pi otherwise.
    if (b.y < 0.0) return false;
    if (b.y > 0.0) return a.x > 0.0;
    return a.x > 0.0 && b.x < 0.0;
}

bool GR_TurnsBefore(GR_Point2d r, GR_Point2d a, GR_Point2d b) noexcept {
    if (a.IsZero()) return false;
    if (r.IsZero() || b.IsZero()) return true;
    const double f = r.CrossProduct(a);
    const double h = r.CrossProduct(b);
    if (f < 0.0) return h < 0.0 && a.CrossProduct(b) > 0.0;
    if (f > 0.0) return h < 0.0 || a.CrossProduct(b) > 0.0;
    // a lies along r (angle 0) or against it (angle pi).
    if (h < 0.0) return true;
    if (h > 0.0) return a.CrossProduct(b) > 0.0;
    return r.DotProduct(b) <= 0.0 && r.DotProduct(a) > 0.0;
}

GR_Point2d GR_SnapAway(GR_Point2d p, GR_Point2d n, double g) noexcept {
    const double x = n.x > 0.0 ? GR_Point2d::CeilToStep(p.x, g) : GR_Point2d::FloorToStep(p.x, g);
    const double y = n.y > 0.0 ? GR_Point2d::CeilToStep(p.y, g) : GR_Point2d::FloorToStep(p.y, g);
    return {x, y};
}
