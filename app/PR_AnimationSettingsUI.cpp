/*
 * Shows a project's frame rate and camera size in a form and turns an accepted edit into one
 * undoable command. EditProject fills the fields, runs the dialog, then reads them back and
 * compares them with the project. The validators restrict typing, but an empty field can still be
 * accepted, so the reading side deals with it too. The default button writes to the preferences
 * and leaves the project alone.
 */
#include "app/PR_AnimationSettingsUI.h"

#include "commands/DC_ChangeASPropertiesCommand.h"
#include "scene/CAnimationSetObj.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"

#include <QtGui/QIntValidator>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

constexpr char kForm[] = "forms/PR_AnimationSettingsDlg.ui";

void Write(QLineEdit* edit, std::int32_t value) {
    if (edit != nullptr) edit->setText(QString::number(value));
}

// Empty or non-numeric text also gives 0, which EditProject takes as "keep the project's value".
std::int32_t Read(const QLineEdit* edit) { return edit != nullptr ? edit->text().toInt() : 0; }

// Refuses a number above the top as it is typed; the plain integer validator lets one of as
// many digits as the top through as intermediate input.
class CappedIntValidator : public QIntValidator {
public:
    CappedIntValidator(int bottom, int top, QObject* parent) : QIntValidator(bottom, top, parent) {}

    // With a top of 120, an intermediate "999" is refused because 999 is above 120. An empty field
    // is no number and stays intermediate, so the user can clear it and type anew.
    State validate(QString& input, int& position) const override {
        const State state = QIntValidator::validate(input, position);
        if (state != Intermediate) return state;
        bool isNumber = false;
        // The validator's own locale reads the digits as the base class does, and the 64-bit type
        // holds numbers too long for an int.
        const qlonglong value = locale().toLongLong(input, &isNumber);
        return isNumber && value > top() ? Invalid : state;
    }
};

void Limit(QLineEdit* edit, int top) {
    // A line edit does not own its validator; making the edit its parent ties their lifetimes
    // together.
    if (edit != nullptr) edit->setValidator(new CappedIntValidator(1, top, edit));
}

}  // namespace

PR_AnimationSettingsUI::PR_AnimationSettingsUI(PR_Preferences& preferences, QWidget* parent)
    : UI_DialogController(parent, "Animation Settings"), m_preferences(&preferences) {
    // Without the form there are no fields to find or buttons to connect.
    if (!LoadForm(kForm, parent, true)) return;
    m_frameRateEdit = FindWidget<QLineEdit>("m_frameRateEdit");
    m_cameraWidthEdit = FindWidget<QLineEdit>("m_cameraWidthEdit");
    m_cameraHeightEdit = FindWidget<QLineEdit>("m_cameraHeightEdit");
    m_setAsDefaultButton = FindWidget<QPushButton>("m_setAsDefaultButton");
    Limit(m_frameRateEdit, kMaxFrameRate);
    Limit(m_cameraWidthEdit, kMaxCameraSize);
    Limit(m_cameraHeightEdit, kMaxCameraSize);
    if (m_setAsDefaultButton != nullptr)
        connect(m_setAsDefaultButton, &QPushButton::clicked, this, &PR_AnimationSettingsUI::OnSetAsDefault);
    (void)ConnectOKCancel(u"m_OKCancelButtons");
}

PR_AnimationSettingsUI::~PR_AnimationSettingsUI() = default;

void PR_AnimationSettingsUI::SetFrameRate(std::int32_t frameRate) { Write(m_frameRateEdit, frameRate); }
void PR_AnimationSettingsUI::SetCameraWidth(std::int32_t width) { Write(m_cameraWidthEdit, width); }
void PR_AnimationSettingsUI::SetCameraHeight(std::int32_t height) { Write(m_cameraHeightEdit, height); }
std::int32_t PR_AnimationSettingsUI::GetFrameRate() const { return Read(m_frameRateEdit); }
std::int32_t PR_AnimationSettingsUI::GetCameraWidth() const { return Read(m_cameraWidthEdit); }
std::int32_t PR_AnimationSettingsUI::GetCameraHeight() const { return Read(m_cameraHeightEdit); }

// Takes effect on the click, not on OK, so cancelling the dialog afterwards does not take the
// stored defaults back.
void PR_AnimationSettingsUI::OnSetAsDefault() {
    m_preferences->SetFrameRate(GetFrameRate());
    m_preferences->SetCameraWidth(GetCameraWidth());
    m_preferences->SetCameraHeight(GetCameraHeight());
}

bool PR_AnimationSettingsUI::EditProject(CAnimationSetObj& project, PR_Preferences& preferences, QWidget* parent) {
    PR_AnimationSettingsUI dialog(preferences, parent);
    dialog.SetFrameRate(project.GetFrameRate());
    dialog.SetCameraWidth(project.GetCameraWidth());
    dialog.SetCameraHeight(project.GetCameraHeight());
    // The result tells whether the dialog was accepted, not whether anything changed.
    if (dialog.Exec() != kResultAccepted) return false;
    // An emptied field would give the project no frame rate or an empty camera: it keeps its value.
    const auto orKept = [](std::int32_t typed, std::int32_t kept) { return typed >= 1 ? typed : kept; };
    // For a project at 24 frames and 1920 by 1080, clearing the rate and typing a width of 1280
    // gives 0, 1280 and 1080 from the fields, and 24, 1280 and 1080 after this step.
    const std::int32_t frameRate = orKept(dialog.GetFrameRate(), project.GetFrameRate());
    const std::int32_t width = orKept(dialog.GetCameraWidth(), project.GetCameraWidth());
    const std::int32_t height = orKept(dialog.GetCameraHeight(), project.GetCameraHeight());
    // OK on the values the project has changes nothing: no undo step, nothing to save.
    if (frameRate == project.GetFrameRate() && width == project.GetCameraWidth() && height == project.GetCameraHeight())
        return true;
    // One command carries all three values, so a single undo step covers the whole edit.
    DC_ChangeASPropertiesCommand change(&project, frameRate, width, height);
    if (UT_CommandHistory* history = project.GetCommandHistory())
        (void)history->Execute(change, UT_GetLocalizedString("IDS_CHANGE_AS_PROPERTIES"));
    return true;
}
