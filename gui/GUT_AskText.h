#pragma once
#include "platform/UT_String.h"

#include <functional>

class QWidget;

// The program's one-line text question: a modal dialog with a label, an edit holding the
// proposal and OK and Cancel. True when confirmed, text then holding the answer; text is left
// as it was on cancel. GUI thread only.
bool GUT_AskText(QWidget* parent, const UT_String& title, const UT_String& label, UT_String& text);

// The dialog behind GUT_AskText, replaceable for tests: (parent, title, label, in-out text)
// gives true when confirmed. An empty function puts the dialog back; returns the one replaced.
using GUT_AskTextFunction = std::function<bool(QWidget*, const UT_String&, const UT_String&, UT_String&)>;
GUT_AskTextFunction GUT_SetAskTextFunction(GUT_AskTextFunction function);
