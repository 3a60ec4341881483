#pragma once
#include "commands/DD_DragObject.h"

#include "scene/AS_FrameRange.h"
#include "scene/AS_ViewPosition.h"
#include "scene/DS_CellCopyOptions.h"
#include "scene/DS_PasteOptions.h"

#include <cstdint>
#include <memory>
#include <vector>

class AS_CellIterator;
class AS_DrawingLevelObj;

// What the template import-and-merge hands to a drawing level: here only the content name of
// the dragged level being merged.
struct DD_TemplateMergeRecord {
    UT_String name;
};
class AS_CompositionOrder;
class CAnimationSetObj;
class CDopeSheetObj;
class DB_Archive;
class DB_MemFile;
class UT_Command;

// The drag of a cell selection: one level descriptor and one dragged level per selected
// column, in the selection's column order. Each dragged level holds the level's own settings
// and, for a non-empty frame range, the level's copy of the selected frames; drawings travel
// with their data, or by identification only when the copy is made for a command
// (DS_CellCopyOptions::fromCommand). Image files behind bitmap drawings go into the bitmap
// list; the level list carries the scene's number and a name taken from the selected levels.
// A level's depth is 1, or one more than its parent's when the parent is dragged before it.
// The descriptors are grouped into runs (levels without frames, levels with frames).
class DD_CellItrDragAdapter : public DD_DragObject {
public:
    DD_CellItrDragAdapter() = default;
    // Wraps the given parts (version 58).
    DD_CellItrDragAdapter(std::unique_ptr<CPersistentObjBase> content, std::unique_ptr<DD_DragObjectDescriptor> descriptor,
                          std::unique_ptr<CPersistentObjBase> dataObject);
    // With nothing selected the current column is the only column.
    DD_CellItrDragAdapter(const AS_CellIterator& selection, const DS_CellCopyOptions& copyOptions);
    // The rectangle of the columns (in the given order) and the frames first to last; a last
    // frame before the first drags the levels without frames. No columns: an empty adapter.
    DD_CellItrDragAdapter(CDopeSheetObj* scene, AS_CompositionOrder* order, const std::vector<AS_ViewPosition>& columns,
                          std::int32_t firstFrame, std::int32_t lastFrame, const DS_CellCopyOptions& copyOptions);
    // Each column with its own frames, ranges[i] those of columns[i]. A range without frames
    // gives its level an empty run at emptyStart, so that it keeps its place in the list and
    // the other columns' runs keep theirs.
    DD_CellItrDragAdapter(CDopeSheetObj* scene, AS_CompositionOrder* order, const std::vector<AS_ViewPosition>& columns,
                          const std::vector<AS_FrameRange>& ranges, std::int32_t emptyStart,
                          const DS_CellCopyOptions& copyOptions);

    // The drop of the adapter's cells at (listKind, column) and frame of the scene, performed;
    // the undo returned (owned by the caller), null when the drop is refused or fails, with the
    // scene as it was. With newLevels the dragged levels become new levels inserted at the
    // column with their nesting (as children of the column's level with asChildren) and the
    // undo removes them, ids included; otherwise their cells are pasted into the existing
    // columns from column on. With apply the current cell moves to the pasted cells and the
    // scene's observers are told: cells changed (code 24, not for paste mode 4) or levels
    // added (code 14, not for paste mode 4).
    [[nodiscard]] std::unique_ptr<UT_Command> BuildDropCommand(CDopeSheetObj* scene, AS_CompositionOrder* order,
                                                               const DS_PasteOptions& options, bool newLevels,
                                                               std::int32_t listKind, std::int32_t column,
                                                               std::int32_t frame, bool asChildren,
                                                               CAnimationSetObj* project, bool apply);
    // BuildDropCommand with apply.
    [[nodiscard]] std::unique_ptr<UT_Command> CreateDropCommand(CAnimationSetObj* project, CDopeSheetObj* scene,
                                                                AS_CompositionOrder* order,
                                                                const DS_PasteOptions& options, bool newLevels,
                                                                std::int32_t listKind, std::int32_t column,
                                                                std::int32_t frame, bool asChildren);
    // The paste of the adapter's cells into the given existing columns (dragged level i into
    // columns[i]; at least one column per dragged level) at the frame; with apply the scene's
    // observers always hear of the cells. As BuildDropCommand otherwise.
    [[nodiscard]] std::unique_ptr<UT_Command> BuildColumnsDropCommand(CAnimationSetObj* project, CDopeSheetObj* scene,
                                                                      AS_CompositionOrder* order,
                                                                      const DS_PasteOptions& options,
                                                                      const std::vector<AS_ViewPosition>& columns,
                                                                      std::int32_t frame, bool apply);
    // BuildColumnsDropCommand into the selected columns of the target (from its first selected
    // column, in selection order) at its first selected frame.
    [[nodiscard]] std::unique_ptr<UT_Command> CreateColumnsDropCommand(CAnimationSetObj* project,
                                                                       const AS_CellIterator& target,
                                                                       const DS_PasteOptions& options, bool apply);

