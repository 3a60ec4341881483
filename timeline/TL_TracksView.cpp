/*
 * Assembles a timeline pane from a scrolled ruler, a scrolled tracks area and a zoom bar, and
 * keeps their widths, scroll offsets and cell widths in step. Input reaches the pane in window
 * coordinates and is passed on in each control's own. The controls report back through OnNotify,
 * which resizes the content, matches the scroll positions and tells the pane's own listeners. The
 * ruler holds the current frame and the playback range, and the ruler and tracks share one frame
 * mapper. Initialise must supply a window implementation before the dialogs or the button picture
 * can work.
 */
#include "timeline/TL_TracksView.h"

#include "timeline/TL_LayerList.h"

#include "platform/UT_LocalizedString.h"

#include <algorithm>

namespace {

// Names the string table that the dialog texts and the split button's tool tip are looked up in.
constexpr const char* kTracksStrings = "TL_Strings";
// The picture of the split button in the window's picture table.

}  // namespace

// The tracks control takes its first cell width from the ruler, so m_ruler must stay declared
// before m_tracks: members are built in declaration order, whatever the initialiser list says.
TL_TracksView::TL_TracksView(bool split) : m_tracks(m_ruler.GetCellWidth()) {
    if (split) m_splitButton = std::make_unique<TL_ImageButton>();
    // Both controls point at the one mapper held here, so a change made in Rezoom reaches them
    // together and frames stay lined up between ruler and tracks.
    m_ruler.SetMapper(&m_mapper);
    m_tracks.SetMapper(&m_mapper);
    m_ruler.SetSize(m_tracks.GetWidth(), TL_Ruler::kHeight);
    m_tracks.SetCellWidth(m_ruler.GetCellWidth());
    m_tracks.AddListener(this);
    m_ruler.AddListener(this);
    m_strip.AddListener(this);
    m_rows.AddListener(this);
    m_zoomBar.AddListener(this);
    if (m_splitButton != nullptr) m_splitButton->AddListener(this);
    // The strip and the rows area are windows onto larger controls: the strip shows part of the
    // ruler, the rows area part of the tracks. Scrolling moves the view, not the pane's layout.
    m_strip.SetReferenced(&m_ruler);
    m_rows.SetContent(&m_tracks);
    m_zoomBar.SetCellWidth(m_ruler.GetCellWidth());
}

TL_TracksView::~TL_TracksView() = default;

void TL_TracksView::Initialise(std::unique_ptr<TL_WindowImplementation> implementation) {
    // The implementation goes in first because the split button's bitmap is created through it
    // further down.
    SetImplementation(std::move(implementation));
    m_rows.SetWindow(this);
    m_rows.SetPosition(0, TL_Ruler::kHeight);
    // One horizontal scroll step is one column and one vertical step one row. Rezoom has to set
    // the horizontal step again, since the cell width changes there.
    m_rows.SetHorizontalStep(m_ruler.GetCellWidth());
    m_rows.SetVerticalStep(TL_TracksControl::kRowHeight);
    m_ruler.SetWindow(this);
    m_ruler.SetPosition(0, 0);
    m_strip.SetWindow(this);
    m_strip.SetPosition(0, 0);
    m_zoomBar.SetWindow(this);
    if (m_splitButton != nullptr) {
        m_splitButton->SetWindow(this);
        // Without a basic implementation the picture object is still given to the button, but no
        // bitmap is created for it.
        if (TL_BasicWindowImplementation* native = GetBasicImplementation())
            m_splitPicture.SetImplementation(native->CreateBitmap(TL_PictureId::kSeparateView));
        m_splitButton->SetPicture(&m_splitPicture);
    }
}

void TL_TracksView::SetLayerList(TL_LayerList* list) {
    // Stored before the tracks control gets the list, because a notification from that control
    // runs UpdateContentSize, which reads m_list. Null detaches the list; otherwise the caller
    // keeps it alive while it is set here.
    m_list = list;
    m_tracks.SetLayerList(list);
    // A missing list, or one that reports a negative end frame, gives a content end of 0.
    m_ruler.SetContentEnd(list != nullptr ? std::max(list->GetEndFrame(true), 0) : 0);
}

// ---- values ----

