// The scene views' edit commands: on the selected motion-path point or on the cells at the
// current frame.
#include "sceneplanning/SP_ScenePlanningToolManager.h"

#include "render/views/CPasteSpecialDialogs.h"

#include "gui/GUT_WaitCursor.h"
#include "persistence/PL_Clipboard.h"
#include "platform/UT_LocalizedString.h"

#include <utility>

namespace sp_manager_edit {

// Sends each edit command either to the selected motion-path point or to the cells, through a cell
// clipboard that each manager makes on first use and then keeps. Cut and copy choose by whether a
// point is selected, while paste chooses by whether the system clipboard holds a copied point, so
// a copied point wins over cells. The enablers of cut, copy and paste make the same choice as
// their commands, so the label describes the branch that would run. The maker held here is one
// static shared by all managers.
SP_ScenePlanningToolManager::CellClipboardMaker& cellClipboardMaker() {
    static SP_ScenePlanningToolManager::CellClipboardMaker maker;
    return maker;
}

// An enabler of the cell case: enabled, with the text of its cells command, when the
// clipboard answers yes; else disabled with the text of nothing to do.
void updateCells(GUT_CmdUI* ui, bool enabled, const char* textKey, const char* nothingKey) {
    if (ui == nullptr) return;
    ui->Enable(enabled);
    // A null key leaves the entry's text as it was, which the two paste-special enablers rely on.
    // The two texts come from different string tables.
    if (enabled && textKey != nullptr) ui->text = UT_GetLocalizedString(textKey, "DS_Strings");
    if (!enabled && nothingKey != nullptr) ui->text = UT_GetLocalizedString(nothingKey, "SPT_Strings");
}

// An enabler of the point case.
void updatePoint(GUT_CmdUI* ui, bool enabled, const char* textKey) {
    if (ui == nullptr) return;
    ui->Enable(enabled);
    ui->text = UT_GetLocalizedString(textKey, "SPT_Strings");
}

// Looks only at the format on the clipboard; whether the point can be pasted is a separate
// question, answered by CanPastePoint.
bool clipboardHasPoint() { return PL_Clipboard::HasFormat(PL_Clipboard::GetSplinePointFormat()); }

}  // namespace sp_manager_edit

// A new maker reaches only managers that have no clipboard yet, since GetCellClipboard never
// replaces one it holds.
void SP_ScenePlanningToolManager::InstallCellClipboardMaker(CellClipboardMaker maker) {
    sp_manager_edit::cellClipboardMaker() = std::move(maker);
}

SP_CellClipboardInterface* SP_ScenePlanningToolManager::GetCellClipboard() {
    // The maker is tested first because calling an empty std::function throws. If the maker
    // returns null, nothing is kept and the next call asks again.
    if (m_cellClipboard == nullptr && sp_manager_edit::cellClipboardMaker())
        m_cellClipboard = sp_manager_edit::cellClipboardMaker()();
    return m_cellClipboard.get();
}

void SP_ScenePlanningToolManager::cut() {
    if (IsPointSelected()) {
        // The first and the last point are never deleted, so they are not cut either.
        if (!CanDeletePathPoint()) return;
        const GUT_WaitCursor busy;
        // The copy has to come before the deletion, while the point is still there to be read.
        CopyPoint();
        DeletePointOrSelection(true);
        return;
    }
    if (SP_CellClipboardInterface* clipboard = GetCellClipboard()) clipboard->Cut(m_project);
}

void SP_ScenePlanningToolManager::updateCut(GUT_CmdUI* ui) {
    if (IsPointSelected()) {
        const bool enabled = CanDeletePathPoint();
        sp_manager_edit::updatePoint(ui, enabled, enabled ? "IDS_SPT_CUT_POINT" : "IDS_SPT_CUT_NOTHING");
        return;
    }
    SP_CellClipboardInterface* clipboard = GetCellClipboard();
    sp_manager_edit::updateCells(ui, clipboard != nullptr && clipboard->CanCut(), "IDS_DS_CUT_CELLS", "IDS_SPT_CUT_NOTHING");
}

