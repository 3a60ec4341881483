// Decodes arbitrary bytes as UTF-8, encodes the result again and decodes that: whatever the
// input, the second decode must give exactly the units of the first.
#include "platform/UT_StringUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const UT_String first = UT_WStringFromCString(bytes);
    const std::string encoded = UT_CStringFromWString(first);
    if (UT_WStringFromCString(std::string_view(encoded)) != first) std::abort();
    const std::string text(bytes);
    (void)UT_WStringFromCString(text.c_str());  // the NUL-terminated form on the same bytes
    return 0;
}
