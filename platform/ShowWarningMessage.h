#pragma once
#include "platform/UT_String.h"

// Tells the user that something has finished or could not be done: the text, already
// localised by the caller, as an information message with the default title and a single
// OK button. Returns when the message is closed; at once when no message handler is current.
void ShowWarningMessage(const UT_String& text);
