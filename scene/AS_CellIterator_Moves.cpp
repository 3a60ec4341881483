/*
 * Steps the current cell through the frames and columns of the selection and from drawing to
 * drawing. The selection's cursor is shared state: frame moves and column steps first place it on
 * the current column with Find, then read that column's range or its neighbour in the list. The
 * drawing moves search for a frame and end in MoveToDrawingFrame. When a move returns false, the
 * current cell has not changed.
 */
#include "scene/AS_CellIterator.h"

#include "scene/AS_DrawingLevelObj.h"

bool AS_CellIterator::NextFrameInSelection() {
    // Find both rejects a column outside the selection and sets the cursor that CurrentRange reads
    // next.
    if (!m_selection.Find(m_current.column)) return false;
    if (m_current.frame >= m_selection.CurrentRange().GetLastFrame()) return false;
    ++m_current.frame;
    return true;
}

bool AS_CellIterator::PrevFrameInSelection() {
    if (!m_selection.Find(m_current.column)) return false;
    if (m_current.frame <= m_selection.CurrentRange().start) return false;
    --m_current.frame;
    return true;
}

bool AS_CellIterator::GoToRangeStart() {
    if (!m_selection.Find(m_current.column)) return false;
    const std::int32_t frame = m_selection.CurrentRange().GetFirstFrame();
    if (m_current.frame == frame) return false;
    m_current.frame = frame;
    return true;
}

bool AS_CellIterator::GoToRangeEnd() {
    if (!m_selection.Find(m_current.column)) return false;
    const AS_FrameRange range = m_selection.CurrentRange();
    // A range with count 0, as SelectColumns stores it, has no last frame; the current frame then
    // becomes -1.
    const std::int32_t frame = range.count != 0 ? range.GetLastFrame() : -1;
    if (m_current.frame == frame) return false;
    m_current.frame = frame;
    return true;
}

bool AS_CellIterator::MoveToListedColumn(std::int32_t column) {
    if (column < 0) return false;
    // The column number was counted in the selection's view, so the view kind must change with it
    // or the number would name another column.
    m_current.viewKind = m_selectionViewKind;
    m_current.column = column;
    return true;
}

bool AS_CellIterator::FirstSelectedColumn() {
    return MoveToListedColumn(m_selection.First());
}

bool AS_CellIterator::LastSelectedColumn() {
    return MoveToListedColumn(m_selection.Last());
}

bool AS_CellIterator::NextSelectedColumn() {
    const std::int32_t cursor = m_selection.GetCursor();
    // If the current column is not selected, Find leaves the cursor at Count(), Next yields -1 and
    // the move fails. Steps follow the order of adding: with 5 and then 2 selected, 5 leads to 2.
    m_selection.Find(m_current.column);
    if (MoveToListedColumn(m_selection.Next())) return true;
    m_selection.SetCursor(cursor);  // a failed move leaves the cursor too
    return false;
}

bool AS_CellIterator::PrevSelectedColumn() {
    const std::int32_t cursor = m_selection.GetCursor();
    // Find has to be tested here: after a miss the cursor is at Count(), from where Previous would
    // step onto the last listed column.
    if (!m_selection.Find(m_current.column) || !MoveToListedColumn(m_selection.Previous())) {
        m_selection.SetCursor(cursor);
        return false;
    }
    return true;
}

bool AS_CellIterator::NextSelectedColumnStart() {
    if (!NextSelectedColumn()) return false;
    // The column step left the cursor on the new column, so this is already the new column's
    // range.
    const std::int32_t start = m_selection.CurrentRange().GetFirstFrame();
    if (m_current.frame != start) m_current.frame = start;
    return true;
}

bool AS_CellIterator::PrevSelectedColumnStart() {
    if (!PrevSelectedColumn()) return false;
    const std::int32_t start = m_selection.CurrentRange().GetFirstFrame();
    if (m_current.frame != start) m_current.frame = start;
    return true;
}

