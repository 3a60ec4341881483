#pragma once
#include "functions/CFunctionBase.h"

#include <cstdint>
#include <memory>
#include <span>

// An animated scalar interpolated linearly between its keys (the effects' parameters).
// Keys have no handles. Stored as type 304.
class CInterpolation : public CFunctionBase {
public:
    static constexpr std::uint16_t kTypeId = 304;

    explicit CInterpolation(float defaultValue = 0.0f) : CFunctionBase(defaultValue) {}
    CInterpolation(float defaultValue, std::int16_t frame, double value);
    CInterpolation(float defaultValue, std::int16_t frame1, double value1, std::int16_t frame2, double value2);

    // Adds the key and gives every key the hold flag (the function holds everywhere or nowhere).
    void AddKey(bool linear, bool hold, double frame, double value, bool keepShape) override;
    void RemoveKey(std::int16_t index) override;
    [[nodiscard]] const CFunctionPoint* FindKey(std::int16_t index) const override;
    [[nodiscard]] std::unique_ptr<CFunctionBase> Clone(bool copyKeys) const override;
    void CopyFrom(const CFunctionBase& source, bool copyKeys) override;
    // Samples at the keys only.
    void Sample(CDiscretizedCurve& curve, int samplesPerSegment) const override;
    // 0 unless b = a + 1 and the frame lies within the two keys.
    [[nodiscard]] double InterpolateSegment(int a, int b, double frame) const override;
    [[nodiscard]] std::unique_ptr<CFunctionPoint> CreateKey() const override;
    // One key per value on consecutive frames from start (linear is not used).
    void BuildFromValues(std::span<const double> values, int start, bool linear) override;
    // Replaces the keys by copies of the common fields of other's keys.
    virtual void CopyKeysFrom(const CFunctionBase& other);
};
