#pragma once
#include "platform/UT_String.h"

#include <QtCore/QString>

// Copies between Qt strings and ours: the UTF-16 units one to one, embedded NULs included,
// with no normalisation or conversion of any kind.
[[nodiscard]] UT_String UT_WStringFromQString(const QString& text);
[[nodiscard]] QString UT_QStringFromWString(const UT_String& text);
