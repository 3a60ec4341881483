#pragma once
#include "gui/UI_ShortcutSetting.h"

#include <QtCore/QString>
#include <QtGui/QKeySequence>

#include <vector>

class UI_ActionTable;

// The shortcuts of the preferences dialog while the user edits them: a private copy of every
// action's key sequence and mode, checked against two rules (the bare arrow keys are never a
// shortcut; two actions share a key only when their modes do not overlap, global overlapping
// every mode) and given to the actions only by Apply. The table is not owned.
class PR_ShortcutEditor {
public:
    enum class Verdict { Accepted, Prohibited, Held };

    struct Command {
        QString id;
        QString text;  // the action's text without "&"
    };

    explicit PR_ShortcutEditor(UI_ActionTable& table) : m_table(&table) {}

    // The copy becomes every action's key sequence now.
    void CopyFromTable();
    // The commands the user may edit (global, drawing and scene-planning ones), sorted by text;
    // commands of the same text keep their mode, category and id order.
    [[nodiscard]] std::vector<Command> ListCommands() const;

    // Empty for an id the copy does not hold.
    [[nodiscard]] QKeySequence GetKey(const QString& id) const;
    // Gives the command the key unless a rule refuses it; holder is set to the id of the
    // command that keeps the key when the verdict is Held. A refused key changes nothing.
    Verdict Assign(const QString& id, const QKeySequence& key, QString& holder);
    void Remove(const QString& id);
    // Every action's key sequence of the definition file, replacing all changes.
    void ResetAll();
    // Gives the actions the copy's key sequences (an empty one removes the shortcut).
    void Apply() const;

    [[nodiscard]] const UI_ShortcutSettings& GetWorkingMap() const noexcept { return m_working; }

private:
    UI_ActionTable* m_table;
    UI_ShortcutSettings m_working;
};
