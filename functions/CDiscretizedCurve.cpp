/*
 * Stores function samples in append order and answers lookups by position and the extremes of the
 * values. Positions are checked on both reading and writing, and a write outside the curve asserts
 * and changes nothing.
 */
#include "functions/CDiscretizedCurve.h"

#include "platform/UT_Assert.h"

std::unique_ptr<CDiscretizedCurve> CDiscretizedCurve::Clone() const {
    return std::make_unique<CDiscretizedCurve>(*this);
}

void CDiscretizedCurve::Clear() {
    m_samples.clear();
}

int CDiscretizedCurve::GetCount() const {
    return static_cast<int>(m_samples.size());
}

void CDiscretizedCurve::Append(const CCurveSample& sample) {
    m_samples.push_back(sample);
}

bool CDiscretizedCurve::GetSample(int position, CCurveSample& sample) const {
    if (position < 0 || position >= GetCount()) return false;
    sample = m_samples[static_cast<std::size_t>(position)];
    return true;
}

void CDiscretizedCurve::SetSample(int position, const CCurveSample& sample) {
    if (!UT_ASSERT(position >= 0 && position < GetCount())) return;
    m_samples[static_cast<std::size_t>(position)] = sample;
}

double CDiscretizedCurve::GetMinValue() const {
    if (m_samples.empty()) return 0.0;
    // Starting from the first sample rather than 0 keeps the answer right for a curve whose values
    // are all positive, such as 3, 5, 4, where the minimum is 3.
    double low = m_samples.front().value;
    for (const CCurveSample& s : m_samples) low = s.value < low ? s.value : low;
    return low;
}

double CDiscretizedCurve::GetMaxValue() const {
    if (m_samples.empty()) return 0.0;
    double high = m_samples.front().value;
    for (const CCurveSample& s : m_samples) high = s.value > high ? s.value : high;
    return high;
}
