// The drops of dragged cells: the adapter's drop commands, the drop of a received drag on a
// cell, on columns or on a selection, and the paste of the cell-data stream.
#include "commands/DD_CellItrDragAdapter.h"
#include "commands/DD_DragFileDescriptor.h"
#include "commands/DD_DropCommands.h"
#include "commands/DD_ExtractDragContents.h"
#include "commands/DD_FileDragAdapter.h"
#include "commands/detail/dropCells.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/CDopeSheetObj.h"
#include "scene/TB_Library.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"

#include "platform/UT_Command.h"

namespace {

// Indexes into DS_PasteOptions::selectionFlags. The copy flag is the default for a paste without a
// target; the link flag makes DD_DropOnCell refuse dragged cells.
constexpr std::size_t kCopyTarget = 0;
constexpr std::size_t kLinkTarget = 2;

[[nodiscard]] std::int32_t viewKindOf(const AS_CellIterator& cell) {
    return cell.GetSelection().IsEmpty() ? cell.GetCurrentViewKind() : cell.GetSelectionViewKind();
}

// The kind tags of every column of the view.
[[nodiscard]] std::string viewTags(const AS_CompositionOrder& order, std::int32_t kind) {
    // Covers the whole view from column 0, not just the columns dropped on, because the match
    // functions receive the target column as an index besides these tags.
    std::string tags;
    for (std::int32_t c = 0; c < order.GetViewCount(kind); ++c)
        tags += DD_GetLevelKindTag(order.GetViewLevel(AS_ViewPosition{kind, c}));
    return tags;
}

// count columns of the view from column on.
[[nodiscard]] std::vector<AS_ViewPosition> columnsFrom(std::int32_t kind, std::int32_t column, std::int32_t count) {
    // Column 3 with a count of 2 gives columns 3 and 4. The end of the view is not checked here,
    // and a count of 0 gives an empty list.
    std::vector<AS_ViewPosition> columns;
    for (std::int32_t i = 0; i < count; ++i) columns.push_back(AS_ViewPosition{kind, column + i});
    return columns;
}

// The shared core of the adapter's BuildDropCommand and of DD_DropOnCell, which has a plain
// DD_DragObject and no adapter. It does not compare kinds: DD_DropOnCell does that before it
// calls.
[[nodiscard]] std::unique_ptr<UT_Command> buildDrop(const DD_DragObject& drag, CDopeSheetObj* scene,
                                                    AS_CompositionOrder* order, const DS_PasteOptions& options,
                                                    bool newLevels, std::int32_t kind, std::int32_t column,
                                                    std::int32_t frame, bool asChildren, CAnimationSetObj* project,
                                                    bool apply) {
    const DD_DragLevelList* levels = drag.GetDragLevels();
    const DD_DragLevelDescriptorList* descriptors = drag.GetLevelDescriptors();
    // Both lists are needed, as the drop helpers take them by reference.
    if (levels == nullptr || descriptors == nullptr) return nullptr;
    // A template's levels may draw on image files the template keeps: they come first.
    if (const auto* files = dynamic_cast<const DD_DragBmpList*>(drag.GetDataObject()); files != nullptr)
        TB_ExtractTemplateAddedFiles(files->GetPath());
    const DropCellsTarget target{project, scene, order, options, frame, apply};
    if (newLevels) return dropCellsAsNewLevels(*levels, *descriptors, target, kind, column, asChildren);
    // One target column per dragged level, side by side from column on. The last argument is false
    // for the kMerge paste mode, while buildColumnsDrop passes true in every mode, in keeping with
    // the header's rule that a columns drop always tells the scene's observers of the cells.
    return dropCellsOnColumns(*levels, *descriptors, target, columnsFrom(kind, column, levels->Count()),
                              options.pasteMode != DS_PasteOptions::kMerge);
}

// Pastes dragged level i into columns[i], so the columns need not be neighbours as they are in
// buildDrop.
[[nodiscard]] std::unique_ptr<UT_Command> buildColumnsDrop(const DD_DragObject& drag, CAnimationSetObj* project,
                                                           CDopeSheetObj* scene, AS_CompositionOrder* order,
                                                           const DS_PasteOptions& options,
                                                           const std::vector<AS_ViewPosition>& columns,
                                                           std::int32_t frame, bool apply) {
    const DD_DragLevelList* levels = drag.GetDragLevels();
    const DD_DragLevelDescriptorList* descriptors = drag.GetLevelDescriptors();
    // Three dragged levels on two columns are refused as a whole instead of being pasted in part.
    if (levels == nullptr || descriptors == nullptr || columns.empty() ||
        columns.size() < static_cast<std::size_t>(levels->Count()))
        return nullptr;
    // Surplus columns are ignored: three levels on five columns use the first three. The check
    // above keeps the end of this range inside the list.
    const std::vector<AS_ViewPosition> used(columns.begin(), columns.begin() + levels->Count());
    return dropCellsOnColumns(*levels, *descriptors, DropCellsTarget{project, scene, order, options, frame, apply}, used,
                              true);
}

// The selected columns of the target, from its first selected column, in selection order.
[[nodiscard]] std::vector<AS_ViewPosition> selectedPositions(const AS_CellIterator& target) {
    std::vector<AS_ViewPosition> columns;
    const std::int32_t kind = target.GetSelectionViewKind();
    for (const std::int32_t column : target.GetSelection().GetColumns()) columns.push_back(AS_ViewPosition{kind, column});
    return columns;
}

[[nodiscard]] std::unique_ptr<UT_Command> createColumnsDrop(const DD_DragObject& drag, CAnimationSetObj* project,
                                                            const AS_CellIterator& target,
                                                            const DS_PasteOptions& options, bool apply) {
    // There is no fall-back to the current cell here: both the columns and the frame come from the
    // selection.
    if (target.GetSelection().IsEmpty()) return nullptr;
    return buildColumnsDrop(drag, project, target.GetScene(), target.GetCompositionOrder(), options,
                            selectedPositions(target), target.GetSelection().FirstFrame(), apply);
}

// Reports the size of the dragged block from its descriptors, not from what was pasted. Without
// descriptors the outcome keeps its values.
void setCounts(const DD_DragObject& drag, DD_DropOutcome& outcome) {
    if (const DD_DragLevelDescriptorList* descriptors = drag.GetLevelDescriptors())
        draggedCellBounds(*descriptors, outcome.columns, outcome.frames);
}

}  // namespace

