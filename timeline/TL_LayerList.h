#pragma once
#include "timeline/TL_DragObject.h"
#include "timeline/TL_Notifier.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <vector>

struct DS_PasteOptions;
class PL_KeyModifiers;
class TL_DDDragObject;
class TL_Layer;
class TL_Listener;
class TL_MenuItem;
class TL_Selection;

// The timeline's model as its rows, views and commands reach it: the rows (all of them, in
// composition order, and the shown ones), their selection, the rebuild from the scene, the
// show-wave-forms flag and the frame span of a row with its descendants. A display position
// is an index into the shown rows, a row number an index into all rows. Notifies its own
// listeners to redraw; a second notifier announces committed selection changes.
class TL_LayerList : public TL_Notifier {
public:
    // The last frame a bar may reach, and the most elements the add-element dialog allows.
    static constexpr std::int32_t kMaxFrame = 16000;
    static constexpr std::int32_t kMaxElements = 10000;

    // Marks the rows for a full rebuild; when not deferred, also reads the selection again
    // from the current cell.
    virtual void InvalidateRows(bool /*deferred*/) {}
    // Rebuilds the rows when marked; restoreSelection keeps the selected elements selected.
    virtual void Rebuild(bool /*restoreSelection*/) {}
    // The selection in display positions.
    virtual void GetSelection(TL_Selection& selection) const;
    virtual void SetSelection(const TL_Selection& /*selection*/) {}
    [[nodiscard]] virtual bool HasSelection() const { return false; }
    // Writes the selection into the current cell and tells its observers.
    virtual void CommitSelection() {}
    // Marks each shown row selected or not as the selection has it.
    void MarkSelectedRows();
    // Selects the row at the display position alone (none for a negative one), marks the rows and
    // commits the selection.
    void SelectRowAlone(std::int32_t position);
    // Collapse or expand the row shown at a display position.
    virtual void CollapseRow(std::int32_t /*position*/) {}
    virtual void ExpandRow(std::int32_t /*position*/) {}
    // The text entries' ids chosen from a context menu; the list's own menus have none.
    virtual bool OnMenuCommand(std::int32_t /*id*/) { return false; }
    // Append the context menu of the layers area, respectively of the tracks area.
    virtual void BuildLayersMenu(std::vector<TL_MenuItem*>& /*menu*/) {}
    virtual void BuildTracksMenu(std::vector<TL_MenuItem*>& /*menu*/) {}
    // A row below the one at the position, inside its subtree, is selected.
    [[nodiscard]] virtual bool IsDescendantSelected(std::int32_t /*position*/) const { return false; }
    // Selects, row by row from the first to the second position, the frames between the two
    // (both included), up to the first row that takes no cells selection.
    virtual void SelectCells(std::int32_t /*position0*/, std::int32_t /*frame0*/, std::int32_t /*position1*/,
                             std::int32_t /*frame1*/) {}
    // From the earliest to the latest selected frame, inclusive; 0 when nothing is selected.
    [[nodiscard]] virtual std::int32_t GetSelectionFrameSpan() const;
    // The earliest selected frame over cells selections and the whole bars of selected rows;
    // 0 when nothing is selected.
    [[nodiscard]] virtual std::int32_t GetSelectionFirstFrame() const;
    // Drag feedback. The selected bars grabbed at an offset from the first selected frame are
    // shown at the pointer's frame, kept inside 0 .. GetMaxFrame; the first selected row shows
    // its new end, begin or loop end. The drop operations make the change.
    virtual void DragBars(std::int32_t grabOffset, std::int32_t frame, const PL_KeyModifiers& modifiers);
    virtual void DragBarEnd(std::int32_t frame, const PL_KeyModifiers& modifiers);
    virtual void DragBarBegin(std::int32_t frame, const PL_KeyModifiers& modifiers);
    virtual void DragBarLoops(std::int32_t frame, const PL_KeyModifiers& modifiers);
    // The drop of the selected bars (grab offset and pointer frame as for DragBars): they start
    // where the feedback showed them.
    virtual void DropBars(std::int32_t /*grabOffset*/, std::int32_t /*frame*/, const PL_KeyModifiers& /*modifiers*/) {}
    // The drops, on the first selected row: its new last frame (right end), first frame (left
    // end) or loop end, kept to its minimum length and to 0 .. GetMaxFrame. The row is told and
    // takes the new track; ApplyDuration then changes its element.
    virtual void DropBarEnd(std::int32_t frame, const PL_KeyModifiers& modifiers);
    virtual void DropBarBegin(std::int32_t frame, const PL_KeyModifiers& modifiers);
    virtual void DropBarLoops(std::int32_t frame, const PL_KeyModifiers& modifiers);
    // Gives the row's element the row's new track start and length, one undo step; Shift
    // stretches the element's animation, fromLeft says which end moved.
    virtual void ApplyDuration(TL_Layer& /*row*/, bool /*shift*/, bool /*fromLeft*/) {}
    // The frame of the current cell, which the tracks' gestures move.
    [[nodiscard]] virtual std::int32_t GetCurrentCellFrame() const { return m_currentCellFrame; }
    virtual void SetCurrentCellFrame(std::int32_t frame) { m_currentCellFrame = frame; }
    // Moving the selected rows before, onto or after the row at a display position (-1: the
    // end of the top level); the hierarchy edits come with the arrange commands.
    [[nodiscard]] virtual bool CanMoveRows(std::int32_t /*target*/, bool /*onto*/, bool /*after*/) const {
        return false;
    }
    virtual void MoveRows(std::int32_t /*target*/, bool /*onto*/, bool /*after*/) {}
    // Shows or hides the element of the row at a display position.
    virtual void ToggleRowVisibility(std::int32_t /*position*/) {}

