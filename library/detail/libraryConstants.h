#pragma once

// Names the library's files share.

// The string table of the library's texts.
inline constexpr char kTB_StringTable[] = "TB_Strings";
// The preferences group of the library.
inline constexpr char16_t kTB_PreferenceGroup[] = u"Template";
