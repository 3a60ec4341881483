/*
 * Shows the layer list as a column of equally high headers and turns mouse input over them into
 * selection, collapsing and drops. The rows belong to the list, and the control places them, reads
 * the selection back from the list and hands each change to it. A drag runs from the press, which
 * records the point and takes the capture, through moves that pass a distance threshold and update
 * the feedback, to the release, which performs the drop. A drag from elsewhere enters the same
 * feedback and drop code with m_externalDrag set. The feedback leaves its result in the rows'
 * separator modes, and the drop reads the zone back from there.
 */
#include "timeline/TL_LayersControl.h"

#include "timeline/TL_DragObject.h"
#include "timeline/TL_Layer.h"
#include "timeline/TL_LayerList.h"
#include "timeline/TL_Menu.h"
#include "timeline/TL_PaintContext.h"
#include "timeline/TL_Selection.h"

#include "scene/DS_PasteOptions.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::int32_t kLayersBeforeZoneEnd = 3;
constexpr std::int32_t kLayersOntoZoneEnd = 15;
constexpr std::int32_t kLayersDragX = 4;  // more than this many pixels
constexpr std::int32_t kLayersDragY = 5;  // at least this many pixels
constexpr std::int32_t kLayersSeparatorNormal = 1;
// The action bits exchanged with the window: the feedback offers one of them, or 0 when nothing
// can be dropped, and the drop reports the one performed.
constexpr std::int32_t kLayersMoveAction = 1;
constexpr std::int32_t kLayersCopyAction = 2;
constexpr std::int32_t kLayersLinkAction = 4;

// Null while the control has no window or the window has no implementation yet, so callers test
// the result before using it.
TL_BasicWindowImplementation* LayersNative(const TL_VisualControl& control) {
    TL_BasicWindow* window = control.GetBasicWindow();
    return window != nullptr ? window->GetBasicImplementation() : nullptr;
}

void LayersCapture(const TL_VisualControl& control) {
    TL_BasicWindow* window = control.GetBasicWindow();
    if (window != nullptr && window->GetBasicImplementation() != nullptr) window->Capture();
}

void LayersDropActions(const TL_VisualControl& control, std::int32_t actions) {
    TL_BasicWindow* window = control.GetBasicWindow();
    if (window != nullptr && window->GetBasicImplementation() != nullptr) window->SetDropActions(actions);
}

}  // namespace

// With rows 19 pixels high, offsets 0 to 3 give before, 4 to 14 onto and 15 to 18 after.
TL_LayersControl::DropZone TL_LayersControl::GetDropZone(std::int32_t yInRow) noexcept {
    if (yInRow <= kLayersBeforeZoneEnd) return kBefore;
    if (yInRow < kLayersOntoZoneEnd) return kOnto;
    return kAfter;
}

// Both limits come to 5 pixels: a move of (4, 4) is still a click, while (5, 0) or (0, -5) starts
// a drag.
bool TL_LayersControl::IsDragDistance(std::int32_t dx, std::int32_t dy) noexcept {
    return std::abs(dx) > kLayersDragX || std::abs(dy) >= kLayersDragY;
}

TL_LayersControl::TL_LayersControl(TL_VisualControl* parent) : TL_GenericVisualControl(parent) {}

std::int32_t TL_LayersControl::RowCount() const { return m_list != nullptr ? m_list->GetRowCount() : 0; }

// Null for a position outside the list, and for every position without a list, because RowCount is
// then 0. Callers rely on this to probe the neighbours of the first and last row and to pass -1
// for "no row".
TL_Layer* TL_LayersControl::Row(std::int32_t position) const {
    return position >= 0 && position < RowCount() ? m_list->GetRow(position) : nullptr;
}

// Null just detaches the control from its list, after which the input handlers do nothing. With a
// list, the rows are placed before the current one is marked.
void TL_LayersControl::SetLayerList(TL_LayerList* list) {
    m_list = list;
    if (list == nullptr) return;
    list->AddListener(this);
    LayoutRows();
    UpdateCurrentRow(true);
}

