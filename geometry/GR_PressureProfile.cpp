/*
 * Records pressure samples along a stroke and answers queries between them by linear
 * interpolation. Append builds the list and tracks the last position, which Normalize later uses
 * as its divisor. Evaluate finds the interval that holds a position, trying the caller's hint
 * before a scan from the start. Smooth changes pressures only, so intervals stay the same.
 */
#include "geometry/GR_PressureProfile.h"

#include <algorithm>
#include <cstddef>

void GR_PressureProfile::Append(float pressure, float position) {
    // The empty check matters because m_lastPosition starts at 0, which a first sample at 0 would
    // match.
    if (!m_samples.empty() && position == m_lastPosition) {
        m_samples.back().pressure = std::max(m_samples.back().pressure, pressure);
        return;
    }
    m_lastPosition = position;
    m_samples.push_back({pressure, position});
    if (pressure < 1.0F && m_samples.size() == 2 && m_samples.front().pressure == kStartPressure)
        m_samples.front().pressure = pressure;
}

float GR_PressureProfile::Evaluate(float position) const {
    std::int32_t hint = -1;
    return Evaluate(position, hint);
}

float GR_PressureProfile::Evaluate(float x, std::int32_t& hint) const {
    const auto n = static_cast<std::int32_t>(m_samples.size());
    if (n == 0) return kStartPressure;
    const auto at = [this](std::int32_t i) -> const GR_PressureSample& { return m_samples[static_cast<std::size_t>(i)]; };
    std::int32_t i = -1;
    // The range tests must precede the sample accesses, since a stale hint may exceed the list.
    if (hint >= 0 && hint <= n - 2 && at(hint).position <= x && x < at(hint + 1).position) {
        i = hint;
    } else if (hint >= -1 && hint < n - 2 && at(hint + 1).position <= x && x < at(hint + 2).position) {
        i = ++hint;
    } else {
        if (x < 0.0F) return at(0).pressure;
        // Intervals are half-open, so a position exactly on a sample belongs to the interval
        // starting there.
        i = 0;
        while (i < n - 1 && !(x < at(i + 1).position)) ++i;
        hint = i;
        if (i == n - 1) return at(n - 1).pressure;
    }
    const GR_PressureSample& a = at(i);
    const GR_PressureSample& b = at(i + 1);
    if (b.position == a.position || b.pressure == a.pressure) return a.pressure;
    // t is negative before the first sample: with 0.4 at 2 and 0.8 at 4, x = 1 gives t = -0.5 and
    // pressure 0.2.
    const double t = (static_cast<double>(x) - a.position) / (static_cast<double>(b.position) - a.position);
    return static_cast<float>(a.pressure + t * (static_cast<double>(b.pressure) - a.pressure));
}

void GR_PressureProfile::Smooth(std::int32_t passes, std::int32_t radius) {
    const auto n = static_cast<std::int32_t>(m_samples.size());
    if (n >= 2) m_samples[0].pressure = m_samples[1].pressure;
    if (n == 1 && m_samples[0].pressure == 0.0F) m_samples[0].pressure = kStartPressure;
    // The end adjustments above apply even when no averaging follows.
    if (n == 0 || radius < 0) return;
    std::vector<float> previous(static_cast<std::size_t>(n));
    for (std::int32_t pass = 0; pass < passes; ++pass) {
        for (std::int32_t i = 0; i < n; ++i) previous[static_cast<std::size_t>(i)] = m_samples[static_cast<std::size_t>(i)].pressure;
        for (std::int32_t i = 0; i < n; ++i) {
            double sum = 0.0;
            // 64-bit indices keep i + radius from overflowing. Clamping repeats the end samples,
            // so the divisor stays 2 * radius + 1: 0.2, 0.2, 0.8 with radius 1 ends in (0.2 + 0.8
            // + 0.8) / 3 = 0.6.
            for (std::int64_t k = std::int64_t{i} - radius; k <= std::int64_t{i} + radius; ++k)
                sum += previous[static_cast<std::size_t>(std::clamp<std::int64_t>(k, 0, n - 1))];
            m_samples[static_cast<std::size_t>(i)].pressure = static_cast<float>(sum / (2.0 * radius + 1.0));
        }
    }
}

void GR_PressureProfile::Normalize() {
    if (!(m_lastPosition > 0.0F)) return;
    for (GR_PressureSample& s : m_samples) s.position /= m_lastPosition;
    m_lastPosition = 1.0F;
}
