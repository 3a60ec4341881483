#pragma once
#include "scene/AS_CopyCellsArgs.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <map>
#include <memory>

class AS_DopeSheetDrawingObj;
class AS_DrawingLevelObj;
class CM_PaletteList;
class DD_DragDataStore;
class DD_DragFrame;
class DD_DragObjectTable;
class DD_DragSequence;
class DD_SharedCellsBank;
class DD_SharedCellsBankList;
class GR_DrawingObj;
class UT_Command;
struct AS_PasteCellsArgs;
struct DS_PasteOptions;

// A store holding the drawing content written through the drag-wide table (in full the first
// time, as a reference afterwards), with the palette list and context value as the archive's
// context; the image names the archive gathered go to the collector.
[[nodiscard]] std::unique_ptr<DD_DragDataStore> DD_PackDrawingContent(DD_DragObjectTable& table, GR_DrawingObj& content,
                                                                      CM_PaletteList* paletteList,
                                                                      std::int32_t contextValue,
                                                                      DD_FileNameCollector* collector);
// The drawing content of a dragged frame, read through the drag-wide table (which keeps it
// until a drawing takes it); null without a store, for another kind of object or damaged data.
[[nodiscard]] GR_DrawingObj* AS_ReadDraggedContent(const DD_DragFrame& frame, DD_DragObjectTable& table,
                                                   CM_PaletteList* paletteList, bool updateColors,
                                                   std::int32_t contextValue);

// The drawing level's side of drag data: its cells become a sequence of dragged frames, and
// dropped frames become cells and drawings again under the paste options. Clone levels of one
// paste receive each dragged drawing once, and a content dropped into two banks is copied for
// the second, through the paste's shared cells banks.
class AS_DrawingLevelDrag {
public:
    // Appends an entry for the drawing (none without one), with its content when asked.
    static void AddDragFrame(AS_DrawingLevelObj& level, AS_DopeSheetDrawingObj* drawing, const UT_String& note,
                             bool withContent, DD_DragSequence& sequence, DD_DragObjectTable& table,
                             std::int32_t contextValue, DD_FileNameCollector* collector);
    // One frame for the drawing, or one per drawing of the bank in id order; count tells how many.
    [[nodiscard]] static std::unique_ptr<DD_DragSequence> MakeDragSequence(AS_DrawingLevelObj& level,
                                                                           AS_DopeSheetDrawingObj* drawing,
                                                                           DD_DragObjectTable& table, std::int32_t& count,
                                                                           std::int32_t contextValue,
                                                                           DD_FileNameCollector* collector);
    // One entry per frame of the range (none for an empty cell), then, when asked, one per
    // drawing of the bank, and the offset of the copy.
    [[nodiscard]] static std::unique_ptr<DD_DragSequence> CopyCells(AS_DrawingLevelObj& level,
                                                                    const AS_CopyCellsArgs& args,
                                                                    DD_FileNameCollector* collector);
    // Pastes a DD_DragSequence at the frame; true when at least one frame was handled.
    static bool PasteCells(AS_DrawingLevelObj& level, const AS_PasteCellsArgs& args, DD_SharedCellsBankList& banks);
    // The drawings found by name while pasting, by the exact name looked for. A paste neither
    // renames nor removes drawings, so a drawing found stays the first of its name.
    using FoundDrawings = std::map<UT_String, AS_DopeSheetDrawingObj*>;
    // The drawing a dragged frame becomes in the level's bank. found, when given, keeps the
    // drawings looked up by name across the frames of one paste.
    static AS_DopeSheetDrawingObj* ResolveDraggedDrawing(AS_DrawingLevelObj& level, std::int32_t contextValue,
                                                         const DD_DragFrame* frame, DD_DragObjectTable* table,
                                                         const DS_PasteOptions& options, DD_SharedCellsBank& globalBank,
                                                         DD_SharedCellsBank& levelBank, GR_DrawingObj* content,
                                                         const UT_String& draggedName, FoundDrawings* found = nullptr);
    // Copies the layers of the source (the level's merge selection, or all) into the target
    // as new layers, shifted by the level's merge offset plus its drop point (drawing units);
    // with undo the command that takes them out again.
    [[nodiscard]] static std::unique_ptr<UT_Command> MergeDrawing(AS_DrawingLevelObj& level, bool useMergeSelection,
                                                                  GR_DrawingObj& source, bool withUndo,
                                                                  GR_DrawingObj& target);
    // A dropped drawing content: a new drawing with the next automatic name, shown at the
    // frame (inserted in mode 1, in place otherwise; only added to the bank in mode 3).
    static AS_DopeSheetDrawingObj* AddDroppedDrawing(AS_DrawingLevelObj& level, std::unique_ptr<GR_DrawingObj> content,
                                                     std::int32_t frame, const DS_PasteOptions& options,
                                                     DD_SharedCellsBankList& banks);
};
