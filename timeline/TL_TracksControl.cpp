/*
 * Draws the rows of a layer list as bars over a frame grid and turns mouse input into selections,
 * bar resizing and drag and drop. Pixels become columns by the cell width, and columns become
 * frames through the mapper, so a column may stand for several frames. OnLeftPress picks the
 * gesture and records the anchor, the grab offsets and the mode flags; OnMouseMove and
 * OnLeftRelease then read those flags to carry it on and end it. While a drag is over the control,
 * m_dragOver takes precedence and sends moves to DragOver and the release to DropOver. The list
 * does the actual changes, and this class mostly repaints and notifies.
 */
#include "timeline/TL_TracksControl.h"

#include "timeline/TL_DragObject.h"
#include "timeline/TL_IndexMapper.h"
#include "timeline/TL_Layer.h"
#include "timeline/TL_LayerList.h"
#include "timeline/TL_Menu.h"
#include "timeline/TL_PaintContext.h"
#include "timeline/TL_Selection.h"
#include "timeline/TL_TimelineMapper.h"
#include "timeline/TL_Track.h"

#include "scene/DS_PasteOptions.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_TimeUnits.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::int32_t kTracksResizeCursor = 0;
// The three actions are separate bits, and 0 is passed to SetDropActions where no drop is
// possible.
constexpr std::int32_t kTracksMoveAction = 1;
constexpr std::int32_t kTracksCopyAction = 2;
constexpr std::int32_t kTracksLinkAction = 4;

// The action a drop result asks for: move, else link, else copy.
std::int32_t TracksResultAction(const DS_PasteOptions& result) {
    if (result.selectionFlags[1]) return kTracksMoveAction;
    if (result.selectionFlags[2]) return kTracksLinkAction;
    return kTracksCopyAction;
}

// Stands in wherever no mapper has been set, so the conversions and Paint need no null case of
// their own.
const TL_IndexMapper& TracksDefaultMapper() {
    static const TL_TimelineMapper mapper;
    return mapper;
}

TL_BasicWindowImplementation* TracksNative(const TL_VisualControl& control) {
    TL_BasicWindow* window = control.GetBasicWindow();
    return window != nullptr ? window->GetBasicImplementation() : nullptr;
}

// Rectangles that do not overlap would give a right edge left of the left one; such a result is
// replaced by a default rectangle, so the clip never gets inverted edges.
TL_Rect IntersectTracksRect(const TL_Rect& a, const TL_Rect& b) {
    TL_Rect out{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    return out.IsEmpty() ? TL_Rect{} : out;
}

}  // namespace

TL_TracksControl::TL_TracksControl(std::int32_t cellWidth, TL_VisualControl* parent)
    : TL_GenericVisualControl(parent), m_cellWidth(cellWidth) {}

std::int32_t TL_TracksControl::ToColumn(std::int32_t frame) const {
    return (m_mapper != nullptr ? *m_mapper : TracksDefaultMapper()).FrameToColumn(frame);
}

std::int32_t TL_TracksControl::ToFirstFrame(std::int32_t column) const {
    return (m_mapper != nullptr ? *m_mapper : TracksDefaultMapper()).ColumnToFirstFrame(column);
}

std::int32_t TL_TracksControl::RowCount() const { return m_list != nullptr ? m_list->GetRowCount() : 0; }

// Any position outside the list gives null. The mouse handlers rely on this: they pass -1 for a
// pointer above the first row.
TL_Layer* TL_TracksControl::Row(std::int32_t position) const {
    return position >= 0 && position < RowCount() ? m_list->GetRow(position) : nullptr;
}

void TL_TracksControl::SetLayerList(TL_LayerList* list) {
    m_list = list;
    if (list != nullptr) list->AddListener(this);
}

// The width reaches to the end of the column that holds the last frame. With one frame per column,
// an end frame of 60 and cells of 10 pixels, the column is 59 and the width 600.
void TL_TracksControl::SetCellWidth(std::int32_t width) {
    m_cellWidth = width;
    if (m_list != nullptr) SetSize(width * (ToColumn(m_list->GetEndFrame(false) - 1) + 1), GetHeight());
}

