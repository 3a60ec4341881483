#pragma once
#include "dopesheet/DS_StrivelGridObserverInterface.h"
#include "dopesheet/DS_ThumbnailQueue.h"

#include "color/CM_ColorEditorObserverInterface.h"
#include "color/CM_ColorUpdateData.h"
#include "scene/AS_CellIteratorObserverInterface.h"
#include "scene/AS_DopeSheetObserverInterface.h"

#include "scene/AS_CellRef.h"
#include "scene/DS_CellCopyOptions.h"
#include "scene/DS_PasteOptions.h"

#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <QtCore/QPointer>
#include <QtGui/QColor>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class AS_CellIterator;
class AS_CellIteratorObservable;
class AS_DopeSheetCellIterator;
class AS_DopeSheetLevelObj;
class AS_DrawingLevelObj;
class AS_SoundLevel;
class CAnimationSetObj;
class CDopeSheetObj;
class CDopeSheetView;
class CKwyListBox;
class DS_DopeSheetGrid;
class DD_DropSource;
class DD_QtDragSource;
class DS_SLTListBox;
class DS_ThumbnailCache;
class QObject;
class QSplitter;
class QTimer;
class UT_Command;

// The logic behind the dope sheet window: it owns the exposure grid, the element list and the
// light-table strip, keeps them in step with the current project's current scene and with the
// global current cell, and renders out-of-date drawing thumbnails a few at a time on a timer.
// The grid's rows are the scene's exposure view (view kind 3); its columns are frames. The
// window makes it, then calls BuildWidgets; it detaches from every observable when it goes.
// GUI thread only.
class DS_DopeSheetViewImpl : public CM_ColorEditorObserverInterface,
                             public AS_DopeSheetObserverInterface,
                             public AS_CellIteratorObserverInterface,
                             public DS_StrivelGridObserverInterface {
public:
    static constexpr int kThumbnailIntervalMs = 1000;
    static constexpr int kElementListWidth = 110;
    static constexpr int kLightTableExtraHeight = 114;  // above the strip's horizontal scroll bar
    // Scheduling reasons.
    static constexpr std::int32_t kReasonRefresh = 1;
    static constexpr std::int32_t kReasonScrolled = 2;
    static constexpr std::int32_t kReasonColorChanged = 4;
    // The user level whose frame columns never shrink.
    static constexpr int kGrowingUserLevel = 3;

    // Answers whether a vector drawing may use a palette colour; by default every one may.
    using ColorUseTest = std::function<bool(const AS_DopeSheetLevelObj&, std::int32_t frame, const UT_UniqueId&)>;

    DS_DopeSheetViewImpl();
    DS_DopeSheetViewImpl(const DS_DopeSheetViewImpl&) = delete;
    DS_DopeSheetViewImpl& operator=(const DS_DopeSheetViewImpl&) = delete;
    ~DS_DopeSheetViewImpl() override;

    void SetView(CDopeSheetView* view) noexcept { m_view = view; }
    void SetShowElementList(bool show) noexcept { m_showElementList = show; }
    void SetShowLightTable(bool show) noexcept { m_showLightTable = show; }
    // The application's user level (0 when unset).
    void SetUserLevelFunction(std::function<int()> userLevel) { m_userLevel = std::move(userLevel); }
    void SetColorUseTest(ColorUseTest test) { m_colorUse = std::move(test); }

    // Makes the splitters, the grid, the element list and the strip in the window, then
    // attaches to the current project.
    void BuildWidgets();
    void AttachObservers();
    void DetachObservers();

    void RebuildGrid();
    void UpdateFrameCount();
    void SyncGridSelection(bool ensureVisible);
    void RefreshElementList();
    // Element widths are kept with the project for the element-width views; the grid's
    // columns are frames, which keep their own widths.
    void UpdateElementWidth(const AS_DopeSheetLevelObj* level);
    void UpdateElementWidths(const AS_CellIterator& cells);

    void ScheduleThumbnails(std::int32_t reason, const UT_UniqueId& colorId);
    void ComputeThumbnail(int row, int frame, bool force);
    void OnThumbnailTimer();
    void UpdateAllThumbnails();
    void ToggleShowThumbnails();
    void ToggleShowLevelNames();
    void ToggleExposureWithText();
    void ToggleElementList();
    void ToggleLightTable();

    void OnColorChanged(const UT_UniqueId& colorId);
    void OnSceneChanged(const AS_DopeSheetUpdateData& update);
    void OnCurrentCellChanged(const AS_CellIteratorObserverData& data);
    void OnGridEvent(const DS_StrivelGridUpdateData& event);

    void Update(const CM_ColorUpdateData& data) override { OnColorChanged(data.colorId); }
    void Update(const AS_DopeSheetUpdateData& data) override { OnSceneChanged(data); }
    void Update(const AS_CellIteratorObserverData& data) override { OnCurrentCellChanged(data); }
    void Update(const DS_StrivelGridUpdateData& data) override { OnGridEvent(data); }

    // ---- Cell and exposure editing. Each reads the global current cell and its selection,
    // builds one scene command and runs it through the project's history (one undo step);
    // preconditions that fail end the operation quietly.
    void AddEmptyCells(const DS_PasteOptions& options, std::int32_t count, bool before);
    void AddNamedCells(const DS_PasteOptions& options, std::int32_t count, bool before);
    void InsertFramesInAllElements(std::int32_t count, std::int32_t frame, bool after);
    void InsertCells();             // asks with the create-cells dialog for a single cell
    void AddUnNamedCells();
    void InsertBlankFrame();        // one empty cell, no dialog
    void RelabelCell(const UT_String& name, bool wholeExposure);
    void RenameCellDrawing();
    void ClearDrawing();
    void EditCellNote();
    void LockDrawings();
    void DeleteCells(bool useCurrentSelection, const DS_PasteOptions& options);
    void ClearCells();              // "OnClear" and "OnRemoveBlankFrame"
    void CopyCells();
    void CutCells();
    // False when nothing was pasted (no dope-sheet cells on the clipboard, or refused).
    bool PasteCells();
    void SetExposure(std::int32_t frames);  // 1, 2, 3, or -1 to ask
    void ExtendExposure();
    void AddExposure();
    void RemoveExposure();
    void ChangeExposureByDrag(std::int32_t row, std::int32_t frame, std::int32_t endFrame);
    void CreateCycle(std::int32_t count);
    void AskCreateCycle();
    void AdvancedCycle();
    void EditCell();
    // Whether the grid opens an editor on the current cell: it takes no edits while it is
    // read-only, which it always is, so Edit Cell stays off.
    [[nodiscard]] bool CanEditCell() const;
    // The options of the insert operations: paste mode 1, sub-mode 0.
    [[nodiscard]] static DS_PasteOptions InsertOptions();
    // The options of a paste of clipboard cells: a copy at paste mode 2, drawings left alone.
    [[nodiscard]] static DS_PasteOptions PasteCellOptions();
    // Whether "extend exposure" would ask for the frame (a single exposed cell selected).
    [[nodiscard]] bool ExtendExposureAsks() const;
    [[nodiscard]] bool CanExtendExposure() const;
    // Copy and cut: every selected element takes its range as a unit, and some cell shows
    // something.
    [[nodiscard]] bool CanCopyCells() const;

    // ---- The element commands are DS_ElementCommands.
    using ColorPicker = std::function<QColor(const QColor&)>;
    // The colour dialog; tests answer it through SetColorPicker.
    void SetColorPicker(ColorPicker picker) { m_pickColor = std::move(picker); }
    [[nodiscard]] const ColorPicker& GetColorPicker() const noexcept { return m_pickColor; }
    [[nodiscard]] CDopeSheetView* GetView() const noexcept { return m_view; }
    [[nodiscard]] static bool SelectionHasContent();
    // Every selected element accepts its selected frame range as a unit.
    [[nodiscard]] static bool SelectionIsWholeUnits();
    // The lock states of the drawings exposed in the selected cells of drawing elements.
    struct SelectedDrawingLocks {
        bool any = false;
        bool allLocked = true;
        bool allUnlocked = true;
        [[nodiscard]] bool Uniform() const noexcept { return any && (allLocked || allUnlocked); }
    };
    [[nodiscard]] static SelectedDrawingLocks ReadSelectedDrawingLocks();

    // ---- Dragging cells out of the grid and dropping on it. A drag is one undo step labelled
    // by the action the drop took (nothing when cancelled), in a command group opened unless
    // the caller has one open already.
    static constexpr const char* kDropLabel = "Internal drop to dopesheet command";
    // Makes the toolkit part of a drag from the widget; tests stand in for the user with it.
    using DragSourceFactory = std::function<std::unique_ptr<DD_QtDragSource>(QObject* widget)>;
    void SetDragSourceFactory(DragSourceFactory factory) { m_makeDragSource = std::move(factory); }
    void StartCellDrag();
    // The target element is a row of the grid (view kind 3).
    // True when the drop changed the scene (one undo step).
    bool DropOnGrid(DD_DropSource& source, const DS_PasteOptions& options, std::int32_t row, std::int32_t frame);
    [[nodiscard]] bool IsDragRunning() const noexcept { return m_dragRunning; }
    // The current drawing of each selected element becomes a copy of its own in the next
    // frame; never at the first user level.
    [[nodiscard]] bool CanFrameDeepCopy() const;
    void FrameDeepCopy();
    [[nodiscard]] const DS_CellCopyOptions& GetDragCopyOptions() const noexcept { return m_dragCopyOptions; }

    [[nodiscard]] DS_DopeSheetGrid* GetGrid() const noexcept { return m_grid; }
    [[nodiscard]] CKwyListBox* GetElementList() const noexcept { return m_elementList; }
    [[nodiscard]] DS_SLTListBox* GetLightTableList() const noexcept { return m_lightTableList; }
    [[nodiscard]] QTimer* GetThumbnailTimer() const noexcept { return m_thumbnailTimer.get(); }
    [[nodiscard]] DS_ThumbnailCache& GetThumbnailCache() const noexcept { return *m_thumbnailCache; }
    [[nodiscard]] DS_ThumbnailQueue& GetThumbnailQueue() noexcept { return m_thumbnailQueue; }
    [[nodiscard]] bool IsAttached() const noexcept { return m_attached; }
    [[nodiscard]] bool GetShowThumbnails() const noexcept { return m_showThumbnails; }
    [[nodiscard]] bool GetShowLevelNames() const noexcept { return m_showLevelNames; }
    [[nodiscard]] bool GetExposureWithText() const noexcept { return m_exposureWithText; }
    [[nodiscard]] bool GetShowAnnotations() const noexcept { return m_showAnnotations; }
    [[nodiscard]] bool GetShowElementList() const noexcept { return m_showElementList; }
    [[nodiscard]] bool GetShowLightTable() const noexcept { return m_showLightTable; }
    // The project the view is attached to; null when none.
    [[nodiscard]] CAnimationSetObj* GetProject() const noexcept { return m_project; }
    [[nodiscard]] CDopeSheetObj* GetScene() const;
    [[nodiscard]] std::int32_t SceneNumber() const;
    // Runs the command through the project's history under the label of "DS_Strings".
    bool Submit(UT_Command& command, const char* labelKey);
    void RepaintGrid();

    // The cells of the visible range (narrowed to the selection) in the order the thumbnail
    // queue hears of them: the current element first, then alternately the elements below and
    // above it, each from the current frame alternately after and before it.
    template <class Visit>
    static void WalkSpiral(int firstFrame, int firstElement, int lastFrame, int lastElement, int frame, int element,
                           Visit&& visit);

private:
    // Lengthens or shortens the run of the current cell by change frames as one step under the
    // label; a run never becomes shorter than one frame.
    void ChangeCurrentRunLength(std::int32_t change, const char* label);
    [[nodiscard]] int ElementCount() const;
    [[nodiscard]] AS_DopeSheetLevelObj* ElementAt(int row) const;
    [[nodiscard]] int UserLevel() const { return m_userLevel ? m_userLevel() : 0; }
    void SwitchThumbnailMode();
    void ClearQueueOfGoneLevels();
    void SelectIntoCurrentCell();
    void SelectElementFromList(std::int32_t compositionIndex);
    void StoreDisplayFlags();
    [[nodiscard]] bool UsesColor(const AS_DopeSheetLevelObj& level, int frame, const UT_UniqueId& colorId) const;
    void RepaintCell(int row, int frame);
    // Moves the global current cell to the start of its selection.
    void MoveCurrentToSelectionStart();

    std::unique_ptr<DS_ThumbnailCache> m_thumbnailCache;
    DS_ThumbnailQueue m_thumbnailQueue;
    CDopeSheetView* m_view = nullptr;  // not owned
    bool m_showThumbnails = false;
    bool m_showElementList = false;
    bool m_showLightTable = false;
    bool m_exposureWithText = true;
    bool m_showLevelNames = true;
    bool m_showAnnotations = true;
    QSplitter* m_verticalSplitter = nullptr;  // the widgets belong to the window
    QSplitter* m_horizontalSplitter = nullptr;
    DS_DopeSheetGrid* m_grid = nullptr;
    CKwyListBox* m_elementList = nullptr;
    DS_SLTListBox* m_lightTableList = nullptr;
    std::unique_ptr<QTimer> m_thumbnailTimer;
    bool m_attached = false;
    CAnimationSetObj* m_project = nullptr;  // attached to; not owned
    std::function<int()> m_userLevel;
    ColorUseTest m_colorUse;
    ColorPicker m_pickColor;
    // The drag of grid cells.
    DragSourceFactory m_makeDragSource;
    bool m_dragFromGrid = false;
    bool m_dragRunning = false;
    bool m_dropIntoGrid = false;
    bool m_dropMovedSource = false;
    DS_PasteOptions m_dropOptions;
    DS_CellCopyOptions m_dragCopyOptions;
    std::unique_ptr<AS_DopeSheetCellIterator> m_dragSelection;
    AS_CellRef m_dropTarget;
};

template <class Visit>
void DS_DopeSheetViewImpl::WalkSpiral(int firstFrame, int firstElement, int lastFrame, int lastElement, int frame,
                                      int element, Visit&& visit) {
    if (firstFrame > lastFrame || firstElement > lastElement) return;
    if (frame < firstFrame || frame > lastFrame || element < firstElement || element > lastElement) {
        frame = firstFrame;
        element = firstElement;
    }
    const auto walkRow = [&](int row) {
        visit(row, frame);
        const int reach = std::max(lastFrame - frame, frame - firstFrame);
        for (int d = 1; d <= reach; ++d) {
            if (frame + d <= lastFrame) visit(row, frame + d);
            if (frame - d >= firstFrame) visit(row, frame - d);
        }
    };
    walkRow(element);
    const int reach = std::max(lastElement - element, element - firstElement);
    for (int d = 1; d <= reach; ++d) {
        if (element + d <= lastElement) walkRow(element + d);
        if (element - d >= firstElement) walkRow(element - d);
    }
}