    // The dragged levels of the target's kind merged into the target drawing level: their
    // drawings join its bank (no cells change); the record takes the name of each level
    // merged. Always true.
    bool MergeIntoDrawingLevel(const DS_PasteOptions& options, AS_DrawingLevelObj& target,
                               DD_TemplateMergeRecord& record);
    // The dragged levels of the target's kind update the target's drawings (paste mode 3,
    // sub-mode 2); the other dragged levels go through levels of their own that are taken out
    // again, so that the scene keeps its levels. The removal of the drawings the update
    // replaced, built on the cell of its scene; null when none was replaced.
    [[nodiscard]] std::unique_ptr<UT_Command> ApplyToTemplateLevel(CAnimationSetObj* project, CDopeSheetObj& scene,
                                                                   const AS_CellIterator& cell,
                                                                   const DS_PasteOptions& options,
                                                                   AS_DrawingLevelObj& target,
                                                                   DD_TemplateMergeRecord* record);

private:
    // ranges[i] are the frames of columns[i]; emptyStart as in the constructor, -1 for none.
    void Build(CDopeSheetObj* scene, AS_CompositionOrder* order, const std::vector<AS_ViewPosition>& columns,
               const std::vector<AS_FrameRange>& ranges, std::int32_t emptyStart,
               const DS_CellCopyOptions& copyOptions);
};

// The kind tags of the given columns, in their order.
[[nodiscard]] std::string DD_GetColumnKindTags(const AS_CompositionOrder& order,
                                               const std::vector<AS_ViewPosition>& columns);

// A new memory file, rewound, holding the drag-object stream of the selection written at
// version 58 with a copy of the options whose drawing mode is 2.
[[nodiscard]] std::unique_ptr<DB_MemFile> DD_CopyCellsToStream(const AS_CellIterator& selection,
                                                               const DS_CellCopyOptions& copyOptions,
                                                               const DS_PasteOptions& options);

// As DD_CopyCellsToStream, for the rectangle of the range constructor.
[[nodiscard]] std::unique_ptr<DB_MemFile> DD_CopyRangeToStream(CDopeSheetObj* scene, AS_CompositionOrder* order,
                                                               const std::vector<AS_ViewPosition>& columns,
                                                               std::int32_t firstFrame, std::int32_t lastFrame,
                                                               const DS_CellCopyOptions& copyOptions,
                                                               const DS_PasteOptions& options);

// The frames one paste may cover; data asking for more is refused.
inline constexpr std::int32_t kMostPastedFrames = 100000;

// Reads a drag-object stream and pastes its levels into the existing columns from the
// cell's first selected column (its current column without a selection) on, at its first
// selected frame (its current frame), by the options' paste mode: inserted (1) or over the
// cells there. The kinds of the dragged levels must match those of the target columns. The
// whole stream is read before anything changes: damaged data, a kind mismatch or nothing to
// paste give null with the project unchanged. Otherwise the paste is applied and its undo
// returned (the cells put back, drawings the paste added removed and drawings it overwrote
// given their content back); columns and frames receive the pasted block's size. sceneNumber
// names the cell's scene, whose own number the commands take.
[[nodiscard]] std::unique_ptr<UT_Command> DD_PasteCellData(CAnimationSetObj* project, const AS_CellIterator& cell,
                                                           DB_Archive& archive, const DS_PasteOptions& options,
                                                           bool keepOptions, bool notify, std::int32_t sceneNumber,
                                                           std::int32_t& columns, std::int32_t& frames);