void TL_TracksControl::RepaintColumn(std::int32_t column) {
    TL_BasicWindow* window = GetBasicWindow();
    if (window == nullptr || window->GetBasicImplementation() == nullptr) return;
    TL_Rect area;
    ToWindowRect(area, TL_Rect{column * m_cellWidth, 0, (column + 1) * m_cellWidth, GetHeight()});
    if (!area.IsEmpty()) window->InvalidateRect(area);
}

// Both the column the marker leaves and the one it enters need repainting. The marker is three
// pixels wide around the middle of its cell, so for cells of at least 4 pixels these two columns
// cover it.
void TL_TracksControl::SetCurrentFrame(std::int32_t frame, bool repaint) {
    const std::int32_t old = m_currentFrame;
    m_currentFrame = frame;
    if (!repaint) return;
    RepaintColumn(ToColumn(old));
    RepaintColumn(ToColumn(frame));
}

std::int32_t TL_TracksControl::GetTotalHeight() const { return RowCount() * kRowHeight; }

// Unlike SetCellWidth, this also makes room for the current frame when it lies past the end: with
// one frame per column, an end of 60, the current frame 79 and cells of 10 pixels, it gives 800
// instead of 600.
std::int32_t TL_TracksControl::GetRequiredWidth() const {
    const std::int32_t columns = m_list != nullptr ? ToColumn(m_list->GetEndFrame(false) - 1) + 1 : 0;
    return m_cellWidth * std::max(columns, ToColumn(m_currentFrame) + 1);
}

// The last frame is included: its column is rounded up by one to get the right edge, so equal
// first and last frames still cover a whole cell.
void TL_TracksControl::RepaintCells(std::int32_t row, std::int32_t firstFrame, std::int32_t lastFrame) {
    TL_BasicWindow* window = GetBasicWindow();
    if (window == nullptr || window->GetBasicImplementation() == nullptr) return;
    TL_Rect area;
    ToWindowRect(area, TL_Rect{ToColumn(firstFrame) * m_cellWidth, row * kRowHeight,
                               (ToColumn(lastFrame) + 1) * m_cellWidth, (row + 1) * kRowHeight});
    if (!area.IsEmpty()) window->InvalidateRect(area);
}

void TL_TracksControl::OnChanged(TL_Notifier& /*sender*/) { Invalidate(); }

// ---- Painting ----