std::unique_ptr<UT_Command> DD_CellItrDragAdapter::BuildDropCommand(CDopeSheetObj* scene, AS_CompositionOrder* order,
                                                                    const DS_PasteOptions& options, bool newLevels,
                                                                    std::int32_t listKind, std::int32_t column,
                                                                    std::int32_t frame, bool asChildren,
                                                                    CAnimationSetObj* project, bool apply) {
    return buildDrop(*this, scene, order, options, newLevels, listKind, column, frame, asChildren, project, apply);
}

std::unique_ptr<UT_Command> DD_CellItrDragAdapter::CreateDropCommand(CAnimationSetObj* project, CDopeSheetObj* scene,
                                                                     AS_CompositionOrder* order,
                                                                     const DS_PasteOptions& options, bool newLevels,
                                                                     std::int32_t listKind, std::int32_t column,
                                                                     std::int32_t frame, bool asChildren) {
    // The parameters are in another order than in BuildDropCommand, with the project first there
    // and next to last here, so take care when changing either list. The final true is apply.
    return BuildDropCommand(scene, order, options, newLevels, listKind, column, frame, asChildren, project, true);
}

std::unique_ptr<UT_Command> DD_CellItrDragAdapter::BuildColumnsDropCommand(CAnimationSetObj* project,
                                                                           CDopeSheetObj* scene,
                                                                           AS_CompositionOrder* order,
                                                                           const DS_PasteOptions& options,
                                                                           const std::vector<AS_ViewPosition>& columns,
                                                                           std::int32_t frame, bool apply) {
    return buildColumnsDrop(*this, project, scene, order, options, columns, frame, apply);
}

