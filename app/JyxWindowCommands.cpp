/*
 * Runs the window commands against whatever window, document and project the host reports at the
 * moment of the call, so no pointer to them is kept here. What does persist between calls sits in
 * guarded pointers that turn null when their object dies: OnContextHelp stores the focus widget
 * that FilterEvent later restores, and the camera chooser lives from its first request until its
 * release. The animation settings go through the replacement dialog when one is set, otherwise
 * through PR_AnimationSettingsUI.
 */
#include "app/JyxWindowCommands.h"

#include "app/JyxMainWindow.h"
#include "app/JyxWindowHost.h"
#include "app/PR_AnimationSettingsUI.h"
#include "app/detail/appConfig.h"
#include "commands/DC_ChangeASPropertiesCommand.h"
#include "render/views/CameraListWidget.h"
#include "scene/CAnimationSetObj.h"

#include "platform/GUT_CmdUI.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_Config.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QWindowStateChangeEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QWhatsThis>

JyxWindowCommands::JyxWindowCommands(JyxWindowHost& host)
    : JyxCommandTarget(kObjectName), m_host(host) {}

JyxWindowCommands::~JyxWindowCommands() = default;

// The configured title comes first; without a configuration, Qt's application name stands in for
// it.
UT_String JyxWindowCommands::GetApplicationName() const {
    const UT_Config* config = UT_Config::Instance();
    return config != nullptr ? config->GetString(app_detail::kTitleString)
                             : UT_WStringFromQString(QCoreApplication::applicationName());
}

void JyxWindowCommands::UpdateWindowTitle() {
    JyxMainWindow* window = m_host.GetMainWindow();
    if (window == nullptr) return;
    UT_String title = GetApplicationName();
    const CAnimationSetObj* project = m_host.GetProject();
    // With the application name "Studio" and a project "Walk" the title is "Studio - Walk"; an
    // unnamed project leaves "Studio" with no trailing dash.
    if (project != nullptr && !project->GetName().empty()) title += u" - " + project->GetName();
    window->setWindowTitle(UT_QStringFromWString(title));
}

void JyxWindowCommands::ShowApplicationTitle() {
    const UT_Config* config = UT_Config::Instance();
    // Precondition: the main window exists, as the pointer is used without a test.
    m_host.GetMainWindow()->setWindowTitle(
        config != nullptr ? UT_QStringFromWString(config->GetString(app_detail::kTitleString))
                          : QCoreApplication::applicationName());
}

void JyxWindowCommands::ToggleWindowVisibility(QWidget* widget) {
    if (widget == nullptr) return;
    // isHidden is true only for a widget that is itself hidden, not for one that is out of sight
    // because its parent is.
    if (widget->isHidden()) {
        widget->show();
        widget->raise();
    } else if (widget->isMinimized()) {
        // A plain show would leave the widget minimised.
        widget->showNormal();
        widget->raise();
    } else {
        widget->hide();
    }
}

void JyxWindowCommands::OnShowStatusBar() {
    if (JyxMainWindow* window = m_host.GetMainWindow()) ToggleWindowVisibility(window->statusBar());
}

void JyxWindowCommands::OnUpdateShowStatusBar(GUT_CmdUI* ui) const {
    const UT_String label = UT_GetLocalizedString("IDS_STATUSBAR");
    (void)ui->SetCheck(false, false);
    const JyxMainWindow* window = m_host.GetMainWindow();
    // findChild only searches, so refreshing the menu item creates no status bar.
    const QStatusBar* status = window != nullptr ? window->findChild<QStatusBar*>() : nullptr;
    if (status != nullptr) {
        ui->Enable(true);
        // The text names what choosing the item would do, so a visible bar gets the hide wording.
        ui->text = UT_FormatWString(
            UT_GetLocalizedString(status->isVisible() ? "IDS_COMMON_SHOWHIDE_HIDE" : "IDS_COMMON_SHOWHIDE_SHOW"),
            label);
    } else {
        ui->text = UT_FormatWString(UT_GetLocalizedString("IDS_COMMON_SHOWHIDE_SHOW"), label);
        ui->Enable(false);
    }
}

