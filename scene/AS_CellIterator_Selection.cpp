/*
 * Builds and changes the selection and keeps it in step with the current cell. Selected columns
 * are numbers in the view m_selectionViewKind, so list and view kind have to change together; a
 * change of selection also resets the path point and updates the selected kinds. SetSelection and
 * SelectColumn do the basic work for several other methods. Normalize then converts the selection
 * and the current cell to the global view kind, but only in the global current-cell object; other
 * iterators keep the view they were given.
 */
#include "scene/AS_CellIterator.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"

#include <algorithm>
#include <utility>

void AS_CellIterator::ClearSelection() {
    m_selection.Clear();
    m_wholeColumns = true;
    m_selectionViewKind = kGlobalViewKind;
    m_selectedKinds = 0;
    m_pathPointIndex = -1;
    Normalize();
}

void AS_CellIterator::SetSelection(std::int32_t viewKind, std::int32_t firstFrame, std::int32_t firstColumn,
                                   std::int32_t lastFrame, std::int32_t lastColumn) {
    m_wholeColumns = false;
    m_selectionViewKind = viewKind;
    m_selection.Clear();
    // Both ends are included: frames 3 to 7 give start 3 and count 5. A last frame before the
    // first gives count 0, not a negative count.
    const AS_FrameRange range{firstFrame, std::max(0, lastFrame - firstFrame + 1)};
    for (std::int32_t column = firstColumn; column <= lastColumn; ++column) m_selection.Add(column, range);
    m_pathPointIndex = -1;
    RecomputeSelectedKinds();
    Normalize();
}

void AS_CellIterator::SelectRange(std::int32_t viewKind, std::int32_t frameA, std::int32_t columnA,
                                  std::int32_t frameB, std::int32_t columnB) {
    SetSelection(viewKind, std::min(frameA, frameB), std::min(columnA, columnB), std::max(frameA, frameB),
                 std::max(columnA, columnB));
}

void AS_CellIterator::SelectCurrentCell() {
    SetSelection(m_current.viewKind, m_current.frame, m_current.column, m_current.frame, m_current.column);
}

void AS_CellIterator::SelectColumn(std::int32_t viewKind, std::int32_t column) {
    m_wholeColumns = true;
    m_selectionViewKind = viewKind;
    m_selection.Clear();
    m_selection.AddColumn(column);
    // Unlike SetSelection, this also moves the current cell to the column, leaving its frame
    // alone.
    m_current.viewKind = viewKind;
    m_current.column = column;
    m_pathPointIndex = -1;
    RecomputeSelectedKinds();
    Normalize();
}

void AS_CellIterator::SelectLevel(const AS_DopeSheetLevelObj& level) {
    if (m_order == nullptr) return;
    const std::int32_t column = m_order->GetViewPosition(m_selectionViewKind, level.GetId()).index;
    if (column >= 0) SelectColumn(m_selectionViewKind, column);
}

void AS_CellIterator::SelectColumns(const std::vector<AS_ViewPosition>& columns) {
    // Frames 0 to -1 become start 0 and count 0 for each column. The flag is set afterwards
    // because SelectColumnsRange clears it for a non-empty list.
    SelectColumnsRange(columns, 0, -1);
    m_wholeColumns = true;
}

void AS_CellIterator::SelectColumnsRange(const std::vector<AS_ViewPosition>& columns, std::int32_t firstFrame,
                                         std::int32_t lastFrame) {
    if (columns.empty()) {
        ClearSelection();
        return;
    }
    m_wholeColumns = false;
    // The first entry's view kind is used for the whole list, so the entries must all be positions
    // in one view.
    m_selectionViewKind = columns.front().kind;
    m_selection.Clear();
    const AS_FrameRange range{lastFrame < firstFrame ? 0 : firstFrame, std::max(0, lastFrame - firstFrame + 1)};
    for (const AS_ViewPosition& column : columns) m_selection.Add(column.index, range);
    m_pathPointIndex = -1;
    RecomputeSelectedKinds();
    Normalize();
}

void AS_CellIterator::AddColumn(std::int32_t viewKind, std::int32_t column) {
    if (IsSelectionEmpty()) {
        SelectColumn(viewKind, column);
        return;
    }
    // viewKind is not consulted once something is selected: the column must already be counted in
    // the selection's own view.
    m_selection.AddColumn(column);
    m_pathPointIndex = -1;
    RecomputeSelectedKinds();
}

void AS_CellIterator::DeselectColumn(std::int32_t column) {
    if (IsSelectionEmpty() || !m_selection.Contains(column)) return;
    // Removing the last column goes through ClearSelection so that the view kind and the
    // whole-column flag are reset too.
    if (m_selection.Count() == 1) {
        ClearSelection();
        return;
    }
    m_selection.Remove(column);
    if (m_current.column == column) {
        m_current.viewKind = m_selectionViewKind;
        // The current cell may not stay on a deselected column, so it goes to the lowest one left:
        // taking 2 out of 5, 2, 9 moves it to 5.
        m_current.column = m_selection.MinColumn();
        m_selection.Find(m_current.column);
    }
    m_pathPointIndex = -1;
    RecomputeSelectedKinds();
    Normalize();
}

// The copied columns are read as numbers in the present m_selectionViewKind, which is not changed,
// nor is the whole-column flag.
std::int32_t AS_CellIterator::SetSelectionFrom(const AS_CellSelection& selection) {
    m_selection = selection;
    m_pathPointIndex = -1;
    RecomputeSelectedKinds();
    return m_selectedKinds;
}

