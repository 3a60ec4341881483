#pragma once
#include "tests/app/AppTestSupport.h"

#include "render/views/CScrollDrawView.h"

#include "platform/GUT_CmdUI.h"

#include <QtWidgets/QWidget>

// A run of the program with its new project, stepped through the user levels.
class ProjectLevels : public AppProjectTest {
protected:
    [[nodiscard]] bool Enabled(int level) {
        application->SetUserLevel(level);
        GUT_CmdUI ui;
        ui.Enable(false);
        application->OnUpdateGoToNextLevel(&ui);
        return ui.enabled;
    }
    [[nodiscard]] int HostCount() const {
        return static_cast<int>(application->GetMainWindow()->centralWidget()->findChildren<CScrollDrawView*>().size());
    }
};
