#pragma once
#include "platform/UT_String.h"

// The program's temporary folder, ending in "/": configuration string 1, or this process's
// own temporary folder while no configuration is installed. Empty when neither exists.
[[nodiscard]] UT_String programTempFolder();
// A new unique identifier in Qt's text form: "{" 8-4-4-4-12 hexadecimal digits "}".
[[nodiscard]] UT_String newBracedUuid();
