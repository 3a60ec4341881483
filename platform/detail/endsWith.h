/*
 * Compares sizes first, so the unsigned subtraction cannot wrap when suffix is longer.
 */
#pragma once
#include "platform/UT_String.h"

namespace platform_detail {

inline bool endsWith(const UT_String& text, const UT_String& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace platform_detail