// Stacks the rows from the top and makes this control their parent. Each must stay kRowHeight
// high, since the hit tests and Paint find a row by dividing by that constant instead of asking
// the rows for their positions.
void TL_LayersControl::LayoutRows() {
    std::int32_t top = 0;
    for (std::int32_t position = 0; position < RowCount(); ++position) {
        TL_Layer* row = Row(position);
        if (row == nullptr) continue;
        row->SetWindow(GetWindow());
        row->SetParent(this);
        row->SetSize(GetWidth(), kRowHeight);
        row->SetPosition(0, top);
        top += row->GetHeight();
    }
}

void TL_LayersControl::UpdateCurrentRow(bool repaint) {
    if (m_list == nullptr) return;
    TL_Selection selection;
    m_list->GetSelection(selection);
    for (std::int32_t position = 0; position < RowCount(); ++position) {
        TL_Layer* row = Row(position);
        if (row == nullptr) continue;
        const bool current = position == selection.GetCurrentRow();
        // Rows whose state already agrees are skipped, so a change of the current row repaints two
        // headers at most in the usual case of one losing the mark and another gaining it.
        if (row->IsCurrent() == current) continue;
        row->SetCurrent(current);
        if (repaint) row->Invalidate();
    }
}

std::int32_t TL_LayersControl::GetTotalHeight() const { return RowCount() * kRowHeight; }

std::int32_t TL_LayersControl::GetRequiredWidth() const {
    std::int32_t width = 0;
    for (std::int32_t position = 0; position < RowCount(); ++position)
        if (const TL_Layer* row = Row(position)) width = std::max(width, row->GetPreferredHeaderWidth());
    return width;
}

// Widths are passed on to the rows, but their height stays fixed whatever height the control gets.
void TL_LayersControl::SetSize(std::int32_t width, std::int32_t height) {
    TL_GenericVisualControl::SetSize(width, height);
    for (std::int32_t position = 0; position < RowCount(); ++position)
        if (TL_Layer* row = Row(position)) row->SetSize(width, kRowHeight);
}

// The list may have gained, lost or reordered rows, so the placement is redone before the current
// row is marked.
void TL_LayersControl::OnChanged(TL_Notifier& /*sender*/) {
    LayoutRows();
    UpdateCurrentRow(true);
}

void TL_LayersControl::Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY,
                             std::int32_t /*clipX*/, std::int32_t clipY, std::int32_t clipWidth,
                             std::int32_t clipHeight) {
    const std::int32_t n = RowCount();
    if (n == 0) return;
    const std::int32_t x0 = originX + GetX();
    const std::int32_t y0 = originY + GetY();
    const std::int32_t top = std::max(clipY, 0);
    // Just the rows meeting the clip are painted. With top 0 and a clip height of 38, the last row
    // is 37 / 19 = 1; the -1 keeps out row 2, which would begin right at the clip's lower edge.
    const std::int32_t firstRow = std::min(top / kRowHeight, n - 1);
    const std::int32_t lastRow = std::min((top + clipHeight - 1) / kRowHeight, n - 1);
    TL_Selection selection;
    m_list->GetSelection(selection);
    for (std::int32_t position = std::max(firstRow, 0); position <= lastRow; ++position) {
        TL_Layer* row = Row(position);
        if (row == nullptr) continue;
        row->SetHeaderMode(2);
        // A selected row hidden inside a collapsed one would otherwise leave no sign, so the
        // collapsed parent is highlighted in its place.
        row->SetDescendantHighlight(row->IsCollapsed() && row->HasChildren() && m_list->IsDescendantSelected(position));
        row->SetSelected(selection.ContainsRow(position));
        row->Paint(context, x0, y0, 0, 0, clipWidth, row->GetHeight());
    }
    // The marker is a vertical strip 2 pixels wide over the full height of the rows, its x showing
    // the depth the drop would give: depth 0 puts it at x0 + 22, depth 1 at x0 + 42.
    if (m_insertionRow >= 0 && m_markerShown)
        context.FillPattern(x0 + kIndentStep * (m_markerDepth + 1) + 2, y0, 2, kRowHeight * n);
}

