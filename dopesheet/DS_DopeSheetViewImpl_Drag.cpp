// Dragging cells out of the exposure grid and dropping cells and files on it.
#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_DopeSheetViewImpl.h"

#include "commands/DC_CellSelectionCommand.h"
#include "commands/DC_RemoveCellsCommand.h"
#include "commands/DC_TimingCommands.h"
#include "commands/DD_CellItrDragAdapter.h"
#include "commands/DD_DragObject.h"
#include "commands/DD_DragSource.h"
#include "commands/DD_DragFileDescriptor.h"
#include "commands/DD_DropCommands.h"
#include "commands/DD_ExtractDragContents.h"
#include "render/views/DD_DropReceiver.h"
#include "render/views/DD_QtDragSource.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetCellIterator.h"
#include "scene/CAnimationSetObj.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DS_BkgAutoExtention.h"

#include "platform/UT_Command.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_Config.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_StringUtils.h"

#include <QtCore/QSignalBlocker>

#include <algorithm>

namespace {

// A drag runs in two halves that talk through member state. StartCellDrag takes a snapshot of the
// selection, opens an undo group and blocks in the drag loop; a drop on the same grid calls
// DropOnGrid while that loop is still running, which removes moved cells, records the drop and
// leaves its options and target behind. Back in StartCellDrag, those members decide whether the
// group is kept and which block is selected. A drop from elsewhere reaches DropOnGrid alone, which
// then refreshes the grid and closes its own group. The deep copy of a frame stands apart and runs
// as one command.
constexpr char kDragStrings[] = "DS_Strings";
constexpr std::int32_t kDragRowView = 3;
// These three index selectionFlags, in the order used when the offered actions are filled in
// below.
constexpr std::size_t kDragCopy = 0;
constexpr std::size_t kDragMove = 1;
constexpr std::size_t kDragLink = 2;
constexpr std::int32_t kDeepCopyFlagId = 50;
constexpr int kBeginnerUserLevel = 1;

// The undo label of the action the drop took; null when it took none.
const char* DragActionLabel(const DS_PasteOptions& options) {
    // If more than one flag is set, copy wins over move and move over link. StartCellDrag reads
    // the null result as a drag that nobody accepted.
    if (options.selectionFlags[kDragCopy]) return "IDS_DS_EDIT_COPY";
    if (options.selectionFlags[kDragMove]) return "IDS_DS_EDIT_MOVE";
    if (options.selectionFlags[kDragLink]) return "IDS_DS_EDIT_LINK";
    return nullptr;
}

UT_String DropLabel() { return UT_WStringFromCString(DS_DopeSheetViewImpl::kDropLabel); }

}  // namespace

