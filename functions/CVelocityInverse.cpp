#include "functions/CVelocityInverse.h"

#include "functions/CFunctionBase.h"

#include <algorithm>
#include <cmath>

namespace {

// Eight times the search's 35 samples per segment stand in for its three halvings on the
// function; the total is bounded for functions with very many keys, and never falls below
// the search's own resolution.
constexpr int kFinestPerSegment = 8 * CFunctionBase::kSearchSamplesPerSegment;
constexpr std::size_t kSampleBudget = 16384;

}  // namespace

CVelocityInverse::CVelocityInverse(const CFunctionBase& function) {
    const std::size_t segments = std::max<std::size_t>(function.GetKeys().size(), 2) - 1;
    const int perSegment = static_cast<int>(std::clamp<std::size_t>(kSampleBudget / segments, CFunctionBase::kSearchSamplesPerSegment, kFinestPerSegment));
    function.Sample(m_curve, perSegment);
    const std::vector<CCurveSample>& samples = m_curve.GetSamples();
    m_runningMax.reserve(samples.size());
    for (const CCurveSample& s : samples) {
        m_runningMax.push_back(m_runningMax.empty() ? s.value : std::max(m_runningMax.back(), s.value));
        if (std::isnan(s.value)) m_ordered = false;
    }
}

double CVelocityInverse::FrameOf(double value) const {
    const std::vector<CCurveSample>& samples = m_curve.GetSamples();
    const std::size_t count = samples.size();
    if (count == 0) return -1.0;
    if (count == 1) return samples.front().value == value ? samples.front().frame : -1.0;
    // Pairs before the first sample that reaches the value lie wholly below it.
    std::size_t reach = 0;
    if (m_ordered && !std::isnan(value)) {
        // The first running maximum that reaches the value, walked to from the last answer:
        // a path's timing asks for rising values in small steps.
        // A few steps at most; a far answer is searched for.
        reach = std::min(m_reachHint, count);
        int budget = 8;
        for (; budget > 0 && reach > 0 && !(m_runningMax[reach - 1] < value); --budget) --reach;
        for (; budget > 0 && reach < count && m_runningMax[reach] < value; --budget) ++reach;
        const bool found = (reach == 0 || m_runningMax[reach - 1] < value) && (reach == count || !(m_runningMax[reach] < value));
        if (!found) reach = static_cast<std::size_t>(std::lower_bound(m_runningMax.begin(), m_runningMax.end(), value) - m_runningMax.begin());
        m_reachHint = reach;
    } else {
        reach = static_cast<std::size_t>(std::lower_bound(m_runningMax.begin(), m_runningMax.end(), value) - m_runningMax.begin());
    }
    std::size_t i = reach == 0 ? 0 : reach - 1;
    for (; i + 1 < count; ++i) {
        const CCurveSample& a = samples[i];
        const CCurveSample& b = samples[i + 1];
        if (value < std::min(a.value, b.value) || value > std::max(a.value, b.value)) continue;
        if (a.value == b.value) return a.frame;
        return a.frame + (value - a.value) * (b.frame - a.frame) / (b.value - a.value);
    }
    return -1.0;
}
