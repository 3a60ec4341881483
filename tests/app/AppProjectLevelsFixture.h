#pragma once
#include "tests/app/AppTestSupport.h"

#include "render/views/CScrollDrawView.h"

#include "platform/GUT_CmdUI.h"
#include "app/JyxUserLevels.h"

#include <QtCore/QStringList>
#include <QtGui/QAction>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QWidget>

// The titles of the menu bar's menus, in order.
inline QStringList Titles(const QMenuBar* bar) {
    QStringList titles;
    for (const QAction* entry : bar->actions()) titles << entry->text();
    return titles;
}

// A run of the program with its new project, stepped through the user levels.
class ProjectLevels : public AppProjectTest {
protected:
    [[nodiscard]] bool Enabled(int level) {
        application->SetUserLevel(level);
        GUT_CmdUI ui;
        ui.Enable(false);
        application->GetUserLevels().OnUpdateGoToNextLevel(&ui);
        return ui.enabled;
    }
    [[nodiscard]] int HostCount() const {
        return static_cast<int>(application->GetMainWindow()->centralWidget()->findChildren<CScrollDrawView*>().size());
    }
};