void DS_DopeSheetViewImpl::StartCellDrag() {
    CDopeSheetObj* scene = GetScene();
    UT_CommandHistory* history = m_project != nullptr ? m_project->GetCommandHistory() : nullptr;
    // The whole units test also turns away an empty selection, so the drag starts with at least
    // one selected cell.
    if (scene == nullptr || history == nullptr || m_grid == nullptr || !SelectionIsWholeUnits()) return;
    const AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    // The global cells may belong to another scene than the one this view shows; their columns
    // would then mean nothing here.
    if (cells.GetScene() != scene) return;

    m_dragFromGrid = true;
    m_dropMovedSource = false;
    // Flags left from an earlier drop would make an abandoned drag look accepted, so they are
    // cleared first.
    m_dropOptions.selectionFlags = {};
    // Copy, move and link are all offered; the motion of pegs stays where it is.
    DS_PasteOptions offered;
    offered.selectionFlags = {true, true, true};
    offered.velocity = offered.motion = offered.scaling = false;
    offered.rotation = offered.skew = offered.pivotPath = false;

    // The drag works on its own copy because the global selection can change before the drop.
    // DropOnGrid removes the cells of a move from this same copy.
    m_dragSelection = std::make_unique<AS_DopeSheetCellIterator>(cells);
    // A caller's group stays open and takes the drag's commands; it closes it itself.
    const bool groupOpenedHere = !history->IsGroupOpen();
    if (groupOpenedHere) history->BeginGroup();

    m_dragCopyOptions.Clear();
    const AS_CellSelection& selection = m_dragSelection->GetSelection();
    // The selection counts as whole elements when it runs from the first to the last frame of the
    // grid: with 60 frames, 0 to 59.
    if (!selection.IsEmpty() && selection.FirstFrame() == 0 && selection.LastFrame() == m_grid->GetFrameCount() - 1) {
        m_dragCopyOptions.SetWholeElement(true);
        // The columns are taken by value because SelectRange below replaces the selection they
        // come from.
        const std::vector<std::int32_t> columns = selection.GetColumns();
        // The grid may show a different number of frames than the scene has, so the dragged range
        // is set to end at the scene's last frame, and at 0 at the least. Columns between the
        // lowest and the highest selected one are included.
        const std::int32_t last = std::max(scene->GetLastFrame(), 0);
        const std::int32_t viewKind = m_dragSelection->GetSelectionViewKind();
        m_dragSelection->SelectRange(viewKind, 0, *std::min_element(columns.begin(), columns.end()), last,
                                     *std::max_element(columns.begin(), columns.end()));
    }

    {
        // The enclosing block ends the adapter and the drag source before the selection they were
        // built on is reset.
        const DD_CellItrDragAdapter dragged(*m_dragSelection, m_dragCopyOptions);
        std::unique_ptr<DD_QtDragSource> native =
            m_makeDragSource ? m_makeDragSource(m_grid->viewport()) : std::make_unique<DD_QtDragSource>(m_grid->viewport());
        DD_DragSource source(native.get());
        DS_PasteOptions result;
        m_dropIntoGrid = false;
        // The flag is true just while the drag loop runs. It tells DropOnGrid that the cells come
        // from this grid and that a move has to remove them.
        m_dragRunning = true;
        (void)source.StartDrag(result, offered, dragged);
        m_dragRunning = false;
        // A drop on this grid has already stored its options. For a drop anywhere else, the action
        // reported by the drag source is taken over.
        if (!m_dropIntoGrid) m_dropOptions.selectionFlags = result.selectionFlags;
    }

    const char* label = DragActionLabel(m_dropOptions);
    if (label == nullptr) {
        // Nothing was accepted, so a group opened here is thrown away; a group of the caller is
        // left as it is.
        if (groupOpenedHere) history->DiscardGroup();
        m_dragFromGrid = false;
        m_dragSelection.reset();
        return;
    }
    if (groupOpenedHere) history->EndGroup(UT_GetLocalizedString(label, kDragStrings));

    if (m_dropIntoGrid) {
        RebuildGrid();
        RefreshElementList();
        // The dragged block, now at the target.
        const AS_CellSelection& dragged = m_dragSelection->GetSelection();
        const std::vector<std::int32_t>& columns = dragged.GetColumns();
        // The scene pointer was taken before the drag and the rebuild, so it is used further only
        // if the view still shows that scene.
        if (!columns.empty() && GetScene() == scene) {
            const AS_CompositionOrder* order = scene->GetCompositionOrder();
            const std::int32_t viewKind = m_dragSelection->GetSelectionViewKind();
            std::int32_t firstRow = -1;
            std::int32_t lastRow = -1;
            for (const std::int32_t column : columns) {
                // The columns were counted in the view the drag began in, so each goes through the
                // composition order to its row in the exposure view. A negative row has no place
                // there and is skipped.
                const std::int32_t row = order->ToViewPosition(kDragRowView, order->ToOrderIndex(viewKind, column)).index;
                if (row < 0) continue;
                firstRow = firstRow < 0 ? row : std::min(firstRow, row);
                lastRow = std::max(lastRow, row);
            }
            // This is a distance, not a count: frames 4 to 6 give 2, and a drop at 10 selects 10
            // to 12.
            const std::int32_t frames = std::max(dragged.LastFrame() - dragged.FirstFrame(), 0);
            const std::int32_t rows = std::max(lastRow - firstRow, 0);
            // The block is cut off at the last element: dropping a block of three rows at row 5 of
            // 7 elements gives min(7, 6) = 6. The later maximum keeps the end from lying above the
            // target row.
            const std::int32_t lastElement = std::min(m_dropTarget.column + rows, ElementCount() - 1);
            AS_CellIteratorObservable& global = AS_CellIteratorObservable::GetGlobal();
            global.SelectRange(kDragRowView, m_dropTarget.frame, m_dropTarget.column, m_dropTarget.frame + frames,
                               std::max(lastElement, m_dropTarget.column));
            global.SetCurrentCell(m_dropTarget.frame, kDragRowView, m_dropTarget.column);
            SyncGridSelection(true);
            global.NotifyObservers(this, {AS_CellIteratorObserverData::kMoved, -1});
        }
    }
    m_dragFromGrid = false;
    m_dragSelection.reset();
}