void TL_TracksView::SetCurrentFrame(std::int32_t frame, bool repaint) {
    // The ruler and the tracks each keep a copy of the current frame, so both are set together.
    // GetCurrentFrame answers from the ruler's copy.
    m_ruler.SetCurrentFrame(frame, repaint);
    m_tracks.SetCurrentFrame(frame, repaint);
    (void)UpdateContentSize();
}

// Sends no notification of its own, unlike ChangePlaybackStart, and leaves the end frame to the
// caller.
void TL_TracksView::SetPlaybackStart(std::int32_t frame, bool repaint) {
    m_ruler.SetStartFrame(frame);
    (void)UpdateContentSize();
    if (repaint) m_strip.Invalidate();
}

void TL_TracksView::SetPlaybackEnd(std::int32_t frame, bool repaint) {
    m_ruler.SetEndFrame(frame);
    (void)UpdateContentSize();
    if (repaint) m_strip.Invalidate();
}

void TL_TracksView::SetPlaybackRangeFree(bool free, bool repaint) {
    m_ruler.SetRangeEditable(free);
    if (repaint) m_strip.Invalidate();
}

// Does the same as SetPlaybackRangeFree(true, true), but also tells the listeners.
void TL_TracksView::FreePlaybackRange() {
    m_ruler.SetRangeEditable(true);
    m_strip.Invalidate();
    Notify(TL_NotifyCode::Changed);
}

void TL_TracksView::FitPlaybackRange() {
    const std::int32_t start = m_list != nullptr ? m_list->GetFirstFrame() : 0;
    const std::int32_t count = m_list != nullptr ? m_list->GetFrameCount(true) : 0;
    m_ruler.SetStartFrame(start);
    // The end frame is inclusive: a first frame of 5 and a count of 10 give 5 to 14. An empty list
    // counts as one frame, so the end never falls before the start.
    m_ruler.SetEndFrame(start + std::max(count, 1) - 1);
    m_ruler.SetRangeEditable(false);
    m_strip.Invalidate();
    Notify(TL_NotifyCode::Changed);
}

// Returns false, with frame untouched, when there is no window implementation or the dialog is
// cancelled. The dialog opens on the current frame for all three callers, including those that
// change the playback range.
bool TL_TracksView::AskFrame(const char* titleKey, const char* labelKey, std::int32_t& frame) {
    if (GetBasicImplementation() == nullptr) return false;
    const std::int32_t maximum = m_list != nullptr ? m_list->GetMaxFrame() : TL_LayerList::kMaxFrame;
    std::int32_t value = GetCurrentFrame() + 1;
    // The limits are in shown numbers, so a maximum of 100 lets the user enter 1 to 100, which
    // become frames 0 to 99.
    if (!AskInteger(UT_GetLocalizedString(titleKey, kTracksStrings), UT_GetLocalizedString(labelKey, kTracksStrings),
                    1, maximum, value))
        return false;
    frame = value - 1;
    return true;
}

void TL_TracksView::ChangeCurrentFrame() {
    std::int32_t frame = 0;
    if (!AskFrame("IDS_TL_CHANGE_CURRENT_FRAME", "IDS_TL_SET_CURRENT_FRAME", frame)) return;
    m_tracks.SetCurrentFrame(frame, true);
    m_ruler.SetCurrentFrame(frame, true);
    (void)UpdateContentSize();
    Notify(TL_NotifyCode::Changed);
}

void TL_TracksView::ChangePlaybackStart() {
    std::int32_t frame = 0;
    if (!AskFrame("IDS_TL_CHANGE_PLAYBACK_START_FRAME", "IDS_TL_SET_CURRENT_PLAYBACK_START_FRAME", frame)) return;
    m_ruler.SetStartFrame(frame);
    // A start beyond the end pulls the end along: with a range of 5 to 10, entering frame 20
    // leaves 20 to 20.
    if (m_ruler.GetEndFrame() < frame) m_ruler.SetEndFrame(frame);
    m_strip.Invalidate();
    Notify(TL_NotifyCode::Changed);
}