// Needs a list: unlike SelectRowAlone, it doesn't test for one, and its caller OnLeftPress already
// has.
void TL_LayersControl::HighlightSelection() {
    m_list->MarkSelectedRows();
    Invalidate();
}

void TL_LayersControl::SelectRowAlone(std::int32_t position) {
    if (m_list == nullptr) return;
    m_list->SelectRowAlone(position);
    Invalidate();
}

// Returns this control when the press may become a drag, and null when it was used up by a toggle
// or hit no row. The order matters: the visibility and collapse controls are tried first, so that
// using them leaves the selection alone.
TL_VisualControl* TL_LayersControl::OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) {
    if (m_list == nullptr) return nullptr;
    m_pressX = x;
    m_pressY = y;
    // Negative heights are tested apart because integer division rounds towards zero: -5 / 19 is 0
    // and would hit the first row.
    const std::int32_t r = y >= 0 ? y / kRowHeight : -1;
    TL_Layer* row = Row(r);
    if (row == nullptr) {
        SelectRowAlone(-1);
        return nullptr;
    }
    // The row handles the press itself, and comparing its state before and after is how the
    // control learns that visibility was what got pressed.
    const bool visibleBefore = row->IsVisible();
    row->OnLeftPress(x - row->GetX(), y - row->GetY(), modifiers);
    if (row->IsVisible() != visibleBefore) {
        m_list->ToggleRowVisibility(r);
        row->Invalidate();
        return nullptr;
    }
    if (row->HitCollapseControl(x - row->GetX(), y - row->GetY())) {
        if (row->IsCollapsed()) m_list->ExpandRow(r);
        else m_list->CollapseRow(r);
        return nullptr;
    }
    // A press on a row that is already selected changes nothing yet, so several selected rows can
    // be dragged together. OnLeftRelease narrows the selection to that row if no drag followed.
    TL_Selection selection;
    m_list->GetSelection(selection);
    if (modifiers.IsAltDown()) {
        // The row with every row below it that is deeper.
        TL_Selection subtree(r);
        // Stops at the first row that isn't deeper. With depths 0, 1, 2, 1, 0, a press on row 1
        // takes rows 1 and 2.
        for (std::int32_t below = r + 1; below < RowCount(); ++below) {
            const TL_Layer* next = Row(below);
            if (next == nullptr || next->GetDepth() <= row->GetDepth()) break;
            subtree.AddRow(below);
        }
        m_list->SetSelection(subtree);
        HighlightSelection();
        m_list->CommitSelection();
        // Tells OnLeftRelease that this press already made the selection, which keeps it from
        // reducing the subtree to one row.
        m_selectionChanged = true;
    } else if (!selection.ContainsRow(r)) {
        SelectRowAlone(r);
        m_selectionChanged = true;
    }
    m_modifiers = modifiers;
    LayersCapture(*this);
    return this;
}

void TL_LayersControl::ResolveDropTarget(std::int32_t row, DropZone zone, std::int32_t& target, bool& onto,
                                         bool& after) const {
    // Both flags false mean "before the target", which is how a kBefore drop passes through
    // unchanged.
    target = row;
    onto = zone == kOnto;
    after = zone == kAfter;
    if (!after) return;
    // The last row has no next row to be placed before. In a list of 6 rows, after row 5 becomes
    // target -1 with onto set.
    if (row >= RowCount() - 1) {
        target = -1;
        onto = true;
        after = false;
        return;
    }
    const TL_Layer* here = Row(row);
    const TL_Layer* next = Row(row + 1);
    // If row 3 has depth 2 and row 4 depth 1, after row 3 turns into before row 4, and the drop
    // takes the depth of row 4. At equal depths it stays after row 3.
    if (here != nullptr && next != nullptr && next->GetDepth() != here->GetDepth()) {
        target = row + 1;
        onto = false;
        after = false;
    }
}