void TL_TracksControl::Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY, std::int32_t clipX,
                             std::int32_t clipY, std::int32_t clipWidth, std::int32_t clipHeight) {
    const std::int32_t x0 = originX + GetX();
    const std::int32_t y0 = originY + GetY();
    const std::int32_t w = m_cellWidth;
    if (w <= 0) return;
    TL_BasicWindowImplementation* native = TracksNative(*this);
    TL_Rect savedClient;
    // The native client rectangle is narrowed to the clip for the whole paint and put back at the
    // end. A return added between the two must restore it as well, or later drawing stays cut off.
    if (native != nullptr) {
        savedClient = native->GetClientRect();
        native->SetClientRect(IntersectTracksRect(
            savedClient, TL_Rect{x0 + clipX, y0 + clipY, x0 + clipX + clipWidth, y0 + clipY + clipHeight}));
    }
    // The part left of the control is cut off by moving the left edge and shrinking the width
    // together: clipX -15 with width 100 becomes 0 with 85, so the right edge stays at 85.
    if (clipX < 0) {
        clipWidth += clipX;
        clipX = 0;
    }
    const std::int32_t n = RowCount();
    const std::int32_t totalHeight = kRowHeight * n;
    const std::int32_t top = std::max(clipY, 0);
    // Without rows this is -1, which the loops below test for with row >= 0 or avoid through n >
    // 0.
    const std::int32_t firstRow = std::min(top / kRowHeight, n - 1);
    const std::int32_t lastRow = std::min((top + clipHeight - 1) / kRowHeight, n - 1);
    const std::int32_t lastColumn = GetWidth() / w + 1;
    const std::int32_t firstColumn = std::min(lastColumn, clipX / w);
    // The 3 extra columns cover cells that the clip cuts at either side. For cells of 10 pixels, a
    // control 200 wide and a clip from 25 with width 100, the first column is 2 and the end is 2 +
    // min(22, 13) = 15.
    const std::int32_t endColumn = firstColumn + std::min(lastColumn - firstColumn + 3, clipWidth / w + 3);

    // The order of painting is the stacking order: plain background, shaded columns, grid lines,
    // bars, then the current-frame marker on top of everything.
    for (std::int32_t row = firstRow; row >= 0 && row <= lastRow; ++row)
        context.FillRect(x0 + clipX, y0 + row * kRowHeight, clipWidth, kRowHeight, context.FillColor());
    const UT_TimeUnits& units = UT_TimeUnits::Instance();
    const TL_Colour line = context.LineColor();
    for (std::int32_t column = firstColumn; column <= endColumn; ++column) {
        // A column is shaded by its first frame alone, even when it stands for several. The fill
        // stops one pixel short because the last pixel of each cell belongs to the grid line.
        if (units.IsShadedFrame(ToFirstFrame(column)))
            context.FillRect(x0 + column * w, y0, w - 1, totalHeight, context.FillColorAlt());
        const std::int32_t lineX = x0 + (column + 1) * w - 1;
        context.DrawLine(lineX, y0, lineX, y0 + totalHeight - 1, line);
    }
    for (std::int32_t row = firstRow; row >= 0 && row <= lastRow; ++row) {
        const std::int32_t lineY = y0 + (row + 1) * kRowHeight - 1;
        context.DrawLine(x0 + clipX, lineY, GetWidth(), lineY, line);
    }
    if (n > 0) {
        // A bar end or loop being dragged shows its feedback too, not only a drag and drop.
        const bool feedback = m_dragOver || m_resizing || (native != nullptr && native->GetDragObject() != nullptr);
        TL_Selection selection;
        m_list->GetSelection(selection);
        const TL_IndexMapper& mapper = m_mapper != nullptr ? *m_mapper : TracksDefaultMapper();
        for (std::int32_t row = std::max(firstRow, 0); row <= lastRow; ++row) {
            TL_Layer* layer = Row(row);
            if (layer == nullptr) continue;
            const bool selected = selection.Find(row);
            const TL_CellsSelection cells = selected ? selection.GetCells() : TL_CellsSelection();
            layer->PaintTrack(context, this, x0, y0 + row * kRowHeight, w, selected, cells, feedback, firstColumn,
                              endColumn - firstColumn, mapper);
        }
    }
    // With cells of 10 pixels the centre is 4 pixels into the cell, and the marker takes pixels 3,
    // 4 and 5.
    const std::int32_t markerX = x0 + ToColumn(m_currentFrame) * w + (w - 2) / 2;
    const TL_Colour marker = context.MarkerColor();
    for (std::int32_t dx = -1; dx <= 1; ++dx)
        context.DrawLine(markerX + dx, y0, markerX + dx, y0 + totalHeight - 1, marker);
    if (native != nullptr) native->SetClientRect(savedClient);
}

// ---- Gestures ----

void TL_TracksControl::BarEdges(const TL_Layer& row, std::int32_t& begin, std::int32_t& end) const {
    const TL_Track& track = row.GetTrack();
    begin = ToColumn(track.GetStart()) * m_cellWidth;
    end = (ToColumn(track.GetStart() + track.GetLength() - 1) + 1) * m_cellWidth;
}

std::int32_t TL_TracksControl::LoopHandleX(const TL_Layer& row) const {
    // -1 means the row has no loop handle, and callers test for loop >= 0 before measuring the
    // distance. Otherwise the handle is at the right edge of the loop's last column: start 3 and
    // loop length 5 give 80 with cells of 10 pixels and one frame per column.
    if (row.GetLoopLength() == -1) return -1;
    return (ToColumn(row.GetTrack().GetStart() + row.GetLoopLength() - 1) + 1) * m_cellWidth;
}