void TL_TracksView::ChangePlaybackEnd() {
    std::int32_t frame = 0;
    if (!AskFrame("IDS_TL_CHANGE_PLAYBACK_END_FRAME", "IDS_TL_SET_CURRENT_PLAYBACK_END_FRAME", frame)) return;
    m_ruler.SetEndFrame(frame);
    // The mirror case: with a range of 5 to 10, an end at frame 3 moves the start too and leaves 3
    // to 3.
    if (frame < m_ruler.GetStartFrame()) m_ruler.SetStartFrame(frame);
    (void)UpdateContentSize();
    m_strip.Invalidate();
    m_rows.RepaintViewport();
    Notify(TL_NotifyCode::Changed);
}

std::int32_t TL_TracksView::GetVerticalScroll() const {
    return m_rows.GetScrollY();
}

void TL_TracksView::SetVerticalScroll(std::int32_t offset, bool repaint) {
    m_rows.SetScrollY(offset);
    // Reads the position back instead of storing the argument, so the remembered value is the one
    // the rows area reports. OnNotify compares against it to decide whether the vertical scroll
    // has changed.
    m_verticalScroll = GetVerticalScroll();
    if (repaint) m_rows.RepaintViewport();
}

bool TL_TracksView::IsSplitButtonDown() const noexcept {
    return m_splitButton != nullptr && m_splitButton->IsToggled();
}

// ---- content size ----

std::int32_t TL_TracksView::ComputeContentWidth() const {
    // At least 1, because the width is divided by it below.
    const std::int32_t cell = std::max(m_ruler.GetCellWidth(), 1);
    const std::int32_t needed =
        std::max({m_ruler.GetRequiredWidth(), m_rows.GetVisibleRight(), m_tracks.GetRequiredWidth()});
    // Rounds down to whole columns and adds one: with 10-pixel cells, 95 needed gives 100, and 100
    // gives 110. The 64-bit product is narrowed only after the smaller value is chosen.
    const std::int64_t rounded = static_cast<std::int64_t>(cell) * (needed / cell + 1);
    const std::int32_t maxFrame = m_list != nullptr ? m_list->GetMaxFrame() : TL_LayerList::kMaxFrame;
    // The right edge of the last permitted frame's column. If that frame falls in column 999 and
    // cells are 10 pixels wide, the limit is 10000.
    const std::int64_t limit = static_cast<std::int64_t>(cell) * (m_mapper.FrameToColumn(maxFrame - 1) + 1);
    return static_cast<std::int32_t>(std::min(limit, rounded));
}

void TL_TracksView::ApplyContentWidth(std::int32_t width) {
    m_tracks.SetSize(width, m_tracks.GetHeight());
    m_ruler.SetSize(width, m_ruler.GetHeight());
}

// The result speaks for the width alone: a change of height is applied here but still returns
// false. Callers use the result to decide whether the ruler needs repainting.
bool TL_TracksView::UpdateContentSize() {
    // The rows' height follows the list too: a row added or removed changes what the vertical
    // bar and the wheel can reach.
    const std::int32_t height = std::max(m_tracks.GetTotalHeight(), m_rows.GetViewport().GetHeight());
    if (height != m_tracks.GetHeight()) {
        m_tracks.SetSize(m_tracks.GetWidth(), height);
        m_rows.UpdateRanges();
        // New ranges can leave the scroll position and the viewport's offset apart, so the
        // position is applied again when they differ.
        if (m_rows.GetScrollY() != m_rows.GetViewport().GetOffsetY()) m_rows.SetScrollY(m_rows.GetScrollY());
    }
    const std::int32_t width = ComputeContentWidth();
    // Leaving early on an equal width avoids needless resizing, as this runs on many
    // notifications.
    if (width == m_tracks.GetWidth()) return false;
    ApplyContentWidth(width);
    m_rows.UpdateRanges();
    return true;
}

// ---- layout and painting ----

