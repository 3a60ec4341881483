#pragma once
#include "platform/UT_MessageHandler.h"

// Shows messages in modal Qt message boxes parented to the main window: the critical icon
// for kind 0, the warning icon for kind 1, the information icon for any other; an empty
// title becomes configuration string 9. OK is always there; Cancel and Abort (also the
// Escape button) only when their labels are given; a given label replaces its button's
// text. Answers 1 for OK, 2 for the third button, 0 otherwise. main installs one for the run.
class GUT_MessageHandler : public UT_MessageHandler {
public:
    GUT_MessageHandler() = default;

    int ShowMessage(UT_MessageKind kind, const UT_String& title, const UT_String& text, const UT_String& firstButton,
                    const UT_String& secondButton, const UT_String& thirdButton) override;
    // Yes 1 (save), Cancel 0, No 2. Escape and the window's close button cancel, so that a
    // project is never closed unsaved by a key meant to step back. An empty message is the
    // localised "IDS_KWY_SAVE_CHANGES" with the document's name.
    int AskSaveChanges(QWidget* parent, const UT_String& documentName, const UT_String& furtherText) override;
    // One OK button and the don't-show-again check box; checked is the box's state however
    // the message was closed.
    int ShowMessageWithCheckBox(UT_MessageKind kind, const UT_String& text, bool& checked) override;
};
