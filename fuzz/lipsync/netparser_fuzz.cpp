// Reads arbitrary bytes as a network definition. Whatever the text, the parser either builds a
// network or stops with a fatal report (LipsyncError) in bounded time, and the end of the run
// leaves no current memory manager behind.
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/frontend/LipsyncError.h"
#include "lipsync/models/LipsyncNetParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        LipsyncMemoryManager manager;
        try {
            (void)ReadNetworkText(std::string(reinterpret_cast<const char*>(data), size));
        } catch (const LipsyncError&) {
        }
    }
    if (LipsyncMemoryManager::Current() != nullptr) std::abort();
    return 0;
}
