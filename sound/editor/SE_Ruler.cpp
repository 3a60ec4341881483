/*
 * Draws a linear scale with ticks and labels, and lets the user drag either end of a play range on
 * it. One mapping, stored by SetScale, serves both directions: drawing turns values into pixels,
 * presses and pulses turn pixels back into values. A press near a marker records which end is held
 * and starts the repeating pulse; each pulse reads the mouse and writes a changed range into the
 * dialog data, and the release ends the drag. The range itself lives in the data, so the ruler
 * keeps just the held end and the last whole value it handled.
 */
#include "sound/editor/SE_Ruler.h"

#include "sound/editor/SE_SoundLevelDlgData.h"

#include "platform/PL_DeviceContext.h"

#include <QtCore/QString>

#include <cmath>
#include <cstdlib>

namespace {

// Colours hold red in the lowest byte and blue in the third, as the RGB notes on the header's
// colours show; greys read the same either way.
constexpr std::uint32_t kRulerWhite = 0x00FFFFFF;
constexpr std::uint32_t kRulerDarkGrey = 0x00404040;  // (64, 64, 64)
constexpr std::uint32_t kRulerGrey = 0x00808080;      // (128, 128, 128)
constexpr std::uint32_t kRulerBlack = 0x00000000;
constexpr std::int32_t kRulerMarkerHalfWidth = 4;
constexpr std::int32_t kRulerMarkerCentre = 8;
constexpr float kRulerTickPixels = 40.0f;
constexpr std::int32_t kRulerLabelMargin = 5;

}  // namespace

// The bounds are exclusive: 20 steps still give {5, 4}, 21 give {10, 5}. At 1 pixel per step n is
// 40, so a tick stands every 10 pixels and a label every 50.
SE_Ruler::TickSpacing SE_Ruler::SpacingForSteps(std::int32_t n) noexcept {
    if (n > 1000) return {2500, 4};
    if (n > 500) return {250, 4};
    if (n > 100) return {50, 10};
    if (n > 50) return {25, 4};
    if (n > 20) return {10, 5};
    if (n > 10) return {5, 4};
    if (n > 5) return {1, 10};
    // Three steps share the period of four; 1, 2, 4 and 5 fall through and label every n-th step.
    if (n == 3) return {1, 4};
    return {1, n};
}

SE_Ruler::SE_Ruler(SE_SoundLevelDlgData* data) : m_data(data) { SetId(kRulerId); }

// Stores the mapping without asking for a repaint, unlike ShowRange.
void SE_Ruler::SetScale(float origin, float maximum, float pixelsPerStep, float valuePerStep,
                        std::int32_t decimals) noexcept {
    m_origin = origin;
    m_maximum = maximum;
    m_pixelsPerStep = pixelsPerStep;
    m_valuePerStep = valuePerStep;
    m_decimals = decimals;
}

void SE_Ruler::ShowRange(bool show) {
    m_showRange = show;
    Refresh(true);
}

std::int32_t SE_Ruler::ValueToPixel(float value) const noexcept {
    // The scale is all zero until SetScale runs, so this keeps the division from failing.
    if (m_valuePerStep == 0.0f) return 0;
    // With origin 1, 10 pixels per step and 1 per step, value 4 lands on pixel 30, and
    // PixelToValue(30) gives 4 again. The cast cuts towards zero.
    return static_cast<std::int32_t>((value - m_origin) * m_pixelsPerStep / m_valuePerStep);
}

float SE_Ruler::PixelToValue(float x) const noexcept {
    if (m_pixelsPerStep == 0.0f) return m_origin;
    return x / m_pixelsPerStep * m_valuePerStep + m_origin;
}

SE_Ruler::TickSpacing SE_Ruler::GetTickSpacing() const noexcept {
    // Written as a negated comparison so that NaN ends here too. The period 0 tells DrawSelf to
    // treat each tick as a major one.
    if (!(m_pixelsPerStep > 0.0f)) return {1, 0};
    // 3 pixels per step give 40 / 3 = 13.3, so n is 14: ticks every 5 steps and a label every 20
    // steps, 60 pixels apart.
    const double steps = std::ceil(static_cast<double>(kRulerTickPixels) / m_pixelsPerStep);
    // Beyond the int range the widest spacing holds anyway.
    const auto n = steps > 1.0e9 ? std::int32_t{1000000000} : static_cast<std::int32_t>(steps);
    return SpacingForSteps(n);
}

