#pragma once
#include "scene/AS_CellRef.h"
#include "scene/AS_CellSelection.h"
#include "scene/AS_ViewPosition.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <utility>
#include <vector>

class AS_BaseLevelElement;
class AS_CameraLevelObj;
class AS_CellLevelInterface;
class AS_CompositionOrder;
class AS_DopeSheetDrawingObj;
class AS_DopeSheetLevelObj;
class AS_DrawingLevelObj;
class AS_MediaLinkLevelObj;
class AS_NamedCellLevelInterface;
class AS_PegLevelBase;
class AS_PegLevelObj;
class AS_SoundLevel;
class C3DFunctionPoint;
class CDopeSheetObj;

// The user's position in a scene: a current cell (frame, view kind, column) and a selection
// of columns with one frame range each, resolved into levels through the scene's composition
// order. Columns are positions in one view kind of that order (0 and 1 every entry, 2 the
// drawing columns, 3 the exposure-sheet columns); the selection's columns all count in the
// selection view kind. A value: commands copy it to restore the position on undo; the scene
// and the order are not owned.
//
// Frames count from 0. A current column of -1 means no current column. Moves report failure
// by returning false and leave the iterator as it was. Only the application's current-cell
// object normalises itself (selection and current cell in view kind 1); every other iterator
// keeps the view kinds it is given.
class AS_CellIterator {
public:
    // Kind bits of the selected-level mask (GetLevelKindBit); they differ from the
    // composition order's view classes.
    static constexpr std::int32_t kDrawingBit = 1;
    static constexpr std::int32_t kPegBit = 2;
    static constexpr std::int32_t kCameraBit = 4;
    static constexpr std::int32_t kSoundBit = 8;
    static constexpr std::int32_t kMediaLinkBit = 16;
    static constexpr std::int32_t kEffectBit = 32;
    static constexpr std::int32_t kParamGroupBit = 64;
    // Exact mask values (not bits) while a motion-path point is selected.
    static constexpr std::int32_t kPathPointMask = 128;        // a point of the current level's peg side
    static constexpr std::int32_t kPickedPathPointMask = 256;  // a point picked in the canvas
    static constexpr std::int32_t kGlobalViewKind = 1;
    static constexpr std::int32_t kDopeSheetViewKind = 3;

    // Current cell (0, 1, 0), nothing selected, no scene.
    AS_CellIterator() = default;
    // Current cell (0, 1, 0), that cell selected.
    AS_CellIterator(CDopeSheetObj* scene, AS_CompositionOrder* order);
    // The rectangle between the two cells selected (in the start cell's view kind), the start
    // cell current.
    AS_CellIterator(CDopeSheetObj* scene, AS_CompositionOrder* order, AS_CellRef start, AS_CellRef end);
    AS_CellIterator(const AS_CellIterator& other);
    AS_CellIterator& operator=(const AS_CellIterator& other);
    virtual ~AS_CellIterator();

    // Copies the selection, its view kind, the whole-column flag and the current cell (not the
    // scene, the order, the mask or the path point).
    void AssignSelection(const AS_CellIterator& other);
    void SetScene(CDopeSheetObj* scene, AS_CompositionOrder* order) noexcept;
    [[nodiscard]] CDopeSheetObj* GetScene() const noexcept { return m_scene; }
    [[nodiscard]] AS_CompositionOrder* GetCompositionOrder() const noexcept { return m_order; }
    void Reset(CDopeSheetObj* scene, AS_CompositionOrder* order);
    // Selects the rectangle between start and end (start's view kind), makes current the cell.
    void ResetTo(CDopeSheetObj* scene, AS_CompositionOrder* order, AS_CellRef start, AS_CellRef end,
                 AS_CellRef current);

