#include "app/JyxApplication.h"

#include "app/CViewHolder.h"
#include "app/JyxAppCommandImplement.h"
#include "app/JyxArtLibraryCommands.h"
#include "app/JyxBackgroundImport.h"
#include "app/JyxFileImport.h"
#include "app/JyxDisplayToggles.h"
#include "app/JyxHelpCommands.h"
#include "app/JyxMenuBar.h"
#include "app/JyxModelObservers.h"
#include "app/JyxNavigation.h"
#include "app/JyxOnionCounts.h"
#include "app/JyxPanelBuilder.h"
#include "app/JyxPlaybackCommands.h"
#include "app/JyxTabletSettings.h"
#include "app/JyxUserLevels.h"
#include "app/JyxViewSwitcher.h"
#include "app/JyxWindowCommands.h"
#include "app/JyxMainWindow.h"
#include "app/Jyx_RecentFileList.h"
#include "app/PR_PreferencesDlg.h"
#include "app/SU_AboutDlg.h"
#include "app/SU_IntroductionDlg.h"
#include "app/UI_ActionDefinition.h"
#include "app/detail/appConfig.h"
#include "commands/SPO_SettingsMgr.h"
#include "gui/GUT_FileDialogs.h"
#include "gui/GUT_IconLoaders.h"
#include "gui/command/FocusSniffer.h"
#include "gui/command/GUT_ActionTargetList.h"
#include "gui/command/GUT_CommandRoute.h"
#include "gui/command/GUT_PopupMenu.h"
#include "gui/styled/ZUL_Style.h"
#include "gui/FUI_FontTabDlg.h"
#include "gui/GUI_StyleSheetEditor.h"
#include "gui/RUX_Localizer.h"
#include "gui/RUX_ViewParser.h"
#include "gui/UI_ToolBarDefinition.h"
#include "gui/styled/ZUL_NamedActions.h"
#include "gui/styled/ZUL_WidgetBuilder.h"
#include "library/TB_CatalogList.h"
#include "library/TB_PlumvaleTemplate.h"
#include "panels/CUI_ColorPreview.h"
#include "panels/CUI_ColorSampling.h"
#include "panels/CUI_FavoriteColor.h"
#include "canvas/VS_Framework.h"
#include "canvas/opengl/VS_FrameworkGL.h"
#include "render/views/CDrawingView.h"
#include "render/views/CSceneView.h"
#include "render/views/Jyx_AcceleratorHandler.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "render/views/CInteractivePlaybackControl.h"
#include "render/views/CScrollDrawView.h"
#include "render/views/JyxCanvasBackEnds.h"
#include "render/views/VL_Views.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DS_BkgAutoExtention.h"
#include "scene/document/JyxDocument.h"
#include "scene/document/JyxOpenError.h"
#include "app/MMX_DocumentHost.h"
#include "tools/framework/CDrawTool.h"
#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_ToolContext.h"

#include "drawing/GR_PenStyleManager.h"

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
#include "platform/UT_TimeUnits.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_StringUtils.h"
#include "platform/UT_RegWriteBatch.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QFontDatabase>
#include <QtGui/QIcon>
#include <QtGui/QMovie>
#include <QtGui/QPixmap>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QSplashScreen>
#include <QtWidgets/QStatusBar>

#include <algorithm>
#include <array>
#include <cfenv>
#include <cstring>
#include <exception>
#include <utility>
#include <vector>

