#include "app/WqApplication.h"

#include "app/Jyx_RecentFileList.h"
#include "app/UI_ActionDefinition.h"
#include "gui/GUT_IconLoaders.h"
#include "gui/command/GUT_PopupMenu.h"
#include "platform/PR_PrefsGUI.h"
#include "platform/PR_PrefsRend.h"
#include "render/canvas/VS_Framework.h"
#include "render/opengl/VS_FrameworkGL.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_Config.h"
#include "platform/UT_LanguageManager.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"
#include "platform/UT_SimpleCacheMgr.h"
#include "platform/UT_SkinManager.h"
#include "platform/UT_StringUtils.h"

#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <array>
#include <exception>
#include <vector>

namespace {

constexpr std::int32_t kTitleString = 9;  // configuration: the product's title
constexpr int kInitialWidth = 1280;
constexpr int kInitialHeight = 800;
constexpr char16_t kActionFile[] = u"actions.xml";
// The top-level menus the menu bar shows, in this order; a file's other menus are not shown.
constexpr std::array<const char16_t*, 9> kMenuTitles{u"File",    u"Edit",  u"View",    u"Tools", u"Library",
                                                     u"Play",    u"Pages", u"Goodies", u"Help"};

std::vector<UT_String> ArgumentsOf(int argc, char** argv) {
    std::vector<UT_String> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(UT_WStringFromQString(QString::fromLocal8Bit(argv[i])));
    return arguments;
}

QString Localized(const UT_String& key) { return UT_QStringFromWString(UT_GetLocalizedString(key)); }

// A definition file that fails stops the program: the user sees why before it ends.
template <typename Load>
void LoadDefinition(Load&& load) {
    try {
        load();
    } catch (const std::exception& error) {
        UT_ShowMessage(UT_MessageKind::Critical, UT_String(), UT_WStringFromCString(error.what()));
        throw;
    }
}

}  // namespace

WqApplication::WqApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The language comes first: every text and resource after it depends on it.
    UT_ChooseStartupLanguage(PR_Preferences::ReadString(UT_String(), u"lang", u"en"), ArgumentsOf(argc, argv));
    PR_Preferences::Instance().Load();
    PR_PrefsGUI::Instance().Load();
    PR_PrefsRend::Instance().Load();
    UT_SimpleCacheMgr::Instance()->ApplyStartupBudget(UT_SimpleCacheMgr::ReadRamPercentPreference());
    UT_SkinManager::Instance().ApplySkin(PR_Preferences::ReadString(UT_String(), u"skin", UT_SkinManager::kDefaultSkin),
                                         PR_Preferences::ReadString(UT_String(), u"lang", u"en"));
    m_recentFiles = new Jyx_RecentFileList(u"Recent Files List", u"File%d", kRecentFileCount, this);
    m_recentFiles->Load();
    BuildMainWindow();
    LoadActions();
    BuildMenuBar();
    // The renderer is chosen once the preferences are in and before the first view exists
    // (a renderer that cannot be set up says so in a message of its own).
    VS_FrameworkGL::Register();
    VS_Framework::ChooseRenderer();
    setStyleSheet(GUT_LoadStyleSheet());
    m_mainWindow->show();
}

WqApplication::~WqApplication() {
    m_actionTable.SaveShortcuts();
    m_menuMap.clear();
    m_mainWindow.reset();
    PR_Preferences::Instance().Save();
    PR_PrefsGUI::Instance().Save();
    PR_PrefsRend::Instance().Save();
    m_recentFiles->Save();
}

void WqApplication::BuildMainWindow() {
    m_mainWindow = std::make_unique<QMainWindow>();
    const UT_Config* config = UT_Config::Instance();
    if (config) m_mainWindow->setWindowTitle(UT_QStringFromWString(config->GetString(kTitleString)));
    m_mainWindow->resize(kInitialWidth, kInitialHeight);
}

void WqApplication::LoadActions() {
    // The actions live as long as the menu bar; the user's shortcuts replace the file's.
    LoadDefinition([this] { UI_LoadActionDefinition(kActionFile, m_actionTable, m_mainWindow->menuBar()); });
    m_actionTable.LoadShortcuts();
}

void WqApplication::BuildMenuBar() {
    QMenuBar* bar = m_mainWindow->menuBar();
    // The menus of the last build go with it, shown or not (later: one of them may be running
    // this build); they leave the bar at once so that no search below finds them.
    for (GUT_PopupMenu* old : bar->findChildren<GUT_PopupMenu*>(Qt::FindDirectChildrenOnly)) {
        old->setParent(nullptr);
        old->deleteLater();
    }
    m_menuMap.clear();
    bar->clear();
    // No project is ever open yet: the welcome screen's menus.
    const char16_t* file = MenuBarFile(false, m_userLevel);
    LoadDefinition([this, bar, file] { UI_LoadMenuDefinition(file, m_actionTable, bar, &m_menuMap); });
    // Every menu leaves the bar, then the standard ones come back in their fixed order.
    bar->clear();
    int position = 0;
    for (const char16_t* title : kMenuTitles) {
        const auto entry = m_menuMap.find(title);
        if (entry == m_menuMap.end() || entry->second.second == nullptr) continue;
        UI_InsertMenu(bar, entry->second.second, Localized(title), entry->second.first, position++);
    }
    m_recentFiles->SetMenu(GUT_FindSubMenu(bar, Localized(u"Recent Files").toUtf8()));
}

const char16_t* WqApplication::MenuBarFile(bool projectOpen, int userLevel) {
    if (!projectOpen) return u"menuBarLevelWelcomeScreen.xml";
    if (userLevel == 1) return u"menuBarLevelOne.xml";
    if (userLevel == 2) return u"menuBarLevelTwo.xml";
    return u"menuBarLevelThree.xml";
}

void WqApplication::OnQuit() {
    if (activeModalWidget() != nullptr || activePopupWidget() != nullptr) return;
    quit();
}
