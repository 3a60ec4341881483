/*
 * Draws the strip above the timeline tracks and the zoom bar beside them, and turns mouse presses
 * and drags on them into frame, range and zoom values. A press returns the control that took it,
 * and that pointer comes back as captured in later moves and releases, which is how a control
 * knows a drag is its own. Children change their column or value first and then notify; the two
 * containers listen, convert to frames or pass the code on, and notify their own listeners. Mouse
 * positions and clip areas are in the control's own pixels, while painting adds the origin.
 */
#include "timeline/TL_Rulers.h"

#include "timeline/TL_Bitmap.h"
#include "timeline/TL_IndexMapper.h"
#include "timeline/TL_PaintContext.h"

#include "platform/UT_TimeUnits.h"

#include <algorithm>

namespace {

constexpr std::int32_t kRulerLabelPixels = 10;
constexpr std::int32_t kRangeMarkTextPixels = 12;
// Pixels either side of a handle at most, however wide the cells grow.
constexpr std::int32_t kRangeHandleMaxTolerance = 4;
constexpr std::int32_t kRulerResizeCursor = 0;

// Without a window, or with one that has no implementation yet, nothing is captured; the press
// still returns its control, so the caller's handling does not depend on this.
void RulerCapture(const TL_VisualControl& control) {
    TL_BasicWindow* window = control.GetBasicWindow();
    if (window != nullptr && window->GetBasicImplementation() != nullptr) window->Capture();
}

void RulerResizeCursor(const TL_VisualControl& control) {
    TL_BasicWindow* window = control.GetBasicWindow();
    if (window != nullptr && window->GetBasicImplementation() != nullptr) window->SetCursor(kRulerResizeCursor);
}

// The zoom bar's magnifier, shared by every window that shows one.
TL_Bitmap& MagnifierPicture() {
    // Made on the first call and kept until the program ends. It gets its implementation in
    // TL_TimelineBar::Paint, once a window can create one.
    static TL_Bitmap picture;
    return picture;
}

}  // namespace

// ---- TL_Ruler ----

TL_Ruler::TL_Ruler(TL_VisualControl* parent) : TL_GenericVisualControl(parent) { SetSize(0, kHeight); }

void TL_Ruler::Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY, std::int32_t clipX,
                     std::int32_t /*clipY*/, std::int32_t clipWidth, std::int32_t /*clipHeight*/) {
    // The width divides below, so a zero or negative one must leave first.
    const std::int32_t w = m_cellWidth;
    if (w <= 0) return;
    const std::int32_t first = clipX / w;
    // Rounds up and goes one column further: with 16-pixel cells, clipX 0 and clipWidth 160, 175 /
    // 16 gives 10, so columns 0 to 10 are painted although column 10 starts at pixel 160.
    const std::int32_t last = (clipX + w + clipWidth - 1) / w;
    if (last < first) return;
    const std::int32_t x0 = originX + GetX();
    const std::int32_t y0 = originY + GetY();
    const std::int32_t height = GetHeight();
    const UT_TimeUnits& units = UT_TimeUnits::Instance();
    const TL_Colour line = context.LineColor();
    for (std::int32_t column = first; column <= last; ++column) {
        // Where a mapper puts several frames in one column, the last of them decides whether the
        // column is labelled and with which number.
        const std::int32_t frame = m_mapper != nullptr ? m_mapper->ColumnToLastFrame(column) : column;
        if (units.IsMajorMark(frame)) {
            const UT_String text = units.FormatFrame(frame);
            std::int32_t textWidth = 0;
            std::int32_t textHeight = 0;
            context.MeasureText(kRulerLabelPixels, text, textWidth, textHeight, 0);
            context.DrawText(x0 + column * w + w / 2 - textWidth / 2, y0 + 1, kRulerLabelPixels, text, line, 0);
        }
        // The tick stands on the cell's last pixel column, so it marks the end of the frame and
        // not its start. At height 23 it runs from y 20 up to y 17.
        const std::int32_t tickX = x0 + column * w + w - 1;
        context.DrawLine(tickX, y0 + height - 3, tickX, y0 + height - 6, line);
    }
}

// ---- TL_DragSelector ----

bool TL_DragSelector::HitTest(std::int32_t x, std::int32_t y) const {
    // The right edge is excluded, so neighbouring cells never both claim a pixel: index 3 at width
    // 16 covers x 48 to 63.
    return m_index * m_cellWidth <= x && x < (m_index + 1) * m_cellWidth && y >= 0 && y < GetHeight();
}