    // ---- Current cell.
    [[nodiscard]] AS_CellRef GetCurrentCell() const noexcept { return m_current; }
    [[nodiscard]] std::int32_t GetCurrentFrame() const noexcept { return m_current.frame; }
    [[nodiscard]] std::int32_t GetCurrentViewKind() const noexcept { return m_current.viewKind; }
    [[nodiscard]] std::int32_t GetCurrentColumn() const noexcept { return m_current.column; }
    bool NextFrame();
    bool PrevFrame();  // false at frame 0
    bool NextColumn();  // false at the last column of the selection's view kind
    bool PrevColumn();
    bool FirstColumn();
    // Sets the frame and puts the selection cursor on the current column.
    void SetCurrentFrame(std::int32_t frame);
    void SetCurrentCell(std::int32_t frame, std::int32_t viewKind, std::int32_t column);
    void SetCurrentCell(AS_CellRef cell) { SetCurrentCell(cell.frame, cell.viewKind, cell.column); }
    // The last frame of the levels of the selection's view kind (0 without levels); false
    // without a scene or when the frame is already there.
    bool GoToLastFrame();
    [[nodiscard]] bool IsAtLastFrame() const;
    bool GoToSelectionStart();  // false when nothing is selected
    bool GoToSelectionEnd();
    [[nodiscard]] bool IsAtSelectionStart() const;
    [[nodiscard]] bool IsAtSelectionEnd() const;
    // (first selected frame, selection view kind, lowest selected column); (last, .., highest).
    [[nodiscard]] AS_CellRef GetSelectionStartCell() const;
    [[nodiscard]] AS_CellRef GetSelectionEndCell() const;

    // ---- Moves within the selection; each first puts the cursor on the current column.
    // Frame steps stay inside the current column's range.
    bool NextFrameInSelection();
    bool PrevFrameInSelection();
    // The first / last frame of the current column's range (-1 for an empty range); false
    // when already there.
    bool GoToRangeStart();
    bool GoToRangeEnd();
    // Column steps follow the order in which the columns were selected; the frame stays.
    bool FirstSelectedColumn();  // false when nothing is selected
    bool LastSelectedColumn();
    bool NextSelectedColumn();   // false after the last listed column
    bool PrevSelectedColumn();
    // As the column steps, then the frame goes to the start (end) of the new column's range
    // (-1 for an empty range).
    bool NextSelectedColumnStart();
    bool PrevSelectedColumnStart();
    bool PrevSelectedColumnEnd();

    // ---- Drawing steps on the current drawing level (false when it is none or nothing is
    // found): frames whose drawing exists and differs from the one at the current frame.
    bool NextDrawingInSelection();
    bool PrevDrawingInSelection();  // ends on the first frame of that drawing's run
    bool NextDrawing();
    bool PrevDrawing();
    // Back to the first frame of the run shown at (or, on an empty cell, before) the frame.
    bool GoToExposureStart();

    // ---- Setting the selection; each recomputes the mask and clears the path point.
    // Empty selection, whole-column flag set, view kind 1, mask 0; the current cell stays.
    void ClearSelection();
    // Columns first..last of the view kind, each with frames first..last (corners in order).
    void SetSelection(std::int32_t viewKind, std::int32_t firstFrame, std::int32_t firstColumn,
                      std::int32_t lastFrame, std::int32_t lastColumn);
    // SetSelection with the corners put in order.
    void SelectRange(std::int32_t viewKind, std::int32_t frameA, std::int32_t columnA, std::int32_t frameB,
                     std::int32_t columnB);
    void SelectCurrentCell();
    // The whole column alone (whole-column flag set); it becomes the current column.
    void SelectColumn(std::int32_t viewKind, std::int32_t column);
    void SelectLevel(const AS_DopeSheetLevelObj& level);  // nothing when the level is not in the view
    // Whole columns: the view kind is the first entry's.
    void SelectColumns(const std::vector<AS_ViewPosition>& columns);
    void SelectColumnsRange(const std::vector<AS_ViewPosition>& columns, std::int32_t firstFrame,
                            std::int32_t lastFrame);
    // SelectColumn when nothing is selected, else appends the whole column.
    void AddColumn(std::int32_t viewKind, std::int32_t column);
    void DeselectColumn(std::int32_t column);
    // Takes the selection as it is; returns the new mask.
    std::int32_t SetSelectionFrom(const AS_CellSelection& selection);
    // Every column of the selection's view kind over frames 0..GoToLastFrame's frame; the
    // current cell goes to the selection's start (or end). False when the view is empty.
    bool SelectAll(bool atStart);
    bool SelectAllFrames(bool atStart);
    void SelectFirstChild();
    void SelectParent();
    // For a level with a peg side (a peg level or an element) its column alone, mask 128 (256
    // when picked in the canvas) and the point; any other level clears the selection.
    // Returns the path point index.
    std::int32_t SelectPathPoint(const AS_DopeSheetLevelObj& level, std::int32_t pointIndex);
    std::int32_t PickPathPoint(const AS_DopeSheetLevelObj& level, std::int32_t pointIndex);
    void SetWholeColumnMode(bool whole) noexcept { m_wholeColumns = whole; }