bool AS_CellIterator::SelectAll(bool atStart) {
    const std::int32_t count = GetViewCount(m_selectionViewKind);
    if (count == 0) return false;
    const std::int32_t last = GetLastFrameOfLevels(m_selectionViewKind, count);
    m_selection.Clear();
    // last is a frame index, so the count is one more: a last frame of 23 gives 24 frames.
    for (std::int32_t column = 0; column < count; ++column) m_selection.Add(column, AS_FrameRange{0, last + 1});
    m_pathPointIndex = -1;
    RecomputeSelectedKinds();
    return atStart ? GoToSelectionStart() : GoToSelectionEnd();
}

bool AS_CellIterator::SelectAllFrames(bool atStart) {
    const std::int32_t count = GetViewCount(m_selectionViewKind);
    if (count == 0) return false;
    const std::int32_t last = GetLastFrameOfLevels(kGlobalViewKind, count);
    SetSelection(m_selectionViewKind, 0, 0, last, count - 1);
    return atStart ? GoToSelectionStart() : GoToSelectionEnd();
}

void AS_CellIterator::SelectFirstChild() {
    if (m_order == nullptr || m_current.column < 0) return;
    // Parent and child are looked up by order index, not by view column, so the column is
    // converted to an index and the result back again. If any step fails, the selection stays as
    // it was.
    const std::int32_t index = m_order->ToOrderIndex(m_current.viewKind, m_current.column);
    if (index < 0) return;
    const std::int32_t child = m_order->GetChildIndex(index, 0, true);
    if (child < 0) return;
    const std::int32_t column = m_order->ToViewPosition(m_current.viewKind, child).index;
    if (column >= 0) SelectColumn(m_current.viewKind, column);
}

void AS_CellIterator::SelectParent() {
    if (m_order == nullptr || m_current.column < 0) return;
    const std::int32_t index = m_order->ToOrderIndex(m_current.viewKind, m_current.column);
    if (index < 0) return;
    const std::int32_t parent = m_order->GetParentIndex(index);
    if (parent < 0) return;
    const std::int32_t column = m_order->ToViewPosition(m_current.viewKind, parent).index;
    if (column >= 0) SelectColumn(m_current.viewKind, column);
}

std::int32_t AS_CellIterator::SelectPathPoint(const AS_DopeSheetLevelObj& level, std::int32_t pointIndex) {
    return SelectPoint(level, pointIndex, kPathPointMask);
}

std::int32_t AS_CellIterator::PickPathPoint(const AS_DopeSheetLevelObj& level, std::int32_t pointIndex) {
    return SelectPoint(level, pointIndex, kPickedPathPointMask);
}

std::int32_t AS_CellIterator::SelectPoint(const AS_DopeSheetLevelObj& level, std::int32_t pointIndex,
                                          std::int32_t mask) {
    if (!HasPegSide(&level)) {
        // A level without a peg side has no path to pick from; clearing also makes the returned
        // index -1.
        ClearSelection();
        return m_pathPointIndex;
    }
    // SelectLevel resets the path point and recomputes the kinds, so both must be set after it.
    // The mask replaces the kinds found for the level.
    SelectLevel(level);
    m_pathPointIndex = pointIndex;
    m_selectedKinds = mask;
    return m_pathPointIndex;
}

void AS_CellIterator::ClampToViewColumns() {
    const std::int32_t count = GetViewCount(m_selectionViewKind);
    if (m_current.column < count && m_selection.MaxColumn() < count) return;
    // View kind and lowest column are taken before ClearSelection, which resets the one and
    // empties the list behind the other.
    const std::int32_t viewKind = m_selectionViewKind;
    std::int32_t column = m_selection.MinColumn();
    // With 4 columns left, a lowest selected column of 6 becomes 3, while 2 would stay. With no
    // column left, count - 1 gives -1.
    if (column == -1 || column >= count) column = count - 1;
    ClearSelection();
    if (column < 0) {
        // No column left at all: nothing selected and no current column.
        SetCurrentCell(0, viewKind, -1);
        return;
    }
    SetSelection(viewKind, 0, column, 0, column);
    SetCurrentCell(0, viewKind, column);
}

void AS_CellIterator::Normalize() {
    if (!IsGlobalCurrentCell()) return;
    const AS_CellRef current = m_current;
    if (m_selectionViewKind != kGlobalViewKind) {
        // The list is rebuilt in place, so the translation reads from a copy. A column with no
        // place in the global view is dropped along with its range; should two land on the same
        // column, Add keeps the first one's range.
        const AS_CellSelection copy = m_selection;
        const std::int32_t from = m_selectionViewKind;
        const bool whole = m_wholeColumns;
        m_selection.Clear();
        m_selectionViewKind = kGlobalViewKind;
        for (std::int32_t i = 0; i < copy.Count(); ++i) {
            const std::int32_t column = TranslateColumn(from, copy.GetColumn(i), kGlobalViewKind);
            if (column >= 0) m_selection.Add(column, copy.GetRange(i));
        }
        RecomputeSelectedKinds();
        m_wholeColumns = whole;
    }
    // The current cell is put back as it was before the rebuild, then translated on its own, since
    // its view kind can differ from the selection's.
    m_current = current;
    if (m_current.viewKind != kGlobalViewKind) {
        m_current.column = TranslateColumn(m_current.viewKind, m_current.column, kGlobalViewKind);
        m_current.viewKind = kGlobalViewKind;
        m_selection.Find(m_current.column);
    }
}
