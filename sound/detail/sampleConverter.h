#pragma once
#include <cstdint>
#include <functional>
#include <memory>

// One block of decoded input: the channel planes (a single plane when interleaved), its
// sample format (the media libraries' number), rate, channel count and frame count.
struct SoundInputBlock {
    const std::uint8_t* const* planes = nullptr;
    int sampleFormat = -1;
    int rate = 0;
    int channels = 0;
    int frames = 0;
};

// Converts decoded blocks to interleaved little-endian output of a fixed rate, sample size
// (8 bits unsigned, 16 or 32 bits signed) and channel count, through the media libraries'
// resampler. Opened on the first block; a mono input becomes equal channels, a stereo
// input mixed to mono is the mean of both.
class SoundSampleConverter {
public:
    using NextBlock = std::function<bool(SoundInputBlock&)>;

    SoundSampleConverter();
    SoundSampleConverter(const SoundSampleConverter&) = delete;
    SoundSampleConverter& operator=(const SoundSampleConverter&) = delete;
    ~SoundSampleConverter();

    [[nodiscard]] static bool IsSupportedBits(int bits) noexcept { return bits == 8 || bits == 16 || bits == 32; }

    // The output format; the converter opened for another one is closed.
    void SetOutput(int rate, int bits, int channels);
    // Forgets the input fed so far, keeping the converter open.
    void Reset();
    // Closes the converter; the next block opens one.
    void Close();
    [[nodiscard]] bool IsOpen() const noexcept;
    // Input frames to drop from the start of the blocks still to come.
    void DropInput(std::uint64_t frames) noexcept { m_drop = frames; }

    // Writes up to frames output frames to out, taking blocks from next as needed; when next
    // answers false the resampler's tail follows. The frames written; -1 on an error.
    [[nodiscard]] int Fill(std::uint8_t* out, int frames, const NextBlock& next);

private:
    [[nodiscard]] bool OpenFor(const SoundInputBlock& block);
    [[nodiscard]] int Convert(std::uint8_t* out, int frames, const SoundInputBlock* block, int skip);

    struct Resampler;
    std::unique_ptr<Resampler> m_resampler;
    int m_rate = 0;
    int m_bits = 16;
    int m_channels = 0;
    std::uint64_t m_drop = 0;
    bool m_inputEnded = false;
    bool m_flushed = false;
};
