// Reads arbitrary bytes as a bigram over the labels of the built-in grammar. Whatever the
// floats, the reader either fills its matrix of log probabilities or stops with a fatal report
// (LipsyncError), and the end of the run leaves no current memory manager behind.
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/decoder/LipsyncDecoder.h"
#include "lipsync/frontend/LipsyncError.h"
#include "lipsync/models/LipsyncDataProvider.h"
#include "lipsync/models/LipsyncNames.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace bigram_fuzz {

class BigramBytes : public LipsyncDataProvider {
public:
    explicit BigramBytes(std::string bytes) : m_bytes(std::move(bytes)) {}
    void Open(const char*, std::istringstream& stream) const override { stream.str(m_bytes); }

private:
    std::string m_bytes;
};

}  // namespace bigram_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        LipsyncMemoryManager manager;
        const bigram_fuzz::BigramBytes provider(std::string(reinterpret_cast<const char*>(data), size));
        try {
            for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "X", "ENTER", "EXIT"})
                static_cast<void>(LookupName(name, true));
            ReadBigram("fuzz", provider);
        } catch (const LipsyncError&) {
        }
    }
    if (LipsyncMemoryManager::Current() != nullptr) std::abort();
    return 0;
}
