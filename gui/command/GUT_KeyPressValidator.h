#pragma once
#include "gui/command/GUT_IdleTimeValidator.h"

// Keeps the actions that have a keyboard shortcut current: schedules one validation pass after
// a key press or a shortcut event, unless it goes to a line edit or a widget grabs the
// keyboard, so that the enabled state a shortcut meets is fresh. Same coalescing as its base.
// One instance, made on first use and kept until the process ends. GUI thread only.
class GUT_KeyPressValidator : public GUT_IdleTimeValidator {
    Q_OBJECT
public:
    [[nodiscard]] static GUT_KeyPressValidator* Instance();

protected:
    GUT_KeyPressValidator() = default;

    bool eventFilter(QObject* watched, QEvent* event) override;
};