bool TL_TracksControl::NearBarEnd(const TL_Layer& row, std::int32_t x) const {
    std::int32_t begin = 0;
    std::int32_t end = 0;
    BarEdges(row, begin, end);
    // Equal edges mean a bar without width, which has no end to grab. The reach counts on both
    // sides, so a press just past the bar still takes hold of it.
    return row.CanResizeEnd() && begin != end && std::abs(x - end) <= kHandleReach;
}

bool TL_TracksControl::NearBarBegin(const TL_Layer& row, std::int32_t x) const {
    std::int32_t begin = 0;
    std::int32_t end = 0;
    BarEdges(row, begin, end);
    return row.CanResizeBegin() && begin != end && std::abs(x - begin) <= kHandleReach;
}

// Uses m_list without a test, so callers must have made sure that there is a list.
void TL_TracksControl::HighlightSelection() {
    m_list->MarkSelectedRows();
    Invalidate();
}

void TL_TracksControl::SelectRowAlone(std::int32_t position) {
    if (m_list == nullptr) return;
    m_list->SelectRowAlone(position);
    Invalidate();
}

void TL_TracksControl::SelectOneCell(std::int32_t row, std::int32_t frame, std::int32_t column) {
    m_list->SelectCells(row, frame, row, frame);
    HighlightSelection();
    // Only the first row found with a descendant highlight is cleared, as the loop stops there.
    for (std::int32_t position = 0; position < RowCount(); ++position) {
        TL_Layer* layer = Row(position);
        if (layer != nullptr && layer->HasDescendantHighlight()) {
            layer->SetDescendantHighlight(false);
            break;
        }
    }
    m_list->SetCurrentCellFrame(frame);
    m_list->CommitSelection();
    // Remembering the cell lets ExtendCells ignore moves that stay within it, so a small jitter of
    // the mouse does not select and commit again.
    m_lastRow = row;
    m_lastColumn = column;
}

void TL_TracksControl::CaptureMouse() {
    if (TL_BasicWindow* window = GetBasicWindow(); window != nullptr && window->GetBasicImplementation() != nullptr)
        window->Capture();
}

