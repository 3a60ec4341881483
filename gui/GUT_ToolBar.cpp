/*
 * Both constructors end in Register, which names the toolbar, adds it to the shared list of action
 * targets and docks it in the main window, if there is one; the slots then show, hide or report
 * it.
 */
#include "gui/GUT_ToolBar.h"

#include "gui/command/GUT_ActionTargetList.h"

#include "platform/GUT_CmdUI.h"

#include <QtWidgets/QMainWindow>

GUT_ToolBar::GUT_ToolBar(QMainWindow* mainWindow, const QString& name) : QToolBar(mainWindow) {
    Register(mainWindow, name);
}

GUT_ToolBar::GUT_ToolBar(const QString& title, QMainWindow* mainWindow, const QString& name)
    : QToolBar(title, mainWindow) {
    Register(mainWindow, name);
}

void GUT_ToolBar::Register(QMainWindow* mainWindow, const QString& name) {
    // The name is set first, as the toolbar is registered under it.
    setObjectName(name);
    GUT_ActionTargetList::Instance()->AddTarget(this);
    if (mainWindow != nullptr) mainWindow->addToolBar(this);
}

void GUT_ToolBar::UpdateShowToolBar(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    ui->Enable(true);
    ui->SetCheck(isVisible(), true);
}

void GUT_ToolBar::LoadPosition() {}

void GUT_ToolBar::SavePosition() {}

void GUT_ToolBar::OnShowToolBar() {
    if (!isVisible()) {
        show();
        raise();
    } else if (isMinimized()) {
        // Qt counts a minimised window as visible, so without this case it would be hidden instead
        // of restored.
        showNormal();
        raise();
    } else {
        hide();
    }
}

void GUT_ToolBar::OnUpdateShowToolBar(GUT_CmdUI* ui) { UpdateShowToolBar(ui); }

void GUT_ToolBar::TrackOrientation(Qt::Orientation) {}
