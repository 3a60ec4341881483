/*
 * Paints a guide grid behind or in front of a view's drawings from a recorded picture. Commands
 * change the settings and go through Changed, which asks the view to repaint and, where the
 * picture's content is affected, marks the picture stale. The repaint comes back through
 * DrawUnderlay and DrawOverlay, and the one matching the overlay setting reaches Draw. Draw looks
 * the picture up in the texture registry by key and level of detail and records it through
 * RecordPicture when none is found. The helpers below share an open canvas primitive and a font
 * scale, so the order of their calls matters.
 */
#include "render/views/CGridControl.h"

#include "render/views/CCanvasView.h"
#include "render/views/VS_Font.h"

#include "drawing/render/GR_GraphicOps.h"
#include "platform/GUT_CmdUI.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "canvas/VS_Canvas.h"
#include "canvas/VS_CanvasObj.h"
#include "canvas/VS_TextureRegistry.h"

#include <cmath>
#include <string>
#include <utility>

namespace {

constexpr CM_ColorRGBA kDarkGrey{140, 140, 140, 255};
constexpr CM_ColorRGBA kLightGrey{214, 214, 214, 255};
constexpr float kThinLine = 1.0f;
constexpr float kThickLine = 3.0f;
// Square grid: a line every kGridStep units, a dark one every kDarkStep.
constexpr std::int32_t kGridStep = 50;
constexpr std::int32_t kDarkStep = 200;
// Field charts are 4:3; the 16-field chart is 4/3 as wide as the 12-field one.
constexpr double kChartAspect = 1.3333333;
constexpr double kSixteenFieldWidth = 1.333333;
constexpr double kAspectCorrection = 1.3333333333333333;
// Font scales of the letters, the outer and the inner numbers.
constexpr float kLetterScale = 0.8f;
constexpr float kOuterNumberScale = 0.6f;
constexpr float kInnerNumberScale = 0.5f;
// Levels of detail by the tessellation scale.
constexpr double kAllDetail = 0.1;
constexpr double kOuterDetail = 0.05;
constexpr double kLetterDetail = 0.025;
constexpr std::int32_t kDrawMask = 0xff;

// Drops the fraction toward zero, so a coordinate and its negation stay mirror images: 37.5 gives
// 37 and -37.5 gives -37.
std::int32_t trunc32(double v) { return static_cast<std::int32_t>(v); }

// Adds one separate line as a vertex pair. It belongs between beginLines and EndPrimitive.
void segment(VS_Canvas& canvas, double x0, double y0, double x1, double y1) {
    canvas.AddVertex(VS_Vec3{static_cast<float>(x0), static_cast<float>(y0), 0.0f});
    canvas.AddVertex(VS_Vec3{static_cast<float>(x1), static_cast<float>(y1), 0.0f});
}

// Leaves the line primitive open; the caller adds its segments and then calls EndPrimitive. A
// change of colour or width therefore needs a new batch.
void beginLines(VS_Canvas& canvas, CM_ColorRGBA color, float width) {
    canvas.AddColor(color);
    canvas.SetLineWidth(width);
    canvas.BeginLines();
}

// The outline font at a scale, with the measures the layout uses.
struct Letters {
    // Held by reference, so a scale set here stays on the font after this object is gone. Both
    // recording methods put it back to 1 when they finish.
    VS_Font& font = VS_Font::Get(VS_Font::kOutline);
    float h = 0.0f;  // text height
    float m = 0.0f;  // widest advance