TL_VisualControl* TL_TracksControl::OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) {
    if (m_list == nullptr || m_cellWidth <= 0) return nullptr;
    const std::int32_t n = RowCount();
    if (x < 0 || y < 0 || x >= GetWidth() || y / kRowHeight >= n) {
        SelectRowAlone(-1);
        return nullptr;
    }
    const std::int32_t r = y / kRowHeight;
    const std::int32_t c = x / m_cellWidth;
    const std::int32_t f = ToFirstFrame(c);
    m_pressedFrame = f;
    TL_Layer& row = *Row(r);
    std::int32_t begin = 0;
    std::int32_t end = 0;
    BarEdges(row, begin, end);
    const bool shift = modifiers.IsShiftDown();
    const bool alt = modifiers.IsAltDown();
    const bool onHandle = NearBarEnd(row, x) || NearBarBegin(row, x);
    TL_Selection selection;
    m_list->GetSelection(selection);
    // Taken before anything below changes the selection, since the choice between moving and
    // selecting depends on what was selected at the time of the press.
    const bool covered = selection.ContainsCell(r, f);

    // A press on the selection prepares moving it.
    if (!shift && covered && !onHandle) {
        if (m_list->HasSelection()) {
            m_anchorRow = r;
            m_anchorColumn = c;
            // Both sides are rounded to the first frame of their column, so the offset is the same
            // wherever in a column the press falls. With one frame per column, a selection from
            // frame 10 grabbed at 12 gives 2, and dropping it with the pointer at 20 puts it at
            // 18.
            m_frameOffset = ToFirstFrame(c) - ToFirstFrame(ToColumn(m_list->GetSelectionFirstFrame()));
            m_rowOffset = r - selection.GetMinRow();
        }
        return this;
    }

    bool cellMode = true;
    // With the old selection preference, Alt is needed to select cells; otherwise cells are the
    // normal choice. The second case can only be reached on a bar end, since other unshifted
    // presses on the selection have already returned.
    if (PR_Preferences::Instance().GetOldTimelineSelection()) cellMode = alt;
    else if (covered && !shift) cellMode = alt;

    m_resizing = false;
    // The tests run in order of priority: end, begin, loop handle. On a bar so short that the
    // pointer is within reach of both ends, the end is the one that moves.
    if (NearBarEnd(row, x)) {
        m_resizingStart = false;
        m_resizingLoop = false;
        m_resizing = true;
    } else if (NearBarBegin(row, x)) {
        m_resizingStart = true;
        m_resizingLoop = false;
        m_resizing = true;
    } else if (const std::int32_t loop = LoopHandleX(row); loop >= 0 && std::abs(x - loop) <= kHandleReach) {
        m_resizingStart = false;
        m_resizingLoop = true;
        m_resizing = true;
    }
    if (m_resizing) {
        m_anchorRow = r;
        m_anchorColumn = c;
        if (TL_BasicWindow* window = GetBasicWindow(); window != nullptr && window->GetBasicImplementation() != nullptr)
            window->SetCursor(kTracksResizeCursor);
        CaptureMouse();
    }

    const bool outsideBar = x < begin || x >= end;
    // True for every resize, and otherwise for a press in bar mode without Shift. Resizing goes
    // this way even with Shift down, so Shift then acts as a modifier of the resize and does not
    // extend the selection.
    if ((!cellMode || m_resizing) && (!shift || m_resizing)) {
        // In bar mode, a press beside the bar keeps the selection when the anchor row has selected
        // cells; in the other cases the pressed row becomes the only one selected.
        const bool anchorHasCells = m_anchorRow >= 0 && selection.Find(m_anchorRow) && selection.GetCells().IsSet();
        if (!(anchorHasCells && !m_resizing && outsideBar)) SelectRowAlone(r);
        if (f != m_list->GetCurrentCellFrame()) {
            m_list->SetCurrentCellFrame(f);
            m_list->CommitSelection();
        }
        if (m_resizing) {
            // The keys held at the press are kept for the whole resize, so pressing or letting go
            // of one on the way does not change its meaning between feedback and drop.
            m_resizeModifiers = modifiers;
            return this;
        }
        if (outsideBar) return nullptr;
        m_anchorRow = r;
        m_anchorColumn = c;
        // Read again because SelectRowAlone may have replaced the selection, and the offsets must
        // refer to the one that will be dragged.
        m_list->GetSelection(selection);
        m_frameOffset = ToFirstFrame(c) - ToFirstFrame(ToColumn(m_list->GetSelectionFirstFrame()));
        m_rowOffset = r - selection.GetMinRow();
        return this;
    }
    if (!cellMode) {
        // Shift in bar mode: the rows from the selection's first to the pressed one.
        std::int32_t from = selection.GetCount() > 0 ? selection.GetMinRow() : m_anchorRow;
        if (from < 0) from = r;
        TL_Selection rows;
        for (std::int32_t position = std::min(from, r); position <= std::max(from, r); ++position) rows.AddRow(position);
        m_list->SetSelection(rows);
        HighlightSelection();
        m_list->CommitSelection();
        // Keeps the release that follows from reducing the range to a single row.
        m_rangeSelected = true;
        return nullptr;
    }
    if (shift && m_anchorRow >= 0) {
        // Shift in cell mode reuses the extension of a mouse drag: the flag is set just for this
        // call so that OnMouseMove reaches ExtendCells, and cleared again because no drag follows.
        m_selecting = true;
        OnMouseMove(x, y, modifiers, this);
        m_selecting = false;
        return nullptr;
    }
    if (!row.CanSelectCells()) return nullptr;
    m_anchorRow = r;
    m_anchorColumn = c;
    SelectOneCell(r, f, c);
    m_selecting = true;
    // With the mouse captured, moves outside the control still arrive, and ExtendCells clamps them
    // to its edges.
    CaptureMouse();
    return this;
}

