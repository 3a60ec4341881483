// Decodes arbitrary bytes as SWF ADPCM sound: the first byte picks mono or stereo, the next
// four the declared sample count of an event sound; the rest is that event sound's data, and
// cut at the bytes of value 0xA5 it is a run of stream blocks. Whatever the bytes, the decoder
// reads inside them and writes no more frames than the data holds.
#include "swf/FL_AdpcmCodec.h"
#include "swf/flaSound.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace swf_adpcm_fuzz {

constexpr std::size_t kFieldBytes = 5;
constexpr std::uint8_t kBlockSeparator = 0xA5;

}  // namespace swf_adpcm_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace swf_adpcm_fuzz;
    if (size < kFieldBytes) return 0;
    const int channels = (data[0] & 1) + 1;
    const std::uint32_t declared = static_cast<std::uint32_t>(data[1]) | (static_cast<std::uint32_t>(data[2]) << 8) |
                                   (static_cast<std::uint32_t>(data[3]) << 16) |
                                   (static_cast<std::uint32_t>(data[4]) << 24);
    const std::span<const std::uint8_t> body(data + kFieldBytes, size - kFieldBytes);

    flaSound sound;
    sound.SetFormat(flaSound::kAdpcm);
    sound.SetChannels(channels);
    sound.SetSampleCount(declared);
    sound.SetData(body);
    const std::vector<std::int16_t> event = FL_DecodeAdpcmSound(sound);
    if (event.size() > body.size() * 8 + 4) __builtin_trap();  // more than the data can hold

    std::vector<std::int16_t> stream;
    auto start = body.begin();
    while (start != body.end()) {
        const auto end = std::find(start, body.end(), kBlockSeparator);
        flaSoundBuffer block;
        block.bytes.assign(start, end);
        FL_AppendAdpcmStreamBlock(block, channels, stream);
        start = end == body.end() ? end : end + 1;
    }
    if (stream.size() > body.size() * 8 + 4) __builtin_trap();
    return 0;
}
