#include "platform/UT_String.h"

#include <stdexcept>

UT_String UT_String::substr(size_type pos, size_type count) const {
    if (pos > size()) throw std::out_of_range("UT_String::substr pos out of range");
    return UT_String(std::u16string::substr(pos, count));
}