// The feedback changes the row and one neighbour, above or below, so restoring all three undoes it
// whichever zone was shown. Positions past either end are skipped.
void TL_LayersControl::ResetSeparators(std::int32_t row) {
    for (std::int32_t position = row - 1; position <= row + 1; ++position) {
        if (TL_Layer* layer = Row(position)) {
            layer->SetSeparatorMode(kLayersSeparatorNormal);
            layer->Invalidate();
        }
    }
}

// Shows where a drop at this height would go and tells the window which action it would be. A
// refused position offers action 0.
void TL_LayersControl::ShowDropFeedback(std::int32_t y, const PL_KeyModifiers& modifiers) {
    const std::int32_t n = RowCount();
    if (n == 0) return;
    // A pointer above or below the rows counts as being on the nearest one. With 3 rows, y = 100
    // becomes 56, which is row 2 at offset 18: after the last row, so the end of the top level.
    y = std::clamp(y, 0, kRowHeight * n - 1);
    const std::int32_t r = y / kRowHeight;
    const DropZone zone = GetDropZone(y % kRowHeight);
    // Moves inside one zone change nothing. The modifiers are compared too, since the list may
    // answer an external drag differently for them. A caller forces a fresh answer by setting
    // m_insertionRow to -1.
    if (r == m_insertionRow && zone == m_insertionZone && modifiers.GetBits() == m_modifiers.GetBits()) return;
    if (m_insertionRow >= 0) ResetSeparators(m_insertionRow);
    TL_Layer* row = Row(r);
    // The boundary between two rows is marked on both sides: mode 2 on the upper row and mode 0 on
    // the lower. Onto leaves both rows in the normal mode 1.
    if (zone == kBefore) {
        row->SetSeparatorMode(0);
        if (TL_Layer* above = Row(r - 1)) above->SetSeparatorMode(2);
    } else if (zone == kAfter) {
        row->SetSeparatorMode(2);
        if (TL_Layer* below = Row(r + 1)) below->SetSeparatorMode(0);
    }
    m_insertionRow = r;
    m_insertionZone = zone;
    std::int32_t target = 0;
    bool onto = false;
    bool after = false;
    ResolveDropTarget(r, zone, target, onto, after);
    const TL_Layer* targetRow = Row(target);
    // Before or after a row of depth 2 gives 2, onto it gives 3, and the end of the top level
    // gives -1 + 1 = 0.
    m_markerDepth = (targetRow != nullptr ? targetRow->GetDepth() : -1) + (onto ? 1 : 0);
    if (m_externalDrag) {
        // For a drag from elsewhere the list decides from the window's drag object, and the
        // options it fills in choose the action: flag 1 is tested before flag 2, and with neither
        // set it is a copy.
        const TL_BasicWindowImplementation* native = LayersNative(*this);
        DS_PasteOptions result;
        const bool accepted = native != nullptr &&
                              m_list->CanDrop(native->GetDragObject(), result, target, modifiers, onto, after);
        m_markerShown = accepted;
        LayersDropActions(*this, !accepted                   ? 0
                                 : result.selectionFlags[1] ? kLayersMoveAction
                                 : result.selectionFlags[2] ? kLayersLinkAction
                                                            : kLayersCopyAction);
    } else if (m_list->CanMoveRows(target, onto, after)) {
        m_markerShown = true;
        LayersDropActions(*this, 1);
    } else {
        // A refused place between rows is tried once more as a drop onto the row under the
        // pointer. That is r and not target, which may already be the next row. Restoring the
        // separators to mode 1 makes DropHere read this as onto.
        ResetSeparators(r);
        if (!onto && m_list->CanMoveRows(r, true, false)) {
            m_insertionZone = kOnto;
            m_markerDepth = row->GetDepth() + 1;
            m_markerShown = true;
            LayersDropActions(*this, 1);
        } else {
            m_markerShown = false;
            LayersDropActions(*this, 0);
        }
    }
    m_modifiers = modifiers;
    Invalidate();
}

