/*
 * Edits the clip list, answers questions about single frames, from sound parameters to mouth
 * shapes, and builds the wave form. Lookups by frame search for the first clip covering it, whose
 * range excludes its stop frame. Larger edits are built from small ones: cut at the borders, then
 * erase or shift whole clips. InsertClip keeps the list in order, while RestoreClip, ReplaceClips
 * and the copying methods take the order they are given. A clip pointer points into the vector, so
 * it must not be used after an insertion or removal.
 */
#include "scene/AS_SoundLevel.h"

#include "scene/AS_SoundBank.h"
#include "scene/CAnimationSetObj.h"
#include "scene/DS_PasteOptions.h"
#include "scene/LipsyncComputeClip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// How far apart two windows of one sound may be and still count as one: one sample at
// 22050 Hz.
constexpr float kContinuityTolerance = 0.000045351473f;

[[nodiscard]] bool isUnsignedLater(std::int32_t a, std::int32_t b) {
    return static_cast<std::uint32_t>(a) > static_cast<std::uint32_t>(b);
}

// Whether q's window continues p's, so that the two clips play as one.
[[nodiscard]] bool continues(const AS_SoundClip& p, const AS_SoundClip& q) {
    const MMX_SoundBuffer* pBuffer = p.GetSound();
    const MMX_SoundBuffer* qBuffer = q.GetSound();
    if (pBuffer == nullptr || qBuffer == nullptr || pBuffer->GetSound() != qBuffer->GetSound()) return false;
    const MMX_SoundBufferSettings a = pBuffer->GetSettings();
    const MMX_SoundBufferSettings b = qBuffer->GetSettings();
    if (a.stopFrame != b.startFrame || a.envelope != b.envelope || a.volume != b.volume) return false;
    // A looping window starts over at its end, so it cannot run on into the next clip.
    if (a.loopCount != 1 || b.loopCount != 1) return false;
    // Worked out from the frames, not from stopTime: at 24 frames per second, a start of 1.0 s and
    // 36 frames give 2.5 s, which the next window must meet.
    const float end = a.startTime + static_cast<float>(a.stopFrame - a.startFrame) / static_cast<float>(AS_GetFrameRate());
    return std::fabs(end - b.startTime) <= kContinuityTolerance;
}

}  // namespace

// ---- Clips.

AS_SoundLevel::ClipList::iterator AS_SoundLevel::FindClipIterator(std::int32_t frame) {
    return std::ranges::find_if(m_clips, [&](const AS_SoundClip& clip) { return clip.Covers(frame); });
}

AS_SoundClip* AS_SoundLevel::FindClipAt(std::int32_t frame) {
    const auto found = FindClipIterator(frame);
    return found != m_clips.end() ? &*found : nullptr;
}

const AS_SoundClip* AS_SoundLevel::FindClipAt(std::int32_t frame) const {
    const auto found = std::ranges::find_if(m_clips, [&](const AS_SoundClip& clip) { return clip.Covers(frame); });
    return found != m_clips.end() ? &*found : nullptr;
}

void AS_SoundLevel::InsertClip(AS_SoundClip clip) {
    const std::int32_t start = clip.GetStartFrame();
    // Stops at the first strictly later start, so a clip goes behind those with the same start.
    const auto position = std::ranges::find_if(
        m_clips, [&](const AS_SoundClip& other) { return isUnsignedLater(other.GetStartFrame(), start); });
    m_clips.insert(position, std::move(clip));
}

std::int32_t AS_SoundLevel::AddClip(MMX_SoundData* sound, std::int32_t frame) {
    if (sound == nullptr || FindClipAt(frame) != nullptr) return 0;
    std::shared_ptr<MMX_SoundBuffer> buffer;
    try {
        buffer = MMX_MakeSoundBuffer(sound, AS_GetFrameRate());
    } catch (const std::runtime_error&) {
        return 0;  // the sound's format cannot be read
    }
    if (!buffer) return 0;
    MMX_SoundBufferSettings params = buffer->GetSettings();
    params.startFrame = frame;
    // The fresh buffer's stop frame is taken as its length: 48 frames placed at 10 stop at 58, or
    // at 30 if the next clip starts there, and then 20 is returned.
    params.stopFrame += frame;
    const auto next = std::ranges::find_if(m_clips, [&](const AS_SoundClip& clip) { return clip.GetStartFrame() > frame; });
    if (next != m_clips.end() && params.stopFrame >= next->GetStartFrame()) params.stopFrame = next->GetStartFrame();
    buffer->Assign(params);
    const MMX_SoundBufferSettings applied = buffer->GetSettings();
    InsertClip(AS_SoundClip(std::move(buffer)));
    return applied.stopFrame - applied.startFrame;
}