namespace {

using app_detail::kPlainDialogFlag;
using app_detail::kTitleString;

constexpr std::int32_t kProjectFilterString = 3;  // configuration: the project files' filter
constexpr std::int32_t kWindowIconString = 11;  // configuration: the application icon, a resource
constexpr std::int32_t kPreferencesDialogFlag = 39;  // configuration: the preferences dialog can be opened
constexpr char16_t kSplashPicture[] = u"splash.png";
constexpr char16_t kContextHelpFolder[] = u"help/context-sensitivePC";
constexpr char16_t kIntroductionLayout[] = u"Styles/IntroDlgLayout.xml";
constexpr char16_t kSampleProject[] = u"Bouncing_ball_sample.zvp";
// The window decoration of a plain dialog: a title bar with a system menu, no help button.
constexpr Qt::WindowFlags kPlainDialogFlags = Qt::Dialog | Qt::WindowSystemMenuHint;
constexpr char16_t kActionFile[] = u"actions.xml";
constexpr char16_t kToolBarFile[] = u"toolbars.xml";
constexpr char kOpenSaveKey[] = "OpenSaveDoc";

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

JyxApplication::MediaCheck g_mediaCheck = &QT_CheckAtStartUp;

// The framework's widgets, then the three of the colour panels that layouts may hold.
void RegisterWidgetBuilders() {
    ZUL_WidgetBuilder::RegisterBuilders();
    ZUL_WidgetBuilder::RegisterBuilder(QStringLiteral("colorSampling"), std::make_unique<CUI_ColorSamplingBuilder>());
    ZUL_WidgetBuilder::RegisterBuilder(QStringLiteral("colorPreview"), std::make_unique<CUI_ColorPreviewBuilder>());
    ZUL_WidgetBuilder::RegisterBuilder(QStringLiteral("favoriteColor"), std::make_unique<CUI_FavoriteColorBuilder>());
}

int StartupBehavior() {
    return PR_Preferences::ReadInt(u"General", u"StartupBehavior", JyxApplication::kStartNewProject);
}

}  // namespace

// The document's services as this application gives them: the views are the layout, the save
// dialog is the program's, and thumbnails and the wait cursor come from the drawing host.
class JyxApplication::DocumentHost : public MMX_DocumentHost {
public:
    static constexpr int kRebuildBackgroundsAfterOpen = 1;

    explicit DocumentHost(JyxApplication& application) : m_application(application) {}

    void BuildDocumentViews() override { m_application.BuildLayout(); }
    // The document goes: its views go first (the application may already have let go of it).
    void ReleaseDocumentViews() override {
        m_application.m_artLibraryCommands->ReleaseArtLibraryPanel();
        m_application.m_backgroundImport->ForgetBackground();
        m_application.TearDownViewObjects();
    }
    // No save writes the imported background.
    void BeginDocumentSave() override { m_application.GetBackgroundImport().TakeOutBackground(); }
    void EndDocumentSave() override { m_application.GetBackgroundImport().PutBackBackground(); }
    void UpdateWindowTitle() override { m_application.GetWindowCommands().UpdateWindowTitle(); }
    // A project opened at the first user level starts the background list afresh (attached to
    // the project's broadcaster) and shows its first drawing element's first frame.
    [[nodiscard]] int GetBackgroundAutoExtensionMode() const override { return kRebuildBackgroundsAfterOpen; }
    void ExtendBackgrounds(CAnimationSetObj& /*project*/, CDopeSheetObj& scene) override {
        if (m_application.GetUserLevel() != 1) return;
        DS_BkgAutoExtention& extension = DS_BkgAutoExtention::GetInstance();
        extension.Attach();
        extension.Rebuild(&scene);
    }
    // The global catalogues open with a new or opened project and close with it.
    void ReloadLibrary() override { TB_OpenGlobalCatalogs(); }
    void ResetLibrary() override { TB_CloseCatalogs(); }
    // A project that reached its file takes the catalogues' edits with it.
    void SaveLibraryCatalogs(UT_CommandHistory& history) override {
        m_application.m_artLibraryCommands->SaveCatalogsAfterWrite(history);
    }
    // The copy of the current scene as a template that a saved project carries: with it the
    // project is one the project browsers and the favourite projects take.
    [[nodiscard]] bool WriteTemplateFile(CAnimationSetObj& project, const UT_String& path) override {
        CDopeSheetObj* scene = project.GetCurrentScene();
        return scene != nullptr && TB_WriteSceneTemplate(*scene, PL_FileSpec(path));
    }
    PL_FileSpec GetSaveFileName(const UT_String& startFolder, const UT_String& defaultName, const UT_String& filter,
                                const UT_String& extension, const UT_String&, const UT_String& title) override {
        PL_FileSpec path;
        GUT_GetSaveFileName(path, startFolder, defaultName, filter, extension, m_application.GetMainWindow(),
                            kOpenSaveKey, title);
        return path;
    }
    // A project saved under a new name is one the user will want to open again.
    // The colour pots travel with the project as its "colors" file.
    [[nodiscard]] bool ExportColors(const UT_String& path) override { return m_application.SaveColorPots(path); }
    void DocumentSavedAs(const UT_String& path) override {
        if (Jyx_RecentFileList* recent = m_application.GetRecentFileList()) recent->AddFile(path);
    }

private:
    JyxApplication& m_application;
};

