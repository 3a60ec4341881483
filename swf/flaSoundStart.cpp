/*
 * Turns the record into a StartSound tag and back. One flag byte says which optional parts follow,
 * and both directions go through those parts in the same order. The length is worked out before
 * anything is written, because the tag header comes first, so GetTagLength and Write must change
 * together.
 */
#include "swf/flaSoundStart.h"

#include "swf/flaDump.h"
#include "swf/flaRead.h"
#include "swf/flaTagCode.h"

#include <algorithm>

namespace {
constexpr std::uint8_t kSoundHasEnvelope = 0x08;
constexpr std::uint8_t kSoundHasLoops = 0x04;
constexpr std::uint8_t kSoundHasOutPoint = 0x02;
constexpr std::uint8_t kSoundHasInPoint = 0x01;
constexpr std::int32_t kEnvelopePointBytes = 8;
}  // namespace

void flaSoundStart::AddEnvelopePoint(const EnvelopePoint& point) noexcept {
    if (envelopeCount >= kMaxEnvelopePoints) return;
    envelope[envelopeCount++] = point;
    hasEnvelope = true;
}

// The fixed 3 bytes are the sound id and the flags. With loops and two envelope points the body is
// 3 + 2 + 1 + 16 = 22 bytes.
std::int32_t flaSoundStart::GetTagLength() const noexcept {
    std::int32_t length = 3;
    if (hasInPoint) length += 4;
    if (hasOutPoint) length += 4;
    if (hasLoops) length += 2;
    if (hasEnvelope) length += 1 + kEnvelopePointBytes * std::min<int>(envelopeCount, kMaxEnvelopePoints);
    return length;
}

void flaSoundStart::Write(flaDump& dump) const {
    dump.WriteTagHeader(flaTagCode::kStartSound, GetTagLength());
    dump.WriteU16(static_cast<std::uint16_t>(soundId));
    // The sync bits take the high four bits: syncBits 1 with loops and an in point gives 0x15.
    std::uint8_t flags = static_cast<std::uint8_t>((syncBits & 0x0F) << 4);
    if (hasEnvelope) flags |= kSoundHasEnvelope;
    if (hasLoops) flags |= kSoundHasLoops;
    if (hasOutPoint) flags |= kSoundHasOutPoint;
    if (hasInPoint) flags |= kSoundHasInPoint;
    dump.WriteU8(flags);
    if (hasInPoint) dump.WriteU32(inPoint);
    if (hasOutPoint) dump.WriteU32(outPoint);
    if (hasLoops) dump.WriteU16(loopCount);
    if (hasEnvelope) {
        const int count = std::min<int>(envelopeCount, kMaxEnvelopePoints);
        dump.WriteU8(static_cast<std::uint8_t>(count));
        for (int i = 0; i < count; ++i) {
            dump.WriteU32(envelope[i].position);
            dump.WriteU16(envelope[i].leftLevel);
            dump.WriteU16(envelope[i].rightLevel);
        }
    }
}

void flaSoundStart::Read(flaRead& in) {
    // Fills a fresh record and assigns it at the end, so no optional part of the old value
    // survives and a readError leaves this object unchanged.
    flaSoundStart read;
    read.soundId = in.ReadU16();
    const std::uint8_t flags = in.ReadU8();
    read.syncBits = static_cast<std::uint8_t>(flags >> 4);
    if (flags & kSoundHasInPoint) read.SetInPoint(in.ReadU32());
    if (flags & kSoundHasOutPoint) read.SetOutPoint(in.ReadU32());
    if (flags & kSoundHasLoops) read.SetLoopCount(in.ReadU16());
    if (flags & kSoundHasEnvelope) {
        // Set here because a count of zero adds no point and would otherwise lose the flag.
        read.hasEnvelope = true;
        const int count = in.ReadU8();
        for (int i = 0; i < count; ++i) {
            EnvelopePoint point;
            point.position = in.ReadU32();
            point.leftLevel = in.ReadU16();
            point.rightLevel = in.ReadU16();
            read.AddEnvelopePoint(point);
        }
    }
    *this = read;
}
