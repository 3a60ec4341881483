/*
 * Ties a sound buffer to a per-frame lip-sync track of mouth codes and names. Both lists are
 * indexed by frame minus the buffer's start frame, so the methods that move the start also shift
 * or cut the lists. The lists may differ in length, and a code of 0 marks a frame not set. A clip
 * without a buffer reports frames 0 to 0 and answers with the name and settings given to
 * KeepReference. StoreTrack and LoadTrack carry just the track and two flags, in the same order.
 */
#include "scene/AS_SoundClip.h"

#include "scene/CAnimationSetObj.h"
#include "scene/AS_SceneConfig.h"

#include "persistence/DB_Archive.h"

#include "platform/UT_FormatString.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr std::int32_t kStoredFlagCount = 2;
constexpr std::size_t kStoredNameBytes = 4;  // the fewest bytes of a stored string: its count
constexpr std::uint32_t kNameSizeEstimate = 28;
constexpr std::uint32_t kListSizeEstimate = 4;

// A count beyond the end empties the list instead of running past it, which matters because codes
// and names can differ in length.
template <class T>
void dropFront(std::vector<T>& list, std::size_t count) {
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(count, list.size())));
}

}  // namespace

AS_SoundClip::AS_SoundClip(std::shared_ptr<MMX_SoundBuffer> buffer) : m_buffer(std::move(buffer)) {}

UT_String AS_SoundClip::GetSoundName() const { return m_buffer ? m_buffer->GetSoundName() : m_soundName; }

std::int32_t AS_SoundClip::GetStartFrame() const noexcept { return m_buffer ? m_buffer->GetSettings().startFrame : 0; }

std::int32_t AS_SoundClip::GetStopFrame() const noexcept { return m_buffer ? m_buffer->GetSettings().stopFrame : 0; }

MMX_SoundBufferSettings AS_SoundClip::GetParams() const { return m_buffer ? m_buffer->GetSettings() : m_keptParams; }

void AS_SoundClip::KeepReference(const UT_String& soundName, const MMX_SoundBufferSettings& params) {
    m_soundName = soundName;
    m_keptParams = params;
}

// With a start frame of 10, frame 12 reads index 2. The name is cleared even when the result is
// false, while the code is then left as it was; a stored 0 is reported as kMouthX.
bool AS_SoundClip::GetLipSync(std::int32_t frame, std::uint8_t& code, UT_String& name) const {
    name.clear();
    const std::int64_t i = static_cast<std::int64_t>(frame) - GetStartFrame();
    if (i < 0 || i >= static_cast<std::int64_t>(m_codes.size())) return false;
    const auto index = static_cast<std::size_t>(i);
    if (index < m_names.size()) name = m_names[index];
    code = m_codes[index] == 0 ? kMouthX : m_codes[index];
    return true;
}

void AS_SoundClip::SetLipSyncPhoneme(std::int32_t frame, std::uint8_t code, bool clearComplete) {
    const std::int64_t i = static_cast<std::int64_t>(frame) - GetStartFrame();
    // The stop frame is exclusive: start 10 and stop 15 accept frames 10 to 14. Without a buffer
    // both are 0 and no frame is accepted.
    if (i < 0 || i >= static_cast<std::int64_t>(GetStopFrame()) - GetStartFrame()) return;
    const auto index = static_cast<std::size_t>(i);
    if (m_codes.size() <= index) m_codes.resize(index + 1, 0);
    m_codes[index] = code;
    if (clearComplete) m_complete = false;
}

void AS_SoundClip::SetLipSyncName(std::int32_t frame, const UT_String& name) {
    const std::int64_t i = static_cast<std::int64_t>(frame) - GetStartFrame();
    if (i < 0 || i >= static_cast<std::int64_t>(GetStopFrame()) - GetStartFrame()) return;
    const auto index = static_cast<std::size_t>(i);
    if (m_names.size() <= index) m_names.resize(index + 1);
    m_names[index] = name;
}

void AS_SoundClip::SetLipSyncTrack(std::vector<std::uint8_t> codes, std::vector<UT_String> names, bool complete) {
    m_codes = std::move(codes);
    m_names = std::move(names);
    m_complete = complete;
}

void AS_SoundClip::ResetLipSync(bool complete) {
    m_complete = complete;
    m_codes.clear();
    m_names.clear();
}

// The flag alone is not enough, since the list may be shorter than the clip: start 10 and stop 15
// need at least 5 codes.
bool AS_SoundClip::IsLipSyncComplete() const noexcept {
    return m_complete && static_cast<std::int64_t>(m_codes.size()) >= static_cast<std::int64_t>(GetStopFrame()) - GetStartFrame();
}

void AS_SoundClip::MarkLipSyncComplete() noexcept {
    if (static_cast<std::int64_t>(m_codes.size()) >= static_cast<std::int64_t>(GetStopFrame()) - GetStartFrame())
        m_complete = true;
}

bool AS_SoundClip::SetParams(const MMX_SoundBufferSettings& params) {
    if (!m_buffer) return false;
    const float oldStart = m_buffer->GetSettings().startTime;
    if (params.startTime != oldStart) m_complete = false;
    m_buffer->Assign(params);
    // Read back from the buffer, so the lists shift by the start it now holds. At 24 frames a
    // second, moving the start from 1.0 to 0.5 puts 12 empty entries in front and moving it to 1.5
    // drops 12; a shift under one frame moves nothing.
    const float newStart = m_buffer->GetSettings().startTime;
    if (m_codes.empty() || newStart == oldStart) return true;
    const double rate = AS_GetFrameRate();
    if (newStart < oldStart) {
        const auto k = static_cast<std::size_t>(std::trunc(rate * (oldStart - newStart)));
        m_codes.insert(m_codes.begin(), k, 0);
        m_names.insert(m_names.begin(), k, UT_String());
    } else {
        const auto k = static_cast<std::size_t>(std::trunc(rate * (newStart - oldStart)));
        dropFront(m_codes, k);
        dropFront(m_names, k);
    }
    m_complete = false;
    return true;
}