std::unique_ptr<JyxDocument> JyxApplication::MakeDocument() { return std::make_unique<JyxDocument>(m_host.get()); }

JyxApplication::JyxApplication(int& argc, char** argv)
    : QApplication(NoteStyleEditorArgument(argc, argv), argv),
      m_commandServices(std::make_unique<JyxAppCommandImplement>(*this)),
      m_host(std::make_unique<DocumentHost>(*this)),
      m_displayToggles(std::make_unique<JyxDisplayToggles>(*this)),
      m_onionCounts(std::make_unique<JyxOnionCounts>(*this)),
      m_navigation(std::make_unique<JyxNavigation>(*this)),
      m_playbackCommands(std::make_unique<JyxPlaybackCommands>(*this)),
      m_tabletSettings(std::make_unique<JyxTabletSettings>(
          [this] {
              if (DT_DrawingToolManager* tools = GetDrawingToolManager()) tools->OnApplyTabletPressure();
          },
          [this]() -> QWidget* { return GetMainWindow(); })),
      m_panelBuilder(std::make_unique<JyxPanelBuilder>(*this)),
      m_panelWiring(std::make_unique<JyxPanelWiring>(*this)),
      m_windowCommands(std::make_unique<JyxWindowCommands>(*this)),
      m_userLevels(std::make_unique<JyxUserLevels>(*this)),
      m_backgroundImport(std::make_unique<JyxBackgroundImport>(*this)),
      m_fileImport(std::make_unique<JyxFileImport>(*this)),
      m_inspirationMovies(std::make_unique<JyxInspirationMovies>(*this)),
      m_exportCommands(std::make_unique<JyxExportCommands>(*this)),
      m_artLibraryCommands(std::make_unique<JyxArtLibraryCommands>(*this)),
      m_helpCommands(std::make_unique<JyxHelpCommands>()),
      m_menuBar(std::make_unique<JyxMenuBar>(*this)),
      m_modelObservers(std::make_unique<JyxModelObservers>(*this)),
      m_viewSwitcher(std::make_unique<JyxViewSwitcher>([this] {
          // The drawing host is the one that shows the drawing view; the other shows the scene.
          JyxViewSwitcher::Views views;
          for (std::size_t index = 0; index < JyxViewSwitcher::kViewCount; ++index)
              views.records[index] = m_viewHolders[index].get();
          for (CScrollDrawView* host : GetCanvasHosts()) {
              if (views.records[0] != nullptr && host->GetViewRecord() == views.records[0]) views.drawingHost = host;
              else if (views.sceneHost == nullptr) views.sceneHost = host;
          }
          views.sceneTitle = JyxViewSwitcher::FindPaneTitle(views.sceneHost);
          return views;
      })) {
    // Layout texts, help texts and pictures come from the string tables and the skins.
    ZUL_Localizer::SetInstance(new RUX_Localizer());
    const std::vector<UT_String> arguments = ArgumentsOf(argc, argv);
    // The language comes first: every text and resource after it depends on it.
    UT_ChooseStartupLanguage(PR_Preferences::ReadString(UT_String(), u"lang", u"en"), arguments);
    // The splash shows until the start-up is over, whichever way it ends.
    std::unique_ptr<QSplashScreen> splash;
    const QPixmap splashPicture(UT_QStringFromWString(UT_GetResourcePath(kSplashPicture)));
    if (!splashPicture.isNull()) {
        splash = std::make_unique<QSplashScreen>(splashPicture);
        splash->show();
        processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    g_mediaCheck();
    PR_Preferences::Instance().Load();
    PR_PrefsGUI::Instance().Load();
    PR_PrefsRend::Instance().Load();
    UT_TimeUnits::Instance().SetUnit(PR_Preferences::Instance().GetTimeMeasurementUnit());
    UT_SkinManager::Instance().ApplySkin(PR_Preferences::ReadString(UT_String(), u"skin", UT_SkinManager::kDefaultSkin),
                                         PR_Preferences::ReadString(UT_String(), u"lang", u"en"));
    (void)LoadFonts(QDir(UT_QStringFromWString(UT_GetApplicationFolder())).filePath(QStringLiteral("Resources/Fonts")));
    // The context-help texts find their pictures here (where they would be, when none are installed).
    UT_String helpFolder = UT_GetResourcePath(kContextHelpFolder);
    if (helpFolder.empty()) helpFolder = UT_GetResourcesFolder() + u"/" + kContextHelpFolder;
    QDir::addSearchPath(QString::fromLatin1(kContextHelpPrefix), UT_QStringFromWString(helpFolder));
    BuildMainWindow();
    m_recentFiles = new Jyx_RecentFileList(u"Recent Files List", u"File%d", kRecentFileCount, this);
    m_recentFiles->Load();
    connect(m_recentFiles, &Jyx_RecentFileList::FileSelected, this, &JyxApplication::OpenRecent);
    LoadActions();
    RegisterWidgetBuilders();
    m_menuBar->BuildMenuBar();
    // The renderer is chosen after the definition files (their errors come first) and before
    // the first view exists (a renderer that cannot be set up says so in a message of its own).
    VS_FrameworkGL::Register();
    VS_Framework::ChooseRenderer();
    m_fileToOpen = ProjectArgument(arguments);
    UT_SimpleCacheMgr::Instance()->ApplyStartupBudget(UT_SimpleCacheMgr::ReadRamPercentPreference());
    for (const char* slot : FirstCommands(!m_fileToOpen.empty(), StartupBehavior())) Post(slot);
    m_startupComplete = true;
    connect(this, &QCoreApplication::aboutToQuit, this, &JyxApplication::OnQuit);
    installEventFilter(this);
    setStyleSheet(GUT_LoadStyleSheet());
    m_mainWindow->show();
    // The style-sheet editor comes last, so that the sheet it applies is the one in force.
    if (g_styleEditorRequested || std::any_of(arguments.begin(), arguments.end(), IsStyleEditorArgument)) {
        auto* editor = new GUI_StyleSheetEditor(m_mainWindow.get(), QStringLiteral("styleSheetEditor"));
        editor->show();
    }
    // The splash closes with the constructor; waiting here for the main window to show would
    // run the first command before the start-up is over.
}

void JyxApplication::SetMediaCheck(MediaCheck check) { g_mediaCheck = check != nullptr ? check : &QT_CheckAtStartUp; }

int JyxApplication::LoadFonts(const QString& folder) {
    int added = 0;
    const QDir fonts(folder);
    for (const QString& name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name))
        if (QFontDatabase::addApplicationFont(fonts.filePath(name)) >= 0) ++added;
    return added;
}

