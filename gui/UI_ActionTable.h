#pragma once
#include "gui/UI_ActionTableEntry.h"
#include "gui/UI_ShortcutSetting.h"

#include <QtCore/QString>
#include <QtGui/QKeySequence>

#include <cstdint>
#include <map>
#include <memory>
#include <set>

class GUT_Action;
class QAction;

// The application's table of every action of the action definition file, by action id
// (ordered by QString comparison): mode, category, description, default key sequence and the
// GUT_Action that carries the command. Filled once by the definition loader, then given the
// user's shortcuts (LoadShortcuts); the shortcut page edits copies of the shortcuts and
// applies them; SaveShortcuts writes them when the application exits. The table owns its
// entries, not the actions. GUI thread only.
class UI_ActionTable {
public:
    // Modes: the context in which a shortcut acts (ids of the definition file in brackets).
    static constexpr std::int32_t kGlobalMode = 0;         // "global"
    static constexpr std::int32_t kDrawingMode = 1;        // "drawing-mode"
    static constexpr std::int32_t kScenePlanningMode = 2;  // "sceneplanning-mode"
    static constexpr std::int32_t kOtherMode = 3;          // "other"

    UI_ActionTable() = default;
    UI_ActionTable(const UI_ActionTable&) = delete;
    UI_ActionTable& operator=(const UI_ActionTable&) = delete;
    ~UI_ActionTable() = default;

    // Stores a new entry under the id, replacing the one stored there; its default key
    // sequence is the action's key sequence now.
    void AddAction(const QString& id, std::int32_t mode, const QString& category, const QString& description,
                   GUT_Action* action);

    [[nodiscard]] const UI_ActionTableEntry* FindEntry(const QString& id) const;
    [[nodiscard]] GUT_Action* FindAction(const QString& id) const;
    // False, leaving the output as it was, when the id is not in the table.
    [[nodiscard]] bool GetMode(const QString& id, std::int32_t& mode) const;
    [[nodiscard]] bool GetDescription(const QString& id, QString& description) const;
    // The first entry, in id order, whose action has that key sequence now; null when none.
    [[nodiscard]] const UI_ActionTableEntry* FindByShortcut(const QKeySequence& key) const;
    // Replace the set's contents.
    void ListCategories(std::int32_t mode, std::set<QString>& categories) const;
    void ListActionIds(std::int32_t mode, const QString& category, std::set<QString>& ids) const;

    // Replaces the copy by every action's key sequence now, with its mode.
    void GetCurrentShortcuts(UI_ShortcutSettings& copy) const;
    // Overwrites the copy's values of every id of the table with the default key sequences;
    // other ids of the copy stay.
    void GetDefaultShortcuts(UI_ShortcutSettings& copy) const;
    // Gives every action of the table the copy's key sequence for its id; ids the table does
    // not know are skipped.
    void ApplyShortcuts(const UI_ShortcutSettings& copy) const;

    // The user's shortcuts, one text per action id in the preferences group "Shortcut", in
    // Qt's portable key-sequence form; a single comma is written as two. A missing value
    // keeps the action's sequence; an empty one removes it.
    void LoadShortcuts() const;
    void SaveShortcuts() const;

    void GetQActionMap(std::map<QString, QAction*>& actions) const;

    [[nodiscard]] std::size_t GetCount() const noexcept { return m_entries.size(); }

private:
    std::map<QString, std::unique_ptr<UI_ActionTableEntry>> m_entries;
};

// True when the sequence is exactly one of the keys Up, Down, Left and Right, without modifier.
[[nodiscard]] bool UI_IsArrowKey(const QKeySequence& key);
