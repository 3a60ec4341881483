/*
 * Turns pointer frames into bounded changes of the selected timeline bars, and answers questions
 * about selected rows and subtrees. Each operation takes a fresh copy of the selection through
 * GetSelection and resolves its positions through GetRow, so no row pointer is kept between calls.
 * The drag methods only show feedback. The edge and loop drops bound the frame again, tell the
 * row, pass it to ApplyDuration and finally clear the feedback. Moving bars acts on the whole
 * selection, while the edge and loop gestures act on its first row alone.
 */
#include "timeline/TL_LayerList.h"

#include "timeline/TL_Layer.h"
#include "timeline/TL_Selection.h"
#include "timeline/TL_Track.h"

#include <algorithm>

// Assigning a fresh selection also discards whatever the caller's object held. With this default
// the methods below find nothing selected, so a list with a real selection has to override it.
void TL_LayerList::GetSelection(TL_Selection& selection) const { selection = TL_Selection(); }

void TL_LayerList::MarkSelectedRows() {
    TL_Selection selection;
    GetSelection(selection);
    for (std::int32_t position = 0; position < GetRowCount(); ++position)
        if (TL_Layer* row = GetRow(position)) row->SetSelected(selection.ContainsRow(position));
}

void TL_LayerList::SelectRowAlone(std::int32_t position) {
    TL_Selection selection;
    if (position >= 0) {
        // The row chosen is the current one: its level becomes current with it.
        selection.AddRow(position);
        selection.SetCurrentRow(position);
    }
    // The selection must be stored first, because MarkSelectedRows reads it back through
    // GetSelection. A negative position stores and commits an empty selection, which unmarks the
    // shown rows.
    SetSelection(selection);
    MarkSelectedRows();
    CommitSelection();
}

std::int32_t TL_LayerList::GetRowPosition(const TL_Layer* row) const {
    for (std::int32_t position = 0; position < GetRowCount(); ++position)
        if (GetRow(position) == row) return position;
    return -1;
}

namespace {

// The first selected row, or null.
TL_Layer* FirstSelectedLayer(const TL_LayerList& list) {
    TL_Selection selection;
    list.GetSelection(selection);
    const std::int32_t position = selection.First();
    // A selection can hold a position past the shown rows, so the upper bound is checked before
    // GetRow is called.
    return position < 0 || position >= list.GetRowCount() ? nullptr : list.GetRow(position);
}

// The frame offset of a row's last frame from its start, kept within the row's minimum length
// and the last frame a bar may reach.
std::int32_t LayerListEndOffset(const TL_LayerList& list, const TL_Layer& row, std::int32_t frame) {
    const std::int32_t start = row.GetTrack().GetStart();
    std::int32_t offset = frame - start;
    if (offset < 0) offset = 0;
    // The offset counts from the start, so a length of n frames ends at offset n - 1. With a start
    // of 10 and a minimum length of 2, dragging to frame 5 gives -5, then 0, then 1.
    if (offset < row.GetMinimumLength() - 1) offset = row.GetMinimumLength() - 1;
    // Applied last, so this limit wins over the minimum length. The last frame stays at or below
    // GetMaxFrame() - 1: with a maximum of 16000 and a start of 10, the largest offset is 15989.
    if (offset > list.GetMaxFrame() - start - 1) offset = list.GetMaxFrame() - start - 1;
    return offset;
}

}  // namespace

std::int32_t TL_LayerList::GetSelectionFirstFrame() const {
    TL_Selection selection;
    GetSelection(selection);
    std::int32_t first = 0;
    bool found = false;
    for (std::int32_t position = selection.First(); position != TL_Selection::kNoRow; position = selection.Next()) {
        const TL_Layer* row = position < GetRowCount() ? GetRow(position) : nullptr;
        if (row == nullptr) continue;
        // GetCells takes no position: it answers for the row that First or Next has just reached,
        // so it must be read before the next step.
        const TL_CellsSelection cells = selection.GetCells();
        const std::int32_t start = cells.IsSet() ? cells.GetFirst() : row->GetTrack().GetStart();
        // An empty bar occupies no frame, so its start must not pull the result down.
        if (!cells.IsSet() && row->GetTrack().GetLength() <= 0) continue;
        if (!found || start < first) first = start;
        found = true;
    }
    return first;
}