    // Sets the font scale and derives both measures from it. Calling it again changes h and m, so
    // gaps that should keep the earlier size must be computed first.
    void SetScale(float scale) {
        font.scale = scale;
        h = scale * font.maxY;
        m = scale * font.maxAdvance;
    }
    [[nodiscard]] float Advance(char c) const { return font.scale * font.advances[static_cast<unsigned char>(c)]; }
    [[nodiscard]] float Width(const std::string& text) const {
        VS_Vec3 size;
        font.Measure(text.c_str(), size);
        return size.x;
    }
    // The position is cut to whole drawing units before the text is drawn.
    void Draw(VS_Canvas& canvas, const std::string& text, double x, double y) {
        font.DrawText(canvas, VS_Vec3{static_cast<float>(trunc32(x)), static_cast<float>(trunc32(y)), 0.0f},
                      text.c_str(), 0.0);
    }
    // "S", "N", "E" and "W" around the rectangle.
    void Compass(VS_Canvas& canvas, double x0, double y0, double x1, double y1) {
        Draw(canvas, "S", -Advance('S') / 2, y0 - 1.1 * h);
        Draw(canvas, "N", -Advance('N') / 2, y1 + 0.1 * h);
        Draw(canvas, "E", x1 + 0.1 * m, -h / 2);
        Draw(canvas, "W", x0 - 1.1 * m, -h / 2);
    }
};

}  // namespace

// The key is this control's own, so dropping its pictures leaves those of other grid controls in
// place.
CGridControl::CGridControl() : m_registryKey(VS_TextureRegistry::Instance().NewKey()) {}

CGridControl::~CGridControl() { VS_TextureRegistry::Instance().RemoveKey(m_registryKey); }

// ---- Commands

void CGridControl::Changed(bool rebuild) {
    if (rebuild) m_pictureValid = false;
    if (m_view != nullptr) m_view->Refresh();
}

// Visibility is not part of the picture, so the recorded one stays usable; the same holds for
// ToggleOverlay.
void CGridControl::ToggleShown() {
    m_shown = !m_shown;
    Changed(false);
}

void CGridControl::ToggleOverlay() {
    m_overlay = m_overlay == 1 ? 0 : 1;
    Changed(false);
}

void CGridControl::ToggleTVSafety() {
    m_tvSafety = !m_tvSafety;
    Changed(true);
}

void CGridControl::ToggleRatioField() {
    m_ratioField = !m_ratioField;
    Changed(true);
}

// The field count is left as it was, which is why the chart enablers test the kind as well as the
// count.
void CGridControl::SetNormalGrid() {
    m_kind = kSquareGrid;
    Changed(true);
}

void CGridControl::Set12FieldChart() {
    m_kind = kFieldChart;
    m_fieldCount = 12;
    Changed(true);
}

void CGridControl::Set16FieldChart() {
    m_kind = kFieldChart;
    m_fieldCount = 16;
    Changed(true);
}

// An unchanged size returns early and keeps the recorded picture. No repaint is requested here, so
// a new size shows with the next one.
void CGridControl::SetSize(std::int32_t size) {
    if (size == m_size) return;
    m_size = size;
    m_pictureValid = false;
}

// ---- Enablers

void CGridControl::UpdateShowHide(GUT_CmdUI& ui) const {
    // The caption names what the command will do next, not the present state: a visible grid
    // offers the hide text.
    ui.text = UT_FormatWString(UT_GetLocalizedString(m_shown ? "IDS_COMMON_SHOWHIDE_HIDE" : "IDS_COMMON_SHOWHIDE_SHOW"),
                               UT_GetLocalizedString("IDS_GRID_SHOWHIDE"));
    ui.Enable(true);
    ui.SetCheck(m_shown, false);
}

void CGridControl::UpdateShowHideMenu(GUT_CmdUI& ui) const {
    UpdateShowHide(ui);
    // Has to follow the shared update, which sets the check from the state. In the menu form the
    // caption alone tells the state.
    ui.SetCheck(false, false);
}

void CGridControl::UpdateOverlay(GUT_CmdUI& ui) const {
    ui.text = UT_GetLocalizedString(m_overlay == 1 ? "IDS_GRID_UNDERLAY" : "IDS_GRID_OVERLAY");
    ui.Enable(true);
    ui.SetCheck(m_overlay == 1, false);
}

void CGridControl::UpdateOverlayMenu(GUT_CmdUI& ui) const {
    UpdateOverlay(ui);
    ui.SetCheck(false, false);
}

void CGridControl::UpdateNormalGrid(GUT_CmdUI& ui) const {
    ui.Enable(true);
    ui.SetCheck(m_kind == kSquareGrid, true);
}