    // ---- Drag and drop. Actions are 1 move, 2 copy, 4 link; a result's target flags are
    // selectionFlags[0] copy, [1] move, [2] link.
    // Every selected effect-parameter row comes with its effect row; a drag of the selection
    // starts only then.
    [[nodiscard]] virtual bool AreParameterRowsWithEffect() const { return true; }
    // The drag of the selection (with the rows' subtrees, from frame 0); null when there is
    // nothing to drag.
    [[nodiscard]] virtual std::unique_ptr<TL_DragObject> CreateDragObject(bool /*withChildren*/,
                                                                          bool /*fromFrameZero*/) {
        return nullptr;
    }
    // The frames a drop of the drag covers.
    [[nodiscard]] virtual std::int32_t GetDropFrameCount(const TL_DDDragObject* /*drag*/) const { return 0; }
    // Over the layers area: whether the drag may be dropped before, onto or after the row at
    // the display position (-1: the end of the top level); the result's flags say how.
    virtual bool CanDrop(const TL_DDDragObject* /*drag*/, DS_PasteOptions& /*result*/, std::int32_t /*target*/,
                         const PL_KeyModifiers& /*modifiers*/, bool /*onto*/, bool /*after*/) {
        return false;
    }
    // Over the tracks area: whether the drag may land at the frame of the row at the display
    // position, showing where; internal when it started in the tracks.
    virtual bool DragMove(const TL_DDDragObject* /*drag*/, DS_PasteOptions& /*result*/, std::int32_t /*target*/,
                          const PL_KeyModifiers& /*modifiers*/, std::int32_t /*frame*/, bool /*internal*/) {
        return false;
    }
    // The drops; each answers the action it performed (0 when it did nothing), so that the
    // drag's source deletes what was dragged only after a move.
    virtual std::int32_t DropOnLayers(TL_DDDragObject* /*drag*/, const DS_PasteOptions& /*options*/,
                                      std::int32_t /*target*/, const PL_KeyModifiers& /*modifiers*/, bool /*onto*/,
                                      bool /*after*/) {
        return 0;
    }
    virtual std::int32_t DropOnTracks(TL_DDDragObject* /*drag*/, const DS_PasteOptions& /*options*/,
                                      std::int32_t /*target*/, const PL_KeyModifiers& /*modifiers*/,
                                      std::int32_t /*frame*/, std::int32_t /*frameOffset*/, bool /*internal*/) {
        return 0;
    }
    // Removes the selected cells; closeGap pulls the later cells in.
    virtual void DeleteCells(bool /*closeGap*/) {}
    [[nodiscard]] virtual bool CanDeleteSelectedElements() const { return false; }
    virtual void DeleteSelectedElements() {}
    // Clears the drag feedback of every row.
    virtual void ResetRows();
    // True without a selection or when every selected row can resize its begin (respectively
    // its end).
    [[nodiscard]] virtual bool CanChangeDuration() const;
    [[nodiscard]] virtual bool CanChangeLoops() const;
    // Over the row at the position and its descendants with non-empty tracks: the earliest
    // start (0 for none), and the latest last frame (starting from the row's own).
    [[nodiscard]] virtual std::int32_t GetSubtreeFirstFrame(std::int32_t position) const;
    [[nodiscard]] virtual std::int32_t GetSubtreeLastFrame(std::int32_t position) const;
    // A row other than a peg row is hidden.
    [[nodiscard]] virtual bool HasHiddenRows() const { return false; }
    // Over the visible rows that are neither camera, peg nor sound rows: the smallest track
    // start of a non-empty track, and the frames from it to the largest last frame; 0 for none.
    [[nodiscard]] virtual std::int32_t GetFirstFrame() const { return 0; }
    [[nodiscard]] virtual std::int32_t GetFrameCount(bool /*withFeedback*/) const { return 0; }
    // The largest last frame plus 1 over the shown rows; 0 without shown rows.
    [[nodiscard]] virtual std::int32_t GetEndFrame(bool /*withFeedback*/) const { return 0; }
    // The scene selector: the project's scenes in order, the current one's index (the count
    // when it is none of them), and making one current.
    [[nodiscard]] virtual std::int32_t GetSceneCount() const { return 0; }
    [[nodiscard]] virtual UT_String GetSceneName(std::int32_t /*index*/) const { return {}; }
    [[nodiscard]] virtual std::int32_t GetCurrentSceneIndex() const { return 0; }
    virtual void SetCurrentScene(std::int32_t /*index*/) {}
    [[nodiscard]] virtual std::int32_t GetMaxFrame() const { return kMaxFrame; }
    [[nodiscard]] virtual std::int32_t GetMaxElements() const { return kMaxElements; }

