#pragma once
#include "gui/UI_DialogController.h"

#include <cstdint>

class CAnimationSetObj;
class PR_Preferences;
class QLineEdit;
class QPushButton;
class QWidget;

// The controller of the small modal dialog of a project's frame rate and camera size. The
// caller fills the three fields, runs the dialog and reads them back; the set-as-default
// button copies them into the preferences (not owned), where they become the settings of
// every new project, and neither closes the dialog nor is undone by Cancel.
class PR_AnimationSettingsUI : public UI_DialogController {
    Q_OBJECT

public:
    static constexpr std::int32_t kMaxFrameRate = 100;
    static constexpr std::int32_t kMaxCameraSize = 2048;

    PR_AnimationSettingsUI(PR_Preferences& preferences, QWidget* parent);
    ~PR_AnimationSettingsUI() override;

    // The animation-properties command: runs the dialog over the project's frame rate and
    // camera size, parented to the window; on OK changes the project through one undoable
    // command (a field left empty keeps the project's value; values the project already has
    // make no command). True when the dialog was accepted.
    static bool EditProject(CAnimationSetObj& project, PR_Preferences& preferences, QWidget* parent);

    void SetFrameRate(std::int32_t frameRate);
    void SetCameraWidth(std::int32_t width);
    void SetCameraHeight(std::int32_t height);
    // The field's integer; 0 when it holds no number.
    [[nodiscard]] std::int32_t GetFrameRate() const;
    [[nodiscard]] std::int32_t GetCameraWidth() const;
    [[nodiscard]] std::int32_t GetCameraHeight() const;

public slots:
    void OnSetAsDefault();

private:
    PR_Preferences* m_preferences;
    QLineEdit* m_frameRateEdit = nullptr;
    QLineEdit* m_cameraWidthEdit = nullptr;
    QLineEdit* m_cameraHeightEdit = nullptr;
    QPushButton* m_setAsDefaultButton = nullptr;
};