bool TL_LayersControl::IsOwnDrag() const {
    const TL_BasicWindowImplementation* native = LayersNative(*this);
    return native != nullptr && native->GetCapture() == this;
}

// Serves three cases in turn: an external drag, a press held by this control, and plain hovering,
// which just sets the tooltip.
void TL_LayersControl::OnMouseMove(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                                   TL_VisualControl* captured) {
    if (m_list == nullptr) return;
    if (m_externalDrag) {
        ShowDropFeedback(y, modifiers);
        return;
    }
    TL_BasicWindowImplementation* native = LayersNative(*this);
    if (captured == this) {
        // Once a drag object exists the threshold no longer applies, so moves arriving during the
        // window's drag go straight to the feedback, even when the pointer returns near the press
        // point.
        const bool dragging = native != nullptr && native->GetDragObject() != nullptr;
        if (!m_draggingRows && !dragging) {
            if (!IsDragDistance(x - m_pressX, y - m_pressY) || !m_list->AreParameterRowsWithEffect()) return;
            // Clears what an earlier drag left, so the first feedback isn't skipped as unchanged.
            m_insertionRow = -1;
            m_insertionZone = -1;
            LayersDropActions(*this, 0);
            std::unique_ptr<TL_DragObject> object = m_list->CreateDragObject(true, true);
            if (object != nullptr && native != nullptr) {
                // The window runs the drag to its end; the feedback and the drop come back here.
                native->StartDrag(std::move(object));
                return;
            }
            // Without a drag object the rows are moved inside this control alone.
            m_draggingRows = true;
        }
        ShowDropFeedback(y, modifiers);
        return;
    }
    const TL_Layer* row = Row(y >= 0 ? y / kRowHeight : -1);
    if (row == nullptr || native == nullptr) return;
    // Tooltips stay as they are while something is captured or dragged, or when the pointer is
    // beside the rows.
    if (native->GetCapture() != nullptr || native->GetDragObject() != nullptr || x < 0 || x >= GetWidth()) return;
    native->SetToolTip(row->GetAnnotation().empty() ? nullptr : &row->GetAnnotation());
}

// Performs the drop last shown and clears the drag state, whether or not anything was moved. With
// no insertion row, or when a move of rows is refused, the performed action stays 0.
void TL_LayersControl::DropHere(const PL_KeyModifiers& modifiers) {
    TL_BasicWindowImplementation* native = LayersNative(*this);
    std::int32_t performed = 0;
    if (TL_Layer* row = Row(m_insertionRow)) {
        // The mode must be read before ResetSeparators sets it back to 1, or each drop would be
        // taken as onto.
        const std::int32_t mode = row->GetSeparatorMode();
        const DropZone zone = mode == 1 ? kOnto : mode == 2 ? kAfter : kBefore;
        ResetSeparators(m_insertionRow);
        std::int32_t target = 0;
        bool onto = false;
        bool after = false;
        ResolveDropTarget(m_insertionRow, zone, target, onto, after);
        if (m_externalDrag) {
            if (native != nullptr)
                performed = m_list->DropOnLayers(native->GetDragObject(), native->GetDropOptions(), target, modifiers,
                                                 onto, after);
        } else if (m_list->CanMoveRows(target, onto, after)) {
            m_list->MoveRows(target, onto, after);
            performed = kLayersMoveAction;
        }
    }
    // What the drop performed, which the window reports to the drag's source.
    if (native != nullptr && (m_externalDrag || native->GetDragObject() != nullptr))
        native->SetDropActions(performed);
    m_insertionRow = -1;
    m_insertionZone = -1;
    m_markerShown = false;
    m_draggingRows = false;
    Invalidate();
}