void CGridControl::Update12FieldChart(GUT_CmdUI& ui) const {
    ui.Enable(true);
    ui.SetCheck(m_kind == kFieldChart && m_fieldCount == 12, true);
}

void CGridControl::Update16FieldChart(GUT_CmdUI& ui) const {
    ui.Enable(true);
    ui.SetCheck(m_kind == kFieldChart && m_fieldCount == 16, true);
}

void CGridControl::UpdateTVSafety(GUT_CmdUI& ui) const {
    ui.Enable(true);
    ui.SetCheck(m_tvSafety, true);
}

void CGridControl::UpdateRatioField(GUT_CmdUI& ui) const {
    ui.Enable(true);
    ui.SetCheck(m_ratioField, true);
}

double CGridControl::GetAspectCorrection() const noexcept {
    return m_kind == kSquareGrid ? 1.0 : kAspectCorrection;
}

// ---- Drawing

void CGridControl::DrawUnderlay(GR_GraphicOps& context) {
    if (m_shown && m_overlay == 0) Draw(context);
}

void CGridControl::DrawOverlay(GR_GraphicOps& context) {
    if (m_shown && m_overlay == 1) Draw(context);
}

// The thresholds are inclusive and tested from the finest down: 0.1 gives everything, 0.06 the
// outer numbers, 0.03 the letters and 0.02 only the lines.
std::int32_t CGridControl::LevelOfDetail(double tessellationScale) noexcept {
    if (tessellationScale >= kAllDetail) return kLevelAll;
    if (tessellationScale >= kOuterDetail) return kLevelOuterNumbers;
    if (tessellationScale >= kLetterDetail) return kLevelLetters;
    return kLevelLines;
}

void CGridControl::Draw(GR_GraphicOps& context) {
    VS_Canvas* canvas = context.GetCanvas();
    if (canvas == nullptr) return;
    VS_TextureRegistry& registry = VS_TextureRegistry::Instance();
    // Done before the lookup, since otherwise the stale picture would be found and drawn again.
    if (!m_pictureValid) registry.RemoveKey(m_registryKey);
    // The square grid looks the same at every scale, so it uses the single level 0.
    const std::int32_t level = m_kind == kSquareGrid ? 0 : LevelOfDetail(context.GetTessellationScale());
    VS_ShaderRef picture = registry.FindMatch(m_registryKey, static_cast<float>(level), 2.0f);
    if (!picture) {
        // Set before recording starts, because the old pictures are already gone. If recording
        // fails, nothing is inserted, and the next draw finds no picture and tries again. Further
        // levels are then added without dropping those already recorded.
        m_pictureValid = true;
        if (!canvas->BeginObject(false)) return;
        RecordPicture(*canvas, level);
        UT_SharePtr<VS_CanvasObj> recorded = canvas->EndObject();
        if (!recorded) return;
        picture = recorded;
        registry.Insert(m_registryKey, picture, static_cast<float>(level));
    }
    picture->Draw(context, nullptr, false, VS_Vec3{}, VS_Vec3{}, kDrawMask);
}

void CGridControl::RecordPicture(VS_Canvas& canvas, std::int32_t level) const {
    if (m_kind == kSquareGrid)
        RecordSquareGrid(canvas);
    else
        RecordFieldChart(canvas, level);
}

