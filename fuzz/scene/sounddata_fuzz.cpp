// Arbitrary bytes as a sound file: the WAV header walk (chunks, format, data size) and a
// sound buffer over what it found, with its window, loop count and size estimate. A format
// that is not understood gives false or std::runtime_error("can't open sound file"); a crash,
// a leak, another exception or undefined behaviour is a finding.
#include "scene/MMX_SoundBuffer.h"
#include "scene/MMX_SoundData.h"

#include "platform/UT_SharePtr.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>

namespace {

constexpr std::int32_t kFramesPerSecond = 12;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());  // counted: the buffer holds it too
    if (!sound->SetBytes(std::span<const std::uint8_t>(data, size), u"fuzz.wav")) return 0;
    if (!sound->EnsureFormatInfo()) return 0;
    MMX_SoundFormatInfo info;
    if (!sound->GetFormatInfo(info)) __builtin_trap();
    try {
        const std::unique_ptr<MMX_SoundBuffer> buffer = MMX_MakeSoundBuffer(sound.Get(), kFramesPerSecond);
        if (!buffer) return 0;
        (void)MMX_SoundBufferSizeEstimate(buffer.get());
        const std::unique_ptr<MMX_SoundBuffer> copy = MMX_CopySoundBuffer(buffer.get());
        MMX_SoundBufferSettings settings = buffer->GetSettings();
        (void)buffer->Assign(settings);
        std::size_t first = 0;
        std::size_t last = 0;
        float seconds = 0;
        bool stereo = false;
        (void)buffer->GetWaveFormRange(0.0f, 1.0f, first, last, seconds, stereo);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
