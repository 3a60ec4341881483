#pragma once
#include "sound/MMX_SoundDataIteratorInterface.h"

#include "scene/MMX_SoundBufferSettings.h"

#include <cstdint>
#include <memory>
#include <vector>

class MMX_SoundBuffer;
class MMX_SoundData;
class MMX_SoundDataIterator;

// One sound buffer heard as a sample source: the buffer's window of its sound, repeated for the
// loop count, cut at the buffer's frame span and scaled by its volume and envelope. Positions
// count output frames from the window's start. Takes a copy of the buffer's settings when made
// (later changes need a new reader) and owns the source that decodes the sound. Set the output
// format before the first Read. Used by one thread at a time.
class MMX_SoundBufferDataIterator : public MMX_SoundDataIteratorInterface {
public:
    // framesPerSecond below 1: no frame-span limit. Throws std::runtime_error("nil pointer")
    // when the sound gives no source; the source's own exceptions pass through.
    MMX_SoundBufferDataIterator(const MMX_SoundBuffer& buffer, std::int32_t framesPerSecond);
    MMX_SoundBufferDataIterator(MMX_SoundData* sound, const MMX_SoundBufferSettings& settings,
                                std::int32_t framesPerSecond);
    ~MMX_SoundBufferDataIterator() override;

    // Also rewinds to the window's start and plays again after the end; 0.
    std::int32_t SetFormat(std::uint32_t rate, std::int32_t bits, std::uint32_t channels) override;
    // A frame at or past the length ends the reading and changes nothing else.
    void Seek(std::uint32_t frame) override;
    [[nodiscard]] bool Read(void* buffer, std::uint32_t& count) override;
    // The looped window, cut to the frame span.
    [[nodiscard]] std::uint32_t GetLength() override { return m_limit; }

    [[nodiscard]] std::uint32_t GetPosition() const noexcept { return m_position; }
    // How many times the window has been played through.
    [[nodiscard]] std::int32_t GetLoopIndex() const noexcept { return m_loopIndex; }
    // The decoding source's position, in output frames from the sound's start.
    [[nodiscard]] std::uint32_t GetInnerPosition() const noexcept;

    // A stretch of output frames [begin, end) whose gains run linearly from left and right at
    // begin by the differences over span frames (constant without a span).
    struct GainSegment {
        std::int64_t begin = 0;
        std::int64_t end = 0;
        double left = 1.0;
        double right = 1.0;
        double leftChange = 0.0;
        double rightChange = 0.0;
        double span = 0.0;
    };

private:
    // Window start and end, its length and the limit at the current output rate.
    void ComputeSpans() noexcept;
    void SeekInnerToWindowStart();
    // Scales the frames [first, first + count) of the output, lying at buffer.
    void ApplyGain(std::uint8_t* buffer, std::uint32_t first, std::uint32_t count) const;

    MMX_SoundBufferSettings m_settings;
    std::int32_t m_framesPerSecond = 0;
    std::unique_ptr<MMX_SoundDataIterator> m_inner;
    std::uint32_t m_position = 0;
    std::int32_t m_loopIndex = 0;
    bool m_ended = false;
    std::uint32_t m_windowStart = 0;
    std::uint32_t m_windowEnd = 0;
    std::uint32_t m_windowLength = 0;
    std::uint32_t m_limit = 0;
    // The gain's segments at the current output rate, worked out when the format is set.
    std::vector<GainSegment> m_gain;
};
