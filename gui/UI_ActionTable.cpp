/*
 * Keeps the program's actions by id and moves their key sequences between three places: the live
 * actions, copies held by a caller, and the preferences. The current sequence is not stored in an
 * entry but read from its action each time, so a change made on the action itself shows at once;
 * only the default is kept. Entries must be added before LoadShortcuts runs, since adding one
 * takes whatever sequence the action has at that moment as its default.
 */
#include "gui/UI_ActionTable.h"

#include "gui/command/GUT_Action.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_QtString.h"

namespace {

constexpr char16_t kShortcutGroup[] = u"Shortcut";

// The stored text of a key sequence. The portable form separates the chords of a sequence by
// commas, so the comma key alone is written as two of them.
QString StoredText(const QKeySequence& key) {
    QString text = key.toString(QKeySequence::PortableText);
    if (text == QStringLiteral(",")) text = QStringLiteral(",,");
    return text;
}

// Undoes StoredText, so the two must change together. Empty text gives an empty sequence, which is
// how a removed shortcut is stored.
QKeySequence FromStoredText(const QString& text) {
    if (text == QStringLiteral(",,")) return QKeySequence(Qt::Key_Comma);
    return QKeySequence::fromString(text, QKeySequence::PortableText);
}

// An entry whose action has been deleted reads as having no shortcut.
QKeySequence CurrentSequence(const UI_ActionTableEntry& entry) {
    return entry.action != nullptr ? entry.action->GetShortcut() : QKeySequence();
}

}  // namespace

void UI_ActionTable::AddAction(const QString& id, std::int32_t mode, const QString& category,
                               const QString& description, GUT_Action* action) {
    auto entry = std::make_unique<UI_ActionTableEntry>();
    entry->mode = mode;
    entry->category = category;
    entry->description = description;
    entry->action = action;
    // Read after the action is set, because CurrentSequence goes through the entry. Adding an
    // action that already carries the user's sequence would make that sequence the default.
    entry->defaultKeySequence = CurrentSequence(*entry);
    m_entries[id] = std::move(entry);
}

const UI_ActionTableEntry* UI_ActionTable::FindEntry(const QString& id) const {
    const auto found = m_entries.find(id);
    return found != m_entries.end() ? found->second.get() : nullptr;
}

GUT_Action* UI_ActionTable::FindAction(const QString& id) const {
    const UI_ActionTableEntry* entry = FindEntry(id);
    return entry != nullptr ? entry->action.data() : nullptr;
}

bool UI_ActionTable::GetMode(const QString& id, std::int32_t& mode) const {
    const UI_ActionTableEntry* entry = FindEntry(id);
    if (entry == nullptr) return false;
    mode = entry->mode;
    return true;
}

bool UI_ActionTable::GetDescription(const QString& id, QString& description) const {
    const UI_ActionTableEntry* entry = FindEntry(id);
    if (entry == nullptr) return false;
    description = entry->description;
    return true;
}

// Entries without a live action are passed over; they would otherwise match an empty key. An empty
// key still finds the first live action that has no shortcut.
const UI_ActionTableEntry* UI_ActionTable::FindByShortcut(const QKeySequence& key) const {
    for (const auto& [id, entry] : m_entries)
        if (entry->action != nullptr && CurrentSequence(*entry) == key) return entry.get();
    return nullptr;
}

void UI_ActionTable::ListCategories(std::int32_t mode, std::set<QString>& categories) const {
    categories.clear();
    for (const auto& [id, entry] : m_entries)
        if (entry->mode == mode) categories.insert(entry->category);
}

void UI_ActionTable::ListActionIds(std::int32_t mode, const QString& category, std::set<QString>& ids) const {
    ids.clear();
    for (const auto& [id, entry] : m_entries)
        if (entry->mode == mode && entry->category == category) ids.insert(id);
}

void UI_ActionTable::GetCurrentShortcuts(UI_ShortcutSettings& copy) const {
    copy.clear();
    // An id whose action is gone is still listed, with an empty sequence.
    for (const auto& [id, entry] : m_entries) copy[id] = UI_ShortcutSetting{CurrentSequence(*entry), entry->mode};
}

void UI_ActionTable::GetDefaultShortcuts(UI_ShortcutSettings& copy) const {
    for (const auto& [id, entry] : m_entries) copy[id] = UI_ShortcutSetting{entry->defaultKeySequence, entry->mode};
}

void UI_ActionTable::ApplyShortcuts(const UI_ShortcutSettings& copy) const {
    // Only the key sequence is applied; the mode in the setting is not used. FindAction also gives
    // null for a deleted action, so such ids are skipped like unknown ones.
    for (const auto& [id, setting] : copy)
        if (GUT_Action* action = FindAction(id)) action->SetShortcut(setting.keySequence);
}

void UI_ActionTable::LoadShortcuts() const {
    for (const auto& [id, entry] : m_entries) {
        if (entry->action == nullptr) continue;
        // The current sequence is handed over in its stored form as the fallback, so a found value
        // and a missing one take the same way back through FromStoredText.
        const UT_String stored = PR_Preferences::ReadString(kShortcutGroup, UT_WStringFromQString(id),
                                                            UT_WStringFromQString(StoredText(CurrentSequence(*entry))));
        entry->action->SetShortcut(FromStoredText(UT_QStringFromWString(stored)));
    }
}

void UI_ActionTable::SaveShortcuts() const {
    for (const auto& [id, entry] : m_entries) {
        // Writing a deleted action would store empty text over the user's value, and the next load
        // would take that as a removed shortcut.
        if (entry->action == nullptr) continue;
        (void)PR_Preferences::WriteString(kShortcutGroup, UT_WStringFromQString(id),
                                          UT_WStringFromQString(StoredText(CurrentSequence(*entry))));
    }
}

// Adds to the map without clearing it, unlike the List methods; ids already there are overwritten.
void UI_ActionTable::GetQActionMap(std::map<QString, QAction*>& actions) const {
    for (const auto& [id, entry] : m_entries)
        if (entry->action != nullptr) actions[id] = entry->action->GetAction();
}

bool UI_IsArrowKey(const QKeySequence& key) {
    // An empty sequence has count 0 and one such as "Up, Down" has 2. Both stop here, so key[0]
    // below exists.
    if (key.count() != 1) return false;
    const QKeyCombination combination = key[0];
    if (combination.keyboardModifiers() != Qt::NoModifier) return false;
    const Qt::Key k = combination.key();
    return k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_Left || k == Qt::Key_Right;
}