std::unique_ptr<UT_Command> DD_CellItrDragAdapter::CreateColumnsDropCommand(CAnimationSetObj* project,
                                                                            const AS_CellIterator& target,
                                                                            const DS_PasteOptions& options, bool apply) {
    return createColumnsDrop(*this, project, target, options, apply);
}

// Tries the drag as files first and as cells second. The outcome's accepted starts as true and is
// cleared by a kind mismatch alone, so a null result with accepted still true means that the drop
// was impossible or failed for another reason, such as a missing scene or the link flag.
std::unique_ptr<UT_Command> DD_DropOnCell(const DD_DragObject& drag, const DS_PasteOptions& options,
                                          CAnimationSetObj* project, CDopeSheetObj* scene, AS_CompositionOrder* order,
                                          std::int32_t listKind, std::int32_t column, std::int32_t frame,
                                          bool newLevels, bool asChildren, bool apply, DD_DropOutcome& outcome) {
    outcome = DD_DropOutcome{};
    outcome.accepted = true;
    // Files: a library file with its descriptor, or files from outside.
    const DD_DragContents parts = DD_ExtractDragContents(drag);
    // A library file counts only together with its descriptor, while external files suffice alone
    // and take precedence when both are present. Without a scene or an order the code goes on to
    // the check for cells, which returns null.
    if (scene != nullptr && order != nullptr &&
        ((parts.fileDescriptor != nullptr && parts.file != nullptr) || parts.externalFiles != nullptr)) {
        // New levels do not go into existing columns, so there is no kind to compare.
        if (!newLevels) {
            const std::string tag =
                parts.externalFiles != nullptr ? parts.externalFiles->GetTag() : parts.fileDescriptor->GetTag();
            outcome.accepted = DD_MatchFileKind(options, tag, viewTags(*order, listKind), column).IsTargetSet();
        }
        if (!outcome.accepted) return nullptr;
        std::unique_ptr<UT_Command> command;
        if (parts.externalFiles != nullptr) {
            DD_FileDragAdapter files(parts.externalFiles, nullptr, nullptr);
            command = files.CreateDropCommands(scene, order, options, newLevels, listKind, column, frame, asChildren,
                                               project, apply);
        } else {
            DD_FileDragAdapter file(parts.file, parts.fileDescriptor, parts.dataObject, nullptr);
            command = file.CreateDropCommands(scene, order, options, newLevels, listKind, column, frame, asChildren,
                                              project, apply);
        }
        // The file path ends here without setCounts, so the outcome's columns and frames keep
        // their reset values.
        outcome.commandMade = command != nullptr;
        return command;
    }
    const DD_DragLevelList* levels = drag.GetDragLevels();
    const DD_DragLevelDescriptorList* descriptors = drag.GetLevelDescriptors();
    // The link flag is tested after the file branch, so it stops dragged cells but not files.
    if (scene == nullptr || order == nullptr || levels == nullptr || descriptors == nullptr ||
        options.selectionFlags[kLinkTarget])
        return nullptr;
    if (!newLevels) {
        // The match result serves as a verdict only: buildDrop below receives the caller's
        // options, not the matched ones.
        const DS_PasteOptions matched =
            DD_MatchDropKind(options, descriptors->GetKindTags(), viewTags(*order, listKind), column);
        outcome.accepted = matched.IsTargetSet();
        if (!outcome.accepted) return nullptr;
    }
    std::unique_ptr<UT_Command> command =
        buildDrop(drag, scene, order, options, newLevels, listKind, column, frame, asChildren, project, apply);
    outcome.commandMade = command != nullptr;
    // Filled in even when no command was made, so commandMade has to be read before the counts are
    // taken as the size of a paste.
    setCounts(drag, outcome);
    return command;
}

