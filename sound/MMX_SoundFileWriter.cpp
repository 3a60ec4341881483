/*
 * Frames blocks of PCM samples as a WAV or AIFF-C file, straight to disk or in a memory buffer;
 * whether m_file is null picks the path at each call. A block goes through ConvertSamples to its
 * destination, and m_written counts the bytes that MakeHeader turns into chunk sizes. The header's
 * place comes first but its final values come last: a file starts with a header for zero bytes
 * that the destructor overwrites, while the buffer keeps room in front that is filled when the
 * result is asked for.
 */
#include "sound/MMX_SoundFileWriter.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

constexpr std::uint32_t kAiffcVersion1 = 0xA2805140;  // the AIFF-C version 1 time stamp of "FVER"
constexpr std::uint32_t kWaveFormatChunkSize = 16;
constexpr std::uint16_t kWavePcm = 1;
// 4 for "WAVE", 24 for the whole "fmt " chunk and 8 for the head of "data": the 44-byte header
// less its first 8.
constexpr std::uint32_t kWaveRiffExtra = 36;   // RIFF size = sample bytes + the header after "RIFF" size
// 4 for "AIFC", 12 for "FVER", 32 for "COMM" and 16 for the head of "SSND": the 72-byte header
// less its first 8.
constexpr std::uint32_t kAiffFormExtra = 64;   // FORM size = sample bytes + the header after "FORM" size
// Channels 2, frame count 4, bits 2, extended rate 10, compression tag 4 and its name 2.
constexpr std::uint32_t kAiffCommSize = 24;
constexpr std::uint32_t kAiffSsndExtra = 8;    // SSND size = sample bytes + offset and block size
constexpr std::int32_t kRawBits = 8;           // 8-bit AIFF-C samples are "raw ", wider ones "twos"
constexpr std::uint16_t kExtendedBias = 16383;