bool DS_DopeSheetViewImpl::DropOnGrid(DD_DropSource& source, const DS_PasteOptions& options, std::int32_t row,
                                      std::int32_t frame) {
    CDopeSheetObj* scene = GetScene();
    UT_CommandHistory* history = m_project != nullptr ? m_project->GetCommandHistory() : nullptr;
    if (scene == nullptr || history == nullptr) {
        // The source flag is cleared on this early way out as well, so that a later drop is not
        // mistaken for one from this grid.
        m_dragFromGrid = false;
        return false;
    }
    const DD_DropSource::Kind kind = source.GetKind();
    const bool files = kind == DD_DropSource::Kind::ExternalFiles || kind == DD_DropSource::Kind::TemplateFile;
    const bool levels = kind == DD_DropSource::Kind::Levels;
    std::int32_t target = frame;
    // Other kinds of source leave the stored options alone, so StartCellDrag does not see them as
    // a drop into the grid.
    if (files || levels) {
        m_dropMovedSource = false;
        m_dropOptions = options;
    }

    // The drop's undo gives back the cell the user stood on, its redo the drop cell.
    const bool groupOpenedHere = !history->IsGroupOpen();
    // During a drag from this grid the group is already open, so this part is skipped and
    // StartCellDrag closes the group and sets the selection.
    if (groupOpenedHere) {
        history->BeginGroup();
        DC_CellSelectionCommand::RecordBefore(*history, m_project);
    }

    // A move of this grid's own cells takes them out first; closing up the gap before the
    // target brings the target back by the cells removed.
    if (m_dragRunning && m_dragSelection != nullptr && options.selectionFlags[kDragMove]) {
        DS_PasteOptions removal = options;
        removal.createKeyframe = true;
        DC_RemoveCellsCommand remove(m_project, true, *m_dragSelection, removal, scene->GetNumber(), -1);
        (void)history->Execute(remove, UT_GetLocalizedString("IDS_DELETE_CELLS", kDragStrings));
        m_dropMovedSource = true;
        const AS_CellSelection& dragged = m_dragSelection->GetSelection();
        // For dragged frames 2 to 4 and a drop at 10, three cells vanish before the target, and 2
        // + 10 - 4 - 1 = 7. A target at or before the first dragged frame does not shift.
        if (options.subMode == DS_PasteOptions::kSubModeCloseUp && dragged.FirstFrame() < target)
            target = dragged.FirstFrame() + target - dragged.LastFrame() - 1;
    }

    bool built = false;
    if (files) {
        if (std::unique_ptr<DD_DragObject> object = source.TakeDragObject()) {
            // Files from outside that do not fill a bitmap element come in as new elements.
            const DD_DragContents parts = DD_ExtractDragContents(*object);
            const bool newElements = parts.externalFiles != nullptr &&
                                     !DD_MatchFileKind(options, parts.externalFiles->GetTag(),
                                                       DD_GetLevelKindTag(scene->GetCompositionOrder()->GetViewLevel(
                                                           AS_ViewPosition{kDragRowView, row})),
                                                       0)
                                          .IsTargetSet();
            DD_DropOutcome outcome;
            if (std::unique_ptr<UT_Command> undo =
                    DD_DropOnCell(*object, options, m_project, scene, scene->GetCompositionOrder(), kDragRowView, row,
                                  std::max(target, 0), newElements, false, true, outcome)) {
                // The drop has already been carried out and what came back is its undo command, so
                // it is recorded and not executed again. A null result means that nothing was
                // taken.
                history->Record(std::move(undo), DropLabel());
                built = true;
            }
        } else if (std::unique_ptr<UT_Command> command = source.BuildCommand(scene, options)) {
            // Run here rather than through the history: a drop that takes nothing must leave
            // the earlier undo and redo steps as they were.
            if (std::unique_ptr<UT_Command> undo = command->Execute()) {
                history->Record(std::move(undo), DropLabel());
                built = true;
            }
        }
    } else if (levels && !options.selectionFlags[kDragLink]) {
        // Linked levels do not get here, so such a drop reports that nothing was built.
        if (std::unique_ptr<DD_DragObject> object = source.TakeDragObject()) {
            DS_PasteOptions paste = options;
            // This is the same mode as in PasteCellOptions, so dropped cells treat drawings of the
            // same name as pasted ones do.
            paste.drawingMode = 2;
            if (std::unique_ptr<UT_Command> undo =
                    DD_CreateInternalDropCommand(m_project, scene, *object, paste, {AS_ViewPosition{kDragRowView, row}},
                                                 std::max(target, 0))) {
                history->Record(std::move(undo), DropLabel());
                built = true;
            }
        }
    }

    // The scene's cameras keep their sizes: a drop changes cells, never the camera.
    if (files || levels) m_dropIntoGrid = true;

    // The drag loop is still running in this case, so the target is merely stored; StartCellDrag
    // rebuilds the grid and selects the block once the loop has ended.
    if (m_dragFromGrid) {
        m_dropTarget = AS_CellRef(std::max(target, 0), kDragRowView, row);
    } else {
        RebuildGrid();
        RefreshElementList();
        AS_CellIteratorObservable& global = AS_CellIteratorObservable::GetGlobal();
        if (global.GetScene() == GetScene() && m_grid != nullptr) {
            int firstFrame = 0;
            int firstRow = 0;
            int lastFrame = 0;
            int lastRow = 0;
            m_grid->GetSelectionBounds(firstFrame, firstRow, lastFrame, lastRow);
            if (row <= lastRow && target <= lastFrame) {
                global.SelectRange(kDragRowView, target, row, target, row);
                global.SetCurrentCell(target, kDragRowView, row);
                {
                    // Moving the grid's current cell would otherwise send its signals while the
                    // global cells are already set. The inner block lifts the blocker before the
                    // observers are told.
                    const QSignalBlocker quiet(m_grid);
                    m_grid->SetCurrentCell(target, row);
                }
                global.NotifyObservers(this, {AS_CellIteratorObserverData::kMoved, -1});
            }
        }
    }
    if (groupOpenedHere) {
        // The closing cell is recorded inside the group, as the partner of RecordBefore, and so it
        // has to come before EndGroup. A drop that built nothing leaves no undo step of its own.
        if (built) {
            DC_CellSelectionCommand::RecordAfter(*history, m_project);
            history->EndGroup(DropLabel());
        } else {
            history->DiscardGroup();
        }
    }
    m_dragFromGrid = false;
    return built;
}

