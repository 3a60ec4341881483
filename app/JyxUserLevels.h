#pragma once
#include "app/JyxCommandTarget.h"
#include <QtCore/QPointer>

class JyxApplication;
class QWidget;
struct GUT_CmdUI;

// The user levels and the welcome screen: the state without a project, the project wizard that
// leads back to it, and the step up to the next working level. The welcome screen is the edition's
// (the application's CreateWelcomeScreen); this program has none. Owned by the application; the
// command target "userLevels".
class JyxUserLevels : public JyxCommandTarget {
    Q_OBJECT

public:
    static constexpr const char* kObjectName = "userLevels";

    explicit JyxUserLevels(JyxApplication& application) : JyxCommandTarget(kObjectName), m_application(application) {}
    JyxUserLevels(const JyxUserLevels&) = delete;
    JyxUserLevels& operator=(const JyxUserLevels&) = delete;

    // The welcome screen of an edition; null in this program.
    [[nodiscard]] QWidget* GetWelcomeScreen() const { return m_welcomeScreen; }
    // Builds the welcome screen once, when the edition supplies one.
    void BuildWelcomeScreen();

public slots:
    // New Project with Settings: asks the new project's frame rate and camera size, then closes
    // the open project (asking to save it) and makes the new one with them; Cancel in either
    // question keeps the open project.
    void OnFileNewWizardIndirect();
    void OnOpenProjectWizard();
    // Raises the working level by one and reopens the project in the new level's layout.
    void OnGoToNextLevel();
    void OnUpdateGoToNextLevel(GUT_CmdUI* ui) const;
    void OnCreateNewProject();
    void OnOpenExistingFile();

private:
    JyxApplication& m_application;
    QPointer<QWidget> m_welcomeScreen;  // the central widget while it shows
};
