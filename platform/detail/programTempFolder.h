#pragma once
#include "platform/UT_String.h"

// A new unique identifier in Qt's text form: "{" 8-4-4-4-12 hexadecimal digits "}".
[[nodiscard]] UT_String newBracedUuid();
