// Reads arbitrary bytes as a label file. The first byte chooses the format (SPED, native, TIMIT
// or SCRIBE) and whether names lose their context; the rest is the file. Each read either gives
// a transcription or stops with a fatal report (LipsyncError).
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/frontend/LipsyncError.h"
#include "lipsync/models/LipsyncLabels.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

LabList* ReadLabelFormat(int format, std::FILE* file) {
    switch (format) {
    case 0: return LoadSPEDLabels(file);
    case 1: return LoadHMMLabels(file);
    case 2: return LoadTIMITLabels(file);
    default: return LoadSCRIBELabels(file);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::FILE* file = std::tmpfile();
    if (file == nullptr) return 0;
    std::fwrite(data + 1, 1, size - 1, file);
    std::rewind(file);
    {
        LipsyncMemoryManager manager;
        if ((data[0] & 4) != 0) SetStripContext();
        if ((data[0] & 8) != 0) SetRawLabelTimes();
        try {
            LabList* levels = ReadLabelFormat(data[0] & 3, file);
            FreeTranscription(CloneLabList(levels));
            std::FILE* sink = std::tmpfile();
            if (sink != nullptr) {
                WriteHMMLabels(sink, levels);
                std::fclose(sink);
            }
        } catch (const LipsyncError&) {
        }
    }
    std::fclose(file);
    if (LipsyncMemoryManager::Current() != nullptr) std::abort();
    return 0;
}
