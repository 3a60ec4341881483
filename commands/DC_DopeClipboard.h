#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_ViewPosition.h"
#include "scene/DS_PasteOptions.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <vector>

class AS_CompositionOrder;
class CDopeSheetObj;
class DB_MemFile;
class DD_DragObject;

// The dope-sheet clipboard: cells copied from a selection travel on the system clipboard as
// the byte 1 followed by the drag-object stream of the selection (paste options, version,
// bitmap list, level descriptors and dragged levels), under the format below. Clipboard data
// may come from any process: a paste reads and checks all of it before the scene changes.

// "Plumvale Technologies Dope Object (Animation)".
[[nodiscard]] UT_String DC_GetDopeClipboardFormat();
[[nodiscard]] bool DC_IsDopeClipboardDataAvailable();
// Puts the file's bytes from its read position on the clipboard; true on success.
[[nodiscard]] bool DC_SetDopeClipboardData(DB_MemFile& file);
// Appends the clipboard data of the format to the file; true when the format was present.
[[nodiscard]] bool DC_GetDopeClipboardData(DB_MemFile& file);

// A drag object read from the clipboard data; null without data or for damaged data.
[[nodiscard]] std::unique_ptr<DD_DragObject> DC_ReadDragObjectFromClipboard(DS_PasteOptions& options);
// True when the drag object was written and put on the clipboard.
[[nodiscard]] bool DC_WriteDragObjectToClipboard(const DD_DragObject& object, const DS_PasteOptions& options);

// Pastes clipboard cells over the cells at the cell (its first selected column and frame)
// and records the paste as one undo step "IDS_DC_PASTE". Without dope data false, with no
// message; a paste that cannot be made (damaged data, other kinds of levels) shows
// "IDS_DC_PASTE_NOT_ALLOWED", changes nothing and leaves the history. columns and frames
// receive the pasted block's size.
bool DC_PasteCellsFromClipboard(CAnimationSetObj* project, const AS_CellIterator& cell, const DS_PasteOptions& options,
                                std::int32_t& columns, std::int32_t& frames);
// The same with the clipboard's data already taken into the file (after its leading byte).
bool DC_PasteCellsFromData(CAnimationSetObj* project, const AS_CellIterator& cell, const DS_PasteOptions& options,
                           DB_MemFile& data, std::int32_t& columns, std::int32_t& frames);
// Pastes clipboard cells onto the given adjacent columns of the scene from the destination
// frame on; recorded and reported as DC_PasteCellsFromClipboard. A paste always copies (the
// copy target is set whatever the options say). When given, pasted receives the target
// columns the pasted block covered, in order.
bool DC_PasteLevelsFromClipboard(CAnimationSetObj* project, CDopeSheetObj* scene, AS_CompositionOrder* order,
                                 const std::vector<AS_ViewPosition>& targetColumns, std::int32_t destination,
                                 const DS_PasteOptions& options, std::vector<AS_ViewPosition>* pasted = nullptr);

// Copies the selected cells to the clipboard. Changes nothing and returns null: callers run
// it directly and never hand it to a command history (whose lists a null result empties).
class DC_CopyCommand : public DC_Command {
public:
    DC_CopyCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& selection,
                   const DS_PasteOptions& options, std::int32_t sceneNumber);
    ~DC_CopyCommand() override;

    void RestoreContext() override;
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;

protected:
    // Puts the selection's cells on the clipboard; false when no clipboard took them.
    bool CopyToClipboard();

    AS_CellIterator m_selection;
    DS_PasteOptions m_options;
};

// Copies the selected cells to the clipboard, then removes them; the inverse puts the cells
// back and leaves the clipboard alone, and its own inverse removes them again without
// copying. Fails (null) when the removal cannot be made.
class DC_CutCommand : public DC_CopyCommand {
public:
    using DC_CopyCommand::DC_CopyCommand;
    ~DC_CutCommand() override;

    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    [[nodiscard]] std::uint32_t GetSize() const override { return 160; }
};
