/*
 * Splits paste into two steps that share m_current: SelectForPaste picks a view during validation,
 * and PasteCurrent later uses that choice without asking again.
 */
#include "gui/command/GUT_PasteStrategyManager.h"

#include "gui/command/GUT_PasteStrategyInterface.h"

#include "platform/UT_Assert.h"

#include <algorithm>

GUT_PasteStrategyManager* GUT_PasteStrategyManager::Instance() {
    static GUT_PasteStrategyManager* const manager = new GUT_PasteStrategyManager;  // kept until the process ends
    return manager;
}

void GUT_PasteStrategyManager::Register(GUT_PasteStrategyInterface* strategy) {
    if (strategy != nullptr) m_strategies.push_back(strategy);
}

void GUT_PasteStrategyManager::Unregister(GUT_PasteStrategyInterface* strategy) {
    const auto found = std::find(m_strategies.begin(), m_strategies.end(), strategy);
    if (strategy == nullptr || found == m_strategies.end()) return;
    m_strategies.erase(found);
    // The pointer is not owned, so it must be dropped here or PasteCurrent would call a view that
    // is gone.
    if (m_current == strategy) m_current = nullptr;
}

void GUT_PasteStrategyManager::SelectForPaste(GUT_CmdUI* ui) {
    if (!UT_ASSERT(ui != nullptr)) return;
    for (GUT_PasteStrategyInterface* strategy : m_strategies) {
        // With views A and B, if A refuses and B accepts, B overwrites what A wrote in the record.
        if (strategy->UpdatePaste(ui)) {
            m_current = strategy;
            return;
        }
    }
}

void GUT_PasteStrategyManager::PasteCurrent() {
    if (m_current != nullptr) m_current->Paste();
}
