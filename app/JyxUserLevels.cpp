#include "app/JyxUserLevels.h"

#include "app/JyxApplication.h"
#include "app/JyxNewProjectSettings.h"
#include "app/JyxMenuBar.h"
#include "gui/RUX_ViewParser.h"
#include "gui/command/GUT_KeyPressValidator.h"
#include "scene/document/JyxDocument.h"

#include "platform/GUT_CmdUI.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"

#include <QtWidgets/QWidget>

#include <optional>

namespace {

constexpr char16_t kWelcomeLayout[] = u"Styles/wsLayout.xml";

}  // namespace

void JyxUserLevels::OnFileNewWizardIndirect() {
    if (QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr) return;
    // Asked first, so that Cancel leaves the open project as it was.
    const std::optional<JyxNewProjectSettings::Values> settings =
        JyxNewProjectSettings::Ask(PR_Preferences::Instance(), m_application.GetMainWindow());
    if (!settings.has_value() || !m_application.CloseDocument()) return;
    m_application.OnFileNewIndirect();
    JyxDocument* document = m_application.GetDocument();
    if (document != nullptr && document->GetAnimationSet() != nullptr)
        JyxNewProjectSettings::Apply(*settings, *document->GetAnimationSet());
}

void JyxUserLevels::OnOpenProjectWizard() {
    if (m_welcomeScreen.isNull()) BuildWelcomeScreen();
    // Without a welcome screen the working level stays, so that New and Open lead back to a
    // window with views; only a welcome screen is the level without a project.
    if (!m_welcomeScreen.isNull()) m_application.SetUserLevel(0);
    m_application.GetMenuBar().BuildMenuBar();
    if (!m_welcomeScreen.isNull()) {
        m_welcomeScreen->hide();
        m_application.GetMainWindow()->setCentralWidget(m_welcomeScreen);
        m_welcomeScreen->show();
    }
    // The shortcut actions follow the closed project at once, not at the next key.
    GUT_KeyPressValidator::Instance()->validate();
}

void JyxUserLevels::OnGoToNextLevel() {
    JyxDocument* document = m_application.GetDocument();
    if (document == nullptr || !document->CanClose()) return;
    int level = 0;
    if (m_application.GetUserLevel() == 1)
        level = 2;
    else if (m_application.GetUserLevel() == 2)
        level = 3;
    else
        return;
    m_application.SetUserLevel(level);
    m_application.ReloadCurrentDocument();
}

void JyxUserLevels::OnUpdateGoToNextLevel(GUT_CmdUI* ui) const {
    if (ui != nullptr) ui->Enable(m_application.GetUserLevel() != 3);
}

void JyxUserLevels::OnCreateNewProject() { m_application.CreateNewProject(); }

void JyxUserLevels::OnOpenExistingFile() {
    // Only a welcome screen picks files; this program has none.
    if (m_welcomeScreen.isNull()) return;
}

void JyxUserLevels::BuildWelcomeScreen() {
    JyxMainWindow* window = m_application.GetMainWindow();
    if (window == nullptr) return;
    m_welcomeScreen = m_application.CreateWelcomeScreen(window);
    if (m_welcomeScreen.isNull()) return;
    const QString layout = UT_QStringFromWString(UT_GetResourcePath(kWelcomeLayout));
    (void)RUX_ViewParser(m_welcomeScreen, m_welcomeScreen).Load(layout);
    // The screen's signals go to the application's command slots.
    QObject::connect(m_welcomeScreen, SIGNAL(FileSelected()), this, SLOT(OnOpenExistingFile()));
    QObject::connect(m_welcomeScreen, SIGNAL(CreateNewProject()), this, SLOT(OnCreateNewProject()));
    m_welcomeScreen->setAutoFillBackground(true);
    m_welcomeScreen->hide();
}