void TL_LayerList::DragBars(std::int32_t grabOffset, std::int32_t frame, const PL_KeyModifiers& modifiers) {
    const std::int32_t first = GetSelectionFirstFrame();
    const std::int32_t span = GetSelectionFrameSpan();
    // The selection's new first frame is frame - grabOffset. The two bounds keep it from going
    // below 0 and keep the span from running past GetMaxFrame().
    if (frame < grabOffset) {
        frame = grabOffset;
    } else if (frame + span - grabOffset > GetMaxFrame()) {
        frame = GetMaxFrame() + grabOffset - span;
    }
    TL_Selection selection;
    GetSelection(selection);
    for (std::int32_t position = selection.First(); position != TL_Selection::kNoRow; position = selection.Next()) {
        TL_Layer* row = position < GetRowCount() ? GetRow(position) : nullptr;
        if (row == nullptr) continue;
        const TL_CellsSelection cells = selection.GetCells();
        const std::int32_t rowFirst = cells.IsSet() ? cells.GetFirst() : row->GetTrack().GetStart();
        // Each row gets the grab offset measured from its own first frame, which preserves the
        // distances between rows. With a first frame of 10, a grab offset of 3 and a row at 14,
        // the offset is -1; at pointer frame 23 the row lands on 24, four after the selection's
        // new start of 20.
        row->ShowMoveFeedback(first + grabOffset - rowFirst, frame, cells, modifiers);
    }
}

void TL_LayerList::DragBarEnd(std::int32_t frame, const PL_KeyModifiers& modifiers) {
    TL_Layer* row = FirstSelectedLayer(*this);
    if (row != nullptr) row->ShowEndFeedback(LayerListEndOffset(*this, *row, frame), modifiers);
}

void TL_LayerList::DragBarLoops(std::int32_t frame, const PL_KeyModifiers& modifiers) {
    TL_Layer* row = FirstSelectedLayer(*this);
    if (row != nullptr) row->ShowLoopFeedback(LayerListEndOffset(*this, *row, frame), modifiers);
}

void TL_LayerList::DragBarBegin(std::int32_t frame, const PL_KeyModifiers& modifiers) {
    TL_Layer* row = FirstSelectedLayer(*this);
    if (row == nullptr) return;
    // The last frame is the fixed end of this gesture; delta is the new begin relative to it, zero
    // or negative.
    const std::int32_t last = row->GetTrack().GetStart() + row->GetTrack().GetLength() - 1;
    std::int32_t delta = frame - last;
    if (delta > 0) delta = 0;
    if (delta > 1 - row->GetMinimumLength()) delta = 1 - row->GetMinimumLength();
    // Keeps the begin, last + delta, from falling below frame 0. It comes last and so overrides
    // the minimum length.
    if (delta < -last) delta = -last;
    row->ShowBeginFeedback(delta, modifiers);
}

void TL_LayerList::DropBarEnd(std::int32_t frame, const PL_KeyModifiers& modifiers) {
    TL_Layer* row = FirstSelectedLayer(*this);
    if (row != nullptr) {
        const std::int32_t offset = LayerListEndOffset(*this, *row, frame);
        // Read before ApplyEnd runs, so the comparison below is with the length the bar had before
        // the drop.
        const std::int32_t length = row->GetTrack().GetLength();
        row->ApplyEnd(offset, modifiers);
        if (length != offset + 1) {
            // The track takes its new length before ApplyDuration, which works from the row's
            // track.
            row->GetTrack().SetLength(offset + 1, true);
            ApplyDuration(*row, modifiers.IsShiftDown(), false);
        }
    }
    ResetRows();
}

void TL_LayerList::DropBarBegin(std::int32_t frame, const PL_KeyModifiers& modifiers) {
    TL_Layer* row = FirstSelectedLayer(*this);
    if (row != nullptr) {
        const std::int32_t length = row->GetTrack().GetLength();
        const std::int32_t last = row->GetTrack().GetStart() + length - 1;
        std::int32_t delta = frame - last;
        if (delta > 1 - row->GetMinimumLength()) delta = 1 - row->GetMinimumLength();
        if (delta > 0) delta = 0;
        if (delta < -last) delta = -last;
        row->ApplyBegin(delta, modifiers);
        // As the last frame stays put, an equal length means an equal start. A bar at 10 with
        // length 5 ends at 14; dropping its begin on 12 gives delta -2, hence start 12 and length
        // 3.
        if (length != 1 - delta) {
            row->GetTrack().SetStart(last + delta, true);
            row->GetTrack().SetLength(1 - delta, true);
            ApplyDuration(*row, modifiers.IsShiftDown(), true);
        }
    }
    ResetRows();
}