std::int32_t AS_SoundLevel::AddClip(MMX_SoundData* sound, const MMX_SoundBufferSettings& params) {
    // Only the start frame is tested and nothing is cut at the next clip, so the caller's stop
    // frame must already fit.
    if (sound == nullptr || FindClipAt(params.startFrame) != nullptr) return 0;
    std::shared_ptr<MMX_SoundBuffer> buffer(MMX_MakeSoundBufferFrom(sound, params));
    if (!buffer) return 0;
    const MMX_SoundBufferSettings applied = buffer->GetSettings();
    InsertClip(AS_SoundClip(std::move(buffer)));
    return applied.stopFrame - applied.startFrame;
}

AS_SoundClip* AS_SoundLevel::RestoreClip(std::size_t position, MMX_SoundData* sound,
                                         const MMX_SoundBufferSettings& params) {
    if (sound == nullptr || position > m_clips.size()) return nullptr;
    std::shared_ptr<MMX_SoundBuffer> buffer(MMX_MakeSoundBufferFrom(sound, params));
    if (!buffer) return nullptr;
    const auto at = m_clips.begin() + static_cast<ClipList::difference_type>(position);
    return &*m_clips.insert(at, AS_SoundClip(std::move(buffer)));
}

std::int32_t AS_SoundLevel::AddClipFromFile(const PL_FileSpec& path, std::int32_t frame) {
    AS_SoundBank* cache = GetCurrentSoundBank();
    return cache != nullptr ? AddClip(cache->AddFromFile(path), frame) : 0;
}

bool AS_SoundLevel::InsertSoundBytes(std::span<const std::uint8_t> bytes, const UT_String& name, std::int32_t frame,
                                     const DS_PasteOptions& options, std::int32_t& frames) {
    frames = 0;
    AS_SoundBank* cache = GetCurrentSoundBank();
    // Enters the bank before the mode is looked at, so a paste that places nothing still imports
    // the sound.
    MMX_SoundData* sound = cache != nullptr ? cache->AddFromMemory(name, bytes) : nullptr;
    if (sound == nullptr) return false;
    if (options.pasteMode == DS_PasteOptions::kDrawingsOnly) return true;
    if (options.pasteMode == DS_PasteOptions::kInsert) {
        std::int32_t length = 0;
        try {
            const std::unique_ptr<MMX_SoundBuffer> whole = MMX_MakeSoundBuffer(sound, AS_GetFrameRate());
            if (!whole) return false;
            length = whole->GetSettings().stopFrame - whole->GetSettings().startFrame;
        } catch (const std::runtime_error&) {
            return false;
        }
        SplitClipAt(frame);
        // Leaves the frame free, so AddClip does not refuse it. With 24 frames at 10, a clip that
        // started at 10 now starts at 34, just where the new one stops.
        ShiftClips(frame, GetLastExposedFrame(), length);
        (void)AddClip(sound, frame);
        frames = length;
        return true;
    }
    frames = AddClip(sound, frame);
    return true;
}

void AS_SoundLevel::RemoveClip(const AS_SoundClip* clip) {
    std::erase_if(m_clips, [&](const AS_SoundClip& held) { return &held == clip; });
}

void AS_SoundLevel::RemoveClipAt(std::int32_t frame) {
    const auto found = FindClipIterator(frame);
    if (found != m_clips.end()) m_clips.erase(found);
}

void AS_SoundLevel::SplitClipAt(AS_SoundClip* clip, std::int32_t frame) {
    // Null is accepted because the overload by frame passes on whatever its search finds. A cut on
    // either border does nothing, so no empty part arises.
    if (clip == nullptr || frame <= clip->GetStartFrame() || frame >= clip->GetStopFrame()) return;
    // Cloned before trimming, since both parts are cut from the full window and track. A clip at
    // 10 to 30 cut at 18 loses 12 frames at its end, and the clone loses 8 at its start.
    AS_SoundClip second = clip->Clone();
    const std::int32_t start = clip->GetStartFrame();
    clip->TrimEnd(clip->GetStopFrame() - frame);
    second.TrimStart(frame - start);
    InsertClip(std::move(second));  // right after the first part
}