// Works for any index, selected or not, which lets SetIndex use it for the cell being left and for
// the one being entered.
void TL_DragSelector::InvalidateCell(std::int32_t index) {
    TL_BasicWindow* window = GetBasicWindow();
    if (window == nullptr || window->GetBasicImplementation() == nullptr) return;
    TL_Rect area;
    ToWindowRect(area, TL_Rect{index * m_cellWidth, 0, (index + 1) * m_cellWidth, GetHeight()});
    if (!area.IsEmpty()) window->InvalidateRect(area);
}

// Stores the index as given, without clamping to the limits and without notifying, so code that
// sets the marker does not trigger its own listeners. Clamping and Tracking belong to SelectAt.
void TL_DragSelector::SetIndex(std::int32_t index, bool repaint) {
    // Must run before m_index changes, else the old marker would stay on the screen.
    if (repaint) InvalidateCell(m_index);
    m_index = index;
    if (repaint) InvalidateCell(m_index);
}

bool TL_DragSelector::SelectAt(std::int32_t x) {
    if (m_cellWidth <= 0) return false;
    // A captured drag can move left of the control; such negative positions count as column 0.
    std::int32_t column = std::max(x, 0) / m_cellWidth;
    // The minimum is applied last and so wins when the limits cross. A ruler of width 0 sets the
    // maximum to 0 / 16 - 1 = -1, and the result is still column 0; std::clamp would have
    // undefined behaviour with such limits.
    column = std::max(std::min(column, m_maximum), m_minimum);
    // Moves within one cell end here, so a drag notifies once per column change and not once per
    // mouse move.
    if (column == m_index) return false;
    SetIndex(column, true);
    Notify(TL_NotifyCode::Tracking);
    return true;
}

// The column is selected before the capture and before DragBegin, so a press on another column
// sends Tracking first and DragBegin second.
TL_VisualControl* TL_DragSelector::OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& /*modifiers*/) {
    if (!Contains(x, y)) return nullptr;
    SelectAt(x);
    RulerCapture(*this);
    Notify(TL_NotifyCode::DragBegin);
    return this;
}

void TL_DragSelector::OnLeftRelease(std::int32_t x, std::int32_t /*y*/, const PL_KeyModifiers& /*modifiers*/,
                                    TL_VisualControl* captured) {
    if (captured != this) return;
    Notify(TL_NotifyCode::DragEnd);
    SelectAt(x);
}

void TL_DragSelector::OnMouseMove(std::int32_t x, std::int32_t /*y*/, const PL_KeyModifiers& /*modifiers*/,
                                  TL_VisualControl* captured) {
    if (captured == this) SelectAt(x);
}

// ---- TL_CurrentFrameSelector ----

void TL_CurrentFrameSelector::Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY,
                                    std::int32_t /*clipX*/, std::int32_t /*clipY*/, std::int32_t /*clipWidth*/,
                                    std::int32_t /*clipHeight*/) {
    // The marker is at most 7 pixels wide and centred in wider cells. At width 16 it spans cell +
    // 4 to cell + 10 with its middle at cell + 7; at width 5 it starts at the cell's left edge and
    // spans cell to cell + 3, leaving the tick's pixel free.
    const std::int32_t w = GetCellWidth();
    const std::int32_t x0 = originX + GetX();
    const std::int32_t y0 = originY + GetY();
    const std::int32_t cell = x0 + GetIndex() * w;
    const std::int32_t left = cell + (w >= 8 ? (w - 8) / 2 : 0);
    const std::int32_t right = left + std::min(w - 1, 7) - 1;
    const std::int32_t middle = cell + (w - 2) / 2;
    const std::int32_t top = y0;
    const std::int32_t bottom = y0 + GetHeight() - 1;
    const TL_Colour marker = context.MarkerColor();
    const TL_Point outline[] = {{left, top}, {right, top}, {right, bottom}, {middle, bottom}, {left, bottom}};
    context.FillPolygon(outline, 5, marker);
    context.DrawLine(left, top, right, top, marker);
    context.DrawLine(left, top, left, bottom, marker);
    context.DrawLine(right, top + 1, right, bottom, marker);
    context.DrawLine(right, bottom, middle, bottom, marker);
    context.DrawLine(middle, bottom, left, bottom, marker);
}

