#pragma once
#include <cstdint>

// What a sound file holds, as learnt by decoding it once: a plain record copied whole.
struct MMX_SoundFormatInfo {
    std::int32_t sampleRate = 0;     // Hz, of the file as decoded
    std::int16_t bitsPerSample = 0;
    std::int16_t channels = 0;
    float duration = 0.0f;           // seconds
    std::uint32_t length = 0;        // sample frames at the file's own rate

    bool operator==(const MMX_SoundFormatInfo&) const = default;
};
