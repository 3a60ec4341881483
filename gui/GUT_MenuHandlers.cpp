/*
 * Fills three drop-down submenus and acts on the item chosen in them. Each handler works in two
 * steps: PopulateDropDownMenu clears the menu and adds items that carry integer ids, and
 * OnDropDownMenuActivated turns such an id back into a tutorial, a language or a skin. Both steps
 * do nothing for another handler's menu id. The tutorials handler keeps its entries from one step
 * to the next, while the other two ask the language or skin manager again.
 */
#include "gui/GUT_MenuHandlers.h"

#include "platform/PL_FileSpec.h"
#include "platform/PR_Preferences.h"
#include "platform/PR_PrefsGUI.h"
#include "platform/UT_LanguageManager.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_ShellOpen.h"
#include "platform/UT_SkinManager.h"
#include "platform/UT_StringUtils.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

#include <map>

namespace {

constexpr char kStringTable[] = "GUT_Strings";

// The menu texts pass no table, unlike the change messages, which name kStringTable.
QString Localized(const char* key, const char* table = nullptr) {
    return UT_QStringFromWString(UT_GetLocalizedString(key, table));
}

void ShowChangeMessage(const char* captionKey, const char* textKey) {
    UT_ShowMessage(UT_MessageKind::Information, UT_GetLocalizedString(captionKey, kStringTable),
                   UT_GetLocalizedString(textKey, kStringTable));
}

}  // namespace

// ---- Tutorials

GUT_TutorialsMenuHandler::GUT_TutorialsMenuHandler(QObject* parent) : QObject(parent) {}

// The category menus are children of the menu they were added to, not of this handler, so Qt may
// have deleted them already. The QPointer is then null, and deleting null does nothing.
GUT_TutorialsMenuHandler::~GUT_TutorialsMenuHandler() {
    for (const QPointer<QMenu>& submenu : m_submenus) delete submenu.data();
}

void GUT_TutorialsMenuHandler::PopulateDropDownMenu(int id, QWidget* widget) {
    auto* menu = qobject_cast<QMenu*>(widget);
    if (id != kTutorialsMenuId || menu == nullptr) return;
    menu->clear();
    // Clearing leaves the category menus of the last filling behind: they go too, so that
    // no later search by title finds them.
    for (const QPointer<QMenu>& submenu : m_submenus) delete submenu.data();
    m_submenus.clear();
    // Emptied together with the menu, so that the entries and the item ids on show come from the
    // same filling.
    m_entries.clear();
    // Finds the submenu of a title met earlier in this filling. Lists titled "Basics", "" and
    // "Basics" give one "Basics" submenu with a separator between its two groups, and the entries
    // of the middle list go straight into the main menu.
    std::map<UT_String, QMenu*> byTitle;
    for (const UT_String& file : UT_GetAddOnFiles()) {
        const SU_Tutorials list(file);
        // Skipped before the title is looked at, so an empty list leaves neither an empty submenu
        // nor a stray separator.
        if (list.Count() == 0) continue;
        QMenu* into = menu;
        const UT_String& title = list.GetTitle();
        if (!title.empty()) {
            const auto known = byTitle.find(title);
            if (known != byTitle.end()) {
                into = known->second;
                into->addSeparator();
            } else {
                into = menu->addMenu(UT_QStringFromWString(title));
                m_submenus.emplace_back(into);
                byTitle.emplace(title, into);
            }
        }
        for (int i = 0; i < list.Count(); ++i) {
            const SU_Tutorial* entry = list.At(i);
            // The list lives only for this turn of the loop, so the entry is copied for
            // OnDropDownMenuActivated to find later.
            m_entries.push_back(*entry);
            AddMenuItem(into, UT_QStringFromWString(entry->GetCaption()), entry->GetId());
        }
    }
    // Without entries the online item stands alone, under a different caption and with no
    // separator above it.
    if (!m_entries.empty()) {
        menu->addSeparator();
        AddMenuItem(menu, Localized("IDS_GET_MORE_GOODIES_ONLINE"), kOnlineItemId);
    } else {
        AddMenuItem(menu, Localized("IDS_GET_GOODIES_ONLINE"), kOnlineItemId);
    }
}

void GUT_TutorialsMenuHandler::OnDropDownMenuActivated(int id, int itemId) {
    if (id != kTutorialsMenuId) return;
    // Tested before the entries, so this id means the online item even if a list uses the same
    // number.
    if (itemId == kOnlineItemId) {
        (void)UT_ShellOpen(UT_GetLocalizedString("IDS_GET_GOODIES_ONLINE_URL"));
        return;
    }
    // The loop goes on after a match, so entries of different lists that share an id are all
    // opened.
    for (const SU_Tutorial& entry : m_entries) {
        if (entry.GetId() != itemId) continue;
        if (entry.IsWebTarget()) {
            (void)UT_ShellOpen(entry.GetTarget());
            continue;
        }
        // Targets come from the add-on files: only a file that is there now is handed over.
        const QFileInfo target(UT_QStringFromWString(entry.GetTarget()));
        // A relative target is resolved against the process's current directory. A folder or a
        // missing file is passed over without a message.
        if (target.isFile()) UT_OpenLocalFile(UT_WStringFromQString(target.absoluteFilePath()));
    }
}