// Lines run outward from the centre in mirrored pairs, with the border on the half size. For size
// 1000, h is 500 and last is 50 * (10 - 1) = 450, so lines fall at 50 to 450 with dark ones at 200
// and 400. Below size 200, last is zero or negative and only the axes, border and letters are
// recorded.
void CGridControl::RecordSquareGrid(VS_Canvas& canvas) const {
    const std::int32_t e = m_size;
    const std::int32_t h = e / 2;
    const std::int32_t last = kGridStep * (e / 100 - 1);
    // Light lines go first, so the dark ones are drawn over them where they cross. Each pass is
    // one batch in one colour.
    for (const bool dark : {false, true}) {
        beginLines(canvas, dark ? kDarkGrey : kLightGrey, kThinLine);
        for (std::int32_t m = kGridStep; m <= last; m += kGridStep) {
            if ((m % kDarkStep == 0) != dark) continue;
            segment(canvas, m, -h, m, h);
            segment(canvas, -m, -h, -m, h);
            segment(canvas, -h, m, h, m);
            segment(canvas, -h, -m, h, -m);
        }
        canvas.EndPrimitive();
    }
    beginLines(canvas, kDarkGrey, kThickLine);
    segment(canvas, -h, 0, h, 0);
    segment(canvas, 0, h, 0, -h);
    canvas.EndPrimitive();
    // No colour or width is set again, so the border takes the thick dark style of the axes.
    canvas.BeginLineStrip();
    for (const auto& [x, y] : {std::pair{-h, h}, std::pair{h, h}, std::pair{h, -h}, std::pair{-h, -h}, std::pair{-h, h}})
        canvas.AddVertex(VS_Vec3{static_cast<float>(x), static_cast<float>(y), 0.0f});
    canvas.EndPrimitive();

    canvas.AddColor(kLightGrey);
    canvas.SetLineWidth(kThinLine);
    Letters letters;
    letters.SetScale(kLetterScale);
    letters.Compass(canvas, -h, -h, h, h);
    letters.font.scale = 1.0f;
}