void TL_LayerList::DropBarLoops(std::int32_t frame, const PL_KeyModifiers& modifiers) {
    TL_Layer* row = FirstSelectedLayer(*this);
    if (row != nullptr) {
        row->ApplyLoop(LayerListEndOffset(*this, *row, frame), modifiers);
        // Unlike the edge drops, this runs even when the track's length is unchanged, since a loop
        // change need not show there.
        ApplyDuration(*row, modifiers.IsShiftDown(), false);
    }
    ResetRows();
}

void TL_LayerList::ResetRows() {
    // Goes over all rows, not just the shown ones, so a row that is currently hidden from view
    // loses its feedback too.
    for (std::int32_t row = 0; row < GetLayerCount(); ++row)
        if (TL_Layer* layer = GetLayer(row)) (void)layer->ResetFeedback();
}

bool TL_LayerList::CanChangeDuration() const {
    TL_Selection selection;
    GetSelection(selection);
    for (std::int32_t position = selection.First(); position != TL_Selection::kNoRow; position = selection.Next()) {
        const TL_Layer* row = position < GetRowCount() ? GetRow(position) : nullptr;
        // One refusing row rules out the whole selection; positions without a row are ignored.
        if (row != nullptr && !row->CanResizeBegin()) return false;
    }
    return true;
}

bool TL_LayerList::CanChangeLoops() const {
    TL_Selection selection;
    GetSelection(selection);
    for (std::int32_t position = selection.First(); position != TL_Selection::kNoRow; position = selection.Next()) {
        const TL_Layer* row = position < GetRowCount() ? GetRow(position) : nullptr;
        if (row != nullptr && !row->CanResizeEnd()) return false;
    }
    return true;
}

std::int32_t TL_LayerList::GetSubtreeFirstFrame(std::int32_t position) const {
    if (position < 0 || position >= GetRowCount()) return 0;
    const TL_Layer* top = GetRow(position);
    if (top == nullptr) return 0;
    bool found = false;
    std::int32_t first = 0;
    for (std::int32_t at = position; at < GetRowCount(); ++at) {
        const TL_Layer* row = GetRow(at);
        // Rows are in depth-first order, so the subtree ends at the first row no deeper than the
        // top. The top itself is exempt, or its own depth would end the loop at once.
        if (at != position && (row == nullptr || row->GetDepth() <= top->GetDepth())) break;
        if (row == nullptr || row->GetTrack().GetLength() == 0) continue;
        if (!found || row->GetTrack().GetStart() < first) first = row->GetTrack().GetStart();
        found = true;
    }
    return first;
}

std::int32_t TL_LayerList::GetSubtreeLastFrame(std::int32_t position) const {
    if (position < 0 || position >= GetRowCount()) return 0;
    const TL_Layer* top = GetRow(position);
    if (top == nullptr) return 0;
    // The top row counts even when its track is empty: start 0 and length 0 give -1, which remains
    // the result if no descendant has frames.
    std::int32_t last = top->GetTrack().GetStart() + top->GetTrack().GetLength() - 1;
    for (std::int32_t at = position + 1; at < GetRowCount(); ++at) {
        const TL_Layer* row = GetRow(at);
        if (row == nullptr || row->GetDepth() <= top->GetDepth()) break;
        if (row->GetTrack().GetLength() == 0) continue;
        last = std::max(last, row->GetTrack().GetStart() + row->GetTrack().GetLength() - 1);
    }
    return last;
}

std::int32_t TL_LayerList::GetSelectionFrameSpan() const {
    TL_Selection selection;
    GetSelection(selection);
    bool found = false;
    std::int32_t first = 0;
    std::int32_t last = 0;
    for (std::int32_t position = selection.First(); position != TL_Selection::kNoRow; position = selection.Next()) {
        const TL_Layer* row = position < GetRowCount() ? GetRow(position) : nullptr;
        if (row == nullptr) continue;
        const TL_CellsSelection cells = selection.GetCells();
        const std::int32_t start = cells.IsSet() ? cells.GetFirst() : row->GetTrack().GetStart();
        const std::int32_t count = cells.IsSet() ? cells.GetCount() : row->GetTrack().GetLength();
        if (count <= 0) continue;
        first = found ? std::min(first, start) : start;
        last = found ? std::max(last, start + count - 1) : start + count - 1;
        found = true;
    }
    // Both ends are included. Cells 3 to 5 on one row and a bar at 10 with length 4 on another
    // give 13 - 3 + 1 = 11, gap included.
    return found ? last - first + 1 : 0;
}
