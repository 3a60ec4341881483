// Arbitrary bytes as a language folder's "localeInfo.xml", read the way the language list
// reads it at start-up. A language folder may come with an add-on, so the reader must refuse
// oversized and deeply nested files at once. A read may succeed or fail; a crash, a hang, a
// leak or a reader that fails but fills the record is a finding.
#include "platform/UT_LanguageManager.h"

#include "tests/support/FuzzTempFile.h"
#include "tests/support/FuzzXmlNesting.h"

#include <cstddef>
#include <cstdint>

namespace {

const FuzzTempFile& world() {
    static const FuzzTempFile file(QStringLiteral("localeInfo.xml"));
    return file;
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned seed) {
    return FuzzMutateXml(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    world().Write(data, size);
    UT_LanguageInfo language;
    if (!UT_LanguageManager::ReadLocaleInfo(world().GetPath(), language) && !(language == UT_LanguageInfo()))
        __builtin_trap();
    return 0;
}
