/*
 * Paints three small timeline controls through the paint context and handles presses on two of
 * them. Painting adds the control's own position to the origin passed in, so positions stay
 * relative to the parent. A press flips the control's flag, invalidates it and only then notifies,
 * so a listener that reads the flag during the notification gets the new value. The triangle
 * handles no press here: it draws the state it was given and answers hit tests.
 */
#include "timeline/TL_Buttons.h"

#include "timeline/TL_Bitmap.h"
#include "timeline/TL_PaintContext.h"

#include "gui/GUT_ElidedText.h"

#include <array>

TL_RadioButton::TL_RadioButton(TL_VisualControl* parent) : TL_GenericVisualControl(parent) {
    const QSize size = CheckBoxSizeHint();
    SetSize(size.width(), size.height());
}

void TL_RadioButton::Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY,
                           std::int32_t /*clipX*/, std::int32_t /*clipY*/, std::int32_t /*clipWidth*/,
                           std::int32_t /*clipHeight*/) {
    context.DrawCheckBox(originX + GetX(), originY + GetY(), GetWidth(), GetHeight(), true, m_on);
}

TL_VisualControl* TL_RadioButton::OnLeftPress(std::int32_t /*x*/, std::int32_t /*y*/,
                                              const PL_KeyModifiers& /*modifiers*/) {
    // The coordinates are ignored, so a press that reaches this handler toggles wherever it lies.
    m_on = !m_on;
    Invalidate();
    Notify(TL_NotifyCode::Changed);
    return nullptr;
}

TL_CollapseExpandControl::TL_CollapseExpandControl(TL_VisualControl* parent) : TL_GenericVisualControl(parent) {
    SetSize(kSize, kSize);
}

void TL_CollapseExpandControl::Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY,
                                     std::int32_t /*clipX*/, std::int32_t /*clipY*/, std::int32_t /*clipWidth*/,
                                     std::int32_t /*clipHeight*/) {
    const std::int32_t x = originX + GetX();
    const std::int32_t y = originY + GetY();
    const TL_Colour fill = context.FillColor();
    const TL_Colour line = context.LineColor();
    // A state other than the two tested draws nothing, which is how a row without children shows
    // no triangle.
    if (m_state == kExpanded) {  // pointing down
        const std::array<TL_Point, 3> triangle{{{x, y + 3}, {x + 13, y + 3}, {x + 6, y + 10}}};
        context.FillPolygon(triangle.data(), static_cast<std::int32_t>(triangle.size()), fill);
        context.DrawLine(x, y + 3, x + 13, y + 3, line);
        context.DrawLine(x, y + 4, x + 7, y + 11, line);
        context.DrawLine(x + 13, y + 3, x + 7, y + 9, line);
    } else if (m_state == kCollapsed) {  // pointing right
        const std::array<TL_Point, 3> triangle{{{x + 3, y}, {x + 3, y + 13}, {x + 10, y + 6}}};
        context.FillPolygon(triangle.data(), static_cast<std::int32_t>(triangle.size()), fill);
        context.DrawLine(x + 3, y, x + 3, y + 13, line);
        context.DrawLine(x + 4, y, x + 11, y + 7, line);
        context.DrawLine(x + 4, y + 12, x + 10, y + 6, line);
    }
}

bool TL_CollapseExpandControl::HitTest(std::int32_t x, std::int32_t y) const noexcept {
    if (m_state == kNoChildren) return false;
    const std::int32_t left = GetX();
    const std::int32_t top = GetY();
    // The right and bottom edges are exclusive: with the left edge at 20, x from 20 to 32 hits and
    // 33 misses.
    return x >= left && x < left + kSize && y >= top && y < top + kSize;
}

void TL_ImageButton::Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY,
                           std::int32_t /*clipX*/, std::int32_t /*clipY*/, std::int32_t /*clipWidth*/,
                           std::int32_t /*clipHeight*/) {
    const std::int32_t x = originX + GetX();
    const std::int32_t y = originY + GetY();
    const TL_Colour line = context.LineColor();
    context.DrawBar(x, y, GetWidth(), GetHeight(), line, context.FillColor(), line, true, true, true, true, 0);
    // The frame is already drawn, so a button without a picture still shows as an empty frame.
    if (m_picture == nullptr) return;
    // Centres the picture by integer division: a width of 24 and a picture of 17 give an offset of
    // 3. A picture larger than the button gets a negative offset and overhangs.
    context.DrawBitmap(x + (GetWidth() - m_picture->GetWidth()) / 2, y + (GetHeight() - m_picture->GetHeight()) / 2,
                       *m_picture);
}

TL_VisualControl* TL_ImageButton::OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& /*modifiers*/) {
    if (!Contains(x, y)) return nullptr;
    m_toggled = !m_toggled;
    Invalidate();
    Notify(TL_NotifyCode::Changed);
    return nullptr;
}
