#pragma once
#include <cstdint>

// A source of uncompressed sample frames in a format its reader chooses: every consumer of
// sound (players, mixers, the wave-form builder, export, lip-sync) reads through it. A frame
// holds one sample per channel, interleaved, left first; 16-bit samples are signed
// little-endian, 8-bit ones unsigned with 128 as silence. Positions and lengths count frames
// at the output rate. Used by one thread at a time.
class MMX_SoundDataIteratorInterface {
public:
    MMX_SoundDataIteratorInterface() = default;
    MMX_SoundDataIteratorInterface(const MMX_SoundDataIteratorInterface&) = delete;
    MMX_SoundDataIteratorInterface& operator=(const MMX_SoundDataIteratorInterface&) = delete;
    virtual ~MMX_SoundDataIteratorInterface() = default;

    // Sets the output format and rewinds to frame 0; 0.
    virtual std::int32_t SetFormat(std::uint32_t rate, std::int32_t bits, std::uint32_t channels) = 0;
    virtual void Seek(std::uint32_t frame) = 0;
    // Writes up to count frames of the output format to buffer; count becomes the number
    // written. False when nothing could be read: the end of the sound, or an error.
    [[nodiscard]] virtual bool Read(void* buffer, std::uint32_t& count) = 0;
    [[nodiscard]] virtual std::uint32_t GetLength() = 0;

    [[nodiscard]] std::uint32_t GetRate() const noexcept { return m_rate; }
    [[nodiscard]] std::uint32_t GetChannels() const noexcept { return m_channels; }
    [[nodiscard]] std::int32_t GetBits() const noexcept { return m_bits; }

    // trunc(seconds x output rate).
    [[nodiscard]] std::int64_t SecondsToFrames(double seconds) const noexcept;
    void SeekSeconds(double seconds);
    // GetLength / output rate; 0 without a rate.
    [[nodiscard]] float GetLengthSeconds();

protected:
    std::uint32_t m_rate = 0;
    std::uint32_t m_channels = 0;
    std::int32_t m_bits = 0;
};
