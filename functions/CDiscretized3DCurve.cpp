/*
 * Keeps the samples of a path and a table whose entries refer to those samples by index, both in
 * append order. The owner clears, reserves and appends, and readers then look up entries through
 * one clamping accessor, Entry.
 */
#include "functions/CDiscretized3DCurve.h"

#include "platform/UT_Assert.h"

#include <algorithm>

std::size_t CDiscretized3DCurve::GetSize() const {
    return sizeof(*this) + m_samples.capacity() * sizeof(C3DSample) + m_entries.capacity() * sizeof(C3DTableEntry);
}

void CDiscretized3DCurve::Clear() {
    // Clearing a vector keeps its capacity, so a refill can reuse the memory and GetSize does not
    // drop after Clear.
    m_samples.clear();
    m_entries.clear();
}

void CDiscretized3DCurve::Reserve(std::size_t samples, std::size_t entries) {
    m_samples.reserve(samples + 1);
    m_entries.reserve(entries + 1);
}

void CDiscretized3DCurve::AppendEntry(const C3DSample& sample, std::int32_t first, std::int32_t second) {
    AppendEntry(sample.position, first, second);
}

void CDiscretized3DCurve::AppendEntry(const C3DPoint& position, std::int32_t first, std::int32_t second) {
    m_entries.push_back(C3DTableEntry{position, first, second});
}

const C3DSample& CDiscretized3DCurve::GetSample(int i) const {
    UT_ASSERT(i >= 0 && i < GetSampleCount());
    return m_samples[static_cast<std::size_t>(std::clamp(i, 0, std::max(GetSampleCount() - 1, 0)))];
}

C3DSample& CDiscretized3DCurve::GetSample(int i) {
    UT_ASSERT(i >= 0 && i < GetSampleCount());
    return m_samples[static_cast<std::size_t>(std::clamp(i, 0, std::max(GetSampleCount() - 1, 0)))];
}

const C3DTableEntry& CDiscretized3DCurve::Entry(int n) const {
    // Static, so that the reference returned for an empty table stays valid after the call.
    static const C3DTableEntry kNone{};
    if (!UT_ASSERT(!m_entries.empty())) return kNone;
    // With 5 entries, n = 9 reads entry 4 and n = -2 reads entry 0.
    return m_entries[static_cast<std::size_t>(std::clamp(n, 0, GetEntryCount() - 1))];
}

C3DPoint CDiscretized3DCurve::GetEntryPosition(int n) const {
    return Entry(n).position;
}

bool CDiscretized3DCurve::GetEntrySamples(int n, C3DPoint& previous, C3DPoint& next) const {
    const C3DTableEntry& entry = Entry(n);
    const auto valid = [this](std::int32_t i) { return i >= 0 && i < GetSampleCount(); };
    // Both indices are tested before either output is written, so a false answer leaves previous
    // and next as they were.
    if (!valid(entry.first) || !valid(entry.second)) return false;
    previous = m_samples[static_cast<std::size_t>(entry.first)].position;
    next = m_samples[static_cast<std::size_t>(entry.second)].position;
    return true;
}

std::int32_t CDiscretized3DCurve::GetEntryFirstSample(int n) const {
    return Entry(n).first;
}

std::int32_t CDiscretized3DCurve::GetEntrySecondSample(int n) const {
    return Entry(n).second;
}
