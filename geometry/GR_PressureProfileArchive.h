#pragma once
#include "geometry/GR_PressureProfile.h"

#include <cstdint>
#include <vector>

// Archive bodies of GR_PressureProfile::Write / Read. Included by the libraries that store
// profiles (they link persistence); Archive is DB_Archive there.

template <class Archive>
void GR_PressureProfile::Write(Archive& ar) const {
    ar.WriteInt32(static_cast<std::int32_t>(m_samples.size()));
    for (const GR_PressureSample& s : m_samples) {
        ar.WriteFloat(s.pressure);
        ar.WriteFloat(s.position);
    }
    ar.WriteFloat(m_lastPosition);
}

template <class Archive>
void GR_PressureProfile::Read(Archive& ar) {
    constexpr std::size_t kSampleBytes = 8;
    const std::size_t count = ar.ReadCount(kSampleBytes);
    std::vector<GR_PressureSample> read(count);
    for (GR_PressureSample& s : read) {
        s.pressure = ar.ReadFloat();
        s.position = ar.ReadFloat();
    }
    const float last = ar.ReadFloat();
    m_samples.insert(m_samples.end(), read.begin(), read.end());
    m_lastPosition = last;
}
