/*
 * Keeps a list of paths in memory and mirrors it to the preferences and to a menu, each only on
 * request: changes to the list reach the preferences when Save is called and the menu when it is
 * next about to show. PopulateMenu gives each menu item its list index as data, and OnTriggered
 * hands that number to OnActivated, which emits FileSelected or empties the list. The receiver of
 * the signal does the opening.
 */
#include "app/Jyx_RecentFileList.h"

#include "platform/PL_FileSpec.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtWidgets/QMenu>

#include <algorithm>

namespace {

// A path the list keeps: absolute and already in normal form.
bool IsValidPath(const UT_String& path) { return !path.empty() && PL_FileSpec(path).GetString() == path; }

bool IsReadableFile(const UT_String& path) {
    const PL_FileSpec spec(path);
    return spec.IsSet() && spec.CheckAccess() == 0;
}

// A menu text shows "&" as a mnemonic mark unless it is doubled.
QString MenuText(const UT_String& text) {
    // "R&D.x" becomes "R&&D.x", which the menu shows as "R&D.x".
    QString shown = UT_QStringFromWString(text);
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return shown;
}

}  // namespace

Jyx_RecentFileList::Jyx_RecentFileList(const UT_String& group, const UT_String& keyPattern, std::int32_t maxCount,
                                       QObject* parent)
    : QObject(parent), m_group(group), m_keyPattern(keyPattern), m_maxCount(std::max<std::int32_t>(maxCount, 0)) {
    setObjectName(QStringLiteral("Recent File List"));
}

UT_String Jyx_RecentFileList::KeyOf(int index) const { return UT_FormatWString(m_keyPattern, index); }

void Jyx_RecentFileList::Load() {
    m_entries.clear();
    // If only File0 and File2 name readable files, they become entries 0 and 1.
    for (int n = 0; n < m_maxCount; ++n) {
        const PL_FileSpec path = PR_Preferences::ReadPathString(m_group, KeyOf(n), PL_FileSpec());
        if (IsReadableFile(path.GetString())) m_entries.push_back(path.GetString());
    }
}

void Jyx_RecentFileList::Save() const {
    // Deleting first keeps a shorter list from leaving old keys behind: after three entries shrink
    // to one, File1 and File2 must not return at the next Load.
    for (int n = 0; n < m_maxCount; ++n) PR_Preferences::DeleteEntry(m_group, KeyOf(n));
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (IsValidPath(m_entries[i]))
            PR_Preferences::WritePathString(m_group, KeyOf(static_cast<int>(i)), PL_FileSpec(m_entries[i]));
    }
}

void Jyx_RecentFileList::SetMenu(QMenu* menu) {
    // Drops all three connections at once, so setting the same menu again does not make its
    // signals arrive twice.
    if (m_menu) disconnect(m_menu, nullptr, this, nullptr);
    m_menu = menu;
    if (!menu) return;
    connect(menu, &QObject::destroyed, this, &Jyx_RecentFileList::MenuDestroyed);
    connect(menu, &QMenu::aboutToShow, this, &Jyx_RecentFileList::PopulateMenu);
    connect(menu, &QMenu::triggered, this, &Jyx_RecentFileList::OnTriggered);
}

void Jyx_RecentFileList::AddFile(const UT_String& path) {
    const int found = IndexOf(path);
    // Removing the equal entry already frees a place, so the last one is dropped only for a new
    // path. With room for three, A B C becomes B A C after adding B, then D B A after adding D.
    if (found >= 0) m_entries.erase(m_entries.begin() + found);
    else if (!m_entries.empty() && static_cast<std::int32_t>(m_entries.size()) >= m_maxCount) m_entries.pop_back();
    if (IsReadableFile(path)) m_entries.insert(m_entries.begin(), path);
}

int Jyx_RecentFileList::IndexOf(const UT_String& path) const {
    const auto found = std::find(m_entries.begin(), m_entries.end(), path);
    return found == m_entries.end() ? -1 : static_cast<int>(found - m_entries.begin());
}

void Jyx_RecentFileList::RemoveAt(int index) {
    if (index < 0 || index >= GetCount()) return;
    m_entries.erase(m_entries.begin() + index);
}

UT_String Jyx_RecentFileList::GetAt(int index) const {
    if (index < 0 || index >= GetCount()) return {};
    return m_entries[static_cast<std::size_t>(index)];
}

void Jyx_RecentFileList::PopulateMenu() {
    if (!m_menu) return;
    m_menu->clear();
    if (!m_entries.empty()) {
        std::size_t i = 0;
        while (i < m_entries.size()) {
            if (!IsValidPath(m_entries[i])) {
                // The index stays put because the next entry has moved into this place. From A, an
                // invalid path and C, the items get ids 0 and 1, matching the shortened list.
                m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            QAction* item = m_menu->addAction(MenuText(PL_FileSpec(m_entries[i]).GetFileName(false)));
            item->setData(static_cast<int>(i));
            ++i;
        }
        m_menu->addSeparator();
    }
    QAction* clear = m_menu->addAction(UT_QStringFromWString(UT_GetLocalizedString("IDS_RECENT_CLEARMENU")));
    // Counted after the invalid entries are gone, so this id is one past the last entry's.
    clear->setData(GetCount());
    clear->setEnabled(GetCount() != 0);
}

void Jyx_RecentFileList::OnTriggered(QAction* action) {
    bool ok = false;
    // An action without a number as its data leaves ok false and is ignored.
    const int id = action->data().toInt(&ok);
    if (ok) OnActivated(id);
}

void Jyx_RecentFileList::OnActivated(int id) {
    // Any id outside the list empties it, so the entries must not change between filling the menu
    // and the choice.
    if (id >= 0 && id < GetCount()) emit FileSelected(id);
    else m_entries.clear();
}

void Jyx_RecentFileList::MenuDestroyed() { m_menu = nullptr; }
