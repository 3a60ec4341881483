#pragma once
#include <string>

// Moves of one file-system entry between UTF-8 paths; each returns 0 or an errno value.
// Between file systems a regular file is copied and the source deleted; a folder is not
// moved across (EXDEV).

// Fails with EEXIST when to exists, also on file systems that cannot refuse a replacement
// by themselves.
int moveWithoutReplacing(const std::string& from, const std::string& to);
// Replaces an existing file at to.
int moveReplacing(const std::string& from, const std::string& to);