void AS_SoundLevel::ClearFrames(std::int32_t frame, std::int32_t count) {
    if (count <= 0) return;
    const std::int64_t end = static_cast<std::int64_t>(frame) + count;
    SplitClipAt(frame);
    if (end <= std::numeric_limits<std::int32_t>::max()) SplitClipAt(static_cast<std::int32_t>(end));
    // After the two cuts no clip crosses a border, so whole clips can go. Those of no length stay,
    // which keeps the references of clips without a buffer.
    std::erase_if(m_clips, [&](const AS_SoundClip& clip) {
        return clip.GetStartFrame() < clip.GetStopFrame() && clip.GetStartFrame() < end && frame < clip.GetStopFrame();
    });
}

std::vector<std::size_t> AS_SoundLevel::ShiftClips(std::int32_t first, std::int32_t last, std::int32_t delta) {
    std::vector<std::size_t> moved;
    const auto shift = [&](std::size_t i) {
        AS_SoundClip& clip = m_clips[i];
        const std::int32_t start = clip.GetStartFrame();
        if (clip.GetSound() == nullptr || start < first || start > last) return;
        MMX_SoundBufferSettings params = clip.GetParams();
        // The times stay as they are, so the clip keeps its part of the sound and its track.
        params.startFrame += delta;
        params.stopFrame += delta;
        (void)clip.SetParams(params);
        moved.push_back(i);
    };
    // The clip on the leading side goes first, so none moves onto a neighbour still waiting. With
    // clips at 0 to 10 and 10 to 20 and a delta of 5, the second goes to 15 to 25, then the first
    // to 5 to 15.
    if (delta <= 0)
        for (std::size_t i = 0; i < m_clips.size(); ++i) shift(i);
    else
        for (std::size_t i = m_clips.size(); i-- > 0;) shift(i);
    std::ranges::sort(moved);
    return moved;
}

// Can undo a ShiftClips when given its result and the negated delta. It goes by position because
// other clips may start in the same frame range by then; the positions hold until a clip is
// inserted or removed.
void AS_SoundLevel::ShiftClipsAt(const std::vector<std::size_t>& positions, std::int32_t delta) {
    for (const std::size_t i : positions) {
        if (i >= m_clips.size() || m_clips[i].GetSound() == nullptr) continue;
        MMX_SoundBufferSettings params = m_clips[i].GetParams();
        params.startFrame += delta;
        params.stopFrame += delta;
        (void)m_clips[i].SetParams(params);
    }
}

