/*
 * Moves dope-sheet cells between the system clipboard and a scene, with a memory file as the
 * carrier in both directions. Copy and cut turn a selection into a stream and publish it under one
 * format name. The paste functions fetch those bytes and end in DC_PasteCellsFromData, which does
 * the paste and records it in the project's history. The two drag-object functions use the same
 * format but stop at the object, without pasting it.
 */
#include "commands/DC_DopeClipboard.h"

#include "commands/DC_RemoveCellsCommand.h"
#include "commands/DD_CellItrDragAdapter.h"
#include "commands/DD_DragObject.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"
#include "persistence/PL_Clipboard.h"

#include <algorithm>

namespace {

constexpr const char* kStringTable = "DC_Strings";

void warnNotAllowed() { (void)UT_ShowWarning(UT_GetLocalizedString("IDS_DC_PASTE_NOT_ALLOWED", kStringTable)); }

}  // namespace

// The test, the write and the read all use this one name, so data copied under a different
// spelling would not be found by a paste.
UT_String DC_GetDopeClipboardFormat() { return u"Plumvale Technologies Dope Object (Animation)"; }

bool DC_IsDopeClipboardDataAvailable() { return PL_Clipboard::HasFormat(DC_GetDopeClipboardFormat()); }

bool DC_SetDopeClipboardData(DB_MemFile& file) { return PL_Clipboard::SetData(file, DC_GetDopeClipboardFormat()); }

bool DC_GetDopeClipboardData(DB_MemFile& file) { return PL_Clipboard::GetData(file, DC_GetDopeClipboardFormat()); }

std::unique_ptr<DD_DragObject> DC_ReadDragObjectFromClipboard(DS_PasteOptions& options) {
    DB_MemFile file;
    if (!DC_GetDopeClipboardData(file)) return nullptr;
    file.Rewind();
    DD_RegisterDragTypes();
    DB_Archive archive(&file, true);
    try {
        // Damaged data surfaces as a DB_Exception and becomes null here; exceptions of other types
        // pass through to the caller.
        return DD_ReadCellData(archive, options, true);
    } catch (const DB_Exception&) {
        return nullptr;
    }
}

bool DC_WriteDragObjectToClipboard(const DD_DragObject& object, const DS_PasteOptions& options) {
    DD_RegisterDragTypes();
    DB_MemFile file;
    DB_Archive archive(&file, true);
    // The clipboard is set only after a complete write, so a failed one leaves its former content
    // in place.
    if (!DD_WriteCellData(archive, object, options)) return false;
    // The clipboard takes the bytes from the read position on, hence the rewind after writing.
    file.Rewind();
    return DC_SetDopeClipboardData(file);
}

bool DC_PasteCellsFromData(CAnimationSetObj* project, const AS_CellIterator& cell, const DS_PasteOptions& options,
                           DB_MemFile& data, std::int32_t& columns, std::int32_t& frames) {
    // Cleared up front so that the early exits report an empty block.
    columns = frames = 0;
    DS_PasteOptions pasteOptions = options;
    // Set on a local copy, so the caller's options stay unchanged.
    pasteOptions.selectionFlags[0] = true;
    const std::int32_t sceneNumber = cell.GetScene() != nullptr ? cell.GetScene()->GetNumber() : -1;
    UT_CommandHistory* history = project != nullptr ? project->GetCommandHistory() : nullptr;
    // A paste that could not be recorded is refused before any cell is touched.
    if (history == nullptr) {
        warnNotAllowed();
        return false;
    }
    // Reading the cells may record steps of its own (colours recovered into the palettes):
    // they join the paste in one step, or are undone again when the paste is refused.
    const bool ownGroup = !history->IsGroupOpen();
    // If the caller already has a group open, the paste joins it and the caller remains
    // responsible for closing it.
    if (ownGroup) history->BeginGroup();
    DB_Archive archive(&data, true);
    std::unique_ptr<UT_Command> undo =
        DD_PasteCellData(project, cell, archive, pasteOptions, true, true, sceneNumber, columns, frames);
    const UT_String label = UT_GetLocalizedString("IDS_DC_PASTE", kStringTable);
    if (undo == nullptr) {
        if (ownGroup) {
            // Taking the group out of the history leaves no entry behind; executing it then
            // reverts whatever the reading had recorded.
            std::unique_ptr<UT_ComplexCommand> partial = history->TakeGroup();
            if (partial != nullptr && !partial->IsEmpty()) (void)partial->Execute();
        }
        warnNotAllowed();
        return false;
    }
    // Recorded while the group is still open, so that it forms one step with the reading's own
    // entries.
    history->RecordEntry(UT_CommandHistory::Entry{std::shared_ptr<UT_Command>(std::move(undo)), label});
    if (ownGroup) history->EndGroup(label);
    return true;
}

