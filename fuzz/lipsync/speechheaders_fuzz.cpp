// Reads arbitrary bytes as a speech-data file: the first byte picks the format (native, NIST,
// SCRIBE, Sun mu-law, SPED, TIMIT, AIFF or SDES1), the rest is the file. The format's header
// reader runs, then, as opening a file does, the data are loaded, converted and swapped as the
// header asks. Whatever the bytes, each step either succeeds or throws LipsyncError, and the end
// of the run leaves no recogniser memory behind.
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/frontend/LipsyncParmKinds.h"
#include "lipsync/frontend/LipsyncShell.h"
#include "lipsync/frontend/LipsyncSpeechIO.h"
#include "lipsync/frontend/SpeechData.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

using HeaderReader = SpeechHeaderFlags (*)(std::istream&, SpeechData&);

struct FuzzedFormat {
    SpeechFileFormat format;
    HeaderReader read;
};

constexpr std::array<FuzzedFormat, 8> kFormats = {{
    {SpeechFileFormat::Hmm, &GetHMMHeaderInfo},
    {SpeechFileFormat::Nist, &GetNISTHeaderInfo},
    {SpeechFileFormat::Scribe, &GetScribeHeaderInfo},
    {SpeechFileFormat::SunAu8, &GetSunAU8HeaderInfo},
    {SpeechFileFormat::Sped, &GetSPEDHeaderInfo},
    {SpeechFileFormat::Timit, &GetTIMITHeaderInfo},
    {SpeechFileFormat::Aiff, &GetAIFFHeaderInfo},
    {SpeechFileFormat::Sdes1, &GetSDES1HeaderInfo},
}};

void ReadSpeechFile(const FuzzedFormat& chosen, std::istream& in, SpeechData& data) {
    data.format = static_cast<std::int16_t>(chosen.format);
    SetTargetKind(Str2SampKind("MFCC_E_D_A"));
    const SpeechHeaderFlags flags = chosen.read(in, data);
    const bool mulaw = chosen.format == SpeechFileFormat::SunAu8;
    LoadData(static_cast<std::int64_t>(data.nSamples) * (mulaw ? 1 : data.sampSize), data, in);
    if (flags.mustConvert && chosen.format == SpeechFileFormat::Hmm) ConvertHMMData(data);
    if (flags.mustConvert && mulaw) ExpandMuLaw(data);
    if (flags.mustSwap) SwapSamples(data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    {
        LipsyncMemoryManager manager;
        SpeechData block;
        std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
        try {
            ReadSpeechFile(kFormats[data[0] % kFormats.size()], in, block);
        } catch (const LipsyncError&) {
        }
        CloseSpeechData(block);
        if (manager.GetBlockCount() != 0) std::abort();
    }
    if (LipsyncMemoryManager::Current() != nullptr) std::abort();
    return 0;
}
