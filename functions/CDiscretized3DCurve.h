#pragma once
#include "functions/C3DPoint.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One sample of a 3-D path.
struct C3DSample {
    C3DPoint position;
    double frame = 0.0;
    std::uint8_t reserved = 0;
    bool hold = false;
};

// One entry of a path's table: a position and the two samples it lies between.
struct C3DTableEntry {
    C3DPoint position;
    std::int32_t first = 0;
    std::int32_t second = 0;
};

// The sampled form of a 3-D path, filled by its path's Rebuild: samples along the path and a
// table (one entry per frame for motion paths, per sample for pivot paths). Entry lookups
// clamp: below 0 reads the first entry, past the end the last. It never reads its owner.
class CDiscretized3DCurve {
public:
    CDiscretized3DCurve() = default;
    CDiscretized3DCurve(const CDiscretized3DCurve&) = default;
    CDiscretized3DCurve& operator=(const CDiscretized3DCurve&) = default;
    virtual ~CDiscretized3DCurve() = default;

    // An estimate of the memory held, in bytes.
    [[nodiscard]] virtual std::size_t GetSize() const;

    void Clear();
    void Reserve(std::size_t samples, std::size_t entries);
    void AppendSample(const C3DSample& sample) { m_samples.push_back(sample); }
    // An entry with the sample's position and the two sample indices.
    void AppendEntry(const C3DSample& sample, std::int32_t first, std::int32_t second);
    void AppendEntry(const C3DPoint& position, std::int32_t first, std::int32_t second);

    [[nodiscard]] int GetSampleCount() const noexcept { return static_cast<int>(m_samples.size()); }
    [[nodiscard]] int GetEntryCount() const noexcept { return static_cast<int>(m_entries.size()); }
    // i must name a sample.
    [[nodiscard]] const C3DSample& GetSample(int i) const;
    [[nodiscard]] C3DSample& GetSample(int i);
    void CopySample(int i, C3DSample& out) const { out = GetSample(i); }
    void SetSample(int i, const C3DSample& sample) { GetSample(i) = sample; }

    // Entry n, clamped into the table (which must not be empty).
    [[nodiscard]] C3DPoint GetEntryPosition(int n) const;
    // The positions of the two samples entry n (clamped) lies between; false when the entry
    // names no sample (the single entry of a one-sample pivot path).
    bool GetEntrySamples(int n, C3DPoint& previous, C3DPoint& next) const;
    [[nodiscard]] std::int32_t GetEntryFirstSample(int n) const;
    [[nodiscard]] std::int32_t GetEntrySecondSample(int n) const;
    void Assign(const CDiscretized3DCurve& other) { *this = other; }

    [[nodiscard]] const std::vector<C3DSample>& GetSamples() const noexcept { return m_samples; }
    [[nodiscard]] const std::vector<C3DTableEntry>& GetEntries() const noexcept { return m_entries; }

private:
    [[nodiscard]] const C3DTableEntry& Entry(int n) const;

    std::vector<C3DSample> m_samples;
    std::vector<C3DTableEntry> m_entries;
};