// The range stays in the anchor row whatever the pointer's height, which is why only x is passed.
// In a control 200 wide with cells of 10 pixels, x = 250 is clamped to 199 and gives column 19.
// The current cell stays at the anchor, not at the moving end.
void TL_TracksControl::ExtendCells(std::int32_t x) {
    const std::int32_t c = std::clamp(x, 0, std::max(GetWidth() - 1, 0)) / m_cellWidth;
    const std::int32_t row = std::clamp(m_anchorRow, 0, std::max(RowCount() - 1, 0));
    if (row == m_lastRow && c == m_lastColumn) return;
    m_list->SelectCells(row, ToFirstFrame(m_anchorColumn), row, ToFirstFrame(c));
    HighlightSelection();
    m_list->SetCurrentCellFrame(ToFirstFrame(m_anchorColumn));
    m_list->CommitSelection();
    m_lastRow = row;
    m_lastColumn = c;
}

void TL_TracksControl::OnMouseMove(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                                   TL_VisualControl* captured) {
    if (m_list == nullptr || m_cellWidth <= 0) return;
    // Comes before the capture test, because a drag that started here comes back over the control
    // with the capture still held.
    if (m_dragOver) {
        DragOver(x, y, modifiers);
        return;
    }
    if (captured == this) {
        const TL_BasicWindowImplementation* native = TracksNative(*this);
        // Neither resizing nor selecting means that the press took hold of the selection, so the
        // first move begins the drag. Once a drag object exists, this is skipped and no second one
        // is created.
        if (!m_resizing && !m_selecting && native != nullptr && native->GetDragObject() == nullptr) {
            StartSelectionDrag();
            return;
        }
        if (m_resizing) {
            if (TL_BasicWindow* window = GetBasicWindow();
                window != nullptr && window->GetBasicImplementation() != nullptr)
                window->SetCursor(kTracksResizeCursor);
            const std::int32_t frame = ToFirstFrame(std::clamp(x, 0, std::max(GetWidth() - 1, 0)) / m_cellWidth);
            if (m_resizingLoop) m_list->DragBarLoops(frame, m_resizeModifiers);
            else if (m_resizingStart) m_list->DragBarBegin(frame, m_resizeModifiers);
            else m_list->DragBarEnd(frame, m_resizeModifiers);
            Notify(TL_NotifyCode::Changed);
            Invalidate();
        } else if (m_selecting) {
            ExtendCells(x);
        }
        return;
    }
    // Hovering: the resize cursor near a bar end or loop handle.
    const std::int32_t r = y >= 0 ? y / kRowHeight : -1;
    TL_Layer* row = Row(r);
    TL_BasicWindow* window = GetBasicWindow();
    if (row == nullptr || window == nullptr || window->GetBasicImplementation() == nullptr) return;
    // While someone holds the capture or a drag is under way, hovering must not change the cursor
    // or the tip.
    if (window->GetCapture() != nullptr || window->GetDragObject() != nullptr) return;
    const std::int32_t loop = LoopHandleX(*row);
    if (NearBarEnd(*row, x) || NearBarBegin(*row, x) || (loop >= 0 && std::abs(x - loop) <= kHandleReach))
        window->SetCursor(kTracksResizeCursor);
    if (x >= 0 && x < GetWidth()) {
        UT_String tip;
        const std::int32_t frame = std::clamp(ToFirstFrame(x / m_cellWidth), 0, m_list->GetMaxFrame() - 1);
        if (row->GetToolTip(frame, tip)) window->SetToolTip(&tip);
    }
}