void SE_Ruler::FinishCreateSelf() {
    if (SE_View* super = GetSuperView()) {
        MoveTo(0, 0);
        // Takes the super view's image width, not its frame width, so the strip spans the whole
        // scrolled area.
        ResizeFrameTo(super->GetImageWidth(), kHeight);
    }
}

void SE_Ruler::DrawSelf(PL_DeviceContext& context) {
    UT_IntRect clip;
    if (!context.GetClipRect(clip) || clip.second.x < clip.first.x) return;
    const std::int32_t h = GetFrameHeight();
    const std::int32_t w = std::max(GetFrameWidth(), clip.second.x - clip.first.x + 1);

    context.SetBrushColor(kBackground);
    context.FillRect(0, 0, w, h - 1);
    context.SetPen(kRulerWhite, 1);
    context.MoveTo({0, 0});
    context.LineTo({0, h});
    context.SetPen(kRulerDarkGrey, 1);
    context.MoveTo({0, h - 1});
    context.LineTo({w, h - 1});
    context.SetPen(kRulerGrey, 1);
    context.MoveTo({0, h - 2});
    context.LineTo({w, h - 2});

    float rangeStart = 0.0f;
    float rangeEnd = 0.0f;
    const bool range = m_showRange && m_data != nullptr;
    // The band is painted before the ticks so that they stay visible on it; the diamonds come
    // after the ticks and cover them.
    if (range) {
        m_data->GetPlayRange(rangeStart, rangeEnd);
        context.SetBrushColor(kRangeBand);
        context.FillRect(ValueToPixel(rangeStart) + 1, kMarkerTop, ValueToPixel(rangeEnd) - 3, kMarkerBottom - 1);
    }

    const TickSpacing spacing = GetTickSpacing();
    const float t = static_cast<float>(spacing.multiplier) * m_pixelsPerStep;
    const float valuePerTick = static_cast<float>(spacing.multiplier) * m_valuePerStep;
    // Limits the loops to ticks around the clip rectangle. With t = 40 and a clip from 100 to 210
    // the ticks 2 to 5 are drawn, at 80 to 200; a scale of zero leaves tick 0 alone.
    const std::int32_t first = t > 0.0f ? static_cast<std::int32_t>(static_cast<float>(clip.first.x) / t) : 0;
    const std::int32_t last = t > 0.0f ? static_cast<std::int32_t>(static_cast<float>(clip.second.x) / t) : 0;
    // The test for 0 must come first, or the remainder would divide by zero.
    const auto isMajor = [&](std::int32_t i) { return spacing.period == 0 || i % spacing.period == 0; };
    context.SetPen(kRulerDarkGrey, 1);
    for (std::int32_t i = first; i <= last; ++i) {
        const auto x = static_cast<std::int32_t>(static_cast<float>(i) * t);
        // Major ticks run the full height; with a height of 22 the minor ones start at row 15.
        context.MoveTo({x, isMajor(i) ? 0 : 3 * h / 4 - 1});
        context.LineTo({x, h - 1});
    }

    if (range) {
        context.SetPen(kRulerBlack, 1);
        context.SetBrushColor(kRulerBlack);
        for (const float value : {rangeStart, rangeEnd}) {
            const std::int32_t x = ValueToPixel(value);
            const UT_Point diamond[] = {{x, kMarkerBottom - 2},
                                        {x + kRulerMarkerHalfWidth, kRulerMarkerCentre},
                                        {x, kMarkerTop},
                                        {x - kRulerMarkerHalfWidth, kRulerMarkerCentre},
                                        {x, kMarkerBottom - 2}};
            // Filled row by row: the context fills rectangles only.
            for (std::int32_t y = kMarkerTop; y <= kMarkerBottom - 2; ++y) {
                // Half the diamond's width in this row: 0 at row 4, 4 at row 8 and 0 again at row
                // 12.
                const std::int32_t half = kRulerMarkerHalfWidth - std::abs(y - kRulerMarkerCentre);
                context.FillRect(x - half, y, x + half, y);
            }
            context.Polyline(diamond);
        }
    }

    for (std::int32_t i = first; i <= last; ++i) {
        if (!isMajor(i)) continue;
        const float g = static_cast<float>(i) * t;
        // Drops a label whose tick is within 5 pixels of the right end.
        if (!(static_cast<float>(w) > g + static_cast<float>(kRulerLabelMargin))) continue;
        const float value = static_cast<float>(i) * valuePerTick + m_origin;
        const QString text = QString::asprintf("%.*f", m_decimals, static_cast<double>(value));
        context.DrawText({static_cast<std::int32_t>(g + 2.0f), h - 8}, text.toStdU16String());
    }
}

