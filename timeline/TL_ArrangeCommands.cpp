// The arrange commands: the questions read only the rows, the selection and the composition
// order; the performers record the edit (the hierarchy as it was, for the reorderings) and let
// the list rebuild its rows once the order changed.
#include "timeline/TL_ArrangeCommands.h"

#include "timeline/TL_Layer.h"
#include "timeline/TL_StrivelLayerList.h"

#include "commands/DC_CreateLevelCommand.h"
#include "commands/DC_ReSwitchLevelCommand.h"
#include "commands/DC_RemoveLevelCommand.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_LocalizedString.h"

#include <algorithm>

namespace {

// A label key is looked up together with its table: the forward, front and backward moves take
// theirs from the second table, attach, detach, delete and the parent pegs from the first.
constexpr char kTimelineStrings[] = "TL_Strings";
constexpr char kArrangeStrings[] = "DS_Strings";

// A TL_RowMove's target is a shown position, not a row number, so the row is translated here. With
// `under` and `after` both false the move goes before the target.
TL_RowMove MoveTo(const TL_StrivelLayerList& rows, const char* labelKey, const char* table, std::int32_t targetRow,
                  bool under, bool after) {
    return TL_RowMove{labelKey, table, rows.ShownPositionOfRow(targetRow), under, after};
}

// The single selected row's number; -1 unless exactly one row is selected.
std::int32_t OnlySelectedRow(const TL_StrivelLayerList& rows) {
    if (rows.GetRowSelection().GetCount() != 1) return -1;
    // The walk runs on a copy, so the list's own selection stays untouched.
    TL_Selection walk = rows.GetRowSelection();
    const std::int32_t row = walk.First();
    // A selected row without a layer also gives -1, so callers may use GetLayer of any row
    // returned here without testing it again.
    return rows.GetLayer(row) != nullptr ? row : -1;
}

// Has to run before the first change to the composition order, since the undo step is to bring
// back the hierarchy as it stood. Without a history or a current cell it records nothing.
void RecordHierarchy(TL_StrivelLayerList& list, const char* labelKey, const char* table) {
    CAnimationSetObj* project = list.GetProject();
    CDopeSheetObj* scene = list.GetScene();
    UT_CommandHistory* history = project->GetCommandHistory();
    if (history == nullptr || list.GetCurrentCell() == nullptr) return;
    const AS_CellIterator cell = *list.GetCurrentCell();
    history->Record(std::make_unique<DC_ReSwitchLevelCommand>(project, true, cell, scene->GetNumber()),
                    UT_GetLocalizedString(labelKey, table));
}

}  // namespace