// ---- Deep copy of the current frame's drawings.

bool DS_DopeSheetViewImpl::CanFrameDeepCopy() const {
    const AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    CDopeSheetObj* scene = GetScene();
    // The feature counts as enabled when the configuration does not mention it.
    if (scene == nullptr || cells.GetScene() != scene || !UT_Config::FlagOr(kDeepCopyFlagId, true)) return false;
    const AS_DrawingLevelObj* level = cells.GetCurrentDrawingLevel();
    const std::int32_t frame = cells.GetCurrentFrame();
    if (level == nullptr || level->GetDrawingAtFrame(frame) == nullptr) return false;
    DS_BkgAutoExtention& background = DS_BkgAutoExtention::GetInstance();
    // Both ends of the background's range are allowed.
    return frame >= background.GetFirstFrame(scene) && frame <= background.GetLastFrame(scene);
}

void DS_DopeSheetViewImpl::FrameDeepCopy() {
    if (UserLevel() == kBeginnerUserLevel) return;
    CDopeSheetObj* scene = GetScene();
    UT_CommandHistory* history = m_project != nullptr ? m_project->GetCommandHistory() : nullptr;
    if (scene == nullptr || history == nullptr) return;
    // The command gets a private copy, so later moves of the global cells do not change what it
    // works on.
    AS_DopeSheetCellIterator copy(AS_CellIteratorObservable::GetGlobal());
    if (copy.GetScene() != scene) return;
    std::vector<AS_ViewPosition> selected;
    const std::int32_t viewKind = copy.GetSelectionViewKind();
    for (const std::int32_t column : copy.GetSelection().GetColumns()) selected.push_back(AS_ViewPosition{viewKind, column});
    // Without a selection the current column alone is copied. It is paired with the current cell's
    // own view kind, which may differ from that of the selection.
    if (selected.empty()) selected.push_back(AS_ViewPosition{copy.GetCurrentViewKind(), copy.GetCurrentColumn()});
    const AS_DrawingLevelObj* level = copy.GetCurrentDrawingLevel();
    // The current cell must show a drawing, the same condition that CanFrameDeepCopy tests, even
    // when other columns are selected.
    if (level == nullptr || level->GetDrawingAtFrame(copy.GetCurrentFrame()) == nullptr) return;
    DC_FrameDeepCopyCmd command(m_project, true, copy, scene->GetNumber(), std::move(selected));
    (void)history->Execute(command, UT_GetLocalizedString("IDS_LOCALIZABLE_FRAME_DEEP_COPY", "Localizable"));
}