JyxApplication::~JyxApplication() {
    disconnect(this, &QCoreApplication::aboutToQuit, this, &JyxApplication::OnQuit);
    // The settings of the session reach their files in one save each, not one per value.
    UT_RegWriteBatch settingsBatch;
    PR_Preferences::Instance().Save();
    GR_PenStyleManager::Instance().StoreCurrentPen();
    PR_PrefsGUI::Instance().Save();
    PR_PrefsRend::Instance().Save();
    m_actionTable.SaveShortcuts();
    m_recentFiles->Save();
    // The document goes before the window its views live in.
    m_document.reset();
    m_menuBar->ClearMenuMap();
    if (m_mainWindow) SaveMainWindowGeometry(*m_mainWindow);
    (void)settingsBatch.Commit();  // a settings file that cannot be written keeps its old values
    m_mainWindow.reset();
    // The canvases' shared OpenGL context outlives every view.
    JyxCanvasGL::ReleaseShared();
    RUX_ViewParser::SetActionTable(nullptr);
    ZUL_SetNamedActions({});
    ZUL_Localizer::SetInstance(nullptr);
}

void JyxApplication::SetUserLevel(int level) { m_userLevel = level; }

void JyxApplication::BuildMainWindow() {
    // Commands start their way at the widget that last had the focus.
    GUT_InstallFocusSniffer();
    // The action table's shortcuts work wherever the focus is, text fields aside.
    if (findChild<Jyx_AcceleratorHandler*>(QString(), Qt::FindDirectChildrenOnly) == nullptr)
        new Jyx_AcceleratorHandler(this, this);
    m_mainWindow = std::make_unique<JyxMainWindow>([this] { return CloseDocument(); });
    const UT_Config* config = UT_Config::Instance();
    if (config) {
        const UT_String icon = config->GetString(kWindowIconString);
        if (!icon.empty()) m_mainWindow->setWindowIcon(QIcon(UT_QStringFromWString(UT_GetResourcePath(icon))));
        m_mainWindow->setWindowTitle(UT_QStringFromWString(config->GetString(kTitleString)));
    }
    RestoreMainWindowGeometry(*m_mainWindow);
    // The drawing coordinates under the pointer, kept in the status bar even while it is hidden.
    QStatusBar* status = m_mainWindow->statusBar();
    m_xField = new QLabel(status);
    m_xField->setObjectName(QStringLiteral("X"));
    m_yField = new QLabel(status);
    m_yField->setObjectName(QStringLiteral("Y"));
    status->addPermanentWidget(m_xField);
    status->addPermanentWidget(m_yField);
    status->hide();
    // Drawing code counts on quiet results (infinities, NaNs) where a division or a root
    // goes out of range, never on a trap.
    fedisableexcept(FE_ALL_EXCEPT);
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
    // The main window's toolbars show actions of the table.
    LoadDefinition([this] { UI_LoadToolBarDefinition(kToolBarFile, m_actionTable, m_mainWindow.get()); });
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
    // The welcome screen and the new-project wizard are the user levels' commands; the others
    // are this object's.
    QObject* receiver = metaObject()->indexOfSlot(slot) >= 0 ? static_cast<QObject*>(this) : m_userLevels.get();
    // The slot's name without its argument list, as the meta-object invokes it.
    QByteArray name(slot);
    name.truncate(name.indexOf('('));
    QTimer::singleShot(0, this, [receiver = QPointer<QObject>(receiver), name] {
        if (receiver.isNull() || !QMetaObject::invokeMethod(receiver, name.constData(), Qt::DirectConnection))
            qWarning("the command %s is not available", name.constData());
    });
}