void TL_TracksView::OnSize() {
    const std::int32_t width = GetWidth();
    const std::int32_t height = GetHeight();
    const std::int32_t rulerHeight = m_ruler.GetHeight();
    // The rows area gets what the ruler and zoom band leave, and never less than nothing. With a
    // height of 300 and a ruler of 20, that is 264, and the zoom bar starts at 284.
    const std::int32_t rowsHeight = std::max(height - rulerHeight - kZoomBandHeight, 0);
    // Sized before the content is measured, because the content width and the tracks' height below
    // both read the rows area's visible part.
    m_rows.SetSize(width, rowsHeight);
    m_strip.SetSize(m_splitButton != nullptr ? width - kSplitButtonWidth : width, rulerHeight);
    const std::int32_t content = ComputeContentWidth();
    const std::int32_t tracksHeight = std::max(m_tracks.GetTotalHeight(), m_rows.GetViewport().GetHeight());
    m_tracks.SetSize(content + kTracksSlack, tracksHeight);
    // The vertical offset survives a resize only while the tracks are taller than the rows area;
    // once everything fits, the view returns to the top.
    const std::int32_t vertical = tracksHeight > rowsHeight ? m_rows.GetViewport().GetOffsetY() : 0;
    m_rows.SetScrollY(vertical);
    m_rows.RepaintViewport();
    m_rows.UpdateRanges();
    m_ruler.SetSize(content, rulerHeight);
    m_zoomBar.SetPosition(0, rulerHeight + rowsHeight);
    m_zoomBar.SetSize(m_zoomBar.GetWidth(), kZoomBandHeight);
    if (m_splitButton != nullptr) {
        m_splitButton->SetPosition(m_strip.GetWidth(), 0);
        m_splitButton->SetSize(kSplitButtonWidth, rulerHeight);
    }
}

void TL_TracksView::Paint(TL_PaintContext& context, const TL_Rect& rect) {
    // Sent before anything is drawn, so listeners can bring the state up to date for this paint.
    Notify(TL_NotifyCode::BeforePaint);
    const std::int32_t rowsTop = m_rows.GetY();
    const std::int32_t stripBottom = StripBottom();
    if (rect.bottom > rowsTop) {
        // The rows are clipped below the strip so they don't draw over it. If the strip ends at 20
        // and the dirty area runs from 10 to 50, the rows draw from 20 to 50.
        const std::int32_t top = std::max(rect.top, stripBottom);
        m_rows.Paint(context, 0, 0, rect.left - m_rows.GetX(), top - m_rows.GetY(), rect.right - rect.left,
                     rect.bottom - top);
    }
    if (rect.top < stripBottom) {
        // The strip and the split button are drawn whole whenever the dirty area touches them,
        // while the rows and the zoom bar get a clip in their own coordinates.
        if (rect.left < StripRight()) m_strip.Paint(context, 0, 0, 0, 0, m_strip.GetWidth(), m_strip.GetHeight());
        if (m_splitButton != nullptr && rect.right > StripRight())
            m_splitButton->Paint(context, 0, 0, 0, 0, m_splitButton->GetWidth(), m_splitButton->GetHeight());
    }
    const std::int32_t zoomTop = m_zoomBar.GetY();
    if (rect.bottom > zoomTop && rect.left < m_zoomBar.GetWidth())
        m_zoomBar.Paint(context, 0, 0, rect.left - m_zoomBar.GetX(), rect.top - zoomTop, rect.right - rect.left,
                        rect.bottom - rect.top);
}

// ---- input ----

bool TL_TracksView::InZoomBar(std::int32_t x, std::int32_t y) const {
    // The left and top edges count as inside, the right and bottom ones as outside. The part of
    // the band beside the bar is not in it.
    const std::int32_t zx = x - m_zoomBar.GetX();
    const std::int32_t zy = y - m_zoomBar.GetY();
    return zx >= 0 && zy >= 0 && zx < m_zoomBar.GetWidth() && zy < m_zoomBar.GetHeight();
}

TL_VisualControl* TL_TracksView::OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) {
    if (y < StripBottom()) {
        // The strip is asked first, and the split button gets the press only when the strip
        // returns no control. The returned control becomes the capture.
        if (TL_VisualControl* capture = m_strip.OnLeftPress(x - m_strip.GetX(), y - m_strip.GetY(), modifiers))
            return capture;
        return m_splitButton != nullptr ? m_splitButton->OnLeftPress(x - m_splitButton->GetX(),
                                                                     y - m_splitButton->GetY(), modifiers)
                                        : nullptr;
    }
    if (InZoomBar(x, y)) return m_zoomBar.OnLeftPress(x - m_zoomBar.GetX(), y - m_zoomBar.GetY(), modifiers);
    return m_rows.OnLeftPress(x - m_rows.GetX(), y - m_rows.GetY(), modifiers);
}