namespace TL_ArrangeCommands {

std::optional<TL_RowMove> BringForward(const TL_StrivelLayerList& rows) {
    const std::int32_t row = rows.FirstSelectedRow();
    // One test of `target` covers both an empty selection and a row that is already the first
    // among its siblings.
    const std::int32_t target = row >= 0 ? rows.PreviousSiblingRow(row) : -1;
    if (target < 0) return std::nullopt;
    return MoveTo(rows, "IDS_DS_ARRANGE_SEND_FORWARD", kArrangeStrings, target, false, false);
}

std::optional<TL_RowMove> BringToFront(const TL_StrivelLayerList& rows) {
    const std::int32_t row = rows.FirstSelectedRow();
    if (row < 0) return std::nullopt;
    std::int32_t target = row;
    // Walks up sibling by sibling and stops at the first that may not be reordered, even if
    // movable ones lie beyond it. With siblings at rows 2, 5 and 7 and row 7 selected, the target
    // becomes 2 when both others may move, 5 when row 2 may not, and stays 7 when row 5 may not.
    for (std::int32_t previous = rows.PreviousSiblingRow(target);
         previous >= 0 && rows.GetLayer(previous) != nullptr && rows.GetLayer(previous)->CanBeReordered();
         previous = rows.PreviousSiblingRow(previous))
        target = previous;
    // The walk did not get past the row itself, so there is nothing to move.
    if (target == row) return std::nullopt;
    return MoveTo(rows, "IDS_DS_ARRANGE_SEND_TO_FRONT", kArrangeStrings, target, false, false);
}

std::optional<TL_RowMove> SendBackward(const TL_StrivelLayerList& rows) {
    const std::int32_t row = rows.FirstSelectedRow();
    const std::int32_t target = row >= 0 ? rows.NextSiblingRow(row) : -1;
    if (target < 0) return std::nullopt;
    // The move goes after the next sibling, because a place before it is where the row already
    // stands.
    return MoveTo(rows, "IDS_DS_ARRANGE_SEND_BACKWARD", kArrangeStrings, target, false, true);
}

std::optional<TL_RowMove> AttachToNextObject(const TL_StrivelLayerList& rows) {
    const std::int32_t row = rows.FirstSelectedRow();
    const std::int32_t target = row >= 0 ? rows.NextSiblingRow(row) : -1;
    if (target < 0) return std::nullopt;
    return MoveTo(rows, "IDS_TL_ARRANGE_ATTACHTONEXTOBJECT", kTimelineStrings, target, true, false);
}

// Stricter than BringForward, which takes the first of several selected rows and does not ask
// whether the sibling may be reordered. What counts here is the previous sibling's leave to move,
// as that is the row being passed.
bool CanBringForward(const TL_StrivelLayerList& rows) {
    const std::int32_t row = OnlySelectedRow(rows);
    if (row < 0) return false;
    const std::int32_t previous = rows.PreviousSiblingRow(row);
    return previous >= 0 && rows.GetLayer(previous) != nullptr && rows.GetLayer(previous)->CanBeReordered();
}

bool CanSendBackward(const TL_StrivelLayerList& rows) {
    const std::int32_t row = OnlySelectedRow(rows);
    return row >= 0 && rows.GetLayer(row)->CanBeReordered() && rows.NextSiblingRow(row) >= 0;
}

bool CanAttachToNextObject(const TL_StrivelLayerList& rows) {
    if (!CanSendBackward(rows)) return false;
    // CanSendBackward has already made sure of exactly one selected row and a next sibling, so
    // both lookups give a real row.
    const TL_Layer* sibling = rows.GetLayer(rows.NextSiblingRow(OnlySelectedRow(rows)));
    return sibling != nullptr && rows.CanMoveRows(rows.GetRowPosition(sibling), true, false);
}

std::vector<std::int32_t> TopmostSelectedLevels(const TL_StrivelLayerList& rows) {
    std::vector<std::int32_t> levels;
    TL_Selection walk = rows.GetRowSelection();
    std::vector<std::int32_t> selected;
    for (std::int32_t row = walk.First(); row != TL_Selection::kNoRow; row = walk.Next()) selected.push_back(row);
    // A parent's row number is lower than those of its subtree, so the skipping below works only
    // on ascending rows.
    std::sort(selected.begin(), selected.end());
    std::int32_t subtreeEnd = -1;
    for (const std::int32_t row : selected) {
        // `subtreeEnd` is the first row past the last subtree kept. With rows 3, 4 and 8 selected
        // and row 3's subtree ending at 6, row 3 is kept, row 4 is skipped as 4 < 6, and row 8 is
        // kept.
        if (row < subtreeEnd || rows.GetLayer(row) == nullptr) continue;
        levels.push_back(rows.GetRowLevelId(row));
        subtreeEnd = rows.SubtreeEnd(row);
    }
    return levels;
}

std::vector<std::int32_t> LevelsToDelete(const TL_StrivelLayerList& rows) {
    TL_Selection withChildren = rows.GetRowSelection();
    rows.AddChildrenToSelection(withChildren);
    std::vector<std::int32_t> ids;
    // Going through the rows by number, not through the selection, gives row order and names each
    // row once. Rows with a negative level id are left out.
    for (std::int32_t row = 0; row < rows.GetLayerCount(); ++row)
        if (withChildren.ContainsRow(row) && rows.GetRowLevelId(row) >= 0) ids.push_back(rows.GetRowLevelId(row));
    return ids;
}

bool CanDelete(const TL_StrivelLayerList& rows) {
    const CDopeSheetObj* scene = rows.GetScene();
    if (scene == nullptr || !rows.AreParameterRowsWithEffect()) return false;
    const std::vector<std::int32_t> ids = LevelsToDelete(rows);
    if (ids.empty()) return false;
    const AS_CameraLevelObj* camera = scene->GetCurrentCamera();
    // The camera counts wherever it sits in the subtrees: a selected peg that holds the current
    // camera cannot be deleted either.
    return camera == nullptr || std::find(ids.begin(), ids.end(), camera->GetId()) == ids.end();
}

std::vector<TL_ParentPeg> ParentPegs(const TL_StrivelLayerList& rows) {
    const CDopeSheetObj* scene = rows.GetScene();
    const AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    std::vector<TL_ParentPeg> pegs;
    std::vector<AS_ViewPosition> elements;
    if (order == nullptr || !rows.CollectSelectedElements(elements, false, true, true)) return pegs;
    for (const AS_ViewPosition element : elements) {
        const std::int32_t levelId = order->GetViewLevelId(element);
        const AS_DopeSheetLevelObj* level = scene->GetLevel(levelId);
        // An element whose level is gone or has no entry in the composition order gets no peg, as
        // there is no place to hang one.
        if (level == nullptr || order->FindLevelIndex(levelId) < 0) continue;
        UT_String name = level->GetName();
        // An element named "Arm" wishes for "Arm-P".
        name += u"-P";
        pegs.push_back({levelId, std::move(name)});
    }
    return pegs;
}

bool Perform(TL_StrivelLayerList& list, const std::optional<TL_RowMove>& move) {
    // An empty move is accepted and does nothing, so the answer of a question such as BringForward
    // can be passed in directly.
    if (!move || list.GetScene() == nullptr) return false;
    list.MoveRowsTo(move->labelKey.c_str(), move->target, move->under, move->after, move->table.c_str());
    return true;
}

bool Detach(TL_StrivelLayerList& list) {
    CDopeSheetObj* scene = list.GetScene();
    if (scene == nullptr || list.GetRowSelection().GetCount() == 0) return false;
    AS_CompositionOrder* order = scene->GetCompositionOrder();
    RecordHierarchy(list, "IDS_TL_DETACH", kTimelineStrings);
    // The ids are gathered once, before the first Reparent. Reparenting may shift entries, so each
    // level's index is looked up afresh from its id.
    for (const std::int32_t level : TopmostSelectedLevels(list)) {
        const std::int32_t entry = order->FindLevelIndex(level);
        // A parent of -1 stands for the top level.
        if (entry >= 0) (void)order->Reparent(entry, -1);
    }
    list.HierarchyChanged(true);
    return true;
}

bool Delete(TL_StrivelLayerList& list) {
    CDopeSheetObj* scene = list.GetScene();
    if (scene == nullptr) return false;
    std::vector<std::int32_t> ids = LevelsToDelete(list);
    // Tested before the command is built, because the command takes the ids over by move.
    if (ids.empty()) return false;
    DC_RemoveLevelCommand command(list.GetProject(), true, scene->GetNumber(), std::move(ids));
    return list.Submit(command, "IDS_TL_DELETE_ELEMENTS", kTimelineStrings);
}

bool AddParentPegs(TL_StrivelLayerList& list) {
    CAnimationSetObj* project = list.GetProject();
    CDopeSheetObj* scene = list.GetScene();
    if (project == nullptr || scene == nullptr || list.GetCurrentCell() == nullptr) return false;
    // Collected by level id before any peg exists, so the new pegs cannot alter which elements are
    // served.
    const std::vector<TL_ParentPeg> pegs = ParentPegs(list);
    if (pegs.empty()) return false;
    // Gathers what each Execute returns, so that all pegs of one call are undone in a single step.
    auto undo = std::make_unique<UT_ComplexCommand>();
    const std::int32_t frame = list.GetCurrentCellFrame();
    for (const TL_ParentPeg& peg : pegs) {
        // Entries move as pegs go in: the element's column is read when its peg is made.
        const std::int32_t entry = scene->GetCompositionOrder()->FindLevelIndex(peg.levelId);
        if (entry < 0) continue;
        const AS_ViewPosition column{1, entry};
        AS_CellIterator cell(*list.GetCurrentCell());
        // The copied cell is pointed at this element's column in the current frame, leaving the
        // list's own current cell alone.
        cell.SetSelection(column.kind, frame, column.index, frame, column.index);
        cell.SetCurrentCell(frame, column.kind, column.index);
        // The name is made unique only now, with the earlier pegs already in the scene: two
        // elements that both wish for "Arm-P" still get different names.
        DC_CreateLevelReparentCommand command(project, true, scene->MakeUniqueLevelName(peg.name),
                                              AS_DopeSheetLevelObj::kPeg, column, 0, cell, scene->GetNumber());
        undo->Add(command.Execute());
    }
    // Read before the undo step is moved into the history, after which `undo` is null.
    const bool recorded = !undo->IsEmpty();
    if (recorded)
        if (UT_CommandHistory* history = project->GetCommandHistory())
            history->Record(std::move(undo), UT_GetLocalizedString("IDS_TL_ADD_ELEMENT", kTimelineStrings));
    // The rows are rebuilt once, after the last peg, not between pegs.
    list.HierarchyChanged(false);
    return recorded;
}

}  // namespace TL_ArrangeCommands