    // ---- Queries.
    [[nodiscard]] AS_DopeSheetLevelObj* GetCurrentLevel() const;  // null without a current column
    [[nodiscard]] AS_CellLevelInterface* GetCurrentCellLevel() const;
    [[nodiscard]] AS_NamedCellLevelInterface* GetCurrentNamedCellLevel() const;
    [[nodiscard]] AS_DrawingLevelObj* GetCurrentDrawingLevel() const;
    // The current level as that kind; null without a current level or for another kind.
    [[nodiscard]] AS_BaseLevelElement* GetCurrentElement() const;
    [[nodiscard]] AS_PegLevelObj* GetCurrentPegLevel() const;
    [[nodiscard]] AS_PegLevelBase* GetCurrentPegBase() const;  // the peg side of a peg level or element
    [[nodiscard]] AS_CameraLevelObj* GetCurrentCameraLevel() const;
    [[nodiscard]] AS_SoundLevel* GetCurrentSoundLevel() const;
    [[nodiscard]] AS_MediaLinkLevelObj* GetCurrentMediaLinkLevel() const;
    // With mask 128, the point at the path point index of the current level's motion path;
    // null otherwise.
    [[nodiscard]] C3DFunctionPoint* GetSelectedPathPoint() const;
    [[nodiscard]] std::int32_t GetCurrentLevelId() const;           // -1 when none
    [[nodiscard]] std::int32_t GetCurrentSharedContentId() const;   // -1 when none
    [[nodiscard]] std::int32_t GetCurrentLevelKindBit() const;
    [[nodiscard]] AS_DopeSheetDrawingObj* GetCurrentDrawing() const;
    // A new drawing shown at the current frame for one frame; null without a drawing level.
    AS_DopeSheetDrawingObj* CreateDrawingAtCurrentCell();
    // Without a current level these answer the localised "no level" text.
    [[nodiscard]] UT_String GetCurrentLevelName() const;
    [[nodiscard]] UT_String GetCurrentLevelDisplayName() const;
    [[nodiscard]] UT_String GetCurrentCellName() const;
    // The current (view kind, column) in another view kind; column -1 when not shown there.
    [[nodiscard]] AS_CellRef GetCurrentCellInView(std::int32_t viewKind) const;

    [[nodiscard]] const AS_CellSelection& GetSelection() const noexcept { return m_selection; }
    [[nodiscard]] std::int32_t GetSelectionViewKind() const noexcept { return m_selectionViewKind; }
    [[nodiscard]] std::int32_t GetSelectedKinds() const noexcept { return m_selectedKinds; }
    [[nodiscard]] bool IsWholeColumnMode() const noexcept { return m_wholeColumns; }
    [[nodiscard]] bool IsSelectionEmpty() const noexcept { return m_selection.IsEmpty(); }
    [[nodiscard]] bool HasOneSelectedColumn() const noexcept { return m_selection.Count() == 1; }
    // True only for a column of the selection's view kind.
    [[nodiscard]] bool IsColumnSelected(std::int32_t viewKind, std::int32_t column) const;
    [[nodiscard]] bool IsLevelSelected(std::int32_t levelId) const;
    [[nodiscard]] bool IsCurrentCellSelected() const;
    // Exactly one column and one frame, whole-column flag clear.
    [[nodiscard]] bool IsSingleCell() const;
    // (selection view kind, lowest / highest selected column); index -1 when empty.
    [[nodiscard]] AS_ViewPosition GetFirstSelectedColumn() const;
    [[nodiscard]] AS_ViewPosition GetLastSelectedColumn() const;
    // Explicit ranges: the smallest first / largest last frame (0 when none). Whole columns:
    // the earliest / latest frame holding content in the selected levels (0 when none).
    [[nodiscard]] std::int32_t GetSelectionFirstFrame() const;
    [[nodiscard]] std::int32_t GetSelectionLastFrame() const;
    [[nodiscard]] std::int32_t GetSelectedPathPointIndex() const noexcept;  // -1 unless mask 128
    [[nodiscard]] std::int32_t GetPickedPathPointIndex() const noexcept;    // -1 unless mask 256
    // Whether an ancestor with a peg side of that column's level is selected (view kind of
    // the selection only).
    [[nodiscard]] bool IsAncestorSelected(std::int32_t viewKind, std::int32_t column) const;
    // Walks the element and peg children of that column's level; selected tells whether the
    // last one looked at is selected. The first selected one ends the walk and is deselected
    // when asked. True when such a child exists.
    bool FindSelectedChild(std::int32_t viewKind, std::int32_t column, bool& selected, bool deselect);
    // Whether a selected level holds content between the selection's first and last frame.
    [[nodiscard]] static bool SelectionHasContent(const AS_CellIterator& iterator);