void TL_TracksControl::OnLeftRelease(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                                     TL_VisualControl* captured) {
    if (m_list == nullptr || m_cellWidth <= 0) return;
    if (m_dragOver) {
        DropOver(x, y, modifiers);
        m_rangeSelected = false;
        return;
    }
    if (captured == this) {
        if (m_resizing) {
            // Clamped to the control as while dragging, so the drop lands where the feedback was.
            const std::int32_t frame = ToFirstFrame(std::clamp(x, 0, std::max(GetWidth() - 1, 0)) / m_cellWidth);
            if (m_resizingLoop) m_list->DropBarLoops(frame, m_resizeModifiers);
            else if (m_resizingStart) m_list->DropBarBegin(frame, m_resizeModifiers);
            else m_list->DropBarEnd(frame, m_resizeModifiers);
            m_resizing = false;
            Notify(TL_NotifyCode::Changed);
            Invalidate();
        } else if (m_selecting) {
            ExtendCells(x);
            m_selecting = false;
        } else {
            // The press was on the selection or a bar and no drag took it over, so this is a plain
            // click, and the selection left alone at the press is now reduced to one row or cell.
            // Shift, and Alt in the newer mode, leave it as it is.
            const std::int32_t r = y >= 0 ? y / kRowHeight : -1;
            if (Row(r) != nullptr && !m_rangeSelected && !modifiers.IsShiftDown()) {
                if (PR_Preferences::Instance().GetOldTimelineSelection()) {
                    SelectRowAlone(r);
                } else if (!modifiers.IsAltDown()) {
                    const std::int32_t c = std::max(x, 0) / m_cellWidth;
                    SelectOneCell(r, ToFirstFrame(c), c);
                }
            }
        }
    }
    m_rangeSelected = false;
}

void TL_TracksControl::OnRightPress(std::int32_t /*x*/, std::int32_t y, const PL_KeyModifiers& /*modifiers*/) {
    if (m_list == nullptr) return;
    const std::int32_t r = y >= 0 ? y / kRowHeight : -1;
    if (Row(r) == nullptr) {
        SelectRowAlone(-1);
        return;
    }
    TL_Selection selection;
    m_list->GetSelection(selection);
    // A row already in the selection keeps it whole, so a right press on one of several selected
    // rows does not lose the others.
    if (!selection.ContainsRow(r)) SelectRowAlone(r);
}

// ---- Drag and drop ----

bool TL_TracksControl::IsOwnDrag() const {
    const TL_BasicWindowImplementation* native = TracksNative(*this);
    return native != nullptr && native->GetCapture() == this;
}

void TL_TracksControl::StartSelectionDrag() {
    TL_BasicWindowImplementation* native = TracksNative(*this);
    if (native == nullptr || !m_list->AreParameterRowsWithEffect()) return;
    TL_Selection selection;
    m_list->GetSelection(selection);
    // Whole bars may only be moved; cells are copied or moved by the drop.
    native->SetDropActions(!selection.HasCells() && m_list->HasSelection() ? kTracksMoveAction : 0);
    std::unique_ptr<TL_DragObject> object = m_list->CreateDragObject(false, false);
    if (object != nullptr) native->StartDrag(std::move(object));
    m_frameOffset = 0;
}

void TL_TracksControl::DragOver(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) {
    TL_BasicWindowImplementation* native = TracksNative(*this);
    if (native == nullptr) return;
    TL_DDDragObject* drag = native->GetDragObject();
    const bool internal = IsOwnDrag();
    const std::int32_t n = RowCount();
    // An own drag stays in the row where it was grabbed, whatever the pointer's height; one from
    // elsewhere uses the row under the pointer.
    const std::int32_t r = internal ? m_anchorRow : (y >= 0 ? y / kRowHeight : -1);
    const std::int32_t c = x >= 0 ? x / m_cellWidth : -1;
    const std::int32_t maxFrame = m_list->GetMaxFrame();
    if (drag != nullptr && r >= 0 && r < n && c >= 0 && c < GetWidth() / m_cellWidth - 1 && maxFrame >= 0) {
        // The grab offset is taken off before clamping, so a bar grabbed 5 frames in and held at
        // frame 3 stops at 0 instead of going to -2.
        const std::int32_t frame = std::clamp(ToFirstFrame(c) - m_frameOffset, 0, std::max(maxFrame - 1, 0));
        const std::int32_t row = std::clamp(r - m_rowOffset, 0, n - 1);
        DS_PasteOptions result;
        if (m_list->DragMove(drag, result, row, modifiers, frame, internal)) {
            Notify(TL_NotifyCode::Changed);
            native->SetDropActions(TracksResultAction(result));
            Invalidate();
            return;
        }
    }
    // Reached when the pointer is outside the valid cells or the list refuses the drop: the
    // preview of an earlier move is taken back and no action is offered.
    m_list->ResetRows();
    Notify(TL_NotifyCode::Changed);
    native->SetDropActions(0);
    Invalidate();
}