std::unique_ptr<UT_Command> DD_DropOnColumns(const DD_DragObject& drag, const DS_PasteOptions& options,
                                             CAnimationSetObj* project, CDopeSheetObj* scene,
                                             AS_CompositionOrder* order, const std::vector<AS_ViewPosition>& columns,
                                             std::int32_t frame, bool apply, DD_DropOutcome& outcome) {
    outcome = DD_DropOutcome{};
    const DD_DragLevelDescriptorList* descriptors = drag.GetLevelDescriptors();
    if (scene == nullptr || order == nullptr || drag.GetDragLevels() == nullptr || descriptors == nullptr ||
        columns.empty())
        return nullptr;
    // The match works on column numbers within one view, so the kinds are stripped off here.
    std::vector<std::int32_t> indexes;
    for (const AS_ViewPosition& column : columns) indexes.push_back(column.index);
    // The view is taken from the first column, which means that all columns have to belong to the
    // same view. The list is known not to be empty at this point.
    const DS_PasteOptions matched =
        DD_MatchColumnsKind(options, descriptors->GetKindTags(), viewTags(*order, columns.front().kind), indexes);
    outcome.accepted = matched.IsTargetSet();
    if (!outcome.accepted) return nullptr;
    // Can still be null after a successful match, for example with fewer columns than dragged
    // levels. The outcome then says accepted but not commandMade.
    std::unique_ptr<UT_Command> command = buildColumnsDrop(drag, project, scene, order, options, columns, frame, apply);
    outcome.commandMade = command != nullptr;
    setCounts(drag, outcome);
    return command;
}

// Combines the kind check at the first selected column with the paste into the selected columns.
// Unlike DD_DropOnCell it takes no new levels and no files.
std::unique_ptr<UT_Command> DD_DropOnSelection(const DD_DragObject& drag, const DS_PasteOptions& options,
                                               CAnimationSetObj* project, const AS_CellIterator& target, bool apply,
                                               DD_DropOutcome& outcome) {
    outcome = DD_DropOutcome{};
    const DD_DragLevelDescriptorList* descriptors = drag.GetLevelDescriptors();
    const AS_CompositionOrder* order = target.GetCompositionOrder();
    // An empty selection has to be refused before the match, which reads the front of the selected
    // columns.
    if (order == nullptr || drag.GetDragLevels() == nullptr || descriptors == nullptr ||
        target.GetSelection().IsEmpty())
        return nullptr;
    const DS_PasteOptions matched =
        DD_MatchDropKind(options, descriptors->GetKindTags(), viewTags(*order, target.GetSelectionViewKind()),
                         target.GetSelection().GetColumns().front());
    if (!matched.IsTargetSet()) return nullptr;
    // Set after the match has succeeded, so all refusals above leave the freshly reset outcome.
    outcome.accepted = true;
    std::unique_ptr<UT_Command> command = createColumnsDrop(drag, project, target, options, apply);
    outcome.commandMade = command != nullptr;
    setCounts(drag, outcome);
    return command;
}

