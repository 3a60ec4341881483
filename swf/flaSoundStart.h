#pragma once
#include <cstdint>

class flaDump;
class flaRead;

// A StartSound record: which event sound to start in a frame, with its optional in and out
// points, loop count and volume envelope (at most kMaxEnvelopePoints points). A plain value.
class flaSoundStart {
public:
    static constexpr int kMaxEnvelopePoints = 8;

    struct EnvelopePoint {
        std::uint32_t position = 0;  // in 44-kHz samples
        std::uint16_t leftLevel = 0;
        std::uint16_t rightLevel = 0;
    };

    void SetLoopCount(std::uint16_t count) noexcept { loopCount = count; hasLoops = true; }
    void SetOutPoint(std::uint32_t point) noexcept { outPoint = point; hasOutPoint = true; }
    void SetInPoint(std::uint32_t point) noexcept { inPoint = point; hasInPoint = true; }
    // Up to kMaxEnvelopePoints points; further ones are dropped.
    void AddEnvelopePoint(const EnvelopePoint& point) noexcept;

    [[nodiscard]] std::int32_t GetTagLength() const noexcept;
    // The StartSound tag: short header up to 62 bytes of body, long header beyond.
    void Write(flaDump& dump) const;
    // A StartSound body (sound id and sound info) from the position; an envelope of more
    // than kMaxEnvelopePoints points keeps the first ones and skips the rest.
    void Read(flaRead& in);

    std::int32_t soundId = -1;
    std::uint8_t syncBits = 0;  // the reserved and sync bits, 4 bits
    bool hasEnvelope = false;
    std::uint8_t envelopeCount = 0;
    EnvelopePoint envelope[kMaxEnvelopePoints];
    bool hasLoops = false;
    std::uint16_t loopCount = 0;
    bool hasOutPoint = false;
    std::uint32_t outPoint = 0;
    bool hasInPoint = false;
    std::uint32_t inPoint = 0;
};