TL_VisualControl* TL_CurrentFrameSelector::OnLeftPress(std::int32_t x, std::int32_t y,
                                                       const PL_KeyModifiers& /*modifiers*/) {
    if (!Contains(x, y)) return nullptr;
    SelectAt(x);
    RulerCapture(*this);
    Notify(TL_NotifyCode::DragBegin);
    // Sent even when the press hit the column already selected, where SelectAt stays silent;
    // TL_TimelineRuler takes its current frame from this code. A press on another column therefore
    // sends Tracking twice, once on either side of DragBegin.
    Notify(TL_NotifyCode::Tracking);
    return this;
}

void TL_CurrentFrameSelector::OnLeftRelease(std::int32_t x, std::int32_t /*y*/, const PL_KeyModifiers& /*modifiers*/,
                                            TL_VisualControl* captured) {
    if (captured != this) return;
    // Selects before DragEnd, so a listener that acts on the end of the drag already has the final
    // column.
    SelectAt(x);
    Notify(TL_NotifyCode::DragEnd);
}

// Runs the position through SelectAt again as a move would; repeats in the same column change
// nothing and send nothing.
void TL_CurrentFrameSelector::OnTimer(std::int32_t x, std::int32_t /*y*/, const PL_KeyModifiers& /*modifiers*/,
                                      TL_VisualControl* captured) {
    if (captured == this) SelectAt(x);
}

// ---- TL_RangeBar ----

TL_RangeBar::TL_RangeBar(TL_VisualControl* parent) : TL_GenericVisualControl(parent) { SetSize(0, TL_Ruler::kHeight); }

std::int32_t TL_RangeBar::GetHandleTolerance() const noexcept {
    // Half a cell at most keeps the two grab zones apart, since the handles stand at least one
    // cell from each other while start <= end. Width 16 gives 4 pixels, width 5 gives 2, and width
    // 1 gives 0, where no handle can be grabbed.
    return std::min(m_cellWidth / 2, kRangeHandleMaxTolerance);
}

bool TL_RangeBar::HitsHandle(std::int32_t handleX, std::int32_t x, std::int32_t y) const {
    const std::int32_t t = GetHandleTolerance();
    return handleX - t <= x && x < handleX + t && y >= 0 && y < GetHeight();
}

bool TL_RangeBar::HitTest(std::int32_t x, std::int32_t y) const {
    if (m_inactive) return false;
    // The end handle stands on the right edge of the end column, hence the + 1: columns 2 to 5 at
    // width 16 put the handles at x 32 and x 96. Paint draws its marks at the same places.
    return HitsHandle(m_cellWidth * (m_end + 1), x, y) || HitsHandle(m_cellWidth * m_start, x, y);
}

TL_VisualControl* TL_RangeBar::OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& /*modifiers*/) {
    if (m_inactive) return nullptr;
    if (HitsHandle(m_cellWidth * (m_end + 1), x, y)) {
        m_dragged = 1;
    } else if (HitsHandle(m_cellWidth * m_start, x, y)) {
        m_dragged = 0;
    } else {
        // A press on the band between the handles is not taken, and m_dragged keeps its former
        // value.
        return nullptr;
    }
    RulerResizeCursor(*this);
    RulerCapture(*this);
    return this;
}

void TL_RangeBar::OnMouseMove(std::int32_t x, std::int32_t y, const PL_KeyModifiers& /*modifiers*/,
                              TL_VisualControl* captured) {
    if (captured == this) {
        // Set on every move of the drag, because the pointer may be far from the handle by then,
        // where the HitTest below would not set it.
        RulerResizeCursor(*this);
        MoveDraggedHandle(x);
    }
    if (HitTest(x, y)) RulerResizeCursor(*this);
}

void TL_RangeBar::OnLeftRelease(std::int32_t x, std::int32_t /*y*/, const PL_KeyModifiers& /*modifiers*/,
                                TL_VisualControl* captured) {
    if (captured == this) MoveDraggedHandle(x);
}

void TL_RangeBar::MoveDraggedHandle(std::int32_t x) {
    if (m_cellWidth <= 0) return;
    if (m_dragged == 1) {
        // Holds the end to the last column: at width 1600 and 16-pixel cells, x 2000 becomes 1599
        // / 16 = 99. A position left of the control may give a negative column, which SetEnd
        // raises to the start.
        SetEnd(std::min(x, GetWidth() - 1) / m_cellWidth);
    } else {
        // Positions left of the control give column 0; SetStart does the limiting against the end.
        SetStart(std::max(x, 0) / m_cellWidth);
    }
}