void SP_ScenePlanningToolManager::copy() {
    if (IsPointSelected()) {
        CopyPoint();
        return;
    }
    if (SP_CellClipboardInterface* clipboard = GetCellClipboard()) clipboard->Copy(m_project);
}

void SP_ScenePlanningToolManager::updateCopy(GUT_CmdUI* ui) {
    if (IsPointSelected()) {
        sp_manager_edit::updatePoint(ui, true, "IDS_SPT_COPY_POINT");
        return;
    }
    SP_CellClipboardInterface* clipboard = GetCellClipboard();
    // Copy has no test of its own: cells count as copyable exactly when CanCut says yes.
    sp_manager_edit::updateCells(ui, clipboard != nullptr && clipboard->CanCut(), "IDS_DS_COPY_CELLS", "IDS_SPT_COPY_NOTHING");
}

bool SP_ScenePlanningToolManager::CanPastePoint() const {
    // Asks the tool the user chose, not the current one, so a hand or zoom tool swapped in by a
    // held key does not change the answer.
    SP_SceneToolInterface* tool = GetSelectedTool();
    return tool != nullptr && tool->CanPaste();
}

void SP_ScenePlanningToolManager::paste() {
    if (sp_manager_edit::clipboardHasPoint()) {
        PastePathPoint(nullptr);
        return;
    }
    if (SP_CellClipboardInterface* clipboard = GetCellClipboard()) (void)clipboard->Paste(m_project, false, nullptr, true);
}

void SP_ScenePlanningToolManager::updatePaste(GUT_CmdUI* ui) {
    if (sp_manager_edit::clipboardHasPoint()) {
        const bool enabled = CanPastePoint();
        sp_manager_edit::updatePoint(ui, enabled, enabled ? "IDS_SPT_PASTE_POINT" : "IDS_SPT_PASTE_NOTHING");
        return;
    }
    SP_CellClipboardInterface* clipboard = GetCellClipboard();
    sp_manager_edit::updateCells(ui, clipboard != nullptr && clipboard->CanPaste(), "IDS_DS_PASTE_CELLS",
                                 "IDS_SPT_PASTE_NOTHING");
}

void SP_ScenePlanningToolManager::OnEditPasteSpecial(UT_Dialog* dialog) {
    // The cast gives null for a null dialog as well as for another dialog type, so both go on to
    // the tests below.
    if (auto* pointDialog = dynamic_cast<CPasteSpecialDlgIntr*>(dialog)) {
        PastePathPoint(pointDialog);
        return;
    }
    if (sp_manager_edit::clipboardHasPoint()) {
        PastePathPoint(nullptr);
        return;
    }
    // Checked only here because the copied-point branch above works without a dialog, while this
    // cell paste is meant to run with one.
    if (dialog == nullptr) return;
    if (SP_CellClipboardInterface* clipboard = GetCellClipboard()) (void)clipboard->Paste(m_project, true, dialog, true);
}

void SP_ScenePlanningToolManager::OnUpdateEditPasteSpecial(GUT_CmdUI* ui) {
    if (sp_manager_edit::clipboardHasPoint()) {
        if (ui != nullptr) ui->Enable(CanPastePoint());
        return;
    }
    SP_CellClipboardInterface* clipboard = GetCellClipboard();
    sp_manager_edit::updateCells(ui, clipboard != nullptr && clipboard->CanPaste(), nullptr, nullptr);
}

void SP_ScenePlanningToolManager::OnEditPasteSpecialAgain() {
    // Goes straight to the cells without looking for a copied point. The special flag with a null
    // dialog sets this call apart from plain paste, which passes false, and from
    // OnEditPasteSpecial, which passes a dialog.
    if (SP_CellClipboardInterface* clipboard = GetCellClipboard()) (void)clipboard->Paste(m_project, true, nullptr, true);
}

void SP_ScenePlanningToolManager::OnUpdateEditPasteSpecialAgain(GUT_CmdUI* ui) {
    SP_CellClipboardInterface* clipboard = GetCellClipboard();
    sp_manager_edit::updateCells(ui, clipboard != nullptr && clipboard->CanPaste(), nullptr, nullptr);
}