bool AS_CellIterator::PrevSelectedColumnEnd() {
    if (!PrevSelectedColumn()) return false;
    const AS_FrameRange range = m_selection.CurrentRange();
    m_current.frame = range.count != 0 ? range.GetLastFrame() : -1;
    return true;
}

// ---- Drawing steps.

std::int32_t AS_CellIterator::FindOtherDrawing(const AS_DrawingLevelObj& level, std::int32_t from, std::int32_t to,
                                               std::int32_t step) const {
    const AS_DopeSheetDrawingObj* current = GetDrawingAt(level, m_current.frame);
    for (std::int32_t frame = from; step > 0 ? frame <= to : frame >= to; frame += step) {
        // Ends a backward search at frame 0 even when its limit is negative.
        if (frame < 0) break;
        const AS_DopeSheetDrawingObj* drawing = GetDrawingAt(level, frame);
        if (drawing != nullptr && drawing != current) return frame;
    }
    return -1;
}

// Walks back while the drawing id stays the same: for a drawing on frames 3 to 5, frame 5 gives 3.
std::int32_t AS_CellIterator::FirstFrameOfRun(const AS_DrawingLevelObj& level, std::int32_t frame) {
    const std::int32_t drawingId = level.GetDrawingIdAtFrame(frame);
    while (frame > 0 && level.GetDrawingIdAtFrame(frame - 1) == drawingId) --frame;
    return frame;
}

bool AS_CellIterator::MoveToDrawingFrame(std::int32_t frame) {
    // The searches answer -1 when they find nothing; cursor and cell then stay untouched.
    if (frame < 0) return false;
    m_current.frame = frame;
    m_selection.Find(m_current.column);
    Normalize();
    return true;
}

bool AS_CellIterator::NextDrawingInSelection() {
    const AS_DrawingLevelObj* level = GetCurrentDrawingLevel();
    if (level == nullptr) return false;
    return MoveToDrawingFrame(FindOtherDrawing(*level, m_current.frame + 1, GetSelectionLastFrame(), 1));
}

bool AS_CellIterator::PrevDrawingInSelection() {
    const AS_DrawingLevelObj* level = GetCurrentDrawingLevel();
    if (level == nullptr) return false;
    const std::int32_t frame = FindOtherDrawing(*level, m_current.frame - 1, GetSelectionFirstFrame(), -1);
    // Going backward, the search meets the end of the earlier run first. With one drawing on
    // frames 3 to 5 and another on 6 to 8, a step back from 7 finds 5 and lands on 3.
    return MoveToDrawingFrame(frame < 0 ? frame : FirstFrameOfRun(*level, frame));
}

bool AS_CellIterator::NextDrawing() {
    const AS_DrawingLevelObj* level = GetCurrentDrawingLevel();
    if (level == nullptr) return false;
    return MoveToDrawingFrame(FindOtherDrawing(*level, m_current.frame + 1, level->GetLastExposedFrame(), 1));
}

bool AS_CellIterator::PrevDrawing() {
    const AS_DrawingLevelObj* level = GetCurrentDrawingLevel();
    if (level == nullptr) return false;
    const std::int32_t frame = FindOtherDrawing(*level, m_current.frame - 1, level->GetFirstExposedFrame(), -1);
    return MoveToDrawingFrame(frame < 0 ? frame : FirstFrameOfRun(*level, frame));
}

bool AS_CellIterator::GoToExposureStart() {
    const AS_DrawingLevelObj* level = GetCurrentDrawingLevel();
    if (level == nullptr || m_current.frame < 0) return false;
    // From an empty cell, go back to the nearest exposed frame first: with a drawing on frames 2
    // to 4 and the current frame 6, the loop stops at 4 and the run start is 2.
    std::int32_t frame = m_current.frame;
    while (frame >= 0 && level->GetDrawingIdAtFrame(frame) == -1) --frame;
    if (frame < 0) return false;
    frame = FirstFrameOfRun(*level, frame);
    if (frame == m_current.frame) return false;
    return MoveToDrawingFrame(frame);
}