// Limited to the end column, so the handles can meet on one column but not cross. The column is
// stored before Notify because the listening ruler reads GetStart back during the call.
void TL_RangeBar::SetStart(std::int32_t column) {
    if (column < 0) return;
    m_start = std::min(column, m_end);
    Invalidate();
    Notify(TL_NotifyCode::Changed);
}

void TL_RangeBar::SetEnd(std::int32_t column) {
    if (column == m_end) return;
    // Limited to the start column, so a range keeps at least one column: with start 4, column 2
    // gives end 4.
    m_end = std::max(column, m_start);
    Invalidate();
    Notify(TL_NotifyCode::Changed);
}

void TL_RangeBar::Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY, std::int32_t /*clipX*/,
                        std::int32_t /*clipY*/, std::int32_t clipWidth, std::int32_t /*clipHeight*/) {
    const std::int32_t x0 = originX + GetX();
    const std::int32_t y0 = originY + GetY();
    const std::int32_t height = GetHeight();
    const TL_Colour fill = context.FillColor();
    const TL_Colour line = context.LineColor();
    // The background and the two lines run from x 0 across clipWidth, not from x0, so they fill
    // the strip however far the ruler is scrolled. At height 23 the fill covers rows 1 to 20 and
    // the lines rows 21 and 22.
    context.FillRect(0, y0 + 1, clipWidth, height - 3, fill);
    context.DrawLine(0, y0 + height - 1, clipWidth, y0 + height - 1, line);
    context.DrawLine(0, y0 + height - 2, clipWidth, y0 + height - 2, line);
    std::int32_t textWidth = 0;
    std::int32_t h = 0;
    // Measured for its height alone: h sets the thickness of the band and the size of the handle
    // marks.
    context.MeasureText(kRangeMarkTextPixels, UT_String(std::u16string(u"A")), textWidth, h, 0);

    std::int32_t left = x0 + m_start * m_cellWidth;
    // The end column belongs to the range, hence the + 1: columns 2 to 5 at width 16 make 4 * 16 =
    // 64 pixels.
    std::int32_t length = m_cellWidth * (m_end - m_start + 1);
    if ((left >= 0 || left + length >= 0) && (clipWidth >= left || clipWidth >= left + length)) {
        // Cuts off what lies left of x 0: left -20 with length 64 becomes left 0 with length 44.
        // The right side is cut in the DrawBar call.
        if (left < 0 && left + length > 0) {
            length += left;
            left = 0;
        }
        context.DrawBar(left, y0 + height - h - 7, std::min(length, clipWidth - left), h, line, fill, line, true, true,
                        true, true, 0);
    }
    // The marks are left out where HitTest and OnLeftPress refuse the handles too.
    if (m_inactive) return;
    // Centres the diamonds on the band. With height 23 and h 16 the band covers y 0 to 16 and a
    // diamond y 4 to 12, reaching q = 4 pixels to either side of its handle.
    const std::int32_t top = static_cast<std::int32_t>(y0 + (height - 7) - 0.75 * h);
    const std::int32_t q = h / 4;
    const TL_Colour black = TL_MakeColour(0, 0, 0);
    const std::int32_t e = x0 + (m_end + 1) * m_cellWidth;
    const TL_Point endMark[] = {{e, top}, {e - q, top + q}, {e, top + h / 2}, {e + q, top + q}};
    context.FillPolygon(endMark, 4, black);
    const std::int32_t s = x0 + m_start * m_cellWidth;
    const TL_Point startMark[] = {{s, top}, {s + q, top + q}, {s, top + h / 2}, {s - q, top + q}};
    context.FillPolygon(startMark, 4, black);
}

// ---- TL_TimelineRuler ----

TL_TimelineRuler::TL_TimelineRuler(TL_VisualControl* parent) : TL_GenericVisualControl(parent) {
    m_rangeBar.SetParent(this);
    m_ruler.SetParent(this);
    m_selector.SetParent(this);
    // The frame ruler takes no input, so the ruler listens to the range bar and the marker alone.
    m_rangeBar.AddListener(this);
    m_selector.AddListener(this);
    // Naming the class makes plain that no override of a derived class runs from a constructor.
    TL_TimelineRuler::SetSize(0, TL_Ruler::kHeight);
}