void TL_TracksControl::DropOver(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) {
    // Cleared first, so the control has left the drag state even when the method returns early.
    m_dragOver = false;
    TL_BasicWindowImplementation* native = TracksNative(*this);
    if (native == nullptr) return;
    TL_DDDragObject* drag = native->GetDragObject();
    const bool internal = IsOwnDrag();
    const std::int32_t n = RowCount();
    const std::int32_t r = internal ? m_anchorRow : (y >= 0 ? y / kRowHeight : -1);
    const std::int32_t c = x >= 0 ? x / m_cellWidth : -1;
    const std::int32_t count = m_list->GetDropFrameCount(drag);
    const std::int32_t maxFrame = m_list->GetMaxFrame();
    // What the drop performed, which the window reports to the drag's source.
    std::int32_t performed = 0;
    TL_Selection selection;
    m_list->GetSelection(selection);
    const bool bars = internal && !selection.HasCells();  // whole bars: their start frames move
    if (drag != nullptr && c >= 0 && c < GetWidth() / m_cellWidth && r >= 0 && r < n && maxFrame >= count) {
        const std::int32_t frame = std::clamp(ToFirstFrame(c) - m_frameOffset, 0, std::max(maxFrame - 1, 0));
        const std::int32_t row = std::clamp(r - m_rowOffset, 0, n - 1);
        performed = m_list->DropOnTracks(drag, native->GetDropOptions(), row, modifiers, frame,
                                         frame - m_list->GetSelectionFirstFrame(), internal);
        m_list->InvalidateRows(true);
        RepaintCells(row, frame, frame + count);
    }
    if (bars && performed != 0)
        native->SetDropLabel(UT_GetLocalizedString("IDS_TL_CHANGE_START_FRAME", "TL_Strings"));
    native->SetDropActions(performed);
    // Runs after refused drops too, so the feedback of the drag does not remain on the rows.
    m_list->ResetRows();
    Invalidate();
}

void TL_TracksControl::OnDragEnter(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                                   TL_VisualControl* captured) {
    if (m_list == nullptr || m_cellWidth <= 0) return;
    m_dragOver = true;
    // A drag from elsewhere was not grabbed here, so offsets left from an earlier press would
    // shift its drop. An own drag keeps those of its press.
    if (!IsOwnDrag()) {
        m_frameOffset = 0;
        m_rowOffset = 0;
        m_anchorColumn = 0;
    }
    OnMouseMove(x, y, modifiers, captured);
}

void TL_TracksControl::OnDragLeave(TL_VisualControl* /*captured*/) {
    m_dragOver = false;
    if (m_list == nullptr) return;
    m_list->ResetRows();
    Notify(TL_NotifyCode::Changed);
    Invalidate();
}

void TL_TracksControl::OnContextMenu(TL_Menu& menu, std::int32_t /*x*/, std::int32_t /*y*/) {
    if (m_list == nullptr) return;
    std::vector<TL_MenuItem*> items;
    m_list->BuildTracksMenu(items);
    for (TL_MenuItem* item : items) menu.AddItem(item);
}

void TL_TracksControl::OnMenuCommand(std::int32_t id) {
    if (m_list != nullptr && m_list->OnMenuCommand(id)) Notify(TL_NotifyCode::Changed);
}

void TL_TracksControl::OnDragFinished(std::int32_t actions) {
    // Only a move the target reports as done takes the cells away; a copy leaves them.
    if (m_list != nullptr && actions == kTracksMoveAction && IsOwnDrag()) m_list->DeleteCells(false);
}