    // After levels went away: when the current column or a selected one lies past the columns
    // of the selection's view kind, the selection becomes one cell at frame 0 in the lowest
    // selected column (the last column when that is gone too), and that cell current.
    void ClampToViewColumns();
    // The or of the kind bits of the levels at the selected columns.
    [[nodiscard]] std::int32_t ComputeSelectedKinds() const;
    // The global current-cell object moves its selection and current cell into view kind 1;
    // any other iterator is left as it is.
    void Normalize();

    // 1 drawing level, 2 peg, 4 camera, 8 sound, 16 media link, 32 effect, 64 parameter
    // group; 0 for anything else and for null.
    [[nodiscard]] static std::int32_t GetLevelKindBit(const AS_DopeSheetLevelObj* level) noexcept;
    // Peg levels and elements (drawing and media-link levels) carry a peg side.
    [[nodiscard]] static bool HasPegSide(const AS_DopeSheetLevelObj* level) noexcept;

protected:
    // Column c of view kind `from` in view kind `to`; -1 when not shown there.
    [[nodiscard]] std::int32_t TranslateColumn(std::int32_t from, std::int32_t column, std::int32_t to) const;
    [[nodiscard]] AS_DopeSheetLevelObj* GetLevelAt(std::int32_t viewKind, std::int32_t column) const;
    // For the dope sheet's copy: the fields it rebuilds itself.
    void CopySelectionFields(const AS_CellIterator& other);
    AS_CellSelection& EditSelection() noexcept { return m_selection; }
    void SetSelectionViewKind(std::int32_t viewKind) noexcept { m_selectionViewKind = viewKind; }
    void SetCurrentCellRaw(AS_CellRef cell) noexcept { m_current = cell; }
    void SetPathPointIndex(std::int32_t index) noexcept { m_pathPointIndex = index; }
    void RecomputeSelectedKinds() { m_selectedKinds = ComputeSelectedKinds(); }

private:
    [[nodiscard]] std::int32_t GetViewCount(std::int32_t viewKind) const;
    // The largest last frame of the first `count` levels of the view kind; 0 when none.
    [[nodiscard]] std::int32_t GetLastFrameOfLevels(std::int32_t viewKind, std::int32_t count) const;
    [[nodiscard]] std::int32_t GetContentFirstFrame(const AS_DopeSheetLevelObj& level, bool& found) const;
    [[nodiscard]] std::int32_t GetContentLastFrame(const AS_DopeSheetLevelObj& level, bool& found) const;
    [[nodiscard]] AS_DopeSheetDrawingObj* GetDrawingAt(const AS_DrawingLevelObj& level, std::int32_t frame) const;
    // Moves to a listed column (the frame stays); false for -1.
    bool MoveToListedColumn(std::int32_t column);
    // Finds a frame in [from, to] (stepping by step) whose drawing exists and differs from the
    // drawing at the current frame; -1 when none.
    [[nodiscard]] std::int32_t FindOtherDrawing(const AS_DrawingLevelObj& level, std::int32_t from, std::int32_t to,
                                                std::int32_t step) const;
    [[nodiscard]] static std::int32_t FirstFrameOfRun(const AS_DrawingLevelObj& level, std::int32_t frame);
    bool MoveToDrawingFrame(std::int32_t frame);
    std::int32_t SelectPoint(const AS_DopeSheetLevelObj& level, std::int32_t pointIndex, std::int32_t mask);
    [[nodiscard]] bool IsGlobalCurrentCell() const noexcept;

    AS_CompositionOrder* m_order = nullptr;
    std::int32_t m_selectionViewKind = kGlobalViewKind;
    CDopeSheetObj* m_scene = nullptr;
    std::int32_t m_selectedKinds = 0;
    AS_CellSelection m_selection;
    AS_CellRef m_current{0, kGlobalViewKind, 0};
    bool m_wholeColumns = false;  // the selection stands for whole columns (empty ranges)
    std::int32_t m_pathPointIndex = -1;
};
