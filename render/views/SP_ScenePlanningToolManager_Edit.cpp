// The scene views' edit commands on the cells at the current frame.
#include "render/views/SP_ScenePlanningToolManager.h"

#include "platform/UT_LocalizedString.h"

#include <utility>

namespace sp_manager_edit {

// The static local is built on first use, so a maker can be installed even while other files'
// globals are still being initialised.
SP_ScenePlanningToolManager::CellClipboardMaker& cellClipboardMaker() {
    static SP_ScenePlanningToolManager::CellClipboardMaker maker;
    return maker;
}

// An enabler of the cell case: enabled, with the text of its cells command, when the
// clipboard answers yes.
void updateCells(GUT_CmdUI* ui, bool enabled, const char* textKey) {
    if (ui == nullptr) return;
    ui->Enable(enabled);
    // The text is replaced only when the command is enabled; a disabled command, or a null key,
    // keeps the text it had.
    if (enabled && textKey != nullptr) ui->text = UT_GetLocalizedString(textKey, "DS_Strings");
}

}  // namespace sp_manager_edit

// Reaches only managers that hold no clipboard yet, because GetCellClipboard keeps the first one
// it gets.
void SP_ScenePlanningToolManager::InstallCellClipboardMaker(CellClipboardMaker maker) {
    sp_manager_edit::cellClipboardMaker() = std::move(maker);
}

// Makes the clipboard on first need and keeps it; the manager owns it and callers only borrow the
// pointer. With no maker, or one that returned null, the result is null and the next call tries
// again.
SP_CellClipboardInterface* SP_ScenePlanningToolManager::GetCellClipboard() {
    if (m_cellClipboard == nullptr && sp_manager_edit::cellClipboardMaker())
        m_cellClipboard = sp_manager_edit::cellClipboardMaker()();
    return m_cellClipboard.get();
}

void SP_ScenePlanningToolManager::cut() {
    if (SP_CellClipboardInterface* clipboard = GetCellClipboard()) clipboard->Cut(m_project);
}

// Updating a menu entry can be what creates the clipboard, since the enablers go through
// GetCellClipboard too.
void SP_ScenePlanningToolManager::updateCut(GUT_CmdUI* ui) {
    SP_CellClipboardInterface* clipboard = GetCellClipboard();
    sp_manager_edit::updateCells(ui, clipboard != nullptr && clipboard->CanCut(), "IDS_DS_CUT_CELLS");
}

void SP_ScenePlanningToolManager::copy() {
    if (SP_CellClipboardInterface* clipboard = GetCellClipboard()) clipboard->Copy(m_project);
}

// Asks CanCut, so copy and cut are enabled together and differ only in their text.
void SP_ScenePlanningToolManager::updateCopy(GUT_CmdUI* ui) {
    SP_CellClipboardInterface* clipboard = GetCellClipboard();
    sp_manager_edit::updateCells(ui, clipboard != nullptr && clipboard->CanCut(), "IDS_DS_COPY_CELLS");
}

void SP_ScenePlanningToolManager::paste() {
    // The plain paste passes false and no dialog. The two special pastes pass true, one with the
    // caller's dialog and the other with null.
    if (SP_CellClipboardInterface* clipboard = GetCellClipboard()) (void)clipboard->Paste(m_project, false, nullptr, true);
}

void SP_ScenePlanningToolManager::updatePaste(GUT_CmdUI* ui) {
    SP_CellClipboardInterface* clipboard = GetCellClipboard();
    sp_manager_edit::updateCells(ui, clipboard != nullptr && clipboard->CanPaste(), "IDS_DS_PASTE_CELLS");
}

void SP_ScenePlanningToolManager::OnEditPasteSpecial(UT_Dialog* dialog) {
    // Without this check a null dialog would make the very call that OnEditPasteSpecialAgain
    // makes.
    if (dialog == nullptr) return;
    if (SP_CellClipboardInterface* clipboard = GetCellClipboard()) (void)clipboard->Paste(m_project, true, dialog, true);
}

void SP_ScenePlanningToolManager::OnUpdateEditPasteSpecial(GUT_CmdUI* ui) {
    SP_CellClipboardInterface* clipboard = GetCellClipboard();
    // The null key leaves the command's own text in place.
    sp_manager_edit::updateCells(ui, clipboard != nullptr && clipboard->CanPaste(), nullptr);
}

void SP_ScenePlanningToolManager::OnEditPasteSpecialAgain() {
    if (SP_CellClipboardInterface* clipboard = GetCellClipboard()) (void)clipboard->Paste(m_project, true, nullptr, true);
}

void SP_ScenePlanningToolManager::OnUpdateEditPasteSpecialAgain(GUT_CmdUI* ui) {
    SP_CellClipboardInterface* clipboard = GetCellClipboard();
    sp_manager_edit::updateCells(ui, clipboard != nullptr && clipboard->CanPaste(), nullptr);
}
