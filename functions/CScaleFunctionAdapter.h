#pragma once
#include "functions/CFunctionAdapter.h"
#include "functions/CVelocityBased.h"

// The adapter the peg code puts over its channels while pasting key frames: it can give the
// channel the kind of the source channel (spline or velocity-based, the latter following
// the function in the reference place) before the keys are copied.
class CScaleFunctionAdapter : public CFunctionAdapter {
public:
    CScaleFunctionAdapter() = default;
    CScaleFunctionAdapter(TargetPlace target, CVelocityBased::ReferencePlace reference)
        : CFunctionAdapter(target), m_reference(reference) {}

    [[nodiscard]] bool CanConvertTarget() const override { return true; }
    [[nodiscard]] bool ClampsValues() const override { return true; }
    // Kind 1 a spline, kind 2 a velocity-based function with the same keys replace the
    // wrapped function (without its no-hold flag and default value); other kinds do nothing.
    void ConvertTarget(int kind) override;
    [[nodiscard]] int GetTargetKind() const override;
    void BeforeSetKeyValue(std::int16_t, double) override {}

private:
    CVelocityBased::ReferencePlace m_reference = nullptr;
};
