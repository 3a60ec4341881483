// SWF sounds: DefineSound and the stream head and blocks read from a file, DefineSound written,
// and an MP3 file of the program's sound data taken over unchanged.
//
// An MP3 file is found by its first MPEG audio frame header; from there the frames are walked
// by their own lengths so the definition states the real number of samples. The walk ends at
// the end of the bytes or at the first bytes that are not a frame header (a tag, for instance).
#include "swf/flaSound.h"

#include "swf/flaDump.h"
#include "swf/flaRead.h"
#include "swf/flaTagCode.h"

#include "scene/MMX_SoundData.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t kFlaMpegSyncMask = 0xFFE00000u;

// Kilobits per second by [version is 1][layer 1..3][index]; 0 is the free format.
constexpr int kFlaMpeg1Bitrates[3][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}};
constexpr int kFlaMpeg2Bitrates[3][16] = {
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};

struct flaMpegHeader {
    int version = 0;  // 0 = 2.5, 2 = 2, 3 = 1 (1 is reserved)
    int layer = 0;    // 3 = layer I, 2 = layer II, 1 = layer III
    int bitrateIndex = 0;
    int rateIndex = 0;
    int padding = 0;
    int channelMode = 0;
    int emphasis = 0;
};

flaMpegHeader flaDecodeMpegHeader(std::uint32_t header) {
    flaMpegHeader h;
    h.version = static_cast<int>((header >> 19) & 3u);
    h.layer = static_cast<int>((header >> 17) & 3u);
    h.bitrateIndex = static_cast<int>((header >> 12) & 15u);
    h.rateIndex = static_cast<int>((header >> 10) & 3u);
    h.padding = static_cast<int>((header >> 9) & 1u);
    h.channelMode = static_cast<int>((header >> 6) & 3u);
    h.emphasis = static_cast<int>(header & 3u);
    return h;
}

bool flaIsValidMpegHeader(std::uint32_t header) {
    const flaMpegHeader h = flaDecodeMpegHeader(header);
    return (header & kFlaMpegSyncMask) == kFlaMpegSyncMask && h.bitrateIndex != 15 && h.rateIndex != 3 &&
           h.version != 1 && h.layer != 0 && h.emphasis != 2;
}

std::int32_t flaMpegSampleRate(const flaMpegHeader& h) {
    static constexpr std::int32_t kRates[3] = {44100, 48000, 32000};
    const std::int32_t rate = kRates[h.rateIndex];
    if (h.version == 3) return rate;
    if (h.version == 2) return rate / 2;
    return rate / 4;
}

std::int32_t flaMpegSamplesPerFrame(const flaMpegHeader& h) {
    if (h.layer == 3) return 384;
    if (h.layer == 2 || h.version == 3) return 1152;
    return 576;  // layer III of MPEG 2 and 2.5
}

// The frame's length in bytes, 0 when it cannot be told (the free format).
std::int64_t flaMpegFrameLength(const flaMpegHeader& h) {
    const int layerIndex = 3 - h.layer;  // 0 = layer I
    const int kbps = (h.version == 3 ? kFlaMpeg1Bitrates : kFlaMpeg2Bitrates)[layerIndex][h.bitrateIndex];
    if (kbps == 0) return 0;
    const std::int64_t bitrate = static_cast<std::int64_t>(kbps) * 1000;
    const std::int64_t rate = flaMpegSampleRate(h);
    if (h.layer == 3) return (12 * bitrate / rate + h.padding) * 4;
    const std::int64_t factor = (h.layer == 1 && h.version != 3) ? 72 : 144;
    return factor * bitrate / rate + h.padding;
}

std::uint32_t flaBigEndian32(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

// The samples of the frames from offset on, walked by their lengths.
std::int64_t flaCountMpegSamples(std::span<const std::uint8_t> bytes, std::size_t offset) {
    std::int64_t samples = 0;
    while (offset + 4 <= bytes.size()) {
        const std::uint32_t header = flaBigEndian32(bytes.data() + offset);
        if (!flaIsValidMpegHeader(header)) break;
        const flaMpegHeader h = flaDecodeMpegHeader(header);
        samples += flaMpegSamplesPerFrame(h);
        const std::int64_t length = flaMpegFrameLength(h);
        if (length <= 4) break;
        offset += static_cast<std::size_t>(length);
    }
    return samples;
}

}  // namespace

flaSound::flaSound(MMX_SoundData* soundData) : m_soundData(soundData), m_usable(1) {
    if (m_soundData) m_soundData->AddReference();
}

flaSound::~flaSound() {
    if (m_soundData) m_soundData->ReleaseReference();
}

int flaSound::RateCode(std::int32_t rate) noexcept {
    if (rate <= 8250) return 0;
    if (rate <= 16537) return 1;
    if (rate <= 33075) return 2;
    return 3;
}

std::int32_t flaSound::RateOfCode(int code) noexcept {
    static constexpr std::int32_t kRates[4] = {5500, 11025, 22050, 44100};
    return kRates[code & 3];
}

void flaSound::WriteOnce(flaDump& dump) {
    if (m_written) return;
    dump.SetSizeCategory(m_sizeCategory);
    Write(dump);
    dump.SetSizeCategory(0);
    m_written = true;
}

