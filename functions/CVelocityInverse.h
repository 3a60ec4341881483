#pragma once
#include "functions/CDiscretizedCurve.h"

#include <vector>

class CFunctionBase;

// The inverse of a velocity function for timing a motion path: the frame at which the
// function first reaches a value, searched from frame 0 on its sampled form and read
// linearly between the two samples around the value. CFunctionBase::FindFrameOfValue samples
// 35 per segment and refines with three halvings on the function, three evaluations per
// lookup, which would dominate a rebuild; here the function is sampled eight times as finely
// once instead (fewer per segment when it has very many keys). A running maximum of the
// sample values lets each lookup skip the samples that stay below the value, so timing a
// path costs a binary search per sample instead of a walk from the start.
class CVelocityInverse {
public:
    explicit CVelocityInverse(const CFunctionBase& function);

    // The frame, or -1 when the function never takes the value.
    [[nodiscard]] double FrameOf(double value) const;

private:
    CDiscretizedCurve m_curve;
    std::vector<double> m_runningMax;
    bool m_ordered = true;  // no sample value is NaN: the running maximum never falls
    mutable std::size_t m_reachHint = 0;
};
