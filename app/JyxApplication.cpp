#include "app/JyxApplication.h"

#include "app/JyxMainWindow.h"
#include "app/Jyx_RecentFileList.h"
#include "app/UI_ActionDefinition.h"
#include "gui/GUT_FileDialogs.h"
#include "gui/GUT_IconLoaders.h"
#include "gui/command/GUT_CommandRoute.h"
#include "gui/command/GUT_PopupMenu.h"
#include "gui/styled/ZUL_Style.h"
#include "gui/FUI_FontTabDlg.h"
#include "gui/GUI_StyleSheetEditor.h"
#include "gui/RUX_Localizer.h"
#include "gui/RUX_ViewParser.h"
#include "gui/styled/ZUL_NamedActions.h"
#include "render/canvas/VS_Framework.h"
#include "render/opengl/VS_FrameworkGL.h"
#include "scene/document/JyxDocument.h"
#include "scene/document/JyxOpenError.h"
#include "sound/MMX_DocumentHost.h"

#include "platform/PL_FileSpec.h"
#include "platform/PR_Preferences.h"
#include "platform/PR_PrefsGUI.h"
#include "platform/PR_PrefsRend.h"
#include "platform/QT_Initialize.h"
#include "platform/UT_Config.h"
#include "platform/UT_LanguageManager.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_SimpleCacheMgr.h"
#include "platform/UT_SkinManager.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_StringUtils.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <vector>

namespace {

constexpr std::int32_t kTitleString = 9;        // configuration: the product's title
constexpr std::int32_t kProjectFilterString = 3;  // configuration: the project files' filter
constexpr std::int32_t kFixedLayoutFlag = 30;   // configuration: the layout keeps the first-start size
constexpr std::int32_t kMiddleBackgroundFlag = 18;  // configuration: the background shows in the middle frame
constexpr char16_t kActionFile[] = u"actions.xml";
constexpr char kOpenSaveKey[] = "OpenSaveDoc";
// The top-level menus the menu bar shows, in this order; a file's other menus are not shown.
constexpr std::array<const char16_t*, 9> kMenuTitles{u"File",    u"Edit",  u"View",    u"Tools", u"Library",
                                                     u"Play",    u"Pages", u"Goodies", u"Help"};

std::vector<UT_String> ArgumentsOf(int argc, char** argv) {
    std::vector<UT_String> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(UT_WStringFromQString(QString::fromLocal8Bit(argv[i])));
    return arguments;
}

// "-style", possibly followed by more, opens the style-sheet editor; it names no project.
bool IsStyleEditorArgument(const UT_String& argument) { return argument.starts_with(u"-style"); }

// The toolkit takes its own "-style" options out of the arguments while the application object
// is built, so they are looked at before.
bool g_styleEditorRequested = false;
int& NoteStyleEditorArgument(int& argc, char** argv) {
    g_styleEditorRequested = false;
    for (int i = 1; i < argc; ++i)
        if (argv[i] != nullptr && std::strncmp(argv[i], "-style", 6) == 0) g_styleEditorRequested = true;
    return argc;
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

bool ConfigFlag(std::int32_t flag) {
    const UT_Config* config = UT_Config::Instance();
    return config != nullptr && config->GetFlag(flag);
}

int StartupBehavior() {
    return PR_Preferences::ReadInt(u"General", u"StartupBehavior", JyxApplication::kStartNewProject);
}

}  // namespace

// The document's services as this application gives them: the views are the layout, the save
// dialog is the program's, and thumbnails and the wait cursor come from the drawing host.
class JyxApplication::DocumentHost : public MMX_DocumentHost {
public:
    explicit DocumentHost(JyxApplication& application) : m_application(application) {}

