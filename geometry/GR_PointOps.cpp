/*
 * Compares direction vectors by the signs of coordinates, cross products and dot products, without
 * computing an angle, and rounds points to a grid. The turning tests first place both vectors in a
 * half-plane of the reference. A cross product of the two then settles the order within one half.
 */
#include "geometry/GR_PointOps.h"

bool GR_CompareAngles(GR_Point2d a, GR_Point2d b) noexcept {
    const double cross = a.CrossProduct(b);
    if (a.y < 0.0) return b.y >= 0.0 || cross > 0.0;
    // With a = (0, 1), b = (-1, 0) gives cross 1 and comes later, while b = (1, 0) gives -1 and
    // comes earlier.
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
    // Here a lies past pi from r, so b can follow it only within the same half.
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

// Takes the same decisions as GR_TurnsBefore(a, b, c).
bool GR_IsAngleBetween(GR_Point2d a, GR_Point2d b, GR_Point2d c) noexcept {
    if (b.IsZero()) return false;
    if (a.IsZero() || c.IsZero()) return true;
    const double f = a.CrossProduct(b);
    const double h = a.CrossProduct(c);
    if (f < 0.0) return h >= 0.0 ? false : b.CrossProduct(c) > 0.0;
    if (f > 0.0) return h < 0.0 ? true : b.CrossProduct(c) > 0.0;
    if (h < 0.0) return true;
    if (h > 0.0) return b.CrossProduct(c) > 0.0;
    return a.DotProduct(c) <= 0.0 && a.DotProduct(b) > 0.0;
}
