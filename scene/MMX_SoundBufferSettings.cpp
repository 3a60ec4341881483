/*
 * Edits and reads the loudness curve of a sound's window, a list of points that the other
 * operations expect in ascending time. Inserting finds the place and the gains for a new point,
 * and moving a point keeps it between its neighbours. Appending, reading and the fade shapes store
 * the times they are given, so their order is up to the caller or the file.
 */
#include "scene/MMX_SoundBufferSettings.h"

#include "persistence/DB_Archive.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr std::size_t kSettingsEnvelopePointBytes = 12;  // three float32
constexpr MMX_EnvelopePoint kSettingsSilentPoint = {0.0f, 0.0f, 0.0f};

// A negative maximum counts as full and is tested first, because the conversion to std::size_t
// would turn it into a huge limit.
[[nodiscard]] bool envelopeIsFull(const MMX_SoundBufferSettings& settings) {
    return settings.envelopeMaximum < 0 ||
           settings.envelope.size() >= static_cast<std::size_t>(settings.envelopeMaximum);
}

// The gains at t on the segment from prev to next. A segment of no length (or points out of
// order, as a file may hold them) gives prev's gains rather than a division by zero.
[[nodiscard]] MMX_EnvelopePoint interpolatedEnvelopePoint(const MMX_EnvelopePoint& prev, const MMX_EnvelopePoint& next,
                                                          float t) {
    const float span = next[0] - prev[0];
    if (!(span > 0.0f)) return {t, prev[1], prev[2]};
    // Between (1, 0, 1) and (3, 1, 1), t = 2 gives a share of 0.5 and the point (2, 0.5, 1).
    const float share = (t - prev[0]) / span;
    return {t, prev[1] + (next[1] - prev[1]) * share, prev[2] + (next[2] - prev[2]) * share};
}

}  // namespace

void MMX_SoundBufferSettings::ResizeEnvelope(std::size_t n) { envelope.resize(n, MMX_EnvelopePoint{0.0f, 1.0f, 1.0f}); }

void MMX_SoundBufferSettings::ReadEnvelope(DB_Archive& archive) {
    // ReadCount is given the size of a point so that it can refuse an impossible count before
    // memory is reserved for it. The points are read aside, so a failed read keeps the old
    // envelope.
    std::vector<MMX_EnvelopePoint> read(archive.ReadCount(kSettingsEnvelopePointBytes));
    for (MMX_EnvelopePoint& point : read)
        for (float& value : point) value = archive.ReadFloat();
    envelope = std::move(read);
}

bool MMX_SoundBufferSettings::InsertEnvelopePoint(float t) {
    if (envelopeIsFull(*this) || !(t >= 0.0f)) return false;  // a time that is not a number too
    if (envelope.empty()) {
        envelope.push_back({t, 1.0f, 1.0f});
        return true;
    }
    // An assumed point at time 0 with the first point's gains makes the curve flat up to the first
    // point.
    MMX_EnvelopePoint prev = {0.0f, envelope.front()[1], envelope.front()[2]};
    for (auto it = envelope.begin(); it != envelope.end(); ++it) {
        // At an equal time the new point goes in front of the existing one. The return must follow
        // at once, since inserting invalidates the iterator.
        if (t <= (*it)[0]) {
            envelope.insert(it, interpolatedEnvelopePoint(prev, *it, t));
            return true;
        }
        prev = *it;
    }
    envelope.push_back({t, prev[1], prev[2]});
    return true;
}

bool MMX_SoundBufferSettings::AppendEnvelopePoint(const MMX_EnvelopePoint& point) {
    if (envelopeIsFull(*this)) return false;
    envelope.push_back(point);
    return true;
}

void MMX_SoundBufferSettings::SetEnvelopePoint(std::size_t index, float time, float gain, bool left) {
    if (index >= envelope.size()) return;
    const float earliest = index == 0 ? 0.0f : envelope[index - 1][0];
    const float latest = index + 1 == envelope.size() ? std::numeric_limits<float>::max() : envelope[index + 1][0];
    MMX_EnvelopePoint& point = envelope[index];
    // std::clamp would be undefined if earliest lay above latest, which points out of order in a
    // file can cause; this form then yields latest.
    point[0] = std::min(std::max(time, earliest), latest);
    point[left ? 1 : 2] = std::clamp(gain, 0.0f, 1.0f);
}

void MMX_SoundBufferSettings::RemoveEnvelopePoint(std::size_t index) {
    if (index < envelope.size()) envelope.erase(envelope.begin() + static_cast<std::ptrdiff_t>(index));
}

void MMX_SoundBufferSettings::SetFadeIn(float t) {
    envelope = {kSettingsSilentPoint, {t, 1.0f, 1.0f}};
}

void MMX_SoundBufferSettings::SetFadeOut(float t1, float t2) {
    envelope = {{t1, 1.0f, 1.0f}, {t2, 0.0f, 0.0f}};
}

void MMX_SoundBufferSettings::SetFadeInOut(float t1, float t2, float t3) {
    envelope = {kSettingsSilentPoint, {t1, 1.0f, 1.0f}, {t2, 1.0f, 1.0f}, {t3, 0.0f, 0.0f}};
}

void MMX_SoundBufferSettings::SetFadesFromFrames(std::int32_t fadeInEnd, std::int32_t fadeOutStart,
                                                 std::int32_t framesPerSecond) {
    constexpr std::int32_t kNoFade = -1;
    if ((fadeInEnd == kNoFade && fadeOutStart == kNoFade) || framesPerSecond < 1) return;
    const auto fps = static_cast<float>(framesPerSecond);
    // The times and the loop count must be set before this call. With a window from 1 to 3 seconds
    // played twice, the length is 4; at 24 frames a second, fade frames 48 and 96 become 2 - 1 = 1
    // and 4 - 1 = 3, and the points stand at 0, 1, 3 and 4.
    const float length = (stopTime - startTime) * static_cast<float>(loopCount);
    const float fadeIn = static_cast<float>(fadeInEnd) / fps - startTime;
    const float fadeOut = static_cast<float>(fadeOutStart) / fps - startTime;
    if (fadeInEnd == kNoFade) SetFadeOut(fadeOut, length);
    else if (fadeOutStart == kNoFade) SetFadeIn(fadeIn);
    else SetFadeInOut(fadeIn, fadeOut, length);
}