// ---- Languages

GUT_LanguageMenuHandler::GUT_LanguageMenuHandler(QObject* parent)
    : QObject(parent), m_preferences(PR_Preferences::Instance()) {}

// Compares without regard to case and accepts the folder name, the short name or the display name;
// the first language that matches wins. Index 0 gives 1, which leaves 0 free to mean no match.
int GUT_LanguageMenuHandler::GetLanguageId(const UT_String& text) {
    for (const UT_LanguageInfo& language : UT_LanguageManager::Instance().GetLanguages()) {
        if (UT_CompareNoCase(language.folderName, text) == 0 || UT_CompareNoCase(language.shortName, text) == 0 ||
            UT_CompareNoCase(language.localizedName, text) == 0)
            return language.index + 1;
    }
    return 0;
}

void GUT_LanguageMenuHandler::PopulateDropDownMenu(int id, QWidget* widget) {
    auto* menu = qobject_cast<QMenu*>(widget);
    if (id != kLanguageMenuId || menu == nullptr) return;
    menu->clear();
    // Stays 0 when the stored language is not installed, and then no item is ticked, because the
    // ids of indexes from 0 up start at 1.
    const int current = GetLanguageId(m_preferences.GetLanguage());
    for (const UT_LanguageInfo& language : UT_LanguageManager::Instance().GetLanguages()) {
        // Leaving a language out does not shift the others: the ids come from the language's own
        // index, not from its place in the menu.
        if (language.localizedName.empty()) continue;
        QAction* item = AddMenuItem(menu, UT_QStringFromWString(language.localizedName), language.index + 1);
        if (language.index + 1 == current) {
            item->setCheckable(true);
            item->setChecked(true);
        }
    }
}

// Choosing the language that is already stored ends here, without a message.
void GUT_LanguageMenuHandler::OnDropDownMenuActivated(int id, int itemId) {
    if (id != kLanguageMenuId || itemId == GetLanguageId(m_preferences.GetLanguage())) return;
    // Takes back the one added for the item id: item 3 is the language with index 2.
    const UT_String code = UT_LanguageManager::Instance().GetShortNameOfIndex(itemId - 1);
    // An id that leads to no language code leaves the preference untouched and shows nothing.
    if (itemId <= 0 || code.empty()) return;
    // The interface language changes at the next start.
    m_preferences.SetLanguage(code);
    ShowChangeMessage("IDS_LAGUAGE_CHANGE_CAPTION", "IDS_LAGUAGE_CHANGE_MSG");
}

// ---- Skins

GUT_SkinMenuHandler::GUT_SkinMenuHandler(QObject* parent)
    : QObject(parent), m_preferences(PR_Preferences::Instance()) {}

void GUT_SkinMenuHandler::PopulateDropDownMenu(int id, QWidget* widget) {
    auto* menu = qobject_cast<QMenu*>(widget);
    if (id != kSkinMenuId || menu == nullptr) return;
    menu->clear();
    const UT_SkinManager& skins = UT_SkinManager::Instance();
    const UT_String& language = skins.GetSkinLanguage();
    for (const UT_SkinInfo& skin : skins.GetSkins()) {
        for (const auto& [name, code] : skin.localizedNames) {
            // A skin without a name in the skin language is not listed. One with two such names
            // gets two items with the same id, and either of them chooses it.
            if (code != language) continue;
            QAction* item = AddMenuItem(menu, UT_QStringFromWString(name), skin.index);
            // The tick follows the stored preference, whereas OnDropDownMenuActivated compares the
            // choice with the manager's current skin.
            if (skin.name == m_preferences.GetSkinName()) {
                item->setCheckable(true);
                item->setChecked(true);
            }
        }
    }
}

void GUT_SkinMenuHandler::OnDropDownMenuActivated(int id, int itemId) {
    UT_SkinManager& skins = UT_SkinManager::Instance();
    if (id != kSkinMenuId || itemId == skins.GetCurrentSkin().index) return;
    const UT_String name = skins.GetSkinName(itemId);
    if (name.empty()) return;
    m_preferences.SetSkinName(name);
    // Applied before the backgrounds folder is looked up below, so that the path is asked for with
    // the new skin in place.
    skins.ApplySkin(name, PR_Preferences::ReadString(UT_String(), u"lang", u"en"));
    const QDir backgrounds(UT_QStringFromWString(skins.GetSkinResourcePath(u"backgrounds/")));
    const QStringList pictures = backgrounds.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    // The entries are sorted by name, so "a.png" is taken before "b.png". A folder without PNG
    // files gives a path ending in "invalid", so the background preference is replaced in that
    // case too.
    const QString chosen = pictures.isEmpty() ? QStringLiteral("invalid") : pictures.first();
    PR_PrefsGUI::Instance().SetBackgroundImage(PL_FileSpec(UT_WStringFromQString(backgrounds.absoluteFilePath(chosen))));
    ShowChangeMessage("IDS_SKIN_CHANGE_CAPTION", "IDS_SKIN_CHANGE_MSG");
}
