#pragma once
#include "platform/UT_String.h"

class QWidget;

// Kind of a message, as the handler shows it.
enum class UT_MessageKind : int { Critical = 0, Warning = 1, Information = 2 };

// How code below the user interface reports to the user. The user interface implements it
// with message boxes; an importer may put a collector in its place for a while. One handler
// is current at a time (see UT_MessageHandlerScope); the handlers belong to whoever made them.
class UT_MessageHandler {
public:
    virtual ~UT_MessageHandler() = default;

    // Shows a message and returns the number of the button pressed. An empty title means the
    // default title; an empty label means there is no such button.
    virtual int ShowMessage(UT_MessageKind kind, const UT_String& title, const UT_String& text,
                            const UT_String& firstButton, const UT_String& secondButton,
                            const UT_String& thirdButton) = 0;
    // Whether the changes of a document are to be saved: 1 save, 2 discard, 0 cancel.
    // This base answers 2.
    virtual int AskSaveChanges(QWidget* parent, const UT_String& documentName, const UT_String& furtherText);
    // Shows a message with a check box that silences it in future; checked tells whether the
    // box was ticked. This base shows the text through ShowMessage, with no title and no
    // buttons, and reports the box as not ticked.
    virtual int ShowMessageWithCheckBox(UT_MessageKind kind, const UT_String& text, bool& checked);

    // The current handler; null when none is (then nothing is shown).
    [[nodiscard]] static UT_MessageHandler* GetCurrent() noexcept;

protected:
    UT_MessageHandler() = default;
    UT_MessageHandler(const UT_MessageHandler&) = default;
    UT_MessageHandler& operator=(const UT_MessageHandler&) = default;

private:
    friend class UT_MessageHandlerScope;
    static void SetCurrent(UT_MessageHandler* handler) noexcept;
};

// The message functions everything calls. Without a current handler they show nothing and
// return 0 (UT_AskSaveChanges: 0, cancel). GUI thread only.

// Whether the label is one the handler gets localised: "Yes", "No", "OK", "Cancel",
// "Abort", "Retry" (exact comparison).
[[nodiscard]] bool UT_IsStandardButtonLabel(const UT_String& label);
// Standard labels are replaced by their text in the default string table first.
int UT_ShowMessage(UT_MessageKind kind, const UT_String& title, const UT_String& text,
                   const UT_String& firstButton = {}, const UT_String& secondButton = {},
                   const UT_String& thirdButton = {});
int UT_ShowWarning(const UT_String& text);
int UT_ShowError(const UT_String& text);
int UT_AskSaveChanges(QWidget* parent, const UT_String& documentName, const UT_String& furtherText);

// Messages the user may silence, by message key. The silenced keys are kept in the user's
// preferences, group "AnnoyingMessage", one integer per key (1 silenced; missing shown).
[[nodiscard]] bool UT_IsMessageEnabled(const UT_String& messageKey);
void UT_DisableMessage(const UT_String& messageKey);
// Shows every message again, the notices of UT_ShowSilenceableNotice included.
void UT_ResetDisabledMessages();
// packedKey: the resource key, a NUL and the table name, such as "IDS_REMOVE_SOUND\0DS_Strings";
// the resource key is also the message key. Nothing happens when the message is silenced;
// otherwise its text is shown as information with the silencing check box.
void UT_ShowSilenceableMessage(const char* packedKey);
// A notice about what a tool just did (its strokes are drawn only while strokes are shown, say):
// shown as UT_ShowSilenceableMessage shows it, but at most once per key in a run of the
// program, so that it does not interrupt every stroke after the user has read it. Only a shown
// notice counts: without a current handler it is shown the next time.
void UT_ShowSilenceableNotice(const char* packedKey);
