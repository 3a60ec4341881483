#pragma once
#include "timeline/TL_ElementType.h"
#include "timeline/TL_LayerList.h"
#include "timeline/TL_Menu.h"
#include "timeline/TL_PaintContext.h"
#include "timeline/TL_Selection.h"

#include "gui/CUI_ColorPickerListener.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_CellIteratorObserverInterface.h"
#include "scene/AS_DopeSheetObserverInterface.h"
#include "scene/AS_ViewPosition.h"
#include "scene/DS_PasteOptions.h"

#include "platform/PL_FileSpec.h"

#include "commands/SP_KeyframeCommands.h"

#include <QtCore/QObject>

#include <cstdint>
#include <functional>
#include <initializer_list>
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
class QWidget;
class SP_SceneToolManagerInterface;
class TL_BasicWindow;
class TL_DDDragObject;
class PL_FileSpec;
enum class TL_PasteSpecialKind : int;
class TL_PegLayer;
struct TL_StrivelLayerListMenus;
class UT_Command;
class UT_ComplexCommand;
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

    // ---- What the list asks of the application; the timeline's owner sets them. Without them
    // the user level is 0, the application is never busy, number dialogs are refused, dialogs
    // have no parent and nothing scrolls.
    // Asks for a whole number in minimum..maximum starting at value; false when cancelled.
    using NumberAsker = std::function<bool(const UT_String& title, const UT_String& label, std::int32_t minimum,
                                           std::int32_t maximum, std::int32_t& value)>;
    void SetUserLevel(int level) noexcept { m_userLevel = level; }
    [[nodiscard]] int GetUserLevel() const noexcept { return m_userLevel; }
    // The application's state; state 1 (busy) stops the page commands.
    void SetApplicationStateFunction(std::function<int()> state) { m_applicationState = std::move(state); }
    void SetNumberAsker(NumberAsker asker) { m_numberAsker = std::move(asker); }
    void SetDialogParent(QWidget* parent) noexcept { m_dialogParent = parent; }
    // Scrolls the tracks view to a vertical pixel position, with redraw.
    void SetVerticalScroller(std::function<void(std::int32_t y)> scroll) { m_verticalScroller = std::move(scroll); }

    // ---- Selection commands (the others are TL_SelectionCommands).
    // Applies the selection to the rows (or, without applyToRows, only stores it: the rows keep
    // their marks), commits it and tells the timeline.
    void ChooseSelection(const TL_Selection& selection, bool applyToRows);
    // The composition entry of the current cell's element; -1 when none.
    [[nodiscard]] std::int32_t CurrentLevelEntry() const;
    // The application's next and previous element: from no selection to the first (last) shown
    // row, from one selected row to its neighbour; nothing otherwise.
    void SelectNextLevel();
    void SelectPreviousLevel();
    // Scrolls to the row of the current cell's element, or of its nearest shown ancestor.
    void ScrollToCurrentLevel();

    // ---- Hierarchy rules. Rows by row number (shown or not).
    [[nodiscard]] TL_Layer* GetRowAt(std::int32_t row) const { return GetLayer(row); }
    [[nodiscard]] std::int32_t GetAllRowCount() const { return GetLayerCount(); }
    // The next (previous) row of the same depth inside the same parent; -1 when none.
    [[nodiscard]] std::int32_t NextSiblingRow(std::int32_t row) const;
    [[nodiscard]] std::int32_t PreviousSiblingRow(std::int32_t row) const;
    // Sets the collapsed flag of every selected element to the opposite of the first one's.
    void CollapseExpandSelected();
    // Flips the list's effect-parameters switch into the first selected row's entry.
    void ToggleEffectParameters();
    void ShowAllEffectParameters(bool show);

    // ---- Cell edits.
    // One empty cell at the current cell (nothing at user level 1), "IDS_ADD_EMPTY_CELL".
    void InsertBlankFrame();
    // count named or empty cells after the given cells' selection (at it with atCurrent).
    void CreateCells(const AS_CellIterator& cells, const DS_PasteOptions& options, std::int32_t count, bool named,
                     bool atCurrent);
    // count frames at a frame of every row.
    void AddFrames(const AS_CellIterator& cells, std::int32_t count, std::int32_t frame);
    // Asks the repetition count and cycles the current cell's selection, "IDS_TL_CREATE_CYCLE".
    void CreateCycle();
    void CreateAdvancedCycle();
    // Whether the extend-exposure command applies to the selection; extendAtEnd says that the
    // current single cell shows a drawing with exposure from frame 0 up to it.
    [[nodiscard]] bool CanExtendExposures(bool& extendAtEnd) const;
    [[nodiscard]] bool CanExtendPeg() const;

    // ---- Sound rows and pegs.
    // Opens the sound editor on the current cell's sound; records "IDS_EDIT_SOUND" only when the
    // sound changed.
    void EditSound();
    void ToggleWaveforms();
    [[nodiscard]] bool IsShowingWaveforms() const { return IsShowingWaveForms(); }
    // Builds the wave form of every sound under a progress window.
    void BuildWaveforms();
    void RefreshWaveforms();
    // While the rows show wave forms, builds those of sounds that came since (an import, a
    // paste); nothing when every row has its wave form.
    void BuildMissingWaveforms();
    // Resets the peg side of a level (nothing for a level without one); added to `complex` when
    // given, else one undo step "IDS_TL_CLEAR_PEG".
    void ClearPeg(std::int32_t levelId, UT_ComplexCommand* complex);
    void ClearPegHierarchy(std::int32_t levelId, UT_ComplexCommand* complex);

    // ---- Keys and pegs of the selected elements (the current cell's element when none is
    // selected), at the current frame. Each is one undo step, but locking, which is not recorded.
    // The channels a new key keys: the one of the scene-planning rotate, scale, skew or motion
    // tool, all four for any other tool or without the tools.
    [[nodiscard]] SP_KeyChannels GetKeyframeChannels() const;
    // "Add Keyframe": pegs get keys, colour-transform effects a key at the frame's offset from
    // their start (none outside their frames).
    void AddKeyframe();
    void RemoveKeyframe();
    void UniformKeyframe(bool left, bool right);
    // The segment at the current frame holds (or interpolates) on every drawing, media and
    // peg element, "IDS_TL_TOGGLE_CONSTANT_INTERVAL".
    void SetConstantInterval(bool constant);
    void ApplyConstantInterval(std::int32_t levelId, bool constant, UT_ComplexCommand& complex);
    // The selected pegs' constant Z: the opposite of the first one's when it is a peg with a
    // Catmull-Rom path, else `state`. "Set Constant Z".
    void ToggleConstantZ(bool state);
    void ClearSelectedPegs();
    void DuplicateDrawing();
    // The validation dialog for the drawings of the selected elements taken from library
    // templates, then their update as one step "IDS_DS_UPDATE_DRAWING_CMD".
    void UpdateDrawingsFromTemplate();
    // Some collected element's level has one of the kinds (AS_DopeSheetLevelObj's).
    [[nodiscard]] bool HasSelectedElementOfKind(std::initializer_list<std::int32_t> kinds) const;
    void LockSelected();
    void UnlockSelected();

    // ---- Timing edits.
    // Makes the row's element start at the row's track start; added to `outer` when given, else
    // one undo step "IDS_TL_CHANGE_START_FRAME".
    void ApplyStartFrame(std::int32_t row, UT_ComplexCommand* outer);
    void ApplyStartFrameAt(std::int32_t position);
    // The end of dragging the selected bars: grabbed `grabOffset` frames after the first
    // selected frame, dropped with the pointer at `frame`. One undo step.
    void DropBars(std::int32_t grabOffset, std::int32_t frame, const PL_KeyModifiers& modifiers) override;
    // The dialogs of the first selected row: start frame, duration, loop count.
    void SetStartFrame();
    void ChangeDuration();
    void ChangeLoops();
    // Loop count of a peg (cycle c, consecutive loops share their end key) or effect (frame
    // count c) of a length, and the length of a count; 0 loops for a cycle that cannot loop.
    [[nodiscard]] static std::int32_t LoopsOfLength(bool peg, std::int32_t cycle, std::int32_t length);
    [[nodiscard]] static std::int32_t LengthOfLoops(bool peg, std::int32_t cycle, std::int32_t loops);
    // Extends the selected elements' exposures (or a peg's duration) to a frame asked for.
    void ExtendExposure();
    // True for the peg form (extending a peg's duration); `enabled` is the matching test.
    [[nodiscard]] bool GetExtendMode(bool& enabled) const;
    // One exposure more (or less) at the current frame of each selected element, one undo step.
    void AddRemovePage(bool add);
    // Removes the selected cells (the clipboard range), "IDS_DELETE_CELLS".
    void DeleteSelectedCells();
    [[nodiscard]] bool CanDeleteCells() const;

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

    // ---- Elements.
    // count elements of a type, never more than the scene's element limit allows; one step.
    void AddElements(std::int32_t count, const UT_String& baseName, TL_ElementType type, std::int32_t length);
    void AddVectorElement();
    void AddImageElement();
    void AddSoundElement();
    void AddPegElement();
    void AddCameraElement();
    // Refused with a warning while a media object's scene is current.
    void AddMediaElement();
    void AddColorFxElement();
    void AddClipFxElement();
    void AddDropShadowFxElement();
    // The add-element dialog, then AddElementsOfType with its answers.
    void AddElementWithDialog();
    // The dialog's type, a TL_ElementType (media is refused with a warning in a media object's
    // scene).
    void AddElementsOfType(std::int32_t count, const UT_String& name, std::int32_t dialogType);
    // The rename dialog's title key for the element's class; null for a class without one.
    [[nodiscard]] static const char* RenameTitleKey(const AS_DopeSheetLevelObj& level);
    void RenameSelectedElement();
    // The first selected row's element when it can be cloned or duplicated: a drawing, sound,
    // media-link or peg element; null otherwise.
    [[nodiscard]] AS_DopeSheetLevelObj* GetCopyableElement() const;
    // A clone (sharing the element's content) or a duplicate (with a copy of its own) of that
    // element beside it, "IDS_TL_CLONE_ELEMENT" or "IDS_TL_DUPLICATE_ELEMENT".
    void CloneCurrentElement();
    void DuplicateCurrentElement();
    // The note dialog on the first selected row's element, "IDS_TL_MODIFY_ELEMENT_NOTE"; a
    // cancel or the same text records nothing.
    void ModifyElementNote();
    // The row's element takes the row's visibility toggle: added to `complex`, else one step.
    void SetRowVisibility(std::int32_t row, UT_ComplexCommand* complex);
    void ToggleRowVisibility(std::int32_t position) override;
    // ShowHideLayers for the selected elements.
    void ShowHideSelected();
    // Every row (showing skips the pegs), one step.
    void ShowAll(bool show);
    // Every row that is not a selected element (or inside one), one step.
    void ShowAllOthers(bool show);

    // ---- Colours of the first selected element (settings, not undo steps; each change is
    // broadcast as a display change). The window asks for the colour; a cancel changes nothing.
    void ChooseElementColour(TL_BasicWindow* window);
    void ChooseElementBackgroundColour(TL_BasicWindow* window);
    // Both stored colours go; the bar takes the kind's colour (grey 128 without one).
    void ResetElementColours();
    // Where a picked colour goes: the background when set, else the bar.
    void SetBackgroundColourTarget(bool background) noexcept { m_backgroundColourTarget = background; }
    void OnColorPicked(const CM_SingleVersionColor& color) override;
    void OnGradientModeChanged(bool gradient) override;

    // ---- Clipboard (the commands are TL_ClipboardCommands).
    // Answers the options dialog of a kind (a TL_PasteSpecialKind's number): false when
    // cancelled. Without it the paste-special dialog opens.
    using PasteOptionsAsker = std::function<bool(int kind, DS_PasteOptions& options)>;
    void SetPasteOptionsAsker(PasteOptionsAsker asker) { m_pasteOptionsAsker = std::move(asker); }
    [[nodiscard]] bool IsPasteSpecialConfirmed() const noexcept { return m_pasteSpecialConfirmed; }
    // The paste-special options were confirmed once: paste special stops asking for them.
    void SetPasteSpecialConfirmed() noexcept { m_pasteSpecialConfirmed = true; }
    // The options dialog of a kind (the installed asker when set); false when cancelled.
    bool AskPasteOptions(TL_PasteSpecialKind kind, DS_PasteOptions& options);
    // Tells the current cell's observers of a change, this list marked as the one telling.
    void NotifyCurrentCell(std::int32_t code);

    // ---- Drag and drop. Result flags: [0] copy, [1] move, [2] link.
    // The drag of the selection: with children every row from the first to the last selected
    // one (subtrees added), else the selected elements; the cells selection's frames, or the
    // dragged elements' exposures. Null without a selection.
    [[nodiscard]] std::unique_ptr<TL_DragObject> CreateDragObject(bool withChildren, bool fromFrameZero) override;
    // Dragged levels (or files from outside), the longest dragged range (or the file count), the
    // earliest first dragged frame (0 for files).
    [[nodiscard]] std::int32_t GetDropRowCount(const TL_DDDragObject* drag) const;
    [[nodiscard]] std::int32_t GetDropFrameCount(const TL_DDDragObject* drag) const override;
    [[nodiscard]] std::int32_t GetDropFirstFrame(const TL_DDDragObject* drag) const;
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
    // Asks for files (several) and inserts them at the current cell: vector files through the
    // installed importer, the others by the insert-file command; one step "IDS_DC_INSERT_FILE".
    void InsertFiles();
    void InsertChosenFiles(const std::vector<PL_FileSpec>& files);
    // Chooses the files of the categories (a mask of the importer's categories); without it the
    // program's file dialog opens.
    using FileChooser = std::function<std::vector<PL_FileSpec>(std::int32_t categories)>;
    void SetFileChooser(FileChooser chooser) { m_fileChooser = std::move(chooser); }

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

    // Shows or hides the elements of the listed rows as one undo step ("IDS_TL_SHOW" or
    // "IDS_TL_HIDE"): when one listed row that is not a peg is hidden, shows every listed row
    // but the pegs; otherwise hides every listed row. Positions that name no entry are skipped.
    void ShowHideLayers(const std::vector<AS_ViewPosition>& rows);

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
    [[nodiscard]] AS_CompositionOrder* GetOrder() const;
    [[nodiscard]] bool IsTimelineEntry(const AS_CompositionOrder& order, std::int32_t index,
                                       const std::vector<std::int32_t>& backgrounds) const;
    // The row of a current-cell column in any view kind; -1 when none.
    [[nodiscard]] std::int32_t RowOfColumn(std::int32_t viewKind, std::int32_t column) const;
    [[nodiscard]] AS_ViewPosition ColumnOfRow(std::int32_t row) const { return {1, GetRowEntry(row)}; }
    [[nodiscard]] bool IsRowCollapsed(std::int32_t row) const;
    bool CollectElementsOf(const TL_Selection& selection, std::vector<AS_ViewPosition>& out,
                           bool includeHiddenChildren, bool useCurrentCell, bool topmostOnly) const;
    void SetRowCollapsed(std::int32_t position, bool collapsed);
    void DropRows();
    void Leave();
    void StepShownSelection(bool next);
    [[nodiscard]] AS_DopeSheetLevelObj* LevelOfElement(AS_ViewPosition element) const;
    // Runs an edit per collected element (with the current-cell fallback) and records the undo
    // commands it answers as one step under an untranslated label; the selection is kept.
    void RunKeyEdit(const char* labelText, const std::function<std::unique_ptr<UT_Command>(AS_ViewPosition)>& edit,
                    bool includeHiddenChildren);
    // The performed key change of a colour-transform effect at the current frame; null for other
    // elements and outside the effect's frames.
    [[nodiscard]] std::unique_ptr<UT_Command> ColorTransformKey(AS_ViewPosition element, bool add) const;
    void SetSelectedLocked(bool locked);
    // The kind tags of every row's element, in row order.
    [[nodiscard]] std::string RowKindTags() const;
    [[nodiscard]] AS_DopeSheetLevelObj* FirstSelectedLevel() const;
    void BroadcastDisplayChange();
    void StoreElementColour(TL_Colour colour, bool background);
    void ChooseColour(TL_BasicWindow* window, bool background);
    void AddElementOfType(const char* baseNameKey, TL_ElementType type, std::int32_t length);
    // A peg row's new duration as one complex command with the collected elements following it.
    void ApplyPegDuration(std::int32_t row, const TL_PegLayer& peg, bool shift, bool fromLeft);
    // A drawing row's bar end dropped on another frame: its exposure (and an animated peg side
    // of its own) ends at the row's new last frame, as one undo step.
    void ApplyDrawingDuration(std::int32_t row, const TL_Layer& layer, bool shift);
    // The element at a composition entry following a moved end of a timing (its frames from
    // start to newLast after the move): growing, its animated peg side stretches to the moved
    // end and the cell at its old end is held over the new frames; shrinking, its peg side
    // shortens and its cells beyond go. The commands join the complex command.
    void FollowMovedEnd(UT_ComplexCommand& complex, std::int32_t entry, std::int32_t start, std::int32_t newLast,
                        bool growing, bool shift, bool fromLeft) const;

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
    int m_userLevel = 0;
    std::function<int()> m_applicationState;
    NumberAsker m_numberAsker;
    PasteOptionsAsker m_pasteOptionsAsker;
    FileChooser m_fileChooser;
    QWidget* m_dialogParent = nullptr;  // not owned
    std::function<void(std::int32_t)> m_verticalScroller;
    std::shared_ptr<TL_StrivelLayerListMenus> m_menus;
    // Where the observers were registered, to leave them exactly.
    AS_DopeSheetObservable* m_joinedBroadcaster = nullptr;
    AS_CellIteratorObservable* m_joinedCurrentCell = nullptr;
};
