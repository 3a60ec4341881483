#pragma once
#include "platform/UT_String.h"

#include <cstddef>
#include <cstdint>

// Appends the UTF-8 text of the version-31 string encoding to `text`, decoded leniently as
// those files were written: the lead byte alone says how many bytes follow (up to five),
// continuation bytes lend their low six bits unchecked, a code point from U+10000 to
// U+10FFFF becomes a surrogate pair and a larger one U+FFFD, and a sequence cut off by the
// end of the bytes ends the text.
void decodeArchiveUtf8(const std::uint8_t* bytes, std::size_t count, UT_String& text);
