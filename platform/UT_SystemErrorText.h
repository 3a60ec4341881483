#pragma once
#include "platform/UT_String.h"

// What a failed file operation's errno means to the user, as a sentence of its own: no space
// left (ENOSPC, EDQUOT), no permission (EACCES, EPERM), a read-only disk (EROFS), else the
// system's own text. 0 gives the text of an unknown cause.
[[nodiscard]] UT_String UT_SystemErrorText(int systemError);
