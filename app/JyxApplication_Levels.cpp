#include "app/JyxApplication.h"

#include "gui/RUX_ViewParser.h"
#include "gui/command/GUT_KeyPressValidator.h"
#include "scene/document/JyxDocument.h"
#include "scene/document/JyxOpenError.h"

#include "platform/GUT_CmdUI.h"
#include "platform/UT_Config.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"

#include <QtWidgets/QWidget>

#include <exception>

namespace {

constexpr std::int32_t kTitleString = 9;  // configuration: the product's title
constexpr char16_t kWelcomeLayout[] = u"Styles/wsLayout.xml";

}  // namespace

void JyxApplication::OnFileNew() { Post("OnFileNewIndirect()"); }

void JyxApplication::OnFileNewWizard() { Post("OnFileNewWizardIndirect()"); }

void JyxApplication::OnFileOpen() { Post("OnFileOpenIndirect()"); }

void JyxApplication::OnFileNewWizardIndirect() {
    if (activeModalWidget() != nullptr || activePopupWidget() != nullptr) return;
    if (!CloseDocument()) return;
    ShowApplicationTitle();
    OnOpenProjectWizard();
}

void JyxApplication::OnOpenProjectWizard() {
    if (m_welcomeScreen.isNull()) BuildWelcomeScreen();
    // Without a welcome screen the working level stays, so that New and Open lead back to a
    // window with views; only a welcome screen is the level without a project.
    if (!m_welcomeScreen.isNull()) SetUserLevel(0);
    BuildMenuBar();
    if (!m_welcomeScreen.isNull()) {
        m_welcomeScreen->hide();
        m_mainWindow->setCentralWidget(m_welcomeScreen);
        m_welcomeScreen->show();
    }
    // The shortcut actions follow the closed project at once, not at the next key.
    GUT_KeyPressValidator::Instance()->validate();
}

void JyxApplication::OpenLastDocuement() { OpenRecent(0); }

void JyxApplication::ReloadCurrentDocument() {
    if (!m_document || !m_document->SaveForReload(m_reloadRecord)) return;
    // The reload copy holds the changes: the document goes without a question, its views with it.
    m_document.reset();
    m_backgroundFrame = nullptr;
    m_layoutFrame = nullptr;
    ShowApplicationTitle();
    Post("OnReloadProject()");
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

void JyxApplication::OnGoToNextLevel() {
    if (!m_document || !m_document->CanClose()) return;
    int level = 0;
    if (m_userLevel == 1) level = 2;
    else if (m_userLevel == 2) level = 3;
    else return;
    SetUserLevel(level);
    ReloadCurrentDocument();
}

void JyxApplication::OnUpdateGoToNextLevel(GUT_CmdUI* ui) {
    if (ui != nullptr) ui->Enable(m_userLevel != 3);
}

void JyxApplication::OnCreateNewProject() { CreateNewProject(); }

void JyxApplication::OnOpenExistingFile() {
    // Only a welcome screen picks files; this program has none.
    if (m_welcomeScreen.isNull()) return;
}

void JyxApplication::BuildWelcomeScreen() {
    if (!m_mainWindow) return;
    m_welcomeScreen = CreateWelcomeScreen(m_mainWindow.get());
    if (m_welcomeScreen.isNull()) return;
    const QString layout = UT_QStringFromWString(UT_GetResourcePath(kWelcomeLayout));
    (void)RUX_ViewParser(m_welcomeScreen, m_welcomeScreen).Load(layout);
    connect(m_welcomeScreen, SIGNAL(FileSelected()), this, SLOT(OnOpenExistingFile()));
    connect(m_welcomeScreen, SIGNAL(CreateNewProject()), this, SLOT(OnCreateNewProject()));
    m_welcomeScreen->setAutoFillBackground(true);
    m_welcomeScreen->hide();
}

void JyxApplication::OnWelcomeFileChosen(const UT_String& /*file*/) {}

QWidget* JyxApplication::CreateWelcomeScreen(QWidget* /*mainWindow*/) { return nullptr; }

void JyxApplication::CreateNewProject() {}

void JyxApplication::ShowApplicationTitle() {
    const UT_Config* config = UT_Config::Instance();
    m_mainWindow->setWindowTitle(config != nullptr ? UT_QStringFromWString(config->GetString(kTitleString))
                                                   : applicationName());
}
