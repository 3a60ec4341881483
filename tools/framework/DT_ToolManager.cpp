#include "tools/framework/DT_ToolManager.h"

#include "platform/GUT_CmdUI.h"

namespace {
void Disable(GUT_CmdUI* ui) {
    if (ui != nullptr) ui->Enable(false);
}
}  // namespace

DT_ToolManager::DT_ToolManager(const QString& name) { setObjectName(name); }

DT_ToolManager::~DT_ToolManager() {
    if (m_linked != nullptr && m_linked->m_linked == this) {
        m_linked->m_linked = nullptr;
        m_linked->SetActive(true);
    }
}

void DT_ToolManager::SetActive(bool active) {
    m_active = active;
    // A ring of links ends where a partner already holds the opposite flag; the bound guards
    // against a ring of odd length, which could otherwise flip for ever.
    DT_ToolManager* current = this;
    for (int steps = 0; current->m_linked != nullptr && steps < 1024; ++steps) {
        DT_ToolManager* next = current->m_linked;
        if (next->m_active != current->m_active) break;
        next->m_active = !current->m_active;
        current = next;
    }
    if (active && m_partner) m_partner(false);
    OnActiveSet(active);
}

void DT_ToolManager::updateCut(GUT_CmdUI* ui) { Disable(ui); }
void DT_ToolManager::updateCopy(GUT_CmdUI* ui) { Disable(ui); }
void DT_ToolManager::updatePaste(GUT_CmdUI* ui) { Disable(ui); }
void DT_ToolManager::OnUpdateEditPasteSpecial(GUT_CmdUI* ui) { Disable(ui); }
void DT_ToolManager::OnUpdateClear(GUT_CmdUI* ui) { Disable(ui); }
void DT_ToolManager::updateSelectAll(GUT_CmdUI* ui) { Disable(ui); }
void DT_ToolManager::updateDeselect(GUT_CmdUI* ui) { Disable(ui); }