void AS_SoundClip::TrimEnd(std::int32_t n) {
    if (n <= 0 || !m_buffer) return;
    MMX_SoundBufferSettings params = m_buffer->GetSettings();
    params.stopFrame -= n;
    m_complete = false;
    // The stop time follows from the new frame count: start 0 and stop 48 less 12 at rate 24 give
    // 36 / 24 = 1.5 seconds after the start time.
    params.stopTime = params.startTime + static_cast<float>(params.stopFrame - params.startFrame) / AS_GetFrameRate();
    m_buffer->Assign(params);
}

void AS_SoundClip::TrimStart(std::int32_t n) {
    if (n < 1 || !m_buffer) return;
    MMX_SoundBufferSettings params = m_buffer->GetSettings();
    params.startFrame += n;
    params.startTime += static_cast<float>(n) / AS_GetFrameRate();
    m_complete = false;
    // Assigned directly rather than through SetParams, which would shift the lists for the new
    // start time on top of the cuts below.
    m_buffer->Assign(params);
    dropFront(m_codes, static_cast<std::size_t>(n));
    dropFront(m_names, static_cast<std::size_t>(n));
}

UT_String AS_SoundClip::GetCellText(std::int32_t frame, std::int32_t frameRate) const {
    if (!m_buffer) return {};
    const MMX_SoundBufferSettings params = m_buffer->GetSettings();
    const std::int32_t d = frame - params.startFrame;
    const auto offset = static_cast<std::int32_t>(std::trunc(params.startTime * static_cast<float>(frameRate)));
    const UT_String name = m_buffer->GetSoundName();
    if (d == 0) return params.loopCount > 1 ? UT_String(name + UT_FormatString(" x%d", params.loopCount)) : name;
    UT_String text;
    const float loopFrames = (params.stopTime - params.startTime) * static_cast<float>(frameRate);
    if (loopFrames > 0.0f) {
        // The search starts about two loops before the frame's own, instead of at 0. A loop's
        // first cell is its start rounded up: with 10.5 frames a loop, loop 1 shows the name at d
        // = 11.
        const auto from = static_cast<std::int32_t>(std::trunc(static_cast<float>(d) / loopFrames - 2.0f));
        for (std::int32_t k = std::max(from, 0); k < params.loopCount; ++k) {
            if (std::ceil(static_cast<float>(k) * loopFrames) == static_cast<float>(d)) {
                text = name;
                break;
            }
        }
    }
    // The number is the frame's place in the sound, from 1: a start time of 0.5 at rate 24 gives
    // offset 12, so d = 3 shows 16.
    return text + u" " + UT_FormatString("%d", offset + d + 1);
}

std::uint32_t AS_SoundClip::GetSizeEstimate() const {
    std::uint32_t size = static_cast<std::uint32_t>(m_codes.size()) +
                         kNameSizeEstimate * static_cast<std::uint32_t>(m_names.size()) + kListSizeEstimate;
    for (const UT_String& name : m_names) size += static_cast<std::uint32_t>(name.size()) + 1;
    return size + MMX_SoundBufferSizeEstimate(m_buffer.get());
}

AS_SoundClip AS_SoundClip::Clone() const {
    AS_SoundClip clone(std::shared_ptr<MMX_SoundBuffer>(MMX_CopySoundBuffer(m_buffer.get())));
    clone.m_codes = m_codes;
    clone.m_names = m_names;
    clone.m_complete = m_complete;
    clone.m_shown = m_shown;
    clone.m_soundName = m_soundName;
    clone.m_keptParams = m_keptParams;
    return clone;
}

void AS_SoundClip::StoreTrack(DB_Archive& archive) const {
    archive.WriteInt32(kStoredFlagCount);
    archive.WriteBool(m_complete).WriteBool(m_shown);
    archive.WriteInt32(static_cast<std::int32_t>(m_codes.size()));
    if (!m_codes.empty()) archive.WriteBytes(m_codes.data(), m_codes.size());
    archive.WriteInt32(static_cast<std::int32_t>(m_names.size()));
    for (const UT_String& name : m_names) archive.WriteString(name);
}

void AS_SoundClip::LoadTrack(DB_Archive& archive) {
    bool complete = false;
    bool shown = false;
    const std::size_t flagCount = archive.ReadCount(1);
    if (flagCount >= 1) complete = archive.ReadBool();
    if (flagCount >= 2) shown = archive.ReadBool();
    // Flags beyond the two known ones are skipped a byte each, so that the code count is read from
    // the right place; missing ones stay false.
    for (std::size_t i = 2; i < flagCount; ++i) (void)archive.ReadUChar();
    const std::size_t codeCount = archive.ReadCount(1);
    if (static_cast<std::int64_t>(codeCount) > AS_SceneConfig::GetFrameLimit()) archive.ThrowUnexpectedData();
    std::vector<std::uint8_t> codes(codeCount);
    if (codeCount != 0) archive.ReadBytes(codes.data(), codeCount);
    const std::size_t nameCount = archive.ReadCount(kStoredNameBytes);
    if (static_cast<std::int64_t>(nameCount) > AS_SceneConfig::GetFrameLimit()) archive.ThrowUnexpectedData();
    std::vector<UT_String> names(nameCount);
    for (UT_String& name : names) name = archive.ReadString();
    // The members change only after every read has succeeded, so a read that throws leaves the
    // earlier track in place.
    m_complete = complete;
    m_shown = shown;
    m_codes = std::move(codes);
    m_names = std::move(names);
}
