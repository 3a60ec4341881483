/*
 * Reinterprets QChar and char16_t, both 16-bit units, and passes explicit lengths, so neither copy
 * needs a terminating NUL.
 */
#include "platform/UT_QtString.h"

UT_String UT_WStringFromQString(const QString& text) {
    return UT_String(reinterpret_cast<const char16_t*>(text.constData()), static_cast<std::size_t>(text.size()));
}

QString UT_QStringFromWString(const UT_String& text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}