void TL_TracksView::OnRightPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) {
    // No hit test is made here: each control gets the point in its own coordinates, which can be
    // negative or past its size, so it has to check for itself.
    m_strip.OnRightPress(x - m_strip.GetX(), y - m_strip.GetY(), modifiers);
    if (m_splitButton != nullptr)
        m_splitButton->OnRightPress(x - m_splitButton->GetX(), y - m_splitButton->GetY(), modifiers);
    m_rows.OnRightPress(x - m_rows.GetX(), y - m_rows.GetY(), modifiers);
}

void TL_TracksView::OnLeftRelease(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                                  TL_VisualControl* capture) {
    // Goes out wherever the pointer is, because a drag can end outside the control it began in;
    // the capture tells the controls who holds the mouse.
    m_strip.OnLeftRelease(x - m_strip.GetX(), y - m_strip.GetY(), modifiers, capture);
    m_rows.OnLeftRelease(x - m_rows.GetX(), y - m_rows.GetY(), modifiers, capture);
    m_zoomBar.OnLeftRelease(x - m_zoomBar.GetX(), y - m_zoomBar.GetY(), modifiers, capture);
}

void TL_TracksView::OnDoubleClick(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) {
    if (y < StripBottom()) {
        m_strip.OnDoubleClick(x - m_strip.GetX(), y - m_strip.GetY(), modifiers);
        if (m_splitButton != nullptr)
            m_splitButton->OnDoubleClick(x - m_splitButton->GetX(), y - m_splitButton->GetY(), modifiers);
        return;
    }
    m_rows.OnDoubleClick(x - m_rows.GetX(), y - m_rows.GetY(), modifiers);
}

void TL_TracksView::OnMouseMove(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                                TL_VisualControl* capture) {
    // The tip is set only for a plain hover over the button, not while a control holds the mouse
    // or an object is being dragged.
    if (m_splitButton != nullptr && capture == nullptr && GetDragObject() == nullptr && x >= StripRight() &&
        y < StripBottom()) {
        const UT_String tip = UT_GetLocalizedString("IDS_TL_SPLIT", kTracksStrings);
        SetToolTip(&tip);
    }
    m_strip.OnMouseMove(x - m_strip.GetX(), y - m_strip.GetY(), modifiers, capture);
    m_rows.OnMouseMove(x - m_rows.GetX(), y - m_rows.GetY(), modifiers, capture);
    m_zoomBar.OnMouseMove(x - m_zoomBar.GetX(), y - m_zoomBar.GetY(), modifiers, capture);
}

void TL_TracksView::OnTimer(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                            TL_VisualControl* capture) {
    m_strip.OnTimer(x - m_strip.GetX(), y - m_strip.GetY(), modifiers, capture);
    m_rows.OnTimer(x - m_rows.GetX(), y - m_rows.GetY(), modifiers, capture);
}

void TL_TracksView::OnDragEnter(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                                TL_VisualControl* capture) {
    m_rows.OnDragEnter(x - m_rows.GetX(), y - m_rows.GetY(), modifiers, capture);
}

void TL_TracksView::OnDragLeave(TL_VisualControl* capture) { m_rows.OnDragLeave(capture); }

void TL_TracksView::OnDragFinished(std::int32_t actions) { m_rows.OnDragFinished(actions); }

// Only the rows area has a context menu: the tracks control's, at the point moved into the
// tracks' own frame (the rows area's origin, its viewport's place and the scrolled offset).
void TL_TracksView::OnContextMenu(TL_Menu& menu, std::int32_t x, std::int32_t y) {
    if (y < StripBottom() || InZoomBar(x, y)) return;
    TL_PortionVisualControl& viewport = m_rows.GetViewport();
    const std::int32_t vx = x - m_rows.GetX() - viewport.GetX();
    const std::int32_t vy = y - m_rows.GetY() - viewport.GetY();
    if (vx < 0 || vy < 0 || vx >= viewport.GetWidth() || vy >= viewport.GetHeight()) return;
    // Adding the scroll offset turns a visible point into a content point: a point 30 right and 30
    // down in a viewport scrolled by 100 and 38 is 130, 68 in tracks placed at the origin.
    m_tracks.OnContextMenu(menu, vx + viewport.GetOffsetX() - m_tracks.GetX(),
                           vy + viewport.GetOffsetY() - m_tracks.GetY());
}

