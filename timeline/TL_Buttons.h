#pragma once
#include "timeline/TL_VisualControl.h"

#include <cstdint>

class TL_Bitmap;

// The check box of a row header that shows and hides its element. It is as large as a default
// check box of the toolkit; the row offers it only presses that hit it.
class TL_RadioButton : public TL_GenericVisualControl {
public:
    explicit TL_RadioButton(TL_VisualControl* parent = nullptr);

    void Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY, std::int32_t clipX,
               std::int32_t clipY, std::int32_t clipWidth, std::int32_t clipHeight) override;
    // Toggles, repaints and notifies (code 0); never takes the mouse.
    TL_VisualControl* OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override;

    void SetChecked(bool on) noexcept { m_on = on; }
    [[nodiscard]] bool IsOn() const noexcept { return m_on; }
    // Kept for the row; not drawn.
    void SetSecondFlag(bool flag) noexcept { m_secondFlag = flag; }
    [[nodiscard]] bool GetSecondFlag() const noexcept { return m_secondFlag; }

private:
    bool m_on = false;
    bool m_secondFlag = false;
};

// The triangle that collapses and expands a row's children, 13 by 13 pixels. The row header
// hit-tests it and asks the layer list to collapse or expand; the control itself only paints.
class TL_CollapseExpandControl : public TL_GenericVisualControl {
public:
    static constexpr std::int32_t kSize = 13;
    enum State : std::int32_t { kNoChildren = 0, kExpanded = 1, kCollapsed = 2 };

    explicit TL_CollapseExpandControl(TL_VisualControl* parent = nullptr);

    void Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY, std::int32_t clipX,
               std::int32_t clipY, std::int32_t clipWidth, std::int32_t clipHeight) override;

    void SetState(std::int32_t state) noexcept { m_state = state; }
    [[nodiscard]] std::int32_t GetState() const noexcept { return m_state; }
    // The point is in the parent's coordinates; a control without children is never hit.
    [[nodiscard]] bool HitTest(std::int32_t x, std::int32_t y) const noexcept;

private:
    std::int32_t m_state = kNoChildren;
};

// A framed picture that toggles when pressed inside it; the toggled state does not change its
// look. The picture is not owned.
class TL_ImageButton : public TL_GenericVisualControl {
public:
    using TL_GenericVisualControl::TL_GenericVisualControl;

    void Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY, std::int32_t clipX,
               std::int32_t clipY, std::int32_t clipWidth, std::int32_t clipHeight) override;
    // Inside: toggles, repaints and notifies (code 0). Never takes the mouse.
    TL_VisualControl* OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override;

    void SetPicture(const TL_Bitmap* picture) noexcept { m_picture = picture; }
    void SetToggled(bool toggled) noexcept { m_toggled = toggled; }
    [[nodiscard]] bool IsToggled() const noexcept { return m_toggled; }

private:
    bool m_toggled = false;
    const TL_Bitmap* m_picture = nullptr;
};