void SE_Ruler::ClickSelf(std::int32_t x, std::int32_t y) {
    if (!m_showRange || m_data == nullptr || GetClickKind() != kClickPress) return;
    const float v = PixelToValue(static_cast<float>(x));
    if (y >= kMarkerTop && y <= kMarkerBottom) {
        float start = 0.0f;
        float end = 0.0f;
        m_data->GetPlayRange(start, end);
        // The start marker is tested first, so it wins where both are in reach: with markers at 50
        // and 58, a press at 57 takes the start.
        if (std::abs(x - ValueToPixel(start)) < kMarkerReach)
            m_rangeDrag = kDragStart;
        else if (std::abs(x - ValueToPixel(end)) < kMarkerReach)
            m_rangeDrag = kDragEnd;
    }
    if (m_rangeDrag != kNoDrag) {
        // The same rounding as in OnPulse, so a press without movement yields an equal value there
        // and leaves the marker where it is.
        m_lastValue = static_cast<std::int32_t>(v) + 1;
        StartRepeating();
    }
}

void SE_Ruler::OnPulse() {
    if (m_rangeDrag == kNoDrag || m_data == nullptr) {
        StopRepeating();
        return;
    }
    UT_Point mouse;
    if (!GetMouseLocation(mouse)) return;
    PortToLocalPoint(mouse);
    float s = 0.0f;
    float e = 0.0f;
    m_data->GetPlayRange(s, e);
    std::int32_t c = static_cast<std::int32_t>(PixelToValue(static_cast<float>(mouse.x))) + 1;
    bool changed = false;
    if (c != m_lastValue) {
        if (m_rangeDrag == kDragStart) {
            // The start stays at least one below the end, then above the origin: with an end of 10
            // a mouse at 12 gives 9. The origin is checked last, so it has the final word.
            if (static_cast<float>(c) >= e) c = static_cast<std::int32_t>(e - 1.0f);
            if (m_origin >= static_cast<float>(c)) c = static_cast<std::int32_t>(m_origin + 1.0f);
            if (static_cast<float>(c) != s) {
                m_data->SetPlayRange(static_cast<float>(c), e);
                m_lastValue = c;
                changed = true;
            }
        } else {
            // The mirrored limits for the end: at least one above the start, then below the
            // maximum, which is checked last.
            if (static_cast<float>(c) <= s) c = static_cast<std::int32_t>(s + 1.0f);
            if (m_maximum <= static_cast<float>(c)) c = static_cast<std::int32_t>(m_maximum - 1.0f);
            if (static_cast<float>(c) != e) {
                m_data->SetPlayRange(s, static_cast<float>(c));
                m_lastValue = c;
                changed = true;
            }
        }
    }
    bool scrolled = false;
    if (SE_View* super = GetSuperView()) {
        const UT_Point location = GetLocation();
        const UT_Point scroll = super->GetScrollPosition();
        // Turns the ruler's own coordinates into ones relative to the super view's visible part: a
        // mouse at 530 with the ruler at 0 and a scroll of 500 gives 30.
        scrolled = super->AutoScroll({mouse.x + location.x - scroll.x, mouse.y + location.y - scroll.y});
    }
    if (changed || scrolled) Refresh(true);
}

void SE_Ruler::ClickReleaseSelf(std::int32_t x, std::int32_t y) {
    static_cast<void>(x), static_cast<void>(y);
    // The pulses have already written the range into the data, so there is nothing left to store
    // here.
    m_rangeDrag = kNoDrag;
    StopRepeating();
}
