#pragma once

// A spline key's position and handles as points, and a segment coordinate in power-basis form:
// shared by the spline's evaluation and its handle edits.

#include "functions/C2DPoint.h"
#include "functions/CFunctionPoint.h"
#include "functions/CUIControlPoint.h"

namespace functions_detail {

inline C2DPoint pointOf(const CFunctionPoint& key) {
    return {key.GetFrame(), key.GetValue()};
}

// A key without handles (one pasted in from a function of another kind) acts as if both
// handles lay on it.
inline C2DPoint outOf(const CFunctionPoint& key) {
    const CUIControlPoint* h = key.GetOutHandle();
    return h != nullptr ? h->GetPosition() : pointOf(key);
}

inline C2DPoint inOf(const CFunctionPoint& key) {
    const CUIControlPoint* h = key.GetInHandle();
    return h != nullptr ? h->GetPosition() : pointOf(key);
}

inline void setOut(CFunctionPoint& key, C2DPoint p) {
    if (CUIControlPoint* h = key.GetOutHandle()) h->SetPosition(p);
}

inline void setIn(CFunctionPoint& key, C2DPoint p) {
    if (CUIControlPoint* h = key.GetInHandle()) h->SetPosition(p);
}

// Power-basis coefficients of one coordinate of a segment.
struct Cubic {
    double p0, c1, c2, c3;
    Cubic(double q0, double q1, double q2, double q3) : p0(q0), c1(3.0 * (q1 - q0)), c2(3.0 * (q2 - q1) - c1), c3(q3 - q0 - c1 - c2) {}
    [[nodiscard]] double At(double t) const { return p0 + t * (c1 + t * (c2 + t * c3)); }
};

}  // namespace functions_detail