void TL_TracksView::OnMenuCommand(std::int32_t id) { m_rows.OnMenuCommand(id); }

// ---- notifications ----

void TL_TracksView::OnNotify(TL_Notifier& sender, int code) {
    // The sender is recognised by its address, so one handler serves all the controls. Any code
    // from the tracks is passed on as Changed.
    if (&sender == &m_tracks) {
        if (UpdateContentSize()) m_ruler.Invalidate();
        m_rows.RepaintViewport();
        Notify(TL_NotifyCode::Changed);
    } else if (&sender == &m_ruler) {
        // Only a ruler drag in progress can resize the content here. The code is then passed on
        // unchanged, so the pane's listeners see the stages of the drag.
        if (code == static_cast<int>(TL_NotifyCode::Tracking) && UpdateContentSize()) {
            m_ruler.Invalidate();
            m_rows.RepaintViewport();
        }
        Notify(code);
    } else if (&sender == &m_strip) {
        // The strip and the rows area follow each other's horizontal offset; this is the direction
        // from ruler to tracks.
        m_rows.SetScrollX(m_strip.GetOffsetX());
        (void)UpdateContentSize();
        m_tracks.Invalidate();
    } else if (&sender == &m_rows) {
        // The opposite direction, written only when the offsets differ, so that two views already
        // in agreement don't keep setting each other.
        if (m_rows.GetViewport().GetOffsetX() != m_strip.GetOffsetX()) {
            m_strip.SetOffsetX(m_rows.GetViewport().GetOffsetX());
            m_strip.Invalidate();
        }
        if (m_rows.IsUpdating()) {
            (void)UpdateContentSize();
            m_strip.Invalidate();
        }
        // The rows area also notifies for other reasons, so listeners hear Changed only when the
        // vertical position differs from the remembered one.
        if (GetVerticalScroll() != m_verticalScroll) {
            m_verticalScroll = GetVerticalScroll();
            Notify(TL_NotifyCode::Changed);
        }
    } else if (&sender == &m_zoomBar) {
        Rezoom();
    } else if (m_splitButton != nullptr && &sender == m_splitButton.get()) {
        Notify(TL_NotifyCode::Changed);
    }
}

void TL_TracksView::Rezoom() {
    const std::int32_t column = m_mapper.FrameToColumn(GetCurrentFrame());
    // The current frame's distance in pixels from the strip's left edge, taken before the ruler
    // gets its new cell width.
    const std::int32_t offset = column * m_ruler.GetCellWidth() - m_strip.GetOffsetX();
    const std::int32_t cell = m_zoomBar.GetCellWidth();
    m_mapper.SetFramesPerColumn(m_zoomBar.GetFramesPerColumn());
    m_ruler.SetCellWidth(cell);
    m_tracks.SetCellWidth(cell);
    // Measured after the mapper and both cell widths are set, because it depends on them, and
    // before the offset is limited, which needs the new width.
    const std::int32_t content = ComputeContentWidth();
    ApplyContentWidth(content);
    // When only the cell width changes, the current frame stays where it was on screen: column 50
    // at 10 pixels, scrolled by 300, sits at 200; at 20 pixels the new offset is 1000 - 200 = 800.
    const std::int32_t wanted = column * cell - offset;
    // The inner maximum keeps the upper bound from going below zero when the content is narrower
    // than the strip, as std::clamp requires ordered bounds.
    m_strip.SetOffsetX(std::clamp(wanted, 0, std::max(content - m_strip.GetWidth(), 0)));
    m_strip.Invalidate();
    m_rows.UpdateRanges();
    // The ranges are refreshed first, so the rows area takes the strip's offset against the new
    // content width.
    m_rows.SetScrollX(m_strip.GetOffsetX());
    m_rows.RepaintViewport();
    m_rows.SetHorizontalStep(cell);
}