void flaSound::Write(flaDump& dump) {
    if (m_written) return;
    dump.SetSizeCategory(m_sizeCategory);
    m_written = true;
    const std::int32_t start = dump.GetPosition();
    dump.WriteLongTagHeader(flaTagCode::kDefineSound, 0);
    dump.WriteU16(static_cast<std::uint16_t>(m_id));
    dump.WriteUnsignedBits(static_cast<std::uint32_t>(m_format & 15), 4);
    dump.WriteUnsignedBits(static_cast<std::uint32_t>(RateCode(m_rate)), 2);
    dump.WriteUnsignedBits(m_bits == 8 ? 0u : 1u, 1);
    dump.WriteUnsignedBits(static_cast<std::uint32_t>(std::clamp(m_channels, 1, 2) - 1), 1);
    dump.WriteU32(static_cast<std::uint32_t>(std::clamp<std::int64_t>(m_sampleCount, 0, 0xFFFFFFFFll)));
    if (m_format == kMp3) {
        if (m_stream) {
            dump.WriteU16(m_data.mp3SampleCount);
            dump.WriteU16(static_cast<std::uint16_t>(m_data.mp3SeekSamples));
        } else {
            dump.WriteU16(0);  // SeekSamples
        }
    }
    dump.WriteBytes(m_data.bytes.data(), m_data.GetLength());
    const auto length = static_cast<std::uint32_t>(dump.GetPosition() - start - 6);
    dump.WriteAt(start + 2, &length, 32, 32, false);
    dump.SetSizeCategory(0);
}

void flaSound::ReadFormatBits(flaRead& in) {
    in.StartBits();
    m_format = static_cast<int>(in.ReadBits(4));  // formats other than the three are kept to be skipped
    m_rate = RateOfCode(static_cast<int>(in.ReadBits(2)));
    m_bits = in.ReadBits(1) ? 16 : 8;
    m_channels = static_cast<int>(in.ReadBits(1)) + 1;
}

void flaSound::ReadDefineSound(flaRead& in) {
    m_id = in.ReadU16();
    ReadFormatBits(in);
    m_sampleCount = in.ReadU32();
    const std::int32_t rest = in.GetRestOfTagLength();
    m_data.bytes.clear();
    if (m_format == kUncompressed) {
        // The buffer holds the tag's bytes, padded to whole sample frames; the sample count
        // is held to what the tag holds, so a lying count allocates nothing more.
        const std::int64_t frameBytes = static_cast<std::int64_t>(m_channels) * (m_bits / 8);
        const std::int64_t frames = (rest + frameBytes - 1) / frameBytes;
        m_sampleCount = std::min(m_sampleCount, frames);
        const std::int64_t length = std::max<std::int64_t>(rest, m_sampleCount * frameBytes);
        m_data.bytes.assign(static_cast<std::size_t>(length), 0);
        if (rest > 0) in.ReadBytes(m_data.bytes.data(), rest);
        return;
    }
    if (m_format == kMp3) {
        const std::uint16_t seek = in.ReadU16();
        m_data.bytes.resize(2);  // SeekSamples stays at the buffer's start, as in the file
        m_data.bytes[0] = static_cast<std::uint8_t>(seek & 0xFF);
        m_data.bytes[1] = static_cast<std::uint8_t>(seek >> 8);
        const std::int32_t left = in.GetRestOfTagLength();
        m_data.bytes.resize(static_cast<std::size_t>(2 + left));
        if (left > 0) in.ReadBytes(m_data.bytes.data() + 2, left);
        return;
    }
    m_data.bytes.resize(static_cast<std::size_t>(rest));
    if (rest > 0) in.ReadBytes(m_data.bytes.data(), rest);
}

void flaSound::ReadStreamHead(flaRead& in) {
    m_stream = 1;
    m_playback = in.ReadU8();
    ReadFormatBits(in);
    m_sampleCount = in.ReadU16();
}

std::unique_ptr<flaSoundBuffer> flaSound::ReadBlock(flaRead& in) const {
    auto block = std::make_unique<flaSoundBuffer>();
    if (m_format == kMp3) {
        block->mp3SampleCount = in.ReadU16();
        block->mp3SeekSamples = static_cast<std::int16_t>(in.ReadU16());
    }
    const std::int32_t rest = in.GetRestOfTagLength();
    block->bytes.resize(static_cast<std::size_t>(rest));
    if (rest > 0) in.ReadBytes(block->bytes.data(), rest);
    return block;
}

bool flaSound::LoadFromSoundData() {
    if (!m_soundData) return false;
    const std::span<const std::uint8_t> bytes = m_soundData->LockData();
    if (bytes.empty()) return false;
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
        return false;
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "FORM", 4) == 0 &&
        (std::memcmp(bytes.data() + 8, "AIFF", 4) == 0 || std::memcmp(bytes.data() + 8, "AIFC", 4) == 0))
        return false;
    std::size_t offset = 0;
    std::uint32_t header = 0;
    for (;; ++offset) {
        if (offset + 1 >= bytes.size()) return false;
        if (bytes[offset] != 0xFF || bytes[offset + 1] < 0xE0) continue;
        if (offset + 4 > bytes.size()) return false;
        header = flaBigEndian32(bytes.data() + offset);
        break;
    }
    if (!flaIsValidMpegHeader(header)) return false;
    const flaMpegHeader h = flaDecodeMpegHeader(header);
    m_format = kMp3;
    m_channels = h.channelMode == 3 ? 1 : 2;
    m_bits = 16;
    m_sampleCount = flaCountMpegSamples(bytes, offset);
    m_data.bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(offset), bytes.end());
    const std::int32_t fileRate = flaMpegSampleRate(h);
    m_rate = RateOfCode(RateCode(fileRate));
    if (fileRate != m_rate) m_usable = 0;
    return true;
}