// The children are plain members, so each is handed the window here; without it their repaints,
// cursor and capture would do nothing.
void TL_TimelineRuler::SetWindow(TL_Window* window) {
    TL_GenericVisualControl::SetWindow(window);
    m_rangeBar.SetWindow(window);
    m_ruler.SetWindow(window);
    m_selector.SetWindow(window);
}

void TL_TimelineRuler::SetSize(std::int32_t width, std::int32_t height) {
    TL_GenericVisualControl::SetSize(width, height);
    m_rangeBar.SetSize(width, height);
    m_ruler.SetSize(width, height);
    m_selector.SetSize(width, height);
    // The last whole column: width 1600 and 16-pixel cells give 99. The cell width is the one the
    // frame ruler holds at this moment, so SetCellWidth has to set the maximum again.
    const std::int32_t cell = m_ruler.GetCellWidth();
    if (cell > 0) m_selector.SetMaximum(width / cell - 1);
}

// Columns are stored in the children when a frame is set, so after a change of mapper they stay as
// they were until SetCellWidth or the frame setters run again.
std::int32_t TL_TimelineRuler::ToColumn(std::int32_t frame) const {
    const TL_IndexMapper* mapper = m_ruler.GetMapper();
    return mapper != nullptr ? mapper->FrameToColumn(frame) : frame;
}

std::int32_t TL_TimelineRuler::ToFirstFrame(std::int32_t column) const {
    const TL_IndexMapper* mapper = m_ruler.GetMapper();
    return mapper != nullptr ? mapper->ColumnToFirstFrame(column) : column;
}

// Keeps the exact frame, even where its column stands for several; a drag of the marker replaces
// it with the first frame of the column reached.
void TL_TimelineRuler::SetCurrentFrame(std::int32_t frame, bool repaint) {
    m_currentFrame = frame;
    m_selector.SetIndex(ToColumn(frame), repaint);
}

// Neither repaints nor notifies, and does not hold the start against the end; those steps belong
// to TL_RangeBar::SetStart, the path a drag takes.
void TL_TimelineRuler::SetStartFrame(std::int32_t frame) {
    m_startFrame = frame;
    m_rangeBar.SetStartColumn(ToColumn(frame));
}

void TL_TimelineRuler::SetEndFrame(std::int32_t frame) {
    m_endFrame = frame;
    m_rangeBar.SetEndColumn(ToColumn(frame));
}

void TL_TimelineRuler::SetContentEnd(std::int32_t frame) {
    m_contentEnd = frame;
    m_rangeBar.SetContentEnd(ToColumn(frame));
}

// The frame count must be set beforehand, as SetFrameCount only stores it. Going from 16 to 8
// pixels with 100 frames, the resize to 800 first computes a last column of 800 / 16 - 1 = 49 from
// the old width; the line further down corrects it to 99.
void TL_TimelineRuler::SetCellWidth(std::int32_t width) {
    SetSize(m_frameCount * width, TL_Ruler::kHeight);
    m_rangeBar.SetSize(GetWidth(), GetHeight());
    m_ruler.SetSize(GetWidth(), GetHeight());
    m_selector.SetSize(GetWidth(), GetHeight());
    m_rangeBar.SetCellWidth(width);
    m_ruler.SetCellWidth(width);
    m_selector.SetCellWidth(width);
    // The marker's last column follows the new width, not the one the resize saw.
    if (width > 0) m_selector.SetMaximum(GetWidth() / width - 1);
    // The columns are worked out afresh from the frames kept here, not from the children's old
    // columns, so zooming does not make the values drift. Nothing is repainted; that is left to
    // the caller.
    m_selector.SetIndex(ToColumn(m_currentFrame), false);
    m_rangeBar.SetStartColumn(ToColumn(m_startFrame));
    m_rangeBar.SetEndColumn(ToColumn(m_endFrame));
    m_rangeBar.SetContentEnd(ToColumn(m_contentEnd));
}

std::int32_t TL_TimelineRuler::GetRequiredWidth() const {
    // Reaches the first pixel of the furthest of the three columns: with the end at 50, the others
    // below it and 16-pixel cells, 801.
    return m_ruler.GetCellWidth() * std::max({m_rangeBar.GetStart(), m_rangeBar.GetEnd(), m_selector.GetIndex()}) + 1;
}