void TL_LayersControl::OnLeftRelease(std::int32_t /*x*/, std::int32_t y, const PL_KeyModifiers& modifiers,
                                     TL_VisualControl* captured) {
    if (m_list == nullptr) return;
    const TL_BasicWindowImplementation* native = LayersNative(*this);
    const bool dragging = native != nullptr && native->GetDragObject() != nullptr;
    // An external drag is dropped without this control holding the capture, since its press
    // happened elsewhere.
    if ((captured == this && (m_draggingRows || dragging)) || m_externalDrag) {
        DropHere(modifiers);
    } else if (captured == this) {
        const std::int32_t r = y >= 0 ? y / kRowHeight : -1;
        // A plain click inside a larger selection selects that row alone here. Shift, Alt or a
        // selection made by the press itself leaves the selection as it is.
        if (Row(r) != nullptr && !m_selectionChanged && !modifiers.IsShiftDown() && !modifiers.IsAltDown())
            SelectRowAlone(r);
    }
    m_externalDrag = false;
    m_selectionChanged = false;
}

// The control's own drag may come back in through the window. It is ignored here so that it stays
// a move of rows and isn't offered to the list as foreign data.
void TL_LayersControl::OnDragEnter(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                                   TL_VisualControl* captured) {
    if (m_list == nullptr || IsOwnDrag()) return;
    m_insertionRow = -1;
    m_insertionZone = -1;
    // Set before the move is passed on, because OnMouseMove shows the feedback at once for an
    // external drag.
    m_externalDrag = true;
    OnMouseMove(x, y, modifiers, captured);
}

void TL_LayersControl::OnDragLeave(TL_VisualControl* /*captured*/) {
    // Needs the old insertion row, so it comes before the row is cleared.
    if (m_insertionRow >= 0) ResetSeparators(m_insertionRow);
    m_insertionRow = -1;
    m_insertionZone = -1;
    m_markerShown = false;
    m_externalDrag = false;
    Invalidate();
}

void TL_LayersControl::OnContextMenu(TL_Menu& menu, std::int32_t /*x*/, std::int32_t /*y*/) {
    if (m_list == nullptr) return;
    std::vector<TL_MenuItem*> items;
    m_list->BuildLayersMenu(items);
    for (TL_MenuItem* item : items) menu.AddItem(item);
}

// Repaints when the list reports that it handled the command.
void TL_LayersControl::OnMenuCommand(std::int32_t id) {
    if (m_list != nullptr && m_list->OnMenuCommand(id)) Invalidate();
}

// The window must still hold this control as its capture at this point, since IsOwnDrag tests for
// that.
void TL_LayersControl::OnDragFinished(std::int32_t actions) {
    // Only a move the target reports as done takes the elements away; a copy leaves them.
    if (m_list == nullptr || actions != kLayersMoveAction || !IsOwnDrag()) return;
    if (m_list->CanDeleteSelectedElements()) m_list->DeleteSelectedElements();
}

void TL_LayersControl::OnRightPress(std::int32_t /*x*/, std::int32_t y, const PL_KeyModifiers& /*modifiers*/) {
    if (m_list == nullptr) return;
    const std::int32_t r = y >= 0 ? y / kRowHeight : -1;
    if (Row(r) == nullptr) {
        SelectRowAlone(-1);
        return;
    }
    TL_Selection selection;
    m_list->GetSelection(selection);
    // A row inside the selection keeps the whole selection, so the menu that follows can act on
    // all of it.
    if (!selection.ContainsRow(r)) SelectRowAlone(r);
}

// Needs no test for a list, as Row gives null without one. The row gets the point relative to its
// own corner.
void TL_LayersControl::OnDoubleClick(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) {
    TL_Layer* row = Row(y >= 0 ? y / kRowHeight : -1);
    if (row != nullptr) row->OnDoubleClick(x - row->GetX(), y - row->GetY(), modifiers);
}
