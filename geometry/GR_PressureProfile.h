#pragma once
#include <cstdint>
#include <vector>

// One reading of the pen pressure along a stroke: the pressure (normally 0 to 1) at an arc
// length (position) from the stroke's start.
struct GR_PressureSample {
    float pressure = 0.0F;
    float position = 0.0F;
    bool operator==(const GR_PressureSample&) const = default;
};

// The pen pressure along a stroke while the brush draws it: samples appended with the arc
// length drawn so far, and the pressure at any arc length by linear interpolation between
// them. Positions ascend as appended. A plain value.
class GR_PressureProfile {
public:
    // A stroke starts at this pressure until the first real reading replaces it; a profile
    // without samples evaluates to it.
    static constexpr float kStartPressure = 1.0F;

    GR_PressureProfile() = default;

    // A reading at the position of the last one raises that sample's pressure to the larger
    // of the two. Otherwise the sample is appended; a second sample below 1 also replaces
    // the first one's start pressure of exactly 1.
    void Append(float pressure, float position);
    // The pressure at the position: interpolated along the interval that holds it, the last
    // pressure beyond the last sample, the first pressure below 0, extrapolated along the
    // first interval from 0 to a first sample above 0. hint is the interval used last time
    // (-1 for none) and is updated; a stale hint gives the right value too.
    [[nodiscard]] float Evaluate(float position, std::int32_t& hint) const;
    [[nodiscard]] float Evaluate(float position) const;
    // Sets the first pressure to the second (a lone sample of 0 becomes 1), then replaces each
    // pressure, in each pass, by the mean over the indices within radius (clamped to the ends).
    void Smooth(std::int32_t passes, std::int32_t radius);
    // Scales the positions so that the last position becomes 1; nothing when it is not above 0.
    void Normalize();

    [[nodiscard]] const std::vector<GR_PressureSample>& GetSamples() const noexcept { return m_samples; }
    [[nodiscard]] float GetLastPosition() const noexcept { return m_lastPosition; }

    // Archive form: int32 count, (float pressure, float position) per sample, float last
    // position. Read appends to the samples present; the count is checked against the bytes
    // left before anything is allocated, and a short stream throws the archive's error with
    // the profile unchanged. Bodies in GR_PressureProfileArchive.h.
    template <class Archive> void Write(Archive& ar) const;
    template <class Archive> void Read(Archive& ar);

    bool operator==(const GR_PressureProfile&) const = default;

private:
    std::vector<GR_PressureSample> m_samples;
    float m_lastPosition = 0.0F;
};
