#pragma once
#include "functions/CFunctionBase.h"

#include <cstdint>
#include <memory>

// An animated scalar that moves between two keys in the proportion in which its reference
// function moves between the same frames (channels in step with a motion path's velocity).
// The reference is read at every use through the place its holder keeps it in, so the holder
// may replace that function; it is not stored and is set again after loading. Without a
// reference the function interpolates linearly. Stored as type 303.
class CVelocityBased : public CFunctionBase {
public:
    static constexpr std::uint16_t kTypeId = 303;
    using ReferencePlace = const std::unique_ptr<CFunctionBase>*;

    explicit CVelocityBased(float defaultValue = 0.0f) : CFunctionBase(defaultValue) {}
    CVelocityBased(float defaultValue, std::int16_t frame, double value);
    CVelocityBased(float defaultValue, std::int16_t frame1, double value1, std::int16_t frame2, double value2);

    void SetReference(ReferencePlace reference) noexcept { m_reference = reference; }
    [[nodiscard]] ReferencePlace GetReference() const noexcept { return m_reference; }

    void SetAllValues(double value) override;
    void SetSegmentValue(std::int16_t keyIndex, double value) override;
    void AddKey(bool linear, bool hold, double frame, double value, bool keepShape) override;
    void RemoveKey(std::int16_t index) override;
    [[nodiscard]] const CFunctionPoint* FindKey(std::int16_t index) const override;
    [[nodiscard]] std::unique_ptr<CFunctionBase> Clone(bool copyKeys) const override;
    void CopyFrom(const CFunctionBase& source, bool copyKeys) override;
    void Sample(CDiscretizedCurve& curve, int samplesPerSegment) const override;
    [[nodiscard]] double InterpolateSegment(int a, int b, double frame) const override;
    [[nodiscard]] std::unique_ptr<CFunctionPoint> CreateKey() const override;
    // Resizes the reference function and then this one, both holding their end values.
    virtual void ResizeWithReference(std::int16_t newLength);
    virtual void CopyKeysFrom(const CFunctionBase& other);

private:
    // The reference function, or null when none is set or its place is empty.
    [[nodiscard]] const CFunctionBase* Reference() const;
    // The value between keys a and b at x, following the reference (linear without one).
    [[nodiscard]] double Follow(const CFunctionPoint& a, const CFunctionPoint& b, double x) const;

    ReferencePlace m_reference = nullptr;
};
