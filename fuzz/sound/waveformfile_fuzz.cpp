// Arbitrary bytes as a ".wff" wave-form cache file: the "BINW" and "TXTW" layouts and the
// refusal of any other start. A crash, a leak or undefined behaviour is a finding.
#include "scene/MMX_SoundData.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (file == nullptr) return 0;
    const std::unique_ptr<MMX_SoundData::WaveForm> waveForm = MMX_SoundData::ReadWaveForm(file);
    std::fclose(file);
    if (waveForm && waveForm->size() > size) __builtin_trap();
    return 0;
}