bool JyxWindowCommands::FilterEvent(QObject* object, QEvent* event) {
    // The bubble's class is private to Qt, so it can be recognised only by its class name.
    if (event->type() == QEvent::Hide && object->inherits("QWhatsThat")) {
        // The bubble closed: the focus goes back where it was, even when a click moved it.
        if (QWidget* widget = m_whatsThisFocus) {
            // setFocus has no effect on a widget that already holds the focus; clearing it first
            // makes the return a real focus change.
            widget->clearFocus();
            widget->setFocus();
        }
        // Used once: a later bubble restores nothing unless OnContextHelp has stored a widget
        // again.
        m_whatsThisFocus = nullptr;
        return true;
    }
    const JyxMainWindow* window = m_host.GetMainWindow();
    if (event->type() == QEvent::WindowStateChange && window != nullptr && object == window) {
        const auto* change = static_cast<const QWindowStateChangeEvent*>(event);
        QWidget* modal = QApplication::activeModalWidget();
        // Only the step out of the minimised state counts, for example from minimised to
        // maximised. The event is not taken, so the window still handles it.
        if (modal != nullptr && change->oldState() == Qt::WindowMinimized &&
            window->windowState() != Qt::WindowMinimized)
            modal->showNormal();
    }
    return false;
}

void JyxWindowCommands::OnContextHelp() {
    // Read before the mode starts. It may be null, and then FilterEvent has no focus to restore.
    m_whatsThisFocus = QApplication::focusWidget();
    QWhatsThis::enterWhatsThisMode();
}

CameraListWidgetWin* JyxWindowCommands::GetCameraListWidget() {
    const JyxMainWindow* window = m_host.GetMainWindow();
    // The pointer is null before the first request and again after a release, so either case
    // builds a new chooser; an existing one is returned whatever the window's state.
    if (m_cameraList == nullptr && window != nullptr && !window->children().isEmpty())
        m_cameraList = new CameraListWidgetWin(nullptr, QCoreApplication::instance());
    return m_cameraList;
}

// Deleting clears the guarded pointer by itself, and a second call deletes null, which does
// nothing.
void JyxWindowCommands::ReleaseCameraListWidget() { delete m_cameraList.data(); }

void JyxWindowCommands::OnTracing() {}

void JyxWindowCommands::OnUpdateTracing(GUT_CmdUI* /*ui*/) const {}

void JyxWindowCommands::OnSwitchFileFormat() {}

void JyxWindowCommands::OnSaveGlobalTemplates() {}

void JyxWindowCommands::OnUpdateSaveGlobalTemplates(GUT_CmdUI* /*ui*/) const {}

void JyxWindowCommands::OnMinimizeWindow() {
    // OnUpdateMinimizeWindow tests the same two conditions; keep them in step.
    if (QApplication::activePopupWidget() != nullptr) return;
    if (QWidget* window = QApplication::activeWindow()) window->showMinimized();
}

void JyxWindowCommands::OnUpdateMinimizeWindow(GUT_CmdUI* ui) const {
    ui->Enable(QApplication::activeWindow() != nullptr && QApplication::activePopupWidget() == nullptr);
}

void JyxWindowCommands::OnBringAllToFront() {}

void JyxWindowCommands::OnShowAnimProperties() {
    CAnimationSetObj* project = m_host.GetProject();
    if (project == nullptr) return;
    // EditProject compares and records the values itself, so this path ends here.
    if (!m_animPropertiesDialog) {
        (void)PR_AnimationSettingsUI::EditProject(*project, PR_Preferences::Instance(), m_host.GetMainWindow());
        return;
    }
    // The dialog gets these by reference: they go in as the starting values and come back as the
    // chosen ones.
    int rate = project->GetFrameRate();
    int width = project->GetCameraWidth();
    int height = project->GetCameraHeight();
    if (!m_animPropertiesDialog(m_host.GetMainWindow(), rate, width, height)) return;
    if (rate == project->GetFrameRate() && width == project->GetCameraWidth() && height == project->GetCameraHeight())
        return;  // the values the project has: nothing to record or to save
    DC_ChangeASPropertiesCommand change(project, rate, width, height);
    (void)project->GetCommandHistory()->Execute(change, UT_GetLocalizedString("IDS_CHANGE_AS_PROPERTIES"));
}

void JyxWindowCommands::OnUpdateShowAnimProperties(GUT_CmdUI* ui) const {
    ui->Enable(m_host.GetDocument() != nullptr);
}
