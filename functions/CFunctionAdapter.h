#pragma once
#include "functions/CFunctionAdapterBase.h"

#include <memory>

// Presents a function kept by someone else through the function interface: reads the
// function from its owner's place at every call, forwards the operations, and keeps key and
// handle values edited through it inside [minimum, maximum]. Destroying the adapter leaves
// the function alone. Not persistent. Every call needs a function in the place.
class CFunctionAdapter : public CFunctionAdapterBase {
public:
    using TargetPlace = std::unique_ptr<CFunctionBase>*;
    static constexpr double kDefaultMinimum = -10000.0;
    static constexpr double kDefaultMaximum = 10000.0;

    CFunctionAdapter() = default;
    explicit CFunctionAdapter(TargetPlace target) : m_target(target) {}

    [[nodiscard]] TargetPlace GetTarget() const noexcept { return m_target; }
    [[nodiscard]] double GetMinimum() const noexcept { return m_minimum; }
    [[nodiscard]] double GetMaximum() const noexcept { return m_maximum; }
    void SetRange(double minimum, double maximum) noexcept {
        m_minimum = minimum;
        m_maximum = maximum;
    }

    [[nodiscard]] std::int32_t GetLength() const override;
    [[nodiscard]] bool HasHandles() const override;
    void SetAllSegmentShapes(int shape) override;
    void SetSegmentShape(std::int16_t keyIndex, int shape) override;
    void SetAllValues(double value) override;
    void SetSegmentValue(std::int16_t keyIndex, double value) override;
    [[nodiscard]] const CUIControlPoint* GetHandle(std::int16_t id) const override;
    [[nodiscard]] const CFunctionPoint* GetKey(std::int16_t index) const override;
    bool EditKey(std::int16_t index, const std::function<void(CFunctionPoint&)>& edit) override;
    const CFunctionPoint* SetHold(std::int16_t index, bool hold) override;
    // The wrapped function's move, then the owning key clamped; the handle's final position.
    C2DPoint MoveHandle(const CHandleMoveRequest& request) override;
    [[nodiscard]] std::int16_t FindHandleAt(double frame, double value) const override;
    void AddKey(bool linear, bool hold, double frame, double value, bool keepShape) override;
    void RemoveKey(std::int16_t index) override;
    [[nodiscard]] const CFunctionPoint* FindKey(std::int16_t index) const override;
    [[nodiscard]] std::unique_ptr<CFunctionBase> Clone(bool copyKeys) const override;
    void CopyFrom(const CFunctionBase& source, bool copyKeys) override;
    [[nodiscard]] double Evaluate(double frame) const override;
    void Sample(CDiscretizedCurve& curve, int samplesPerSegment) const override;
    void AddSample(CDiscretizedCurve& curve, double frame, double value, bool hold) const override;
    [[nodiscard]] double InterpolateSegment(int a, int b, double frame) const override;
    // BeforeSetKeyValue, the wrapped function's SetKeyValue, then the key clamped.
    std::optional<double> SetKeyValue(std::int16_t index, double value) override;
    [[nodiscard]] std::int16_t GetKeyIndexAt(double frame) const override;
    [[nodiscard]] KeyView GetKeys() const override;
    [[nodiscard]] std::unique_ptr<CFunctionPoint> CreateKey() const override { return nullptr; }
    std::int16_t CopyValueToFrame(double from, double to, bool createSourceKey) override;

    // The wrapped function's Resize, holding its end values.
    virtual void ResizeTarget(std::int16_t newLength);
    virtual void BeforeSetKeyValue(std::int16_t index, double value) = 0;
    virtual void ResetRange();

    // Clamps the value of the wrapped key with that index, and its handles' values, into the
    // range. Frames are not clamped.
    void ClampKeyToRange(std::int16_t index);

protected:
    // The wrapped function; null (an assertion) when the place is empty.
    [[nodiscard]] CFunctionBase* Target() const;

private:
    TargetPlace m_target = nullptr;
    double m_minimum = kDefaultMinimum;
    double m_maximum = kDefaultMaximum;
};