bool JyxApplication::CloseDocument() {
    if (!m_document) return true;
    if (!m_document->CanClose()) return false;
    m_artLibraryCommands->SaveCatalogsOnClose();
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
    if (DT_DrawingToolManager* tools = GetDrawingToolManager()) tools->SetActive(true);
    m_document->NewProject();
}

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
        // The pen the user last drew with, over whatever the layout just built set.
        GR_PenStyleManager::Instance().RestoreCurrentPen();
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

void JyxApplication::OnFileNew() { Post("OnFileNewIndirect()"); }

void JyxApplication::OnFileNewWizard() { Post("OnFileNewWizardIndirect()"); }

void JyxApplication::OnFileOpen() { Post("OnFileOpenIndirect()"); }

void JyxApplication::OpenLastDocuement() { OpenRecent(0); }

void JyxApplication::ReloadCurrentDocument() {
    if (!m_document || !m_document->SaveForReload(m_reloadRecord)) return;
    // The reload copy holds the changes: the document goes without a question, its views with it.
    m_document.reset();
    m_backgroundFrame = nullptr;
    m_layoutFrame = nullptr;
    m_windowCommands->ShowApplicationTitle();
    Post("OnReloadProject()");
}

namespace {

// The project file a revert would open again: the document's, when it is modified and its
// project file is on disk; empty otherwise.
UT_String RevertablePath(const JyxDocument* document) {
    if (document == nullptr) return {};
    const CAnimationSetObj* project = document->GetAnimationSet();
    if (project == nullptr || !project->IsModified()) return {};
    const UT_String path = document->GetPrjFile().GetPath();
    if (path.empty() || !QFileInfo(UT_QStringFromWString(path)).isFile()) return {};
    return path;
}

constexpr int kFirstButton = 1;  // what the message box answers for its first button

}  // namespace

