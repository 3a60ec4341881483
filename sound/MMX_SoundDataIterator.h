#pragma once
#include "sound/MMX_SoundDataIteratorInterface.h"

#include "platform/UT_String.h"

#include <cstdint>

// A sample source that reads one sound file: what the file holds (its own rate, sample size,
// channels and length in its own frames), the sound's name and the next output frame.
class MMX_SoundDataIterator : public MMX_SoundDataIteratorInterface {
public:
    [[nodiscard]] std::uint32_t GetPosition() const noexcept { return m_position; }
    [[nodiscard]] const UT_String& GetName() const noexcept { return m_name; }
    [[nodiscard]] std::uint32_t GetSourceRate() const noexcept { return m_sourceRate; }
    [[nodiscard]] std::int32_t GetSourceBits() const noexcept { return m_sourceBits; }
    [[nodiscard]] std::uint32_t GetSourceChannels() const noexcept { return m_sourceChannels; }
    [[nodiscard]] std::uint32_t GetSourceLength() const noexcept { return m_sourceLength; }

protected:
    // The output length of a source of sourceLength frames: trunc(output rate / source rate
    // x source length).
    [[nodiscard]] std::uint32_t ScaledLength() const noexcept;
    // The source frame of an output frame: trunc(frame x source rate / output rate).
    [[nodiscard]] std::uint64_t ToSourceFrame(std::uint32_t frame) const noexcept;
    // Completes a read of wanted frames of which filled arrived (negative after an error): a
    // decoding that ends a few frames short of the length is made up with silence, at most one
    // second of it after each seek, so that a damaged file never reads on without end. Sets
    // count, advances the position; true when any frame was written.
    [[nodiscard]] bool FinishRead(std::uint8_t* out, int filled, std::uint32_t wanted, std::uint32_t& count);
    // After a seek or a change of format: the end may be made up again.
    void ResetSilenceAllowance() noexcept { m_silenceLeft = m_rate; }

    std::uint32_t m_position = 0;
    UT_String m_name;
    std::uint32_t m_sourceRate = 0;
    std::int32_t m_sourceBits = 0;
    std::uint32_t m_sourceChannels = 0;
    std::uint32_t m_sourceLength = 0;

private:
    std::uint32_t m_silenceLeft = 0;
};
