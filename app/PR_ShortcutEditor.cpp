#include "app/PR_ShortcutEditor.h"

#include "gui/UI_ActionTable.h"
#include "gui/command/GUT_Action.h"

#include <algorithm>
#include <set>

void PR_ShortcutEditor::CopyFromTable() {
    m_working.clear();
    m_table->GetCurrentShortcuts(m_working);
}

std::vector<PR_ShortcutEditor::Command> PR_ShortcutEditor::ListCommands() const {
    std::vector<Command> commands;
    for (std::int32_t mode : {UI_ActionTable::kGlobalMode, UI_ActionTable::kDrawingMode,
                              UI_ActionTable::kScenePlanningMode}) {
        std::set<QString> categories;
        m_table->ListCategories(mode, categories);
        for (const QString& category : categories) {
            std::set<QString> ids;
            m_table->ListActionIds(mode, category, ids);
            for (const QString& id : ids) {
                const GUT_Action* action = m_table->FindAction(id);
                if (action == nullptr) continue;
                QString text = action->GetText();
                text.remove(QLatin1Char('&'));
                commands.push_back({id, text});
            }
        }
    }
    std::stable_sort(commands.begin(), commands.end(),
                     [](const Command& a, const Command& b) { return a.text < b.text; });
    return commands;
}

QKeySequence PR_ShortcutEditor::GetKey(const QString& id) const {
    const auto found = m_working.find(id);
    return found == m_working.end() ? QKeySequence() : found->second.keySequence;
}

PR_ShortcutEditor::Verdict PR_ShortcutEditor::Assign(const QString& id, const QKeySequence& key, QString& holder) {
    if (UI_IsArrowKey(key)) return Verdict::Prohibited;
    std::int32_t mode = 0;
    if (!m_table->GetMode(id, mode)) {
        const auto own = m_working.find(id);
        if (own != m_working.end()) mode = own->second.mode;
    }
    // An empty sequence is no key: it clashes with nothing.
    if (!key.isEmpty()) {
        for (const auto& [otherId, setting] : m_working) {
            if (otherId == id || setting.keySequence != key) continue;
            if (setting.mode == UI_ActionTable::kGlobalMode || mode == UI_ActionTable::kGlobalMode ||
                setting.mode == mode) {
                holder = otherId;
                return Verdict::Held;
            }
        }
    }
    auto& entry = m_working[id];
    entry.keySequence = key;
    entry.mode = mode;
    return Verdict::Accepted;
}

void PR_ShortcutEditor::Remove(const QString& id) {
    const auto found = m_working.find(id);
    if (found != m_working.end()) found->second.keySequence = QKeySequence();
}

void PR_ShortcutEditor::ResetAll() { m_table->GetDefaultShortcuts(m_working); }

void PR_ShortcutEditor::Apply() const { m_table->ApplyShortcuts(m_working); }