void JyxApplication::OnUpdateFileRevert(GUT_CmdUI* ui) {
    if (ui != nullptr) ui->Enable(!RevertablePath(m_document.get()).empty());
}

void JyxApplication::OnFileRevert() {
    const UT_String path = RevertablePath(m_document.get());
    if (path.empty()) return;
    const UT_String question =
        UT_FormatWString(UT_GetLocalizedString("IDS_REVERT_TO_SAVED_QUESTION"), m_document->GetAnimationSet()->GetName());
    if (UT_ShowMessage(UT_MessageKind::Warning, UT_GetLocalizedString("IDS_TIP_fileReload"), question,
                       UT_GetLocalizedString("IDS_REVERT_TO_SAVED_REVERT"), u"Cancel") != kFirstButton)
        return;
    // The changes go without a further question; the saved scene is what the project's working
    // folder holds since the last save, and the project opens from it again.
    m_artLibraryCommands->SaveCatalogsOnClose();
    m_document.reset();
    m_backgroundFrame = nullptr;
    m_layoutFrame = nullptr;
    m_windowCommands->ShowApplicationTitle();
    m_fileToOpen = path;
    m_mainWindow->setCursor(Qt::WaitCursor);
    Post("OnFileOpenRegistered()");
}

void JyxApplication::OnReloadProject() {
    // Nothing was written for a reload yet.
    if (m_reloadRecord.sceneFile.empty()) return;
    if (!CloseDocument()) return;
    const JyxReloadInfo record = m_reloadRecord;
    m_document = MakeDocument();
    try {
        m_document->ReloadProject(record);
    } catch (const std::exception& error) {
        m_document.reset();
        ReportOpenFailure(record.projectFile.GetPath().empty() ? record.sceneFile : record.projectFile.GetPath(),
                          error);
        PostFallback();
    }
    m_mainWindow->unsetCursor();
}

void JyxApplication::OnFileClose() {
    if (CloseDocument()) Post("OnOpenProjectWizard()");
}

void JyxApplication::LoadMenus(const UT_String& file, QWidget* parent, UI_MenuMap& map) {
    map.clear();
    try {
        UI_LoadMenuDefinition(file, m_actionTable, parent, &map);
    } catch (const std::exception& error) {
        // A view without its context menu still works.
        map.clear();
        qWarning("the menus of %s were not loaded: %s", QString::fromStdU16String(file).toUtf8().constData(),
                 error.what());
    }
}

void JyxApplication::SetCoordinateFields(const QString& x, const QString& y) {
    if (m_xField != nullptr) m_xField->setText(x);
    if (m_yField != nullptr) m_yField->setText(y);
}

