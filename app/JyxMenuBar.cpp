#include "app/JyxMenuBar.h"

#include "app/JyxApplication.h"

#include "app/Jyx_RecentFileList.h"
#include "gui/GUT_MenuHandlers.h"
#include "gui/command/GUT_PopupMenu.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"
#include "platform/UT_StringUtils.h"

#include <QtGui/QAccessible>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <array>
#include <exception>

namespace {

// The top-level menus the menu bar shows, in this order; a file's other menus are not shown.
constexpr std::array<const char16_t*, 9> kMenuTitles{u"File", u"Edit",  u"View",    u"Tools", u"Library",
                                                     u"Play", u"Pages", u"Goodies", u"Help"};
// The id of the bar's item that says the bar offers the recent files.
constexpr int kRecentFilesItemId = 1;

QString Localized(const UT_String& key) { return UT_QStringFromWString(UT_GetLocalizedString(key)); }

// Whether the bar or one of its menus, at any depth, holds an item of that id.
bool HoldsItem(const QWidget* container, int id) {
    for (const QAction* entry : container->actions()) {
        const QMenu* menu = entry->menu();
        if (menu == nullptr) continue;
        if (UI_MenuEntryId(container, menu) == id || HoldsItem(menu, id)) return true;
    }
    return false;
}

// Drops what the accessibility layer knows of the items of the bar's menus, at any depth. The
// layer keeps one description per action, made for the first menu that showed it; the actions
// outlive a rebuild of the bar, so without this a screen reader would look for them in the menus
// of the last build, which are gone, and find the new menus without them.
void ForgetAccessibleItems(const QWidget* container) {
    for (QAction* entry : container->actions()) {
        if (QAccessibleInterface* item = QAccessible::queryAccessibleInterface(entry))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(item));
        if (const QMenu* menu = entry->menu()) ForgetAccessibleItems(menu);
    }
}

}  // namespace

JyxMenuBar::JyxMenuBar(JyxApplication& application) : m_application(application) {}

JyxMenuBar::~JyxMenuBar() = default;

void JyxMenuBar::BuildMenuBar() {
    QMenuBar* bar = m_application.GetMainWindow()->menuBar();
    // The menus of the last build go with it, shown or not (one of them may be running this
    // build); they leave the bar at once so that no search below finds them.
    for (GUT_PopupMenu* old : bar->findChildren<GUT_PopupMenu*>(Qt::FindDirectChildrenOnly)) {
        old->setParent(nullptr);
        old->deleteLater();
    }
    m_menuMap.clear();
    bar->clear();
    const char16_t* file = MenuBarFile(m_application.GetDocument() != nullptr, m_application.GetUserLevel());
    try {
        UI_LoadMenuDefinition(file, m_application.GetActionTable(), bar, &m_menuMap);
    } catch (const std::exception& error) {
        UT_ShowMessage(UT_MessageKind::Critical, UT_String(), UT_WStringFromCString(error.what()));
        throw;
    }
    // Every menu leaves the bar, then the standard ones come back in their fixed order.
    bar->clear();
    int position = 0;
    for (const char16_t* title : kMenuTitles) {
        const auto entry = m_menuMap.find(title);
        if (entry == m_menuMap.end() || entry->second.second == nullptr) continue;
        UI_InsertMenu(bar, entry->second.second, Localized(title), entry->second.first, position++);
    }
    m_application.GetRecentFileList()->SetMenu(
        HoldsItem(bar, kRecentFilesItemId) ? GUT_FindSubMenu(bar, Localized(u"Recent Files").toUtf8()) : nullptr);
    AttachInstalledMenus();
    ForgetAccessibleItems(bar);
}

const char16_t* JyxMenuBar::MenuBarFile(bool projectOpen, int userLevel) {
    if (!projectOpen) return u"menuBarLevelWelcomeScreen.xml";
    if (userLevel == 1) return u"menuBarLevelOne.xml";
    if (userLevel == 2) return u"menuBarLevelTwo.xml";
    return u"menuBarLevelThree.xml";
}

void JyxMenuBar::AttachInstalledMenus() {
    m_tutorialsHandler.reset();
    m_languageHandler.reset();
    m_skinHandler.reset();
    const QString titles[3] = {Localized(u"Goodies"), Localized(u"Language"), Localized(u"Skin")};
    QMenu* found[3] = {nullptr, nullptr, nullptr};
    // The top-level menus in the order of their title keys: a menu of that title first, else
    // the first submenu of that title below it.
    for (const auto& [key, entry] : m_menuMap) {
        QMenu* menu = entry.second;
        if (menu == nullptr) continue;
        for (int i = 0; i < 3; ++i) {
            if (found[i] == nullptr && menu->title() == titles[i]) {
                found[i] = menu;
                break;
            }
        }
        for (int i = 0; i < 3; ++i)
            if (found[i] == nullptr) found[i] = GUT_FindSubMenu(menu, titles[i].toUtf8());
        if (found[0] != nullptr && found[1] != nullptr && found[2] != nullptr) break;
    }
    if (found[0] != nullptr) {
        m_tutorialsHandler = std::make_unique<GUT_TutorialsMenuHandler>(&m_application);
        m_tutorialsHandler->Attach(kTutorialsMenuId, found[0]);
    }
    if (found[1] != nullptr) {
        m_languageHandler = std::make_unique<GUT_LanguageMenuHandler>(&m_application);
        m_languageHandler->Attach(kLanguageMenuId, found[1]);
    }
    if (found[2] != nullptr) {
        m_skinHandler = std::make_unique<GUT_SkinMenuHandler>(&m_application);
        m_skinHandler->Attach(kSkinMenuId, found[2]);
    }
}
