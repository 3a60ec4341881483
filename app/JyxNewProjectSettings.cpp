/*
 * Fills the modal settings dialog from the preferences, turns an accepted dialog into a set of
 * values, and later writes them into a project by running the property-change command once.
 */
#include "app/JyxNewProjectSettings.h"

#include "app/PR_AnimationSettingsUI.h"

#include "commands/DC_ChangeASPropertiesCommand.h"
#include "scene/CAnimationSetObj.h"

#include "platform/PR_Preferences.h"

std::optional<JyxNewProjectSettings::Values> JyxNewProjectSettings::Ask(PR_Preferences& preferences, QWidget* parent) {
    PR_AnimationSettingsUI dialog(preferences, parent);
    dialog.SetFrameRate(preferences.GetFrameRate());
    dialog.SetCameraWidth(preferences.GetCameraWidth());
    dialog.SetCameraHeight(preferences.GetCameraHeight());
    if (dialog.Exec() != PR_AnimationSettingsUI::kResultAccepted) return std::nullopt;
    // Only the lower bound is tested, field by field: 0 typed over a kept 24 gives 24, while 1
    // typed gives 1. A result below 1 is possible only when the preference itself is below 1.
    const auto orKept = [](std::int32_t typed, std::int32_t kept) { return typed >= 1 ? typed : kept; };
    return Values{orKept(dialog.GetFrameRate(), preferences.GetFrameRate()),
                  orKept(dialog.GetCameraWidth(), preferences.GetCameraWidth()),
                  orKept(dialog.GetCameraHeight(), preferences.GetCameraHeight())};
}

void JyxNewProjectSettings::Apply(const Values& values, CAnimationSetObj& project) {
    DC_ChangeASPropertiesCommand change(&project, values.frameRate, values.cameraWidth, values.cameraHeight);
    // The inverse is dropped: the settings belong to the project from its start.
    (void)change.Execute();
}
