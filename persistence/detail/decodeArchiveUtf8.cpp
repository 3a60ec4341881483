#include "persistence/detail/decodeArchiveUtf8.h"

namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char16_t kReplacement = 0xFFFD;

// Bytes that follow a lead byte: 0 below 80, then 1, 2, 3, 4 and 5 for the lead ranges
// 80-DF, E0-EF, F0-F7, F8-FB and FC-FF.
int followerCount(std::uint8_t lead) {
    if (lead < 0x80) return 0;
    if (lead < 0xE0) return 1;
    if (lead < 0xF0) return 2;
    if (lead < 0xF8) return 3;
    if (lead < 0xFC) return 4;
    return 5;
}

}  // namespace

void decodeArchiveUtf8(const std::uint8_t* bytes, std::size_t count, UT_String& text) {
    std::size_t i = 0;
    while (i < count) {
        const std::uint8_t lead = bytes[i++];
        const int followers = followerCount(lead);
        if (followers == 0) {
            text.push_back(static_cast<char16_t>(lead));
            continue;
        }
        if (count - i < static_cast<std::size_t>(followers)) return;  // cut off: the text ends
        char32_t value = lead & (0x3Fu >> followers);
        for (int k = 0; k < followers; ++k) value = (value << 6) | (bytes[i++] & 0x3Fu);
        if (value < 0x10000) {
            text.push_back(static_cast<char16_t>(value));
        } else if (value <= kLastCodePoint) {
            value -= 0x10000;
            text.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
        } else {
            text.push_back(kReplacement);
        }
    }
}