void TL_TimelineRuler::Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY,
                             std::int32_t clipX, std::int32_t clipY, std::int32_t clipWidth, std::int32_t clipHeight) {
    const std::int32_t x0 = originX + GetX();
    const std::int32_t y0 = originY + GetY();
    // The order is the stacking: the range bar fills the background and has to come first, else it
    // would cover the numbers and ticks; the marker comes last and lies on top.
    TL_VisualControl* children[] = {&m_rangeBar, &m_ruler, &m_selector};
    for (TL_VisualControl* child : children)
        child->Paint(context, x0, y0, clipX - child->GetX(), clipY - child->GetY(), clipWidth, clipHeight);
}

TL_VisualControl* TL_TimelineRuler::OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) {
    // The marker wins where it overlaps a handle. With the marker and the start both on column 2
    // at width 16, x 30 grabs the handle and x 34 the marker. Presses elsewhere go to the marker,
    // which jumps there. x and y pass unchanged because the children share this control's
    // rectangle.
    if (m_rangeBar.HitTest(x, y) && !m_selector.HitTest(x, y)) return m_rangeBar.OnLeftPress(x, y, modifiers);
    return m_selector.OnLeftPress(x, y, modifiers);
}

void TL_TimelineRuler::OnLeftRelease(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                                     TL_VisualControl* captured) {
    if (captured == &m_selector) m_selector.OnLeftRelease(x, y, modifiers, captured);
    else if (captured == &m_rangeBar) m_rangeBar.OnLeftRelease(x, y, modifiers, captured);
}

void TL_TimelineRuler::OnMouseMove(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                                   TL_VisualControl* captured) {
    if (captured == &m_selector) {
        m_selector.OnMouseMove(x, y, modifiers, captured);
        return;
    }
    const std::int32_t cell = m_ruler.GetCellWidth();
    // Over the marker's column a press would take the marker, so the resize cursor is not offered
    // there. A running drag of a handle goes on regardless.
    if (captured != &m_rangeBar && cell > 0 && x / cell == m_selector.GetIndex()) return;
    m_rangeBar.OnMouseMove(x, y, modifiers, captured);
}

void TL_TimelineRuler::OnTimer(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                               TL_VisualControl* captured) {
    if (captured == &m_selector) m_selector.OnTimer(x, y, modifiers, captured);
}

void TL_TimelineRuler::OnNotify(TL_Notifier& sender, int code) {
    if (&sender == &m_selector) {
        // DragBegin and DragEnd leave the frame alone and are just passed on.
        if (code == static_cast<int>(TL_NotifyCode::Tracking)) m_currentFrame = ToFirstFrame(m_selector.GetIndex());
    } else if (&sender == &m_rangeBar) {
        m_startFrame = ToFirstFrame(m_rangeBar.GetStart());
        m_endFrame = ToFirstFrame(m_rangeBar.GetEnd());
    }
    // Comes after the frames are updated, so listeners that ask for them during the call get the
    // new ones.
    Notify(code);
}

// ---- TL_ScaleFactorSelector ----

TL_ScaleFactorSelector::TL_ScaleFactorSelector(TL_VisualControl* parent) : TL_GenericVisualControl(parent) {
    SetSize(61, 16);
}

void TL_ScaleFactorSelector::SetStop(std::int32_t index, std::int32_t value) {
    if (index < 0) return;
    // Starting from the default stops 5 and 48, SetStop(0, 0) clears the list and stores 0, then
    // SetStop(1, 100) appends 100. An index past the end of the list is ignored, so stops have to
    // be given in order.
    if (static_cast<std::size_t>(index) < m_stops.size()) m_stops.clear();
    if (m_stops.size() == static_cast<std::size_t>(index)) m_stops.push_back(value);
}

std::int32_t TL_ScaleFactorSelector::Stop(std::size_t index) const noexcept {
    // A missing stop counts as 0; with both missing, Paint sees a span of 0 and does not divide by
    // it.
    return index < m_stops.size() ? m_stops[index] : 0;
}