// The outline, field lines, axes and diagonals are recorded at every level; text is added as the
// level rises. Size 1200 with 12 fields gives x from -600 to 600 and y from -450 to 450. With 16
// fields the width is 1599, x reaches 799 and y 599, so a single field stays nearly the same size
// in both charts.
void CGridControl::RecordFieldChart(VS_Canvas& canvas, std::int32_t level) const {
    const std::int32_t n = m_fieldCount;
    const std::int32_t width = n == 16 ? trunc32(m_size * kSixteenFieldWidth) : m_size;
    // Integer division cuts toward zero on both sides, so x0 is exactly -x1 even for an odd width.
    const std::int32_t x0 = width / -2;
    const std::int32_t x1 = width / 2;
    const std::int32_t y0 = trunc32(x0 / kChartAspect);
    const std::int32_t y1 = -y0;
    // Multiplies before truncating, so rounding errors do not add up from row to row. As y0 is
    // negative, the result lies below the centre: with y0 -450 and 12 fields, row 1 is at -37 and
    // row 2 at -75. The upper half is its negation.
    const auto rowY = [&](std::int32_t k) { return trunc32(k * (static_cast<double>(y0) / n)); };
    const auto columnX = [&](std::int32_t k) { return trunc32(k * (static_cast<double>(x1) / n)); };

    canvas.AddColor(kDarkGrey);
    canvas.SetLineWidth(kThinLine);
    canvas.BeginLineStrip();
    for (const auto& [x, y] : {std::pair{x0, y0}, std::pair{x1, y0}, std::pair{x1, y1}, std::pair{x0, y1}, std::pair{x0, y0}})
        canvas.AddVertex(VS_Vec3{static_cast<float>(x), static_cast<float>(y), 0.0f});
    canvas.EndPrimitive();

    beginLines(canvas, kDarkGrey, kThinLine);
    for (std::int32_t k = 1; k < n; ++k) {
        const std::int32_t y = rowY(k);
        segment(canvas, x0, y, x1, y);
        segment(canvas, x0, -y, x1, -y);
    }
    for (std::int32_t k = 1; k < n; ++k) {
        const std::int32_t x = columnX(k);
        segment(canvas, x, y0, x, y1);
        segment(canvas, -x, y0, -x, y1);
    }
    canvas.EndPrimitive();

    beginLines(canvas, kDarkGrey, kThickLine);
    segment(canvas, 0, y0, 0, y1);
    segment(canvas, x0, 0, x1, 0);
    canvas.EndPrimitive();

    beginLines(canvas, kLightGrey, kThinLine);
    segment(canvas, x0, y0, x1, y1);
    segment(canvas, x1, y0, x0, y1);
    if (m_tvSafety) {
        // The margin scales the chart's corner coordinates: 0.2 on a chart of 600 by 450 half
        // sizes puts the two lines at y -360 and 360, running from x -480 to 480.
        const float f = 1.0f - m_tvSafetyMargin;
        const auto in = [f](std::int32_t v) { return static_cast<std::int32_t>(f * static_cast<float>(v)); };
        segment(canvas, in(x0), in(y0), in(x1), in(y0));
        segment(canvas, in(x1), in(y1), in(x0), in(y1));
    }
    if (m_ratioField) {
        // The frame keeps the full chart width, so only its height is derived: half width 600
        // divided by 1.777777 gives 337.
        const auto r = static_cast<std::int32_t>(static_cast<float>(x1) / m_ratioFieldAspect);
        segment(canvas, x0, r, x1, r);
        segment(canvas, x0, -r, x1, -r);
    }
    canvas.EndPrimitive();

    // Returns before the font is touched, so there is no scale to restore on this path.
    if (level < kLevelLetters) return;
    Letters letters;
    letters.SetScale(kLetterScale);
    letters.Compass(canvas, x0, y0, x1, y1);
    if (level >= kLevelOuterNumbers) {
        // Taken while the compass letter scale is still set, so the gap of these numbers matches
        // that of the letters although the numbers are smaller.
        const float gx = 0.1f * letters.m;
        const float gy = 0.1f * letters.h;
        letters.SetScale(kOuterNumberScale);
        const float hh = letters.h;
        for (std::int32_t k = 1; k < n; ++k) {
            const std::string text = std::to_string(k);
            const float w = letters.Width(text);
            const std::int32_t y = rowY(k);
            const std::int32_t x = columnX(k);
            // The text width is subtracted on the left side, so numbers of one or two digits end
            // at the same distance from the border.
            letters.Draw(canvas, text, x0 - gx - w, y - hh / 2);
            letters.Draw(canvas, text, x0 - gx - w, -y - hh / 2);
            letters.Draw(canvas, text, x1 + gx, y - hh / 2);
            letters.Draw(canvas, text, x1 + gx, -y - hh / 2);
            letters.Draw(canvas, text, x - w / 2, y0 - hh - gy);
            letters.Draw(canvas, text, -x - w / 2, y0 - hh - gy);
            letters.Draw(canvas, text, x - w / 2, y1 + gy);
            letters.Draw(canvas, text, -x - w / 2, y1 + gy);
        }
        // The border itself is field n, which the loop leaves out; its number goes into the four
        // corners.
        const std::string count = std::to_string(n);
        const float w = letters.Width(count);
        letters.Draw(canvas, count, x0 - w - 0.1 * letters.m, y0 - 1.1 * hh);
        letters.Draw(canvas, count, x1 + 0.1 * letters.m, y0 - 1.1 * hh);
        letters.Draw(canvas, count, x0 - w - 0.1 * letters.m, y1 + 0.1 * hh);
        letters.Draw(canvas, count, x1 + 0.1 * letters.m, y1 + 0.1 * hh);
    }
    if (level >= kLevelAll) {
        letters.SetScale(kInnerNumberScale);
        const float gx = 0.1f * letters.m;
        const float gy = 0.1f * letters.h;
        // Column k and row k meet on the chart's diagonals, and each number is placed beside such
        // a crossing. Horizontally it sits on the side toward the centre, vertically on the side
        // away from it. Since y is negative, the lower pair subtracts the text height and the
        // upper pair starts just above -y.
        for (std::int32_t k = 1; k < n; ++k) {
            const std::string text = std::to_string(k);
            const float w = letters.Width(text);
            const std::int32_t x = columnX(k);
            const std::int32_t y = rowY(k);
            letters.Draw(canvas, text, x - w - gx, y - gy - letters.h);
            letters.Draw(canvas, text, x - w - gx, gy - y);
            letters.Draw(canvas, text, gx - x, y - gy - letters.h);
            letters.Draw(canvas, text, gx - x, gy - y);
        }
    }
    letters.font.scale = 1.0f;
}