void AS_SoundLevel::MergeAdjacentClips() {
    for (std::size_t i = 0; i + 1 < m_clips.size();) {
        AS_SoundClip& p = m_clips[i];
        const AS_SoundClip& q = m_clips[i + 1];
        if (!continues(p, q)) {
            ++i;
            continue;
        }
        const MMX_SoundBufferSettings next = q.GetParams();
        MMX_SoundBufferSettings joined = p.GetParams();
        // The first clip must be lengthened before the codes are copied, as the lip-sync setters
        // take only frames inside the clip.
        joined.stopTime = next.stopTime;
        joined.stopFrame = next.stopFrame;
        (void)p.SetParams(joined);
        if (q.HasLipSync()) {
            // An incomplete second track takes the complete flag from the joined clip; a complete
            // one leaves the first clip's flag as it was.
            const bool clearComplete = !q.IsLipSyncComplete();
            for (std::int32_t g = next.startFrame; g < next.stopFrame; ++g) {
                std::uint8_t code = 0;
                UT_String name;
                if (!q.GetLipSync(g, code, name)) continue;
                p.SetLipSyncPhoneme(g, code, clearComplete);
                p.SetLipSyncName(g, name);
            }
        }
        m_clips.erase(m_clips.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        // The scan starts over from the front; it ends because each join shortens the list by one.
        i = 0;
    }
}

void AS_SoundLevel::ClearAll() { m_clips.clear(); }

void AS_SoundLevel::CopyClipsTo(ClipList& clips) const {
    clips.clear();
    for (const AS_SoundClip& clip : m_clips) clips.push_back(clip.Clone());
}

void AS_SoundLevel::CopyClipsTo(AS_SoundLevel& other) const {
    // Unlike the list form, this neither empties the target nor sorts it, so it suits a level
    // without clips, such as a fresh copy.
    for (const AS_SoundClip& clip : m_clips) other.m_clips.push_back(clip.Clone());
}

void AS_SoundLevel::ReplaceClips(ClipList clips) { m_clips = std::move(clips); }

void AS_SoundLevel::GetSoundBuffers(std::vector<MMX_SoundBuffer*>& buffers) const {
    for (const AS_SoundClip& clip : m_clips)
        if (clip.GetSound() != nullptr) buffers.push_back(clip.GetSound());
}

// ---- Queries by frame.

bool AS_SoundLevel::GetClipRange(std::int32_t frame, std::int32_t& first, std::int32_t& last) const {
    const AS_SoundClip* clip = FindClipAt(frame);
    if (clip == nullptr) return false;
    first = clip->GetStartFrame();
    last = clip->GetStopFrame() - 1;
    return true;
}

std::int32_t AS_SoundLevel::GetClipStartAt(std::int32_t frame) const {
    const AS_SoundClip* clip = FindClipAt(frame);
    return clip != nullptr ? clip->GetStartFrame() : -1;
}

bool AS_SoundLevel::GetFrameTimes(std::int32_t frame, double& start, double& end, double& clampedEnd) const {
    const AS_SoundClip* clip = FindClipAt(frame);
    if (clip == nullptr) return false;
    const MMX_SoundBufferSettings params = clip->GetParams();
    const double rate = AS_GetFrameRate();
    start = params.startTime + (frame - params.startFrame) / rate;
    end = start + 1.0 / rate;
    clampedEnd = std::min(end, static_cast<double>(params.stopTime));
    return true;
}

bool AS_SoundLevel::GetSoundNameAt(std::int32_t frame, UT_String& name) const {
    const AS_SoundClip* clip = FindClipAt(frame);
    name = clip != nullptr ? clip->GetSoundName() : UT_String();
    return clip != nullptr;
}

UT_SharePtr<MMX_SoundData> AS_SoundLevel::GetSoundDataAt(std::int32_t frame) const {
    const AS_SoundClip* clip = FindClipAt(frame);
    // A clip found by frame has a buffer, since one without covers no frame, so the buffer pointer
    // is used untested.
    return UT_SharePtr<MMX_SoundData>(clip != nullptr ? clip->GetSound()->GetSound() : nullptr);
}

MMX_SoundBuffer* AS_SoundLevel::GetSoundBufferAt(std::int32_t frame) const {
    const AS_SoundClip* clip = FindClipAt(frame);
    return clip != nullptr ? clip->GetSound() : nullptr;
}

void AS_SoundLevel::GetClipParamsAt(std::int32_t frame, MMX_SoundBufferSettings& params) const {
    if (const AS_SoundClip* clip = FindClipAt(frame)) params = clip->GetParams();
}

bool AS_SoundLevel::SetClipParamsAt(std::int32_t frame, const MMX_SoundBufferSettings& params) {
    AS_SoundClip* clip = FindClipAt(frame);
    // Changed frames are not checked against the neighbours and the list is not sorted again; the
    // caller has to give frames that fit.
    return clip != nullptr && clip->SetParams(params);
}

std::int32_t AS_SoundLevel::GetLipSyncStateAt(std::int32_t frame) const {
    const AS_SoundClip* clip = FindClipAt(frame);
    if (clip == nullptr) return kNoClip;
    return clip->IsLipSyncShown() ? kLipSyncShown : kLipSyncHidden;
}

bool AS_SoundLevel::IsLipSyncShownAt(std::int32_t frame) const {
    const AS_SoundClip* clip = FindClipAt(frame);
    return clip != nullptr && clip->IsLipSyncShown();
}

bool AS_SoundLevel::IsLipSyncCompleteAt(std::int32_t frame) const {
    const AS_SoundClip* clip = FindClipAt(frame);
    return clip != nullptr && clip->IsLipSyncComplete();
}

std::uint8_t AS_SoundLevel::GetMouthShapeAt(std::int32_t frame) const {
    const AS_SoundClip* clip = FindClipAt(frame);
    std::uint8_t code = 0;
    UT_String name;
    // 0 can stand for no code because a stored 0 comes back as 8.
    if (clip == nullptr || !clip->GetLipSync(frame, code, name)) return 0;
    return code;
}

UT_String AS_SoundLevel::GetMouthNameAt(std::int32_t frame) const {
    const AS_SoundClip* clip = FindClipAt(frame);
    std::uint8_t code = 0;
    UT_String name;
    if (clip != nullptr) (void)clip->GetLipSync(frame, code, name);
    return name;
}

bool AS_SoundLevel::HasLipSync() const {
    return std::ranges::any_of(m_clips, [](const AS_SoundClip& clip) { return clip.HasLipSync(); });
}

// ---- Lip-sync edits.

void AS_SoundLevel::SetMouthShapeAt(std::int32_t frame, std::uint8_t code) {
    if (AS_SoundClip* clip = FindClipAt(frame)) clip->SetLipSyncPhoneme(frame, code, true);
}

void AS_SoundLevel::SetMouthNameAt(std::int32_t frame, const UT_String& name) {
    if (AS_SoundClip* clip = FindClipAt(frame)) clip->SetLipSyncName(frame, name);
}

void AS_SoundLevel::MarkLipSyncCompleteAt(std::int32_t frame) {
    if (AS_SoundClip* clip = FindClipAt(frame)) clip->MarkLipSyncComplete();
}

void AS_SoundLevel::RecognizeLipSyncAt(std::int32_t frame, CLipSyncProgressCallBack& progress) {
    if (AS_SoundClip* clip = FindClipAt(frame)) LipsyncComputeClip(*clip, static_cast<double>(AS_GetFrameRate()), progress);
}

void AS_SoundLevel::SetLipSyncShownAt(std::int32_t frame, CLipSyncProgressCallBack* progress) {
    AS_SoundClip* clip = FindClipAt(frame);
    if (clip == nullptr) return;
    clip->SetLipSyncShown(progress != nullptr);
    // Codes already there are kept, so showing a clip again does not overwrite edits.
    if (progress != nullptr && !clip->HasLipSync()) RecognizeLipSyncAt(frame, *progress);
}

// ---- Wave form.

void AS_SoundLevel::BuildWaveForm(std::int32_t firstFrame, std::int32_t lastFrame,
                                  std::vector<MMX_WaveFormEntry>& entries, bool& stereo) const {
    entries.clear();
    stereo = false;
    const std::int64_t rate = AS_GetFrameRate();
    const std::int64_t end = static_cast<std::int64_t>(lastFrame) + 1;
    const auto padTo = [&](std::int64_t frame) {
        // Counts from firstFrame rather than adding up gaps, so rounding does not pile up: 7
        // frames at 24 per second give 7 * 1500 / 24 = 437 entries. The list grows here but is not
        // cut.
        const std::int64_t wanted = (frame - firstFrame) * MMX_SoundData::kWaveFormRate / rate;
        if (wanted > static_cast<std::int64_t>(entries.size())) entries.resize(static_cast<std::size_t>(wanted));
    };
    std::int64_t i = firstFrame;
    while (i < end) {
        const AS_SoundClip* clip = FindClipAt(static_cast<std::int32_t>(i));
        if (clip == nullptr) {
            ++i;
            continue;
        }
        padTo(i);
        const MMX_SoundBufferSettings p = clip->GetParams();
        const float loop = p.stopTime - p.startTime;
        const float r = static_cast<float>(i - p.startFrame) / static_cast<float>(rate);
        // Seconds from the clip's start to where drawing ends: the nearer of the last wanted
        // frame's end and the end of the last pass.
        const float limit = std::min(static_cast<float>(std::min<std::int64_t>(end, p.stopFrame) - p.startFrame) /
                                         static_cast<float>(rate),
                                     static_cast<float>(p.loopCount) * loop);
        const MMX_SoundData* sound = clip->GetSound()->GetSound();
        // Without a table, or with an empty window, nothing is added and the next padTo fills the
        // clip's frames with silence. The test of loop also keeps the division below from dividing
        // by zero.
        if (loop > 0.0f && sound != nullptr && sound->GetWaveForm() != nullptr) {
            const MMX_SoundData::WaveForm& table = *sound->GetWaveForm();
            // Finds the pass and the offset in it: with a window of 2 s, a range that begins 5 s
            // into the clip starts in pass 2 (counted from 0), 1 s in.
            auto k = static_cast<std::int32_t>(std::trunc(r / loop));
            float o = r - static_cast<float>(k) * loop;
            for (; k < p.loopCount; ++k, o = 0.0f) {
                // With the same 2 s window and a limit of 7 s, pass 2 runs to the window's end and
                // pass 3 stops 1 s in.
                const float e = std::min(p.stopTime, p.startTime + limit - static_cast<float>(k) * loop);
                if (e < p.startTime + o) break;
                std::size_t from = 0;
                std::size_t to = 0;
                float seconds = 0.0f;
                bool isStereo = false;
                if (!clip->GetSound()->GetWaveFormRange(p.startTime + o, e, from, to, seconds, isStereo)) break;
                entries.insert(entries.end(), table.begin() + static_cast<std::ptrdiff_t>(from),
                               table.begin() + static_cast<std::ptrdiff_t>(to));
                stereo = stereo || isStereo;
            }
        }
        // Skips the rest of the clip. The clip covers i, so its stop frame lies beyond i and the
        // loop moves on.
        i = std::min<std::int64_t>(end, p.stopFrame);
    }
    // Fills the silence after the last clip; an empty range gives an empty list.
    padTo(i);
}
