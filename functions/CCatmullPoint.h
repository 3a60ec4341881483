#pragma once
#include "functions/C3DFunctionPoint.h"

#include <cstddef>
#include <memory>

// A control point of a motion path with the tension, continuity and bias of the
// Kochanek-Bartels tangents through it. New points take the three values from the "Scene"
// preferences.
class CCatmullPoint : public C3DFunctionPoint {
public:
    static constexpr std::size_t kStoredSize = C3DFunctionPoint::kStoredSize + 12;

    CCatmullPoint();
    CCatmullPoint(bool frameFixed, bool keyFrame);
    CCatmullPoint(bool frameFixed, bool keyFrame, float tension, float continuity, float bias)
        : C3DFunctionPoint(frameFixed, keyFrame), m_tension(tension), m_continuity(continuity), m_bias(bias) {}
    CCatmullPoint(const CCatmullPoint&) = default;

    [[nodiscard]] std::unique_ptr<C3DFunctionPoint> Clone() const override;
    // The common record, then tension, continuity and bias as float32.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) const override;
    [[nodiscard]] std::size_t GetStoredSize() const override { return kStoredSize; }
    [[nodiscard]] bool IsFinite() const override;

    [[nodiscard]] float GetTension() const noexcept { return m_tension; }
    [[nodiscard]] float GetContinuity() const noexcept { return m_continuity; }
    [[nodiscard]] float GetBias() const noexcept { return m_bias; }
    void SetTension(float v) noexcept { m_tension = v; }
    void SetContinuity(float v) noexcept { m_continuity = v; }
    void SetBias(float v) noexcept { m_bias = v; }
    // Tension, continuity and bias from the preferences.
    void TakePreferences();

private:
    float m_tension = 0.0f;
    float m_continuity = 0.0f;
    float m_bias = 0.0f;
};