void JyxApplication::OnAppAbout() {
    if (activeModalWidget() != nullptr || activePopupWidget() != nullptr) return;
    SU_AboutDlg about(nullptr, QStringLiteral("aboutBox"), true,
                      UT_Config::FlagOr(kPlainDialogFlag, false) ? Qt::WindowFlags() : kPlainDialogFlags);
    about.exec();
}

void JyxApplication::OnShowPreferences() {
    if (!UT_Config::FlagOr(kPreferencesDialogFlag, false) || activeModalWidget() != nullptr || activePopupWidget() != nullptr) return;
    PR_PreferencesDlg dialog(PR_Preferences::Instance(), PR_PrefsRend::Instance(), PR_PrefsGUI::Instance(),
                             m_actionTable, m_mainWindow.get());
    if (dialog.Exec() != UI_DialogController::kResultAccepted) return;
    UT_TimeUnits& units = UT_TimeUnits::Instance();
    const int unit = units.GetMode();
    units.SetUnit(PR_Preferences::Instance().GetTimeMeasurementUnit());
    // The rulers and the frame headers count in the new unit.
    if (units.GetMode() != unit)
        for (QWidget* widget : m_mainWindow->findChildren<QWidget*>()) widget->update();
    m_onionCounts->ReloadOnionSkinSettings();
    if (m_document) m_panelBuilder->ApplyAppearance();
    // The canvases show the new settings.
    for (CScrollDrawView* host : GetCanvasHosts()) host->update();
}

void JyxApplication::ShowIntroductionDlg() {
    if (!m_mainWindow || !PR_Preferences::Instance().GetShowIntroductionDlg()) return;
    // The main window owns every introduction dialog made; the last is the one shown.
    auto* dialog = new SU_IntroductionDlg(m_mainWindow.get());
    m_introductionDialog = dialog;
    (void)RUX_ViewParser(dialog, dialog).Load(UT_QStringFromWString(UT_GetResourcePath(kIntroductionLayout)));
    dialog->ConnectButtons();
    dialog->setModal(true);
    if (!UT_Config::FlagOr(kPlainDialogFlag, false)) dialog->setWindowFlags(kPlainDialogFlags);
    if (dialog->exec() != SU_IntroductionDlg::kOpenSampleProject) return;
    // A missing sample is looked for where it belongs, so that the user learns which file is missing.
    UT_String sample = UT_GetResourcePath(kSampleProject);
    if (sample.empty()) sample = UT_GetResourcesFolder() + u"/" + kSampleProject;
    m_fileToOpen = UT_WStringFromQString(QDir::cleanPath(UT_QStringFromWString(sample)));
    m_mainWindow->setCursor(Qt::WaitCursor);
    Post("OnFileOpenRegistered()");
}

CAnimationSetObj* JyxApplication::GetProject() const {
    return m_document != nullptr ? m_document->GetAnimationSet() : nullptr;
}

bool JyxApplication::eventFilter(QObject* object, QEvent* event) {
    if (m_windowCommands != nullptr && m_windowCommands->FilterEvent(object, event)) return true;
    return QApplication::eventFilter(object, event);
}

void JyxApplication::WireColorButtons() {}

bool JyxApplication::SaveColorPots(const UT_String& /*path*/) { return false; }

void JyxApplication::LoadColorPots(const UT_String& /*path*/) {}

EX_ExportDialogInterface* JyxApplication::CreateExportDialog(QObject* /*parent*/, CAnimationSetObj* /*project*/,
                                                             QWidget* /*parentWidget*/) {
    return nullptr;
}

void JyxApplication::OnWelcomeFileChosen(const UT_String& /*file*/) {}

QWidget* JyxApplication::CreateWelcomeScreen(QWidget* /*mainWindow*/) { return nullptr; }

void JyxApplication::CreateNewProject() {}

void JyxApplication::OnEditCurrentColor() {}

void JyxApplication::OnHelp() { m_helpCommands->OnHelp(); }
