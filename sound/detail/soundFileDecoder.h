#pragma once
#include "sound/detail/sampleConverter.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

// The first sound stream of a sound or movie file held in memory, decoded by the media
// libraries. Building it reads every packet once (no decoding) to learn the exact number of
// frames the stream decodes to and where each packet starts, so that seeking is exact.
// Throws QT_Exception: -43 for no bytes, QT_Exception::kNullResult when the bytes hold no
// sound stream that can be decoded. The bytes must outlive the decoder.
class SoundFileDecoder {
public:
    // The extension (lower case, no dot) chooses the reader when probing the bytes finds none.
    SoundFileDecoder(std::span<const std::uint8_t> bytes, const std::string& extension);
    SoundFileDecoder(const SoundFileDecoder&) = delete;
    SoundFileDecoder& operator=(const SoundFileDecoder&) = delete;
    ~SoundFileDecoder();

    [[nodiscard]] std::uint32_t GetRate() const noexcept;
    [[nodiscard]] std::uint32_t GetChannels() const noexcept;
    [[nodiscard]] std::int32_t GetBits() const noexcept;      // of one decoded sample
    [[nodiscard]] std::uint64_t GetLength() const noexcept;   // frames the whole stream decodes to
    // Whether a seek must decode the few packets before its target to prime the decoder.
    [[nodiscard]] bool NeedsPriming() const noexcept;

    // Moves the decoding to a frame at or before target, the frame the next block starts at.
    [[nodiscard]] std::uint64_t SeekBefore(std::uint64_t target);
    // The next decoded block; false at the end of the stream or when decoding cannot go on.
    // The block is valid until the next call.
    [[nodiscard]] bool Next(SoundInputBlock& block);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
