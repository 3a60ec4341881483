/*
 * Turns a caught exception's text, read as UTF-8, into a debug line and, for a failed command,
 * also into a message to the user.
 */
#include "gui/command/detail/reportCommandFailure.h"

#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"

#include <QtCore/QDebug>
#include <QtCore/QString>

void reportCommandFailure(const std::exception& failure) {
    const QString text = QString::fromUtf8(failure.what());
    qWarning().noquote() << text;
    UT_ShowError(UT_WStringFromQString(text));
}

void reportValidationFailure(const std::exception& failure) {
    qWarning().noquote() << QString::fromUtf8(failure.what());
}