    void BuildDocumentViews() override { m_application.BuildLayout(); }
    void ReleaseDocumentViews() override { m_application.TearDownViews(); }
    PL_FileSpec GetSaveFileName(const UT_String& startFolder, const UT_String& defaultName, const UT_String& filter,
                                const UT_String& extension, const UT_String&, const UT_String& title) override {
        PL_FileSpec path;
        GUT_GetSaveFileName(path, startFolder, defaultName, filter, extension, m_application.GetMainWindow(),
                            kOpenSaveKey, title);
        return path;
    }

private:
    JyxApplication& m_application;
};

JyxApplication::JyxApplication(int& argc, char** argv)
    : QApplication(NoteStyleEditorArgument(argc, argv), argv), m_host(std::make_unique<DocumentHost>(*this)) {
    // Layout texts, help texts and pictures come from the string tables and the skins.
    ZUL_Localizer::SetInstance(new RUX_Localizer());
    const std::vector<UT_String> arguments = ArgumentsOf(argc, argv);
    // The language comes first: every text and resource after it depends on it.
    UT_ChooseStartupLanguage(PR_Preferences::ReadString(UT_String(), u"lang", u"en"), arguments);
    QT_CheckAtStartUp();
    PR_Preferences::Instance().Load();
    PR_PrefsGUI::Instance().Load();
    PR_PrefsRend::Instance().Load();
    UT_SkinManager::Instance().ApplySkin(PR_Preferences::ReadString(UT_String(), u"skin", UT_SkinManager::kDefaultSkin),
                                         PR_Preferences::ReadString(UT_String(), u"lang", u"en"));
    BuildMainWindow();
    m_recentFiles = new Jyx_RecentFileList(u"Recent Files List", u"File%d", kRecentFileCount, this);
    m_recentFiles->Load();
    connect(m_recentFiles, &Jyx_RecentFileList::FileSelected, this, &JyxApplication::OpenRecent);
    LoadActions();
    BuildMenuBar();
    // The renderer is chosen after the definition files (their errors come first) and before
    // the first view exists (a renderer that cannot be set up says so in a message of its own).
    VS_FrameworkGL::Register();
    VS_Framework::ChooseRenderer();
    m_fileToOpen = ProjectArgument(arguments);
    UT_SimpleCacheMgr::Instance()->ApplyStartupBudget(UT_SimpleCacheMgr::ReadRamPercentPreference());
    for (const char* slot : FirstCommands(!m_fileToOpen.empty(), StartupBehavior())) Post(slot);
    m_startupComplete = true;
    connect(this, &QCoreApplication::aboutToQuit, this, &JyxApplication::OnQuit);
    setStyleSheet(GUT_LoadStyleSheet());
    m_mainWindow->show();
    // The style-sheet editor comes last, so that the sheet it applies is the one in force.
    if (g_styleEditorRequested || std::any_of(arguments.begin(), arguments.end(), IsStyleEditorArgument)) {
        auto* editor = new GUI_StyleSheetEditor(m_mainWindow.get(), QStringLiteral("styleSheetEditor"));
        editor->show();
    }
}

JyxApplication::~JyxApplication() {
    disconnect(this, &QCoreApplication::aboutToQuit, this, &JyxApplication::OnQuit);
    PR_Preferences::Instance().Save();
    PR_PrefsGUI::Instance().Save();
    PR_PrefsRend::Instance().Save();
    m_actionTable.SaveShortcuts();
    m_recentFiles->Save();
    // The document goes before the window its views live in.
    m_document.reset();
    m_menuMap.clear();
    if (m_mainWindow) SaveMainWindowGeometry(*m_mainWindow);
    m_mainWindow.reset();
    RUX_ViewParser::SetActionTable(nullptr);
    ZUL_SetNamedActions({});
    ZUL_Localizer::SetInstance(nullptr);
}

void JyxApplication::SetUserLevel(int level) { m_userLevel = level; }

void JyxApplication::BuildMainWindow() {
    m_mainWindow = std::make_unique<JyxMainWindow>([this] { return CloseDocument(); });
    const UT_Config* config = UT_Config::Instance();
    if (config) m_mainWindow->setWindowTitle(UT_QStringFromWString(config->GetString(kTitleString)));
    RestoreMainWindowGeometry(*m_mainWindow);
    m_mainWindow->statusBar()->hide();
}

void JyxApplication::LoadActions() {
    // The actions live as long as the menu bar; the user's shortcuts replace the file's.
    LoadDefinition([this] { UI_LoadActionDefinition(kActionFile, m_actionTable, m_mainWindow->menuBar()); });
    m_actionTable.LoadShortcuts();
    // Layout buttons name these actions and join their validation.
    ZUL_NamedActionTable named;
    m_actionTable.GetQActionMap(named);
    ZUL_SetNamedActions(named);
    RUX_ViewParser::SetActionTable(&m_actionTable);
}

void JyxApplication::BuildMenuBar() {
    QMenuBar* bar = m_mainWindow->menuBar();
    // The menus of the last build go with it, shown or not (one of them may be running this
    // build); they leave the bar at once so that no search below finds them.
    for (GUT_PopupMenu* old : bar->findChildren<GUT_PopupMenu*>(Qt::FindDirectChildrenOnly)) {
        old->setParent(nullptr);
        old->deleteLater();
    }
    m_menuMap.clear();
    bar->clear();
    const char16_t* file = MenuBarFile(m_document != nullptr && m_userLevel != 0, m_userLevel);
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
    AttachInstalledMenus();
}

const char16_t* JyxApplication::MenuBarFile(bool projectOpen, int userLevel) {
    if (!projectOpen) return u"menuBarLevelWelcomeScreen.xml";
    if (userLevel == 1) return u"menuBarLevelOne.xml";
    if (userLevel == 2) return u"menuBarLevelTwo.xml";
    return u"menuBarLevelThree.xml";
}

void JyxApplication::AttachInstalledMenus() {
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
        m_tutorialsHandler = std::make_unique<GUT_TutorialsMenuHandler>(this);
        m_tutorialsHandler->Attach(kTutorialsMenuId, found[0]);
    }
    if (found[1] != nullptr) {
        m_languageHandler = std::make_unique<GUT_LanguageMenuHandler>(this);
        m_languageHandler->Attach(kLanguageMenuId, found[1]);
    }
    if (found[2] != nullptr) {
        m_skinHandler = std::make_unique<GUT_SkinMenuHandler>(this);
        m_skinHandler->Attach(kSkinMenuId, found[2]);
    }
}