// Reads the whole stream into a drag object and then hands it to one of the drop functions, which
// check the kinds. Nothing in the project has been touched when reading fails.
std::unique_ptr<UT_Command> DD_PasteCellData(bool intoSelection, CAnimationSetObj* project,
                                             const AS_CellIterator& target, DB_Archive& archive,
                                             const DS_PasteOptions& options, bool apply, bool keepOptions,
                                             std::int32_t& columns, std::int32_t& frames) {
    // Cleared first, so that each early return reports a block of size zero.
    columns = frames = 0;
    DD_RegisterDragTypes();
    DS_PasteOptions read = options;
    // The drop functions judge a match by IsTargetSet, so options that name no target are treated
    // as a copy. This is done on a local copy and the caller's options stay as they were.
    if (!read.IsTargetSet()) read.selectionFlags[kCopyTarget] = true;
    std::unique_ptr<DD_DragObject> drag;
    // A DB_Exception from damaged data becomes a null result; other exceptions pass through to the
    // caller.
    try {
        drag = DD_ReadCellData(archive, read, keepOptions);
    } catch (const DB_Exception&) {
        return nullptr;
    }
    if (drag == nullptr) return nullptr;
    DD_DropOutcome outcome;
    std::unique_ptr<UT_Command> command;
    if (intoSelection) {
        command = DD_DropOnSelection(*drag, read, project, target, apply, outcome);
    } else {
        const AS_CellSelection& selection = target.GetSelection();
        const std::int32_t kind = viewKindOf(target);
        const std::int32_t column = selection.IsEmpty() ? target.GetCurrentColumn() : selection.MinColumn();
        // A selection without a valid first frame still decides the column, but the frame comes
        // from the current cell. With columns 2 to 4 selected, a first frame of -1 and the current
        // frame 7, the paste starts at column 2, frame 7.
        const std::int32_t frame =
            selection.IsEmpty() || selection.FirstFrame() < 0 ? target.GetCurrentFrame() : selection.FirstFrame();
        // The two false values are newLevels and asChildren: a paste goes into existing columns.
        command = DD_DropOnCell(*drag, read, project, target.GetScene(), target.GetCompositionOrder(), kind, column,
                                frame, false, false, apply, outcome);
    }
    // The drop may have filled the counts without making a command, so they are passed on only
    // with one.
    if (command != nullptr) {
        columns = outcome.columns;
        frames = outcome.frames;
    }
    return command;
}

// Goes straight to dropCellsOnColumns instead of through DD_DropOnCell, so the match functions and
// the outcome play no part, and no copy flag is set by default.
std::unique_ptr<UT_Command> DD_PasteCellData(CAnimationSetObj* project, const AS_CellIterator& cell, DB_Archive& archive,
                                             const DS_PasteOptions& options, bool keepOptions, bool notify,
                                             std::int32_t /*sceneNumber*/, std::int32_t& columns,
                                             std::int32_t& frames) {
    columns = frames = 0;
    DD_RegisterDragTypes();
    // Checked before the archive is read, so an unusable target consumes nothing from it.
    if (project == nullptr || cell.GetScene() == nullptr || cell.GetCompositionOrder() == nullptr) return nullptr;
    DS_PasteOptions read = options;
    std::unique_ptr<DD_DragObject> drag;
    try {
        drag = DD_ReadCellData(archive, read, keepOptions);
    } catch (const DB_Exception&) {
        return nullptr;
    }
    const DD_DragLevelList* levels = drag != nullptr ? drag->GetDragLevels() : nullptr;
    // The first test also covers a null drag, because levels is null in that case, so drag can be
    // dereferenced in the second.
    if (levels == nullptr || drag->GetLevelDescriptors() == nullptr) return nullptr;
    const AS_CellSelection& selection = cell.GetSelection();
    const std::int32_t column = selection.IsEmpty() ? cell.GetCurrentColumn() : selection.MinColumn();
    const std::int32_t frame =
        selection.IsEmpty() || selection.FirstFrame() < 0 ? cell.GetCurrentFrame() : selection.FirstFrame();
    // A cell without a current column or frame gives no place to paste to. This also keeps
    // columnsFrom from producing negative indexes.
    if (column < 0 || frame < 0) return nullptr;
    // The notify argument fills the place that the other drops give to apply.
    const DropCellsTarget target{project, cell.GetScene(), cell.GetCompositionOrder(), read, frame, notify};
    std::unique_ptr<UT_Command> undo = dropCellsOnColumns(
        *levels, *drag->GetLevelDescriptors(), target, columnsFrom(viewKindOf(cell), column, levels->Count()), true);
    // The size is reported for a successful paste only; otherwise both values remain 0.
    if (undo != nullptr) draggedCellBounds(*drag->GetLevelDescriptors(), columns, frames);
    return undo;
}
