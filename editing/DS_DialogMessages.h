#pragma once
#include "platform/UT_String.h"

// The dope sheet's dialogs report refused input as warnings titled "IDS_DS_ERROR".
namespace ds_dialogs {

inline constexpr char kStringTable[] = "DS_Strings";

// Shows the text as a warning titled with the table's error title.
void showError(const UT_String& text);
// Shows the text of the key (table "DS_Strings") the same way.
void showErrorKey(const char* key);
// Trims the text of leading and trailing blanks, tabs and line feeds.
[[nodiscard]] UT_String trimmedName(const UT_String& text);

}  // namespace ds_dialogs
