#pragma once
#include "platform/UT_String.h"

// Lookup of the texts the user sees, by key in a named string table (a file "<table>.strings"
// in the resource folders, normally inside the current language's folder). Tables are read
// on first use and kept for the run; "Resources/OverwrittenResources" holds overrides whose
// entries win, and only the keys it changes. Values are expanded once, when a table is read:
// the configuration's application macros first, then "%<key>%" of every entry of the table
// "StrMacro". No lookup fails or throws:
// - a key missing from the table gives the key itself;
// - a table with no file in either folder gives the empty text.

// table: the table name in UTF-8; null or empty for the default table "Localizable".
[[nodiscard]] UT_String UT_GetLocalizedString(const UT_String& key, const char* table = nullptr);
// The key in UTF-8.
[[nodiscard]] UT_String UT_GetLocalizedString(const char* key, const char* table = nullptr);
[[nodiscard]] UT_String UT_GetLocalizedString(const UT_String& key, const UT_String& table);

// A key and its table given as one constant: the key, a NUL, the table name, a NUL, such as
// "IDS_REMOVE_SOUND\0DS_Strings".
[[nodiscard]] UT_String UT_GetLocalizedStringPacked(const char* packed);

// Forgets every table read so far, as a new run would.
void UT_ResetStringTableCaches();