void TL_ScaleFactorSelector::SetValueFromPixel(std::int32_t x) {
    // A drag past either end stays at that end's stop. With stops 0 and 100, x 29 lies 24 pixels
    // along the track and gives 50.
    const std::int32_t p = std::clamp(x - kTrackLeft, 0, kTrackLength);
    const std::int32_t stop0 = Stop(0);
    const std::int32_t stop1 = Stop(1);
    // Real division: the pixel's share of the track, not its integer quotient.
    m_value = static_cast<std::int32_t>(static_cast<float>(stop1 - stop0) *
                                            (static_cast<float>(p) / static_cast<float>(kTrackLength)) +
                                        static_cast<float>(stop0));
    Invalidate();
    Notify(TL_NotifyCode::Changed);
}

TL_VisualControl* TL_ScaleFactorSelector::OnLeftPress(std::int32_t x, std::int32_t y,
                                                      const PL_KeyModifiers& /*modifiers*/) {
    // Accepts y 1 to 12, the rows the knob covers; the stop marks below it do not react.
    if (x < 0 || x >= GetWidth() || y <= 0 || y >= 13) return nullptr;
    SetValueFromPixel(x);
    RulerCapture(*this);
    return this;
}

void TL_ScaleFactorSelector::OnMouseMove(std::int32_t x, std::int32_t /*y*/, const PL_KeyModifiers& /*modifiers*/,
                                         TL_VisualControl* captured) {
    if (captured == this) SetValueFromPixel(x);
}

void TL_ScaleFactorSelector::OnLeftRelease(std::int32_t x, std::int32_t /*y*/, const PL_KeyModifiers& /*modifiers*/,
                                           TL_VisualControl* captured) {
    if (captured == this) SetValueFromPixel(x);
}

void TL_ScaleFactorSelector::Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY,
                                   std::int32_t /*clipX*/, std::int32_t /*clipY*/, std::int32_t /*clipWidth*/,
                                   std::int32_t /*clipHeight*/) {
    const std::int32_t x0 = originX + GetX();
    const std::int32_t y0 = originY + GetY();
    const TL_Colour line = context.LineColor();
    const TL_Colour fill = context.FillColor();
    context.DrawLine(x0 + 5, y0 + 8, x0 + 55, y0 + 8, line);
    context.DrawLine(x0 + 5, y0 + 9, x0 + 55, y0 + 9, line);
    const std::int32_t count = m_stopCount;
    for (std::int32_t i = 0; i < count; ++i) {
        // A single stop has no gaps to divide the track by, so its step is 0. With two stops the
        // marks fall on x0 + 6 and x0 + 54, right under the knob's tip at k + 1 in its end
        // positions.
        const float step = count > 1 ? 48.0f / static_cast<float>(count - 1) : 0.0f;
        const auto tickX = static_cast<std::int32_t>(static_cast<float>(i) * step + static_cast<float>(x0 + 5) + 1.0f);
        context.DrawLine(tickX, y0 + 13, tickX, y0 + 14, line);
    }
    const std::int32_t span = Stop(1) - Stop(0);
    // Multiplies before dividing, as the integer quotient of value and span would be 0 nearly
    // everywhere: 50 of 100 gives 50 * 48 / 100 = 24. The value is not clamped, so one set outside
    // the stops puts the knob off the track.
    const std::int32_t o = span != 0 ? (m_value - Stop(0)) * kTrackLength / span : 0;
    const std::int32_t k = x0 + kTrackLeft + o;
    context.FillRect(k, y0 + 2, 3, 8, fill);
    context.FillRect(k + 1, y0 + 9, 1, 1, fill);
    context.DrawLine(k - 1, y0 + 1, k + 3, y0 + 1, line);
    context.DrawLine(k - 1, y0 + 2, k - 1, y0 + 9, line);
    context.FillRect(k, y0 + 10, 1, 1, line);
    context.DrawLine(k + 3, y0 + 2, k + 3, y0 + 9, line);
    context.FillRect(k + 2, y0 + 10, 1, 1, line);
    context.DrawLine(k + 1, y0 + 11, k + 1, y0 + 12, line);
}

// ---- TL_TimelineBar ----

TL_TimelineBar::TL_TimelineBar(TL_VisualControl* parent) : TL_GenericVisualControl(parent) {
    m_selector.SetStopCount(2);
    m_selector.SetStop(0, 0);
    m_selector.SetStop(1, 100);
    m_selector.SetContinuous(true);
    m_selector.SetParent(this);
    m_selector.AddListener(this);
    // The x set here is kept by SetSize, which works out only y; the bar's width then has room for
    // the magnifier on the left.
    m_selector.SetPosition(kSelectorLeft, 0);
    TL_TimelineBar::SetSize(m_selector.GetWidth() + kSelectorLeft, m_selector.GetHeight());
}

