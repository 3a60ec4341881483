// Reads the chunks of a RIFF/WAVE file: "RIFF", size, "WAVE", then chunks of a four-byte tag
// and a little-endian uint32 size, each padded to an even length. The "fmt " chunk gives
// the channels, the sample rate and the bits per sample; the "data" chunk's size gives the
// number of sample frames. A chunk that claims more bytes than the file holds ends the walk;
// a data chunk cut short counts the frames that are there. Only PCM (format 1) and
// WAVE_FORMAT_EXTENSIBLE (0xFFFE) headers are accepted.
#include "scene/detail/readWaveHeader.h"

#include <cstring>

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::size_t kRiffHeaderSize = 12;
constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kFmtChunkMinSize = 16;

std::uint32_t readU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t readU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

bool hasTag(std::span<const std::uint8_t> bytes, std::size_t at, const char* tag) {
    return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

}  // namespace

std::optional<MMX_SoundFormatInfo> readWaveHeader(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kRiffHeaderSize || !hasTag(bytes, 0, "RIFF") || !hasTag(bytes, 8, "WAVE")) return std::nullopt;
    std::optional<MMX_SoundFormatInfo> format;
    std::uint32_t blockAlign = 0;
    std::size_t at = kRiffHeaderSize;
    while (bytes.size() - at >= kChunkHeaderSize) {
        const std::uint64_t size = readU32(bytes, at + 4);
        const std::size_t body = at + kChunkHeaderSize;
        const std::size_t available = bytes.size() - body;
        if (hasTag(bytes, at, "fmt ")) {
            if (size < kFmtChunkMinSize || size > available) return std::nullopt;
            const std::uint16_t tag = readU16(bytes, body);
            if (tag != kFormatPcm && tag != kFormatExtensible) return std::nullopt;
            MMX_SoundFormatInfo info;
            info.channels = static_cast<std::int16_t>(readU16(bytes, body + 2));
            info.sampleRate = static_cast<std::int32_t>(readU32(bytes, body + 4));
            blockAlign = readU16(bytes, body + 12);
            info.bitsPerSample = static_cast<std::int16_t>(readU16(bytes, body + 14));
            if (info.channels <= 0 || info.sampleRate <= 0 || info.bitsPerSample <= 0 || blockAlign == 0)
                return std::nullopt;
            format = info;
        } else if (hasTag(bytes, at, "data")) {
            if (!format) return std::nullopt;
            const std::uint64_t dataBytes = size < available ? size : available;
            format->length = static_cast<std::uint32_t>(dataBytes / blockAlign);
            format->duration = static_cast<float>(static_cast<double>(format->length) / format->sampleRate);
            return format;
        }
        if (size > available) break;
        at = body + static_cast<std::size_t>(size) + (size & 1);
        if (at > bytes.size()) break;
    }
    return std::nullopt;
}
