#pragma once
#include "platform/UT_String.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

// Turns blocks of interleaved PCM samples into a complete WAV (44-byte little-endian header)
// or AIFF-C (72-byte big-endian header) file, on disk or in a growing memory buffer that keeps
// room for the header in front. 16-bit samples arrive little-endian: WAV keeps them, AIFF-C
// stores them byte-swapped; other widths are stored as they come (8 bits unsigned). One writer
// per sound file: made, fed in order, then finished (memory) or destroyed (file).
class MMX_SoundFileWriter {
public:
    static constexpr std::size_t kWaveHeaderSize = 44;
    static constexpr std::size_t kAiffHeaderSize = 72;

    // To memory: nothing is allocated until samples arrive.
    MMX_SoundFileWriter(bool aiff, std::int32_t sampleRate, std::int32_t bits, std::int32_t channels);
    // To a file (back slashes read as "/"): writes the header for no samples at once. When the
    // file cannot be opened, IsOpen() is false and the writer collects in memory instead.
    MMX_SoundFileWriter(bool aiff, const UT_String& path, std::int32_t sampleRate, std::int32_t bits,
                        std::int32_t channels);
    // A file writer that wrote samples rewrites its header with the final length.
    ~MMX_SoundFileWriter();
    MMX_SoundFileWriter(const MMX_SoundFileWriter&) = delete;
    MMX_SoundFileWriter& operator=(const MMX_SoundFileWriter&) = delete;

    // frames: sample frames (one sample per channel) at data. False when the file refused them.
    bool WriteSamples(const void* data, std::size_t frames);
    // The whole file in memory, header included; null and size 0 when nothing was written.
    // The buffer stays the writer's.
    [[nodiscard]] const std::uint8_t* FinishInMemory(std::size_t& size);
    // Header and samples of a memory writer to a new file; false when nothing was written or
    // the file cannot be written completely.
    [[nodiscard]] bool SaveToFile(const UT_String& path);

    [[nodiscard]] std::size_t HeaderSize() const noexcept { return m_aiff ? kAiffHeaderSize : kWaveHeaderSize; }
    // Whether the file of a file writer is open; false for a memory writer.
    [[nodiscard]] bool IsOpen() const noexcept { return m_file != nullptr; }
    // Sample bytes written so far (L of the header).
    [[nodiscard]] std::size_t GetDataSize() const noexcept { return m_written; }

    // The header for dataSize sample bytes.
    [[nodiscard]] std::vector<std::uint8_t> MakeHeader(std::size_t dataSize) const;

private:
    [[nodiscard]] std::size_t FrameBytes() const noexcept;
    // Copies bytes to target in the file's sample order.
    void ConvertSamples(const std::uint8_t* source, std::size_t bytes, std::uint8_t* target) const;
    void WriteHeaderToBuffer();

    std::int32_t m_sampleRate = 0;
    std::int32_t m_bits = 0;
    std::int32_t m_channels = 0;
    std::vector<std::uint8_t> m_buffer;  // memory mode: header room then samples; file mode: one converted block
    std::size_t m_written = 0;
    bool m_aiff = false;
    std::FILE* m_file = nullptr;  // ours; file mode only
};