// Low byte first: 44100 (0xAC44) in 4 bytes becomes 44 AC 00 00. Bits above the requested bytes
// are dropped.
void putLE(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void putBE(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The array reference takes only four-character literals; their terminator is not written.
void putTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

// A non-negative whole number as an 80-bit IEEE extended number, big-endian.
void putExtended(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint16_t exponent = 0;
    std::uint64_t mantissa = 0;
    // Zero has no top bit for the loop to find, so it stays ten zero bytes.
    if (value != 0) {
        int top = 31;
        while ((value >> top) == 0) --top;
        exponent = static_cast<std::uint16_t>(kExtendedBias + top);
        // Moves the top set bit to bit 63, since this format stores the leading 1 explicitly. For
        // 22050 top is 14, the exponent 16397 and the bytes 40 0D AC 44, then six zeros.
        mantissa = static_cast<std::uint64_t>(value) << (63 - top);
    }
    putBE(out, exponent, 2);
    putBE(out, static_cast<std::uint32_t>(mantissa >> 32), 4);
    putBE(out, static_cast<std::uint32_t>(mantissa), 4);
}

// Empties an existing file. The caller must close the result, which is null for an empty path or a
// failed open.
[[nodiscard]] std::FILE* openForWriting(const UT_String& path) {
    std::u16string slashed(path);
    std::replace(slashed.begin(), slashed.end(), u'\\', u'/');
    if (slashed.empty()) return nullptr;
    return std::fopen(std::filesystem::path(slashed).c_str(), "wb");
}

}  // namespace

MMX_SoundFileWriter::MMX_SoundFileWriter(bool aiff, std::int32_t sampleRate, std::int32_t bits, std::int32_t channels)
    : m_sampleRate(sampleRate), m_bits(bits), m_channels(channels), m_aiff(aiff) {}

MMX_SoundFileWriter::MMX_SoundFileWriter(bool aiff, const UT_String& path, std::int32_t sampleRate, std::int32_t bits,
                                         std::int32_t channels)
    : MMX_SoundFileWriter(aiff, sampleRate, bits, channels) {
    m_file = openForWriting(path);
    if (m_file == nullptr) return;
    const std::vector<std::uint8_t> header = MakeHeader(0);
    // A file that refuses even the header is dropped, and with m_file null again the later samples
    // go to memory.
    if (std::fwrite(header.data(), 1, header.size(), m_file) != header.size()) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

MMX_SoundFileWriter::~MMX_SoundFileWriter() {
    if (m_file == nullptr) return;
    // Without samples the header written at construction is already right. The header's length
    // does not depend on the data size, so overwriting it leaves the samples where they are.
    if (m_written > 0) {
        const std::vector<std::uint8_t> header = MakeHeader(m_written);
        if (std::fseek(m_file, 0, SEEK_SET) == 0) (void)std::fwrite(header.data(), 1, header.size(), m_file);
    }
    std::fclose(m_file);
}

std::size_t MMX_SoundFileWriter::FrameBytes() const noexcept {
    return static_cast<std::size_t>(std::max(m_bits, 0) / 8) * static_cast<std::size_t>(std::max(m_channels, 0));
}

// Swaps each byte pair for 16-bit AIFF-C: 34 12 becomes 12 34. The two ranges must not overlap,
// and target needs room for all the bytes.
void MMX_SoundFileWriter::ConvertSamples(const std::uint8_t* source, std::size_t bytes, std::uint8_t* target) const {
    if (m_aiff && m_bits == 16) {
        for (std::size_t i = 0; i + 1 < bytes; i += 2) {
            target[i] = source[i + 1];
            target[i + 1] = source[i];
        }
    } else {
        std::memcpy(target, source, bytes);
    }
}

// An empty block or null data counts as success and changes nothing.
bool MMX_SoundFileWriter::WriteSamples(const void* data, std::size_t frames) {
    const std::size_t bytes = frames * FrameBytes();
    if (bytes == 0 || data == nullptr) return true;
    const auto* source = static_cast<const std::uint8_t*>(data);
    if (m_file != nullptr) {
        if (m_buffer.size() < bytes) m_buffer.resize(bytes);
        ConvertSamples(source, bytes, m_buffer.data());
        const std::size_t put = std::fwrite(m_buffer.data(), 1, bytes, m_file);
        // Counts what the file took, even after a short write, so the final header describes the
        // bytes that went in.
        m_written += put;
        return put == bytes;
    }
    const std::size_t needed = HeaderSize() + m_written + bytes;
    // At least doubles the capacity, so many small blocks cause few copies: 400 bytes of WAV
    // samples reserve 444, and the next 400 need 844 and reserve 888.
    if (m_buffer.capacity() < needed) m_buffer.reserve(std::max(needed, 2 * m_buffer.capacity()));
    if (m_buffer.size() < HeaderSize()) m_buffer.resize(HeaderSize());
    // The size is kept exact, because FinishInMemory and SaveToFile take it as the file's length.
    m_buffer.resize(needed);
    ConvertSamples(source, bytes, m_buffer.data() + HeaderSize() + m_written);
    m_written += bytes;
    return true;
}

// Needs the header room that the first WriteSamples makes; both callers check m_written
// beforehand.
void MMX_SoundFileWriter::WriteHeaderToBuffer() {
    const std::vector<std::uint8_t> header = MakeHeader(m_written);
    std::copy(header.begin(), header.end(), m_buffer.begin());
}

// Writing may go on afterwards, but a later WriteSamples can move the buffer and leave the
// returned pointer dangling.
const std::uint8_t* MMX_SoundFileWriter::FinishInMemory(std::size_t& size) {
    size = 0;
    if (m_file != nullptr || m_written == 0) return nullptr;
    WriteHeaderToBuffer();
    size = m_buffer.size();
    return m_buffer.data();
}

bool MMX_SoundFileWriter::SaveToFile(const UT_String& path) {
    if (m_file != nullptr || m_written == 0) return false;
    WriteHeaderToBuffer();
    std::FILE* file = openForWriting(path);
    if (file == nullptr) return false;
    const bool written = std::fwrite(m_buffer.data(), 1, m_buffer.size(), file) == m_buffer.size();
    // Closing comes first in the test so that it happens after a failed write too; an error while
    // flushing the last bytes also gives false.
    return std::fclose(file) == 0 && written;
}

// For 1000 sample bytes, RIFF says 1036 and "data" 1000, while FORM says 1064 and SSND 1008.
std::vector<std::uint8_t> MMX_SoundFileWriter::MakeHeader(std::size_t dataSize) const {
    const auto length = static_cast<std::uint32_t>(dataSize);
    const auto channels = static_cast<std::uint32_t>(m_channels);
    const auto rate = static_cast<std::uint32_t>(m_sampleRate);
    const auto bits = static_cast<std::uint32_t>(m_bits);
    const std::uint32_t frameBytes = (bits / 8) * channels;
    std::vector<std::uint8_t> out;
    out.reserve(HeaderSize());
    if (!m_aiff) {
        putTag(out, "RIFF");
        putLE(out, length + kWaveRiffExtra, 4);
        putTag(out, "WAVE");
        putTag(out, "fmt ");
        putLE(out, kWaveFormatChunkSize, 4);
        putLE(out, kWavePcm, 2);
        putLE(out, channels, 2);
        putLE(out, rate, 4);
        // Bytes per second: 4-byte frames at 22050 Hz give 88200.
        putLE(out, frameBytes * rate, 4);
        putLE(out, frameBytes, 2);
        putLE(out, bits, 2);
        putTag(out, "data");
        putLE(out, length, 4);
        return out;
    }
    putTag(out, "FORM");
    putBE(out, length + kAiffFormExtra, 4);
    putTag(out, "AIFC");
    putTag(out, "FVER");
    putBE(out, 4, 4);
    putBE(out, kAiffcVersion1, 4);
    putTag(out, "COMM");
    putBE(out, kAiffCommSize, 4);
    putBE(out, channels, 2);
    // COMM counts frames, not bytes: 1000 bytes of 16-bit stereo are 250. The test avoids a
    // division by zero.
    putBE(out, frameBytes == 0 ? 0 : length / frameBytes, 4);
    putBE(out, bits, 2);
    putExtended(out, rate);
    if (m_bits == kRawBits)
        putTag(out, "raw ");
    else
        putTag(out, "twos");
    // Length byte and blank together keep the chunk at an even size.
    out.push_back(1);  // the compression name: one blank
    out.push_back(' ');
    putTag(out, "SSND");
    putBE(out, length + kAiffSsndExtra, 4);
    // Offset and block size of zero: the samples follow directly.
    putBE(out, 0, 4);
    putBE(out, 0, 4);
    return out;
}
