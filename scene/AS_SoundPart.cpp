/*
 * Compares sound parts for overlap and keeps a list of them sorted by clip.
 */
#include "scene/AS_SoundPart.h"

#include <algorithm>
#include <functional>

bool AS_SoundPart::Overlaps(const AS_SoundPart& other) const noexcept {
    if (clip != other.clip) return false;
    // The last frame is exclusive: parts 0 to 10 and 10 to 20 do not overlap, since 10 < 10 is
    // false. Tracks are not compared.
    const AS_SoundPart& earlier = firstFrame <= other.firstFrame ? *this : other;
    const AS_SoundPart& later = &earlier == this ? other : *this;
    return later.firstFrame < earlier.lastFrame;
}

void AS_SoundPartList::Add(const AS_SoundPart& part) {
    const auto at = std::upper_bound(m_parts.begin(), m_parts.end(), part, [](const AS_SoundPart& a, const AS_SoundPart& b) {
        return std::less<const AS_SoundClip*>()(a.clip, b.clip);
    });
    m_parts.insert(at, part);
}

void AS_SoundPartList::AddToTracks(std::int32_t delta) noexcept {
    for (AS_SoundPart& part : m_parts) part.track += delta;
}