    // Registers a listener of committed selection changes.
    void AddRowListener(TL_Listener* listener) { m_rowNotifier.AddListener(listener); }
    // The display position of a row object; -1 when it is not shown.
    [[nodiscard]] std::int32_t GetRowPosition(const TL_Layer* row) const;

    // The shown rows, by display position.
    [[nodiscard]] virtual std::int32_t GetRowCount() const = 0;
    [[nodiscard]] virtual TL_Layer* GetRow(std::int32_t position) const = 0;
    // Every row, shown or not, by row number.
    [[nodiscard]] virtual std::int32_t GetLayerCount() const = 0;
    [[nodiscard]] virtual TL_Layer* GetLayer(std::int32_t row) const = 0;
    // The check mark of "showsoundwaveforms".
    [[nodiscard]] virtual bool IsShowingWaveForms() const = 0;

    // From the earliest track start to the latest track end of the row and the rows below it
    // with a greater depth (up to the next row of equal or smaller depth); rows with an empty
    // track are left out. Start and length 0 when the row is not in the list or all are empty.
    virtual void GetSubtreeSpan(const TL_Layer& row, std::int32_t& start, std::int32_t& length) const;

protected:
    [[nodiscard]] TL_Notifier& GetRowNotifier() noexcept { return m_rowNotifier; }

private:
    TL_Notifier m_rowNotifier;
    std::int32_t m_currentCellFrame = 0;
};
