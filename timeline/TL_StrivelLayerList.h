#pragma once
#include "timeline/TL_LayerList.h"
#include "timeline/TL_LayerListHost.h"
#include "timeline/TL_Menu.h"
#include "timeline/TL_PaintContext.h"
#include "timeline/TL_Selection.h"

#include "gui/CUI_ColorPickerListener.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_CellIteratorObserverInterface.h"
#include "scene/AS_DopeSheetObserverInterface.h"
#include "scene/AS_ViewPosition.h"
#include "scene/DS_PasteOptions.h"

#include <QtCore/QObject>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class AS_CellIterator;
class AS_CellIteratorObservable;
class AS_CompositionOrder;
class AS_DopeSheetLevelObj;
class AS_DopeSheetObservable;
class CAnimationSetObj;
class CDopeSheetObj;
class SP_SceneToolManagerInterface;
class TL_DDDragObject;
enum class TL_PasteSpecialKind : int;
struct TL_StrivelLayerListMenus;
class UT_Command;
struct AS_CellIteratorObserverData;
struct AS_DopeSheetUpdateData;

// The model behind the timeline window: one row (TL_Layer) per element of the current scene's
// hierarchy, in composition order, the rows shown (outside collapsed subtrees and hidden effect
// parameters), the rows' selection and its mapping to and from the current cell. Scene and
// current-cell changes only set refresh marks; Rebuild makes the rows again when one is set.
// The list owns its rows; the project and the current cell are not owned. The owner attaches
// it and detaches it (Attach without a project) before destroying it.
//
// Rows name their elements in the current cell as whole-hierarchy columns (view kind 1, the
// entry's index in the composition order), the form the current-cell object keeps.
class TL_StrivelLayerList : public QObject,
                            public TL_LayerList,
                            public AS_CellIteratorObserverInterface,
                            public AS_DopeSheetObserverInterface,
                            public CUI_ColorPickerListener {
    Q_OBJECT
public:
    TL_StrivelLayerList();
    TL_StrivelLayerList(const TL_StrivelLayerList&) = delete;
    TL_StrivelLayerList& operator=(const TL_StrivelLayerList&) = delete;
    ~TL_StrivelLayerList() override;

    // Drops the rows, leaves the previous project and current cell, joins the new ones (none
    // without a project), then clears the selection, rebuilds, and with driveCurrentCell
    // commits the (empty) selection.
    void Attach(CAnimationSetObj* project, AS_CellIteratorObservable* currentCell, bool driveCurrentCell);
    // Drops every row and the selection (a scene switch).
    void Clear();
    [[nodiscard]] CAnimationSetObj* GetProject() const noexcept { return m_project; }
    [[nodiscard]] AS_CellIteratorObservable* GetCurrentCell() const noexcept { return m_currentCell; }

    // ---- Refresh marks. Level id -1 marks a full rebuild.
    void MarkLevelForRefresh(std::int32_t levelId);
    [[nodiscard]] bool IsFullRebuildMarked() const noexcept { return m_fullRebuild; }
    [[nodiscard]] bool IsRefreshMarked() const noexcept { return m_refresh; }
    [[nodiscard]] const std::set<std::int32_t>& GetRefreshSet() const noexcept { return m_refreshSet; }
    // What a scene-change record marks; the timeline window hands every record here.
    void OnSceneChanged(const AS_DopeSheetUpdateData& data);

    // ---- TL_LayerList.
    [[nodiscard]] std::int32_t GetRowCount() const override { return static_cast<std::int32_t>(m_shownRows.size()); }
    [[nodiscard]] TL_Layer* GetRow(std::int32_t position) const override;
    [[nodiscard]] std::int32_t GetLayerCount() const override { return static_cast<std::int32_t>(m_rows.size()); }
    [[nodiscard]] TL_Layer* GetLayer(std::int32_t row) const override;
    [[nodiscard]] bool IsShowingWaveForms() const override { return m_waveFormsItem.IsChecked(); }
    void InvalidateRows(bool deferred) override;
    void Rebuild(bool restoreSelection) override;
    void GetSelection(TL_Selection& selection) const override;
    void SetSelection(const TL_Selection& selection) override;
    [[nodiscard]] bool HasSelection() const override { return m_selection.GetCount() > 0; }
    void CommitSelection() override;
    void CollapseRow(std::int32_t position) override;
    void ExpandRow(std::int32_t position) override;
    [[nodiscard]] bool IsDescendantSelected(std::int32_t position) const override;
    void SelectCells(std::int32_t position0, std::int32_t frame0, std::int32_t position1, std::int32_t frame1) override;
    [[nodiscard]] std::int32_t GetSelectionFrameSpan() const override;
    [[nodiscard]] std::int32_t GetCurrentCellFrame() const override;
    void SetCurrentCellFrame(std::int32_t frame) override;
    [[nodiscard]] bool HasHiddenRows() const override;
    [[nodiscard]] std::int32_t GetFirstFrame() const override;
    [[nodiscard]] std::int32_t GetFrameCount(bool withFeedback) const override;
    [[nodiscard]] std::int32_t GetEndFrame(bool withFeedback) const override;
    [[nodiscard]] std::int32_t GetSceneCount() const override;
    [[nodiscard]] UT_String GetSceneName(std::int32_t index) const override;
    [[nodiscard]] std::int32_t GetCurrentSceneIndex() const override;
    // Makes the scene current and tells the project's observers (the list too).
    void SetCurrentScene(std::int32_t index) override;
    void BuildLayersMenu(std::vector<TL_MenuItem*>& menu) override;
    void BuildTracksMenu(std::vector<TL_MenuItem*>& menu) override;
    // Appends the "showsoundwaveforms" item.
    void AddWaveformMenuItem(std::vector<TL_MenuItem*>& menu);
    // Every selected row may go before, onto (reparent) or after the row at the target display
    // position (-1 onto: the top level); true for an empty selection.
    [[nodiscard]] bool CanMoveRows(std::int32_t target, bool reparent, bool after) const override;
    // MoveRowsTo under "IDS_TL_MOVE".
    void MoveRows(std::int32_t target, bool reparent, bool after) override;
    [[nodiscard]] bool AreParameterRowsWithEffect() const override;
    // A peg row's animation takes the row's cycle and loops to its new length; a camera or
    // effect row's element takes its start and length. Other rows change nothing.
    void ApplyDuration(TL_Layer& row, bool shift, bool fromLeft) override;
    // Removes the selected cells (the selected rows' whole exposures without cells) under
    // "IDS_TL_DELETE_CELLS", with the drag-and-drop options.
    void DeleteCells(bool closeGap) override;
    // Also false when the first selected row's cycle cannot repeat (a peg cycle of one frame, an
    // effect of no frames): the loop count has no meaning there.
    [[nodiscard]] bool CanChangeLoops() const override;

    // ---- What the list asks of the application; the timeline's owner fills it in.
    [[nodiscard]] TL_LayerListHost& GetHost() noexcept { return m_host; }
    [[nodiscard]] const TL_LayerListHost& GetHost() const noexcept { return m_host; }

    // ---- Selection commands (the others are TL_SelectionCommands).
    // Applies the selection to the rows (or, without applyToRows, only stores it: the rows keep
    // their marks), commits it and tells the timeline.
    void ChooseSelection(const TL_Selection& selection, bool applyToRows);
    // The composition entry of the current cell's element; -1 when none.
    [[nodiscard]] std::int32_t CurrentLevelEntry() const;

    // ---- Hierarchy rules. Rows by row number (shown or not).
    // The next (previous) row of the same depth inside the same parent; -1 when none.
    [[nodiscard]] std::int32_t NextSiblingRow(std::int32_t row) const;
    [[nodiscard]] std::int32_t PreviousSiblingRow(std::int32_t row) const;
    // Sets the collapsed flag of every selected element to the opposite of the first one's.
    void CollapseExpandSelected();
    // Flips the list's effect-parameters switch into the first selected row's entry.
    void ToggleEffectParameters();
    void ShowAllEffectParameters(bool show);

    // ---- The cell, timing, key, element and drop commands are TL_CellCommands,
    // TL_TimingCommands, TL_KeyCommands, TL_ElementCommands and TL_DropCommands; the list's
    // own overrides hand them on.
    // The end of dragging the selected bars: grabbed `grabOffset` frames after the first
    // selected frame, dropped with the pointer at `frame`. One undo step.
    void DropBars(std::int32_t grabOffset, std::int32_t frame, const PL_KeyModifiers& modifiers) override;

    // ---- Arranging rows.
    // Whether the row shown at a display position may be moved as CanMoveRows asks.
    [[nodiscard]] bool CanMoveRowTo(std::int32_t position, std::int32_t target, bool reparent, bool after) const;
    // Moves the selected rows' topmost subtrees under the target row (the top level for -1),
    // or before or after it, one undo step under the localised label.
    void MoveRowsTo(const char* labelKey, std::int32_t target, bool under, bool after,
                    const char* table = "TL_Strings");
    // The arrange commands themselves are TL_ArrangeCommands.
    [[nodiscard]] bool CanDeleteSelectedElements() const override;
    // The selected elements with their subtrees, "IDS_TL_DELETE_ELEMENTS".
    void DeleteSelectedElements() override;
    // After a change of the hierarchy: the rows made again, the timeline told; with
    // commitAndBroadcast the selection is committed and the scene's observers told of a
    // visibility change.
    void HierarchyChanged(bool commitAndBroadcast);

    // The row's element takes the row's visibility toggle, one step.
    void ToggleRowVisibility(std::int32_t position) override;

    // A colour picked in the colour picker goes to the first selected element (a setting, not an
    // undo step), broadcast as a display change: to its background when set, else to its bar.
    void SetBackgroundColourTarget(bool background) noexcept { m_backgroundColourTarget = background; }
    void OnColorPicked(const CM_SingleVersionColor& color) override;
    void OnGradientModeChanged(bool gradient) override;

    // ---- Clipboard (the commands are TL_ClipboardCommands).
    [[nodiscard]] bool IsPasteSpecialConfirmed() const noexcept { return m_pasteSpecialConfirmed; }
    // The paste-special options were confirmed once: paste special stops asking for them.
    void SetPasteSpecialConfirmed() noexcept { m_pasteSpecialConfirmed = true; }
    // The options dialog of a kind (the host's asker when set); false when cancelled.
    bool AskPasteOptions(TL_PasteSpecialKind kind, DS_PasteOptions& options);
    // Tells the current cell's observers of a change, this list marked as the one telling.
    void NotifyCurrentCell(std::int32_t code);

    // ---- Drag and drop (TL_DropCommands). Result flags: [0] copy, [1] move, [2] link.
    // The drag of the selection: with children every row from the first to the last selected
    // one (subtrees added), else the selected elements; the cells selection's frames, or the
    // dragged elements' exposures. Null without a selection.
    [[nodiscard]] std::unique_ptr<TL_DragObject> CreateDragObject(bool withChildren, bool fromFrameZero) override;
    [[nodiscard]] std::int32_t GetDropFrameCount(const TL_DDDragObject* drag) const override;
    // Layers area: Alt asks for a link (refused in a media object's scene). Onto a row that
    // takes children every drag but one carrying a sound level; between rows at the top level
    // every drag; deeper only a descriptor list whose first entry is dragged levels (no sound).
    bool CanDrop(const TL_DDDragObject* drag, DS_PasteOptions& result, std::int32_t target,
                 const PL_KeyModifiers& modifiers, bool onto, bool after) override;
    // Tracks area: the target flags and the landing frames shown on the rows.
    bool DragMove(const TL_DDDragObject* drag, DS_PasteOptions& result, std::int32_t target,
                  const PL_KeyModifiers& modifiers, std::int32_t frame, bool internal) override;
    // Each drop is one undo step or none; the cameras are never touched. Both answer the action
    // performed (1 move, 2 copy, 0 nothing).
    std::int32_t DropOnLayers(TL_DDDragObject* drag, const DS_PasteOptions& options, std::int32_t target,
                              const PL_KeyModifiers& modifiers, bool onto, bool after) override;
    std::int32_t DropOnTracks(TL_DDDragObject* drag, const DS_PasteOptions& options, std::int32_t target,
                              const PL_KeyModifiers& modifiers, std::int32_t frame, std::int32_t frameOffset,
                              bool internal) override;

    // ---- The selection by row numbers.
    [[nodiscard]] const TL_Selection& GetRowSelection() const noexcept { return m_selection; }
    // Marks each row current and selected as the selection says, then stores it.
    virtual void ApplySelection(const TL_Selection& selection);
    virtual void SelectionFromCurrentCell();
    // Adds, for each selected row, the rows of its subtree.
    virtual void AddChildrenToSelection(TL_Selection& selection) const;
    // Writes a selection of row numbers into a current cell (see the .cpp).
    void SelectionToCurrentCell(const TL_Selection& selection, AS_CellIterator& currentCell, bool elementMode,
                                bool byRows, bool fromFrameZero) const;
    // Element references (whole-hierarchy columns) of the selected rows, for commands; with
    // none selected and useCurrentCell, the current cell's element. False when none.
    bool CollectSelectedElements(std::vector<AS_ViewPosition>& out, bool includeHiddenChildren, bool useCurrentCell,
                                 bool topmostOnly) const;
    [[nodiscard]] bool IsBroadcasting() const noexcept { return m_broadcasting; }

    // ---- Rows and their elements.
    [[nodiscard]] std::int32_t GetRowLevelId(std::int32_t row) const;
    [[nodiscard]] std::int32_t GetRowEntry(std::int32_t row) const;  // the composition index
    [[nodiscard]] std::int32_t FindRowOfLevel(std::int32_t levelId) const;  // -1 when none
    [[nodiscard]] std::int32_t FindRowOfEntry(std::int32_t entryIndex) const;  // -1 when none
    [[nodiscard]] std::int32_t GetShownRow(std::int32_t position) const;  // the row number, -1 outside
    // The display position of a row number; -1 when not shown.
    [[nodiscard]] std::int32_t ShownPositionOfRow(std::int32_t row) const;
    // The first selected row; -1 when none.
    [[nodiscard]] std::int32_t FirstSelectedRow() const;
    // The row after the subtree of a row (the next row of equal or smaller depth).
    [[nodiscard]] std::int32_t SubtreeEnd(std::int32_t row) const;
    // The project's current scene; null without a project.
    [[nodiscard]] CDopeSheetObj* GetScene() const;
    // Runs a command under a label of a string table; false when it changed nothing.
    bool Submit(UT_Command& command, const char* labelKey, const char* table);
    [[nodiscard]] AS_CompositionOrder* GetOrder() const;
    // The element of a whole-hierarchy column; null when none.
    [[nodiscard]] AS_DopeSheetLevelObj* LevelOfElement(AS_ViewPosition element) const;
    [[nodiscard]] AS_ViewPosition ColumnOfRow(std::int32_t row) const { return {1, GetRowEntry(row)}; }
    // CollectSelectedElements for another selection.
    bool CollectElementsOf(const TL_Selection& selection, std::vector<AS_ViewPosition>& out,
                           bool includeHiddenChildren, bool useCurrentCell, bool topmostOnly) const;

    // While set, only the rows selected when it was set are active; the others are built
    // inactive. Setting or clearing it tells the scene's observers of a visibility change.
    void SetSelectedOnly(bool on);
    [[nodiscard]] bool IsSelectedOnly() const noexcept { return m_selectedOnly; }

    // The check mark of "showsoundwaveforms".
    void SetShowingWaveForms(bool on) noexcept { m_waveFormsItem.SetChecked(on); }
    [[nodiscard]] TL_SimpleMenuItem& GetWaveFormsItem() noexcept { return m_waveFormsItem; }

    // The scene-planning tools whose current tool decides what keyframe edits key (not owned).
    void SetKeyframeOptions(SP_SceneToolManagerInterface* tools) noexcept { m_keyframeOptions = tools; }
    [[nodiscard]] SP_SceneToolManagerInterface* GetKeyframeOptions() const noexcept { return m_keyframeOptions; }
    [[nodiscard]] std::int32_t GetKeyframeToolId() const;

    [[nodiscard]] DS_PasteOptions& GetPasteSpecialOptions() noexcept { return m_pasteSpecialOptions; }
    [[nodiscard]] DS_PasteOptions& GetDropOptions() noexcept { return m_dropOptions; }
    [[nodiscard]] DS_PasteOptions& GetCutSpecialOptions() noexcept { return m_cutSpecialOptions; }
    // The child each parent was last reached from (by level id), for selecting the child again.
    [[nodiscard]] std::map<std::int32_t, std::int32_t>& GetRememberedChildren() noexcept { return m_rememberedChildren; }
    [[nodiscard]] const std::map<std::int32_t, std::int32_t>& GetRememberedChildren() const noexcept {
        return m_rememberedChildren;
    }

    // Observers: the current cell only refreshes the selection (unless this list is telling
    // it); of the scene changes only a visibility change (kind 4) marks a deferred rebuild.
    void Update(const AS_CellIteratorObserverData& data) override;
    void Update(const AS_DopeSheetUpdateData& data) override;

public slots:
    void Update();
    void UpdateNoRestoreSelection();
    void Update(bool restoreSelection);

private:
    // The context menus' items and submenus (made in the menus' own file).
    [[nodiscard]] static std::shared_ptr<TL_StrivelLayerListMenus> MakeMenus(TL_SimpleMenuItem& waveForms);
    [[nodiscard]] bool IsTimelineEntry(const AS_CompositionOrder& order, std::int32_t index,
                                       const std::vector<std::int32_t>& backgrounds) const;
    // The row of a current-cell column in any view kind; -1 when none.
    [[nodiscard]] std::int32_t RowOfColumn(std::int32_t viewKind, std::int32_t column) const;
    [[nodiscard]] bool IsRowCollapsed(std::int32_t row) const;
    void SetRowCollapsed(std::int32_t position, bool collapsed);
    void DropRows();
    void Leave();

    AS_CellIteratorObservable* m_currentCell = nullptr;
    CAnimationSetObj* m_project = nullptr;
    std::vector<std::int32_t> m_rowLevelIds;
    std::vector<std::int32_t> m_rowEntries;  // composition index per row
    std::vector<std::unique_ptr<TL_Layer>> m_rows;
    std::vector<std::int32_t> m_shownRows;
    TL_Selection m_selection;
    TL_SimpleMenuItem m_waveFormsItem{UT_String(u"showsoundwaveforms")};
    bool m_selectedOnly = false;
    std::set<std::int32_t> m_selectedOnlyLevels;  // the marked elements while selected-only is set
    bool m_broadcasting = false;
    bool m_fullRebuild = false;
    bool m_refresh = false;
    std::set<std::int32_t> m_refreshSet;
    bool m_driveCurrentCell = false;
    std::map<std::int32_t, std::int32_t> m_rememberedChildren;
    SP_SceneToolManagerInterface* m_keyframeOptions = nullptr;
    DS_PasteOptions m_pasteSpecialOptions;
    bool m_pasteSpecialConfirmed = false;
    DS_PasteOptions m_dropOptions;
    DS_PasteOptions m_cutSpecialOptions;
    bool m_effectParametersSwitch = false;
    bool m_backgroundColourTarget = false;
    TL_LayerListHost m_host;
    std::shared_ptr<TL_StrivelLayerListMenus> m_menus;
    // Where the observers were registered, to leave them exactly.
    AS_DopeSheetObservable* m_joinedBroadcaster = nullptr;
    AS_CellIteratorObservable* m_joinedCurrentCell = nullptr;
};