void TL_TimelineBar::SetWindow(TL_Window* window) {
    m_selector.SetWindow(window);
    TL_GenericVisualControl::SetWindow(window);
}

void TL_TimelineBar::SetSize(std::int32_t width, std::int32_t height) {
    TL_GenericVisualControl::SetSize(width, height);
    // Centres the slider below the one-pixel line on top: height 23 and a 16-pixel slider give y
    // 4.
    m_selector.SetPosition(m_selector.GetX(), (height - m_selector.GetHeight() - 1) / 2 + 1);
}

void TL_TimelineBar::Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY, std::int32_t clipX,
                           std::int32_t clipY, std::int32_t clipWidth, std::int32_t clipHeight) {
    const std::int32_t x0 = originX + GetX();
    const std::int32_t y0 = originY + GetY();
    const std::int32_t width = GetWidth();
    const std::int32_t height = GetHeight();
    context.DrawLine(x0, y0, x0 + width - 1, y0, context.LineColor());
    context.FillRect(x0, y0 + 1, width, height - 1, context.FillColor());
    TL_Bitmap& picture = MagnifierPicture();
    // The picture can be created only through a window's implementation. Until there is one the
    // bar is painted without it, and the next paint tries again.
    if (picture.GetImplementation() == nullptr) {
        TL_BasicWindow* window = GetBasicWindow();
        TL_BasicWindowImplementation* native = window != nullptr ? window->GetBasicImplementation() : nullptr;
        if (native != nullptr) picture.SetImplementation(native->CreateBitmap(TL_PictureId::kMagnifier));
    }
    if (picture.GetImplementation() != nullptr)
        context.DrawBitmap(x0 + 5, y0 + (height - picture.GetHeight()) / 2, picture);
    m_selector.Paint(context, x0, y0, clipX - m_selector.GetX(), clipY - m_selector.GetY(), clipWidth, clipHeight);
}

TL_VisualControl* TL_TimelineBar::OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) {
    const std::int32_t sx = m_selector.GetX();
    const std::int32_t sy = m_selector.GetY();
    if (x < sx || x >= sx + m_selector.GetWidth() || y < sy || y >= sy + m_selector.GetHeight()) return nullptr;
    // The slider, not the bar, is returned and so becomes the captured control, which its own move
    // and release handlers test for.
    return m_selector.OnLeftPress(x - sx, y - sy, modifiers);
}

void TL_TimelineBar::OnLeftRelease(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                                   TL_VisualControl* captured) {
    // Passed on without a bounds test, so a drag that leaves the slider still ends properly.
    m_selector.OnLeftRelease(x - m_selector.GetX(), y - m_selector.GetY(), modifiers, captured);
}

void TL_TimelineBar::OnMouseMove(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                                 TL_VisualControl* captured) {
    m_selector.OnMouseMove(x - m_selector.GetX(), y - m_selector.GetY(), modifiers, captured);
}

// Sent again in the bar's name, so its listeners can ask it for the new cell width and need not
// know the slider.
void TL_TimelineBar::OnChanged(TL_Notifier& /*sender*/) { Notify(TL_NotifyCode::Changed); }

std::int32_t TL_TimelineBar::GetCellWidth() const noexcept {
    const std::int32_t value = m_selector.GetValue();
    // Maps 0 to 5 pixels, 50 to 50 * 25 / 100 + 5 = 17 and 100 to 30.
    return value < 0 ? 5 : value * 25 / 100 + 5;
}

// Four slider units make one pixel, so a width comes back unchanged from GetCellWidth: 16 stores
// 44, and 44 * 25 / 100 + 5 is 16. Widths below 5 store a negative value and read as 5. Listeners
// are not notified.
void TL_TimelineBar::SetCellWidth(std::int32_t width) noexcept { m_selector.SetValue((width - 5) * 100 / 25); }

std::int32_t TL_TimelineBar::GetStopCount() const noexcept {
    // A continuous slider has no separate steps to report, hence 0, although its two stops still
    // bound the value.
    return m_selector.IsContinuous() ? 0 : m_selector.GetStopCount();
}
