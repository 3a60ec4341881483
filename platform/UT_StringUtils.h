#pragma once
#include <string>
#include <string_view>

#include "platform/UT_String.h"

// UTF-8 <-> wide string. Malformed input never fails: see the .cpp for the exact rules.
UT_String UT_WStringFromCString(const char* text);
UT_String UT_WStringFromCString(std::string_view text);
std::string UT_CStringFromWString(const UT_String& text);