bool DC_PasteCellsFromClipboard(CAnimationSetObj* project, const AS_CellIterator& cell, const DS_PasteOptions& options,
                                std::int32_t& columns, std::int32_t& frames) {
    columns = frames = 0;
    DB_MemFile data;
    if (!DC_GetDopeClipboardData(data)) return false;
    data.Rewind();
    return DC_PasteCellsFromData(project, cell, options, data, columns, frames);
}

bool DC_PasteLevelsFromClipboard(CAnimationSetObj* project, CDopeSheetObj* scene, AS_CompositionOrder* order,
                                 const std::vector<AS_ViewPosition>& targetColumns, std::int32_t destination,
                                 const DS_PasteOptions& options, std::vector<AS_ViewPosition>* pasted) {
    if (pasted != nullptr) pasted->clear();
    DB_MemFile data;
    if (!DC_GetDopeClipboardData(data)) return false;
    data.Rewind();
    // Tested after the clipboard read on purpose of order: missing data returns silently, while
    // unusable targets show the warning. It also makes the front() calls below valid.
    if (scene == nullptr || order == nullptr || targetColumns.empty() || destination < 0) {
        warnNotAllowed();
        return false;
    }
    AS_CellIterator cell(scene, order);
    // The selection is one frame high: only the columns and the starting frame come from the
    // caller, the block's extent comes from the data.
    cell.SelectColumnsRange(targetColumns, destination, destination);
    cell.SetCurrentCell(destination, targetColumns.front().kind, targetColumns.front().index);
    std::int32_t columns = 0;
    std::int32_t frames = 0;
    if (!DC_PasteCellsFromData(project, cell, options, data, columns, frames)) return false;
    if (pasted != nullptr) {
        // With 3 target columns, a block 5 columns wide reports all 3 and one 2 wide reports the
        // first 2. The max with 0 keeps a negative count from turning into a huge unsigned one.
        const std::size_t count = std::min(targetColumns.size(), static_cast<std::size_t>(std::max(columns, 0)));
        pasted->assign(targetColumns.begin(), targetColumns.begin() + static_cast<std::ptrdiff_t>(count));
    }
    return true;
}

// ---- Copy and cut.

DC_CopyCommand::DC_CopyCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& selection,
                               const DS_PasteOptions& options, std::int32_t sceneNumber)
    : DC_Command(project, notify, sceneNumber), m_selection(selection), m_options(options) {}

DC_CopyCommand::~DC_CopyCommand() = default;

void DC_CopyCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_selection);
}

bool DC_CopyCommand::CopyToClipboard() {
    // The stored selection has to be bound to the scene before its cells can be read.
    if (!BindCellIterator(m_selection)) return false;
    DS_CellCopyOptions copyOptions;
    std::unique_ptr<DB_MemFile> file = DD_CopyCellsToStream(m_selection, copyOptions, m_options);
    return DC_SetDopeClipboardData(*file);
}

std::unique_ptr<UT_Command> DC_CopyCommand::Execute() {
    (void)CopyToClipboard();
    return nullptr;
}

DC_CutCommand::~DC_CutCommand() = default;

std::unique_ptr<UT_Command> DC_CutCommand::Execute() {
    (void)CopyToClipboard();
    DS_PasteOptions removal = m_options;
    removal.updateColors = true;
    // The removal runs on the spot and its own inverse is returned, so the history never holds the
    // cut itself. That is why a redo removes the cells without copying again.
    DC_RemoveCellsCommand remove(GetProject(), GetNotify(), m_selection, removal, GetSceneNumber(), -1);
    return remove.Execute();
}
