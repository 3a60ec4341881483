// Arbitrary bytes as the body of an Illustrator file, through the grammar and the reader's
// actions. A crash, a hang or a leak is a finding; the result must be acceptance or a syntax
// error, or, for a body placing a point beyond the drawing, out of range; and a body without a
// paint operator must end no path.
#include "import/illustrator/IM_IllustratorAi.h"

#include "scene/AS_CellIterator.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    IM_IllustratorAi reader(AS_CellIterator(), {}, nullptr);
    const std::int32_t result = reader.ReadBody(PL_FileSpec(), body);
    if (result != IM_AiParser::kResultAccepted && result != IM_AiParser::kResultSyntaxError &&
        result != IM_AiParser::kResultOutOfRange)
        __builtin_trap();
    bool painted = false;
    for (const char c : body) painted = painted || c == 'f' || c == 'F' || c == 'b' || c == 'B' || c == 's' || c == 'S' || c == 'h' || c == 'H';
    if (!painted && !reader.GetPathList().empty()) __builtin_trap();
    return 0;
}
