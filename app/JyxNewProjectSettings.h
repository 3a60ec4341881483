#pragma once
#include <cstdint>
#include <optional>

class CAnimationSetObj;
class PR_Preferences;
class QWidget;

// "New Project with Settings": the frame rate and camera size a new project starts with, asked
// in the animation settings dialog before the open project closes, so that Cancel leaves
// everything as it was. The application makes the project between Ask and Apply.
class JyxNewProjectSettings {
public:
    struct Values {
        std::int32_t frameRate = 0;
        std::int32_t cameraWidth = 0;
        std::int32_t cameraHeight = 0;
        bool operator==(const Values&) const = default;
    };

    // Runs the dialog modally over the new-project settings of the preferences (not owned);
    // on OK the values typed (a field left empty keeps the preferences' value), on Cancel none.
    [[nodiscard]] static std::optional<Values> Ask(PR_Preferences& preferences, QWidget* parent);
    // Gives a project just made the values as part of making it: no undo step.
    static void Apply(const Values& values, CAnimationSetObj& project);
};
