#pragma once
#include "sceneplanning/SP_CanvasTool.h"

// A scene tool with the base behaviour alone: the pointer and the keys do nothing and it is
// never busy. The tools whose own behaviour comes later are made as this.
class SP_PlainCanvasTool : public SP_CanvasTool {
public:
    void OnPointerPress(SP_ToolContext& /*ctx*/, PL_KeyModifiers buttons, UT_Point position, float /*pressure*/) override {
        Remember(buttons, position);
    }
    void OnPointerRelease(SP_ToolContext& /*ctx*/, PL_KeyModifiers buttons, UT_Point position) override {
        Remember(buttons, position);
    }
    void OnPointerDrag(SP_ToolContext& /*ctx*/, PL_KeyModifiers buttons, const UT_Point* positions,
                       const float* /*pressures*/, std::int32_t count) override {
        if (positions != nullptr && count > 0) Remember(buttons, positions[count - 1]);
    }
    void OnPointerDoubleClick(SP_ToolContext& /*ctx*/, PL_KeyModifiers /*buttons*/, UT_Point /*position*/) override {}
    void OnPointerKind4(SP_ToolContext& /*ctx*/, PL_KeyModifiers /*buttons*/, UT_Point /*position*/) override {}
    bool OnKeyPress(SP_ToolContext& /*ctx*/, int /*key*/, bool /*autoRepeat*/) override { return false; }
    [[nodiscard]] bool IsBusy() override { return false; }
    void CancelGesture(SP_ToolContext& ctx) override { OnPointerRelease(ctx, m_lastButtons, m_lastPosition); }

private:
    void Remember(PL_KeyModifiers buttons, UT_Point position) noexcept {
        m_lastButtons = buttons;
        m_lastPosition = position;
    }

    PL_KeyModifiers m_lastButtons;
    UT_Point m_lastPosition{0, 0};
};
