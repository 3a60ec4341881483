// Reads arbitrary bytes as a model definition in the binary encoding of the built-in model
// data. Whatever the floats, the reader either loads and checks a model (which is then encoded
// back) or stops with a fatal report (LipsyncError) in bounded time, and the end of the run
// leaves no current memory manager behind.
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/frontend/LipsyncError.h"
#include "lipsync/models/HMMDef.h"
#include "lipsync/models/LipsyncDataProvider.h"
#include "lipsync/models/LipsyncModelEncoder.h"
#include "lipsync/models/LipsyncModelReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace modeldefs_fuzz {

class BytesProvider : public LipsyncDataProvider {
public:
    explicit BytesProvider(std::string bytes) : m_bytes(std::move(bytes)) {}
    void Open(const char*, std::istringstream& stream) const override { stream.str(m_bytes); }

private:
    std::string m_bytes;
};

}  // namespace modeldefs_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        LipsyncMemoryManager manager;
        const modeldefs_fuzz::BytesProvider provider(std::string(reinterpret_cast<const char*>(data), size));
        try {
            HMMDef hmm;
            HOpen("fuzz", provider, hmm);
            (void)EncodeHMMDef(hmm);
        } catch (const LipsyncError&) {
        }
    }
    if (LipsyncMemoryManager::Current() != nullptr) std::abort();
    return 0;
}
