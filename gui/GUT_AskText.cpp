/*
 * Asks through the installed function when there is one, and otherwise through Qt's input dialog,
 * converting the strings on the way in and out.
 */
#include "gui/GUT_AskText.h"

#include "platform/UT_QtString.h"

#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLineEdit>

#include <utility>

namespace {

// A local static is built on first use, so a replacement can be installed at any point of
// start-up.
GUT_AskTextFunction& askTextOverride() {
    static GUT_AskTextFunction function;
    return function;
}

}  // namespace

GUT_AskTextFunction GUT_SetAskTextFunction(GUT_AskTextFunction function) {
    return std::exchange(askTextOverride(), std::move(function));
}

bool GUT_AskText(QWidget* parent, const UT_String& title, const UT_String& label, UT_String& text) {
    if (const GUT_AskTextFunction& function = askTextOverride()) return function(parent, title, label, text);
    bool confirmed = false;
    const QString answer =
        QInputDialog::getText(parent, UT_QStringFromWString(title), UT_QStringFromWString(label), QLineEdit::Normal,
                              UT_QStringFromWString(text), &confirmed);
    // An empty answer that is confirmed still counts: text becomes empty and the result is true.
    if (confirmed) text = UT_WStringFromQString(answer);
    return confirmed;
}
