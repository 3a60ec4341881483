#pragma once
#include "scene/MMX_SoundFormatInfo.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <functional>
#include <memory>

class MMX_SoundData;

// A decoding of one sound as the scene model reads it (to build wave forms): frames in an
// output format of the reader's choice, 16-bit samples signed little-endian, interleaved left
// first. Made by the decoding the sound layer installs; owned by the caller.
class MMX_SoundSampleReader {
public:
    MMX_SoundSampleReader() = default;
    MMX_SoundSampleReader(const MMX_SoundSampleReader&) = delete;
    MMX_SoundSampleReader& operator=(const MMX_SoundSampleReader&) = delete;
    virtual ~MMX_SoundSampleReader() = default;

    // What the file holds at its own format: rate, bits, channels, length in its own frames,
    // and the duration in seconds.
    [[nodiscard]] virtual MMX_SoundFormatInfo GetSourceFormat() = 0;
    // Sets the output format and rewinds to the first frame.
    virtual void SetFormat(std::uint32_t rate, std::int32_t bits, std::uint32_t channels) = 0;
    // Frames at the output rate.
    [[nodiscard]] virtual std::uint32_t GetLength() = 0;
    // Up to count frames; count becomes the number written. False at the end or on an error.
    [[nodiscard]] virtual bool Read(void* buffer, std::uint32_t& count) = 0;
};

// How sounds are decoded and how a sound that cannot be read is reported. The opener throws
// QT_Exception (with the media layer's code) or another std::exception when it cannot start,
// or gives null for a name of no sound kind; the report takes the sound's name and that code
// (0 for other failures). The sound layer installs both at start-up; without them no sound is
// decoded and nothing is reported.
struct MMX_SoundDecoding {
    std::function<std::unique_ptr<MMX_SoundSampleReader>(MMX_SoundData&)> open;
    std::function<void(const UT_String& name, std::int32_t code)> report;
};

// Installs the decoding; the one it replaces.
MMX_SoundDecoding MMX_SetSoundDecoding(MMX_SoundDecoding decoding);
[[nodiscard]] const MMX_SoundDecoding& MMX_GetSoundDecoding();