UT_String JyxApplication::LayoutFile(int userLevel) {
    switch (userLevel) {
    case 1:
        return u"Styles/layoutLevelOne.xml";
    case 2:
        return u"Styles/layoutLevelTwo.xml";
    case 3:
        return u"Styles/layoutLevelThree.xml";
    default:
        return {};
    }
}

UT_String JyxApplication::ProjectArgument(const std::vector<UT_String>& arguments) {
    UT_String project;
    for (const UT_String& argument : arguments) {
        if (argument.size() >= 2 && argument[0] == u'-' && argument[1] == u'l') continue;
        if (IsStyleEditorArgument(argument)) continue;
        QString path = UT_QStringFromWString(argument);
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        project = UT_WStringFromQString(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
    }
    return project;
}

std::vector<const char*> JyxApplication::FirstCommands(bool haveProjectArgument, int startupBehavior) {
    if (haveProjectArgument) return {"OnFileOpenRegistered()"};
    switch (startupBehavior) {
    case kStartWelcomeScreen:
        return {"OnOpenProjectWizard()"};
    case kStartLastDocument:
        return {"OpenLastDocuement()"};
    case kStartOpenDialog:
        return {"OnFileOpen()"};
    case kStartNewWizard:
        return {"OnFileNewWizard()"};
    case kStartNewProject:
        return {"OnFileNew()", "ShowIntroductionDlg()"};
    default:
        return {};
    }
}

void JyxApplication::Post(const char* slot) {
    // The slot's name without its argument list, as the meta-object invokes it.
    QByteArray name(slot);
    name.truncate(name.indexOf('('));
    QTimer::singleShot(0, this, [this, name] {
        if (!QMetaObject::invokeMethod(this, name.constData(), Qt::DirectConnection))
            qWarning("the command %s is not available", name.constData());
    });
}

bool JyxApplication::CloseDocument() {
    if (!m_document) return true;
    if (!m_document->CanClose()) return false;
    m_document.reset();
    m_backgroundFrame = nullptr;
    m_layoutFrame = nullptr;
    return true;
}

void JyxApplication::OnQuit() {
    if (activeModalWidget() != nullptr || activePopupWidget() != nullptr) return;
    if (!CloseDocument()) return;
    disconnect(this, &QCoreApplication::aboutToQuit, this, &JyxApplication::OnQuit);
    quit();
}

void JyxApplication::OnFileNewIndirect() {
    if (m_userLevel == 0 || !CloseDocument()) return;
    m_document = std::make_unique<JyxDocument>(m_host.get());
    m_document->NewProject();
}

void JyxApplication::OnFileNew() { OnFileNewIndirect(); }

void JyxApplication::OnFileOpenIndirect() {
    std::vector<PL_FileSpec> files;
    PL_FileSpec documents;
    (void)documents.GetDocumentsFolder();
    const UT_String filter = UT_FormatWString(UT_GetLocalizedString("IDS_JYX_DOCUMENT_FILTER"),
                                              UT_Config::Instance() != nullptr
                                                  ? UT_Config::Instance()->GetString(kProjectFilterString)
                                                  : UT_String());
    GUT_GetOpenFileNames(files, false, documents.GetString(), filter, m_mainWindow.get(), kOpenSaveKey, UT_String());
    if (files.empty()) return;
    m_fileToOpen = files.front().GetString();
    m_mainWindow->setCursor(Qt::WaitCursor);
    Post("OnFileOpenRegistered()");
}

void JyxApplication::OnFileOpen() { OnFileOpenIndirect(); }

void JyxApplication::OnFileOpenRegistered() {
    const UT_String path = m_fileToOpen;
    OpenPath(path);
    m_fileToOpen.clear();
}

void JyxApplication::OpenPath(const UT_String& path) {
    if (!CloseDocument()) {
        m_mainWindow->unsetCursor();
        return;
    }
    m_document = std::make_unique<JyxDocument>(m_host.get());
    try {
        m_document->OpenProject(path);
        m_recentFiles->AddFile(path);
    } catch (const std::exception& error) {
        if (const int index = m_recentFiles->IndexOf(path); index >= 0) m_recentFiles->RemoveAt(index);
        m_document.reset();
        ReportOpenFailure(path, error);
        PostFallback();
    }
    m_mainWindow->unsetCursor();
}

void JyxApplication::ReportOpenFailure(const UT_String& path, const std::exception& error) {
    // The user learns why before the program moves on, once: the document has said so itself
    // when it knew the reason.
    const auto* known = dynamic_cast<const JyxOpenError*>(&error);
    if (known != nullptr && known->IsReported()) return;
    UT_ShowError(UT_FormatWString(UT_GetLocalizedString("IDS_KWY_PROJECT_DAMAGED"), path,
                                  UT_WStringFromCString(error.what())));
}

void JyxApplication::PostFallback() {
    Post(StartupBehavior() == kStartNewProject ? "OnFileNew()" : "OnOpenProjectWizard()");
}

void JyxApplication::OpenRecent(int index) {
    const UT_String path = m_recentFiles->GetAt(index);
    if (path.empty() || !QFileInfo::exists(UT_QStringFromWString(path)) || !CloseDocument()) return;
    m_fileToOpen = path;
    m_mainWindow->setCursor(Qt::WaitCursor);
    Post("OnFileOpenRegistered()");
}

void JyxApplication::OnFileClose() {
    if (CloseDocument()) Post("OnOpenProjectWizard()");
}

void JyxApplication::OnReloadProject() {
    if (!m_document || !m_document->SaveForReload(m_reloadRecord)) return;
    const JyxReloadInfo record = m_reloadRecord;
    try {
        m_document->ReloadProject(record);
    } catch (const std::exception& error) {
        const UT_String path = record.projectFile.GetPath();
        m_document.reset();
        ReportOpenFailure(path, error);
        PostFallback();
    }
    m_mainWindow->unsetCursor();
}

void JyxApplication::OnOpenProjectWizard() {
    // This edition has no welcome screen: the menus of the state without a project show.
    SetUserLevel(0);
    BuildMenuBar();
}

void JyxApplication::BuildLayout() {
    ZUL_Style::ClearStyles();
    GUT_SetCommandDocument(m_document.get());

    // Three nested frames: the outer one is the central area, the inner one takes the layout,
    // and the background shows in the inner or the middle one.
    auto* outer = new QFrame;
    auto* middle = new QFrame(outer);
    auto* inner = new QFrame(middle);
    inner->setObjectName(QStringLiteral("layoutFrame"));
    if (ConfigFlag(kFixedLayoutFlag)) inner->setFixedSize(kMainWindowWidth, kMainWindowHeight);
    m_backgroundFrame = ConfigFlag(kMiddleBackgroundFlag) ? middle : inner;
    for (QFrame* frame : {outer, middle}) {
        frame->setMinimumSize(0, 0);
        auto* layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    outer->layout()->addWidget(middle);
    middle->layout()->addWidget(inner);
    // The previous central area goes, with every widget of its layout.
    m_mainWindow->setCentralWidget(outer);
    m_layoutFrame = inner;

    const UT_String layoutFile = LayoutFile(m_userLevel);
    if (!layoutFile.empty())
        (void)RUX_ViewParser(m_mainWindow.get(), inner).Load(UT_QStringFromWString(UT_GetResourcePath(layoutFile)));
    // A layout with a font frame gets the font panel in it.
    (void)FUI_FontTabDlg::CreateInFrame(inner);
    BuildMenuBar();
    m_mainWindow->show();
    setStyleSheet(GUT_LoadStyleSheet());
}

void JyxApplication::TearDownViews() {
    if (!m_document) return;
    GUT_SetCommandDocument(nullptr);
}
