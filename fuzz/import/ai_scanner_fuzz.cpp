// Arbitrary bytes as the body of an Illustrator file, through the token scanner in both
// line-end modes, read from a stream. A crash, a hang, a read past the input or a leak is a
// finding; every token must be a known code, and a string token must be bracketed text of the
// input.
#include "import/illustrator/IM_AiScanner.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const bool crMode : {false, true}) {
        std::istringstream stream(bytes);
        IM_AiScanner scanner;
        scanner.Restart(stream, crMode);
        IM_AiToken token;
        // Every token takes at least one byte: more tokens than bytes means the scan is stuck.
        std::size_t tokens = 0;
        for (std::int32_t code = scanner.Next(token); code != kAiEndOfInput; code = scanner.Next(token)) {
            if (++tokens > size) __builtin_trap();
            if (code < kAiFloat || code > kAiUngroup || code == kAiDouble || code == kAiLb) __builtin_trap();
            if (code == kAiPChar && (token.text.size() < 3 || token.text.front() != '(' || token.text.back() != ')'))
                __builtin_trap();
        }
    }
    return 0;
}
