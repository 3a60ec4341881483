#include "functions/CVelocityInverse.h"

#include "functions/CFunctionBase.h"

#include <algorithm>

CVelocityInverse::CVelocityInverse(const CFunctionBase& function) : m_function(function) {
    function.Sample(m_curve, CFunctionBase::kSearchSamplesPerSegment);
    const std::vector<CCurveSample>& samples = m_curve.GetSamples();
    m_runningMax.reserve(samples.size());
    for (const CCurveSample& s : samples)
        m_runningMax.push_back(m_runningMax.empty() ? s.value : std::max(m_runningMax.back(), s.value));
}

double CVelocityInverse::FrameOf(double value) const {
    const std::vector<CCurveSample>& samples = m_curve.GetSamples();
    const std::size_t count = samples.size();
    if (count == 0) return -1.0;
    if (count == 1) return samples.front().value == value ? samples.front().frame : -1.0;
    // Pairs before the first sample that reaches the value lie wholly below it.
    const auto reach = std::lower_bound(m_runningMax.begin(), m_runningMax.end(), value);
    std::size_t i = reach == m_runningMax.begin() ? 0 : static_cast<std::size_t>(reach - m_runningMax.begin()) - 1;
    constexpr int kRefinements = 3;
    for (; i + 1 < count; ++i) {
        CCurveSample a = samples[i];
        CCurveSample b = samples[i + 1];
        if (value < std::min(a.value, b.value) || value > std::max(a.value, b.value)) continue;
        for (int step = 0; step < kRefinements; ++step) {
            const double m = (a.frame + b.frame) / 2.0;
            const double y = m_function.Evaluate(m);
            if (y <= value) {
                a.frame = m;
                a.value = y;
            } else {
                b.frame = m;
                b.value = y;
            }
        }
        if (a.value == b.value) return a.frame;
        return a.frame + (value - a.value) * (b.frame - a.frame) / (b.value - a.value);
    }
    return -1.0;
}
