#pragma once
#include "platform/UT_MessageHandler.h"

// Shows messages in modal Qt message boxes: the critical icon for kind 0, the warning icon
// for kind 1, the information icon for any other; an empty title becomes configuration
// string 9. OK is always there; Cancel and Abort (also the Escape button) only when their
// labels are given; a given label replaces its button's text. Answers 1 for OK, 2 for the
// third button, 0 otherwise.
class GUT_MessageHandler : public UT_MessageHandler {
public:
    GUT_MessageHandler() = default;

    int ShowMessage(UT_MessageKind kind, const UT_String& title, const UT_String& text, const UT_String& firstButton,
                    const UT_String& secondButton, const UT_String& thirdButton) override;
};
