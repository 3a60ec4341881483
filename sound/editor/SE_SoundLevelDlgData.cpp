/*
 * Holds the clip list behind the sound level editor and carries out its edits, limits, imports and
 * wave drawing. A typical clip edit copies the clip's settings, limits the requested value, writes
 * the copy back through Apply and then calls Notify, so observers that read back find the new
 * state. The list must stay sorted by start frame without overlaps, because the clamps,
 * GetLastStopFrame and ImportSounds look only at neighbours or at the end. SetData has to bind a
 * list before clips are reached through Clip. When clip frames move, the play range is adjusted
 * last, after the observers have heard of the frames.
 */
#include "sound/editor/SE_SoundLevelDlgData.h"

#include "sound/MMX_SoundFormatTable.h"
#include "sound/MMX_SoundSupport.h"
#include "sound/dialogs/CLipSyncProgress.h"

#include "gui/GUT_FileDialogs.h"
#include "gui/GUT_ProgressWnd.h"

#include "scene/AS_SoundBank.h"
#include "scene/CAnimationSetObj.h"
#include "scene/MMX_SoundBuffer.h"
#include "scene/MMX_SoundFormatInfo.h"

#include "platform/PL_DeviceContext.h"
#include "platform/PL_FileSpec.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtCore/QStandardPaths>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace {

constexpr const char* kStringsTable = "SE_Strings";
// A wave-form byte spans -128..127: one lane of height h scales it by h / 256, each of two
// lanes sharing h by h / 512.
constexpr float kOneLaneDivisor = 256.0f;
// With two lanes the centres lie at h / 4 and 3h / 4, so a byte of -128 reaches 128 * h / 512 = h
// / 4 and just touches the lane's edge. For h = 64 that is 16 pixels.
constexpr float kTwoLaneDivisor = 512.0f;

// A 1-based play-range marker follows a boundary that moved from old to new (0-based frames)
// when its frame sat on the old boundary or inside the swept span.
float followMarker(float marker, std::int32_t oldFrame, std::int32_t newFrame) {
    // The marker is 1-based and the boundary 0-based, hence the step of one both ways. With a
    // boundary moving from 10 to 15, markers 11 (frame 10) and 13 (frame 12) both become 16, while
    // marker 9 stays. The swept span is open at both ends, so the old boundary is matched on its
    // own to carry a marker resting on it.
    const float k = marker - 1.0f;
    const auto low = static_cast<float>(std::min(oldFrame, newFrame));
    const auto high = static_cast<float>(std::max(oldFrame, newFrame));
    if ((k > low && k < high) || k == static_cast<float>(oldFrame)) return static_cast<float>(newFrame) + 1.0f;
    return marker;
}

// Qt returns an empty path when it cannot determine the location; the import dialog is then handed
// an empty folder.
UT_String documentsFolder() {
    return UT_WStringFromQString(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

bool isReadable(const PL_FileSpec& file) { return file.IsFile() && file.CheckAccess() == 0; }

}  // namespace

SE_SoundLevelDlgData::SE_SoundLevelDlgData(std::vector<AS_SoundClip>* clips, bool* streamed, std::int32_t frameRate,
                                           std::int32_t elementColor) {
    SetData(clips, streamed, frameRate, elementColor);
}

SE_SoundLevelDlgData::~SE_SoundLevelDlgData() = default;

void SE_SoundLevelDlgData::SetData(std::vector<AS_SoundClip>* clips, bool* streamed, std::int32_t frameRate,
                                   std::int32_t elementColor) {
    m_clips = clips;
    m_streamed = streamed;
    m_frameRate = frameRate;
    m_elementColor = elementColor;
    // The tracks hold raw pointers to the buffers of the clips bound before, so they must not
    // outlive the change of list.
    m_playbackTracks.reset();
}

// ---- Queries

float SE_SoundLevelDlgData::GetPixelsPerSecond() const noexcept {
    // At zoom 0.5 this gives 0.5 * 948 + 12 = 486 pixels. The added minimum keeps the scale above
    // zero at zoom 0.
    return m_zoom * kZoomPixelsPerSecond + kMinPixelsPerSecond;
}

float SE_SoundLevelDlgData::GetPixelsPerFrame() const noexcept {
    // Needs a non-zero frame rate, and the rate is 0 in a default-constructed object until SetData
    // runs. At 24 frames a second and zoom 1 a frame is 960 / 24 = 40 pixels wide.
    return GetPixelsPerSecond() / static_cast<float>(m_frameRate);
}

void SE_SoundLevelDlgData::GetPlayRange(float& start, float& end) const noexcept {
    start = m_playStart;
    end = m_playEnd;
}

// The casts drop the fraction, so 12.9 gives 12. The numbers stay 1-based: subtract 1 before
// comparing them with clip frames.
void SE_SoundLevelDlgData::GetPlayRangeFrames(std::int32_t& start, std::int32_t& end) const noexcept {
    start = static_cast<std::int32_t>(m_playStart);
    end = static_cast<std::int32_t>(m_playEnd);
}

bool SE_SoundLevelDlgData::IsStreamed() const noexcept { return m_streamed != nullptr && *m_streamed; }

// Without a bound flag the call has no effect. Observers are not notified of this change.
void SE_SoundLevelDlgData::SetStreamed(bool streamed) noexcept {
    if (m_streamed != nullptr) *m_streamed = streamed;
}

std::int32_t SE_SoundLevelDlgData::GetClipCount() const noexcept {
    return m_clips != nullptr ? static_cast<std::int32_t>(m_clips->size()) : 0;
}

// A bad index makes at() throw std::out_of_range, and so does a negative one, which the cast turns
// into a huge number. A null list is not checked here; GetClipCount reports 0 for it, so loops
// bounded by the count never get this far. The reference points into the vector and goes stale
// when clips are inserted, erased or reordered.
AS_SoundClip& SE_SoundLevelDlgData::Clip(std::int32_t i) const { return m_clips->at(static_cast<std::size_t>(i)); }

// Returns a copy of the whole settings, envelope included. Changing it does nothing to the clip
// until it is passed to Apply, which lets the setters compare and return early without side
// effects.
MMX_SoundBufferSettings SE_SoundLevelDlgData::Settings(std::int32_t i) const { return Clip(i).GetParams(); }

// The result of SetParams is dropped, so the setters go on to notify whatever it reports.
void SE_SoundLevelDlgData::Apply(std::int32_t i, const MMX_SoundBufferSettings& settings) {
    (void)Clip(i).SetParams(settings);
}

std::int32_t SE_SoundLevelDlgData::GetClipStartFrame(std::int32_t i) const { return Clip(i).GetStartFrame(); }
std::int32_t SE_SoundLevelDlgData::GetClipStopFrame(std::int32_t i) const { return Clip(i).GetStopFrame(); }
float SE_SoundLevelDlgData::GetClipStartTime(std::int32_t i) const { return Settings(i).startTime; }
float SE_SoundLevelDlgData::GetClipStopTime(std::int32_t i) const { return Settings(i).stopTime; }
float SE_SoundLevelDlgData::GetClipVolume(std::int32_t i) const { return Settings(i).volume; }
std::int32_t SE_SoundLevelDlgData::GetClipLoopCount(std::int32_t i) const { return Settings(i).loopCount; }

std::int32_t SE_SoundLevelDlgData::GetFirstStartFrame() const {
    return GetClipCount() > 0 ? GetClipStartFrame(0) : 0;
}

// Relies on the list order: the last clip has the highest stop frame because clips are sorted and
// do not overlap.
std::int32_t SE_SoundLevelDlgData::GetLastStopFrame() const {
    return GetClipCount() > 0 ? GetClipStopFrame(GetClipCount() - 1) : 0;
}

MMX_SoundBuffer* SE_SoundLevelDlgData::GetClipBuffer(std::int32_t i) const { return Clip(i).GetSound(); }

bool SE_SoundLevelDlgData::GetClipFormat(std::int32_t i, MMX_SoundFormatInfo& info) const {
    const MMX_SoundBuffer* buffer = GetClipBuffer(i);
    return buffer != nullptr && buffer->GetFormatInfo(info);
}

UT_String SE_SoundLevelDlgData::GetClipSoundName(std::int32_t i) const {
    const MMX_SoundBuffer* buffer = GetClipBuffer(i);
    return buffer != nullptr ? buffer->GetSoundName() : UT_String();
}

// Both outputs are overwritten even when the result is false, in which case points is empty.
bool SE_SoundLevelDlgData::GetClipEnvelope(std::int32_t i, std::vector<MMX_EnvelopePoint>& points,
                                           std::int32_t& maximum) const {
    const MMX_SoundBufferSettings settings = Settings(i);
    points = settings.envelope;
    maximum = settings.envelopeMaximum;
    return !points.empty();
}

// When the format cannot be read, known is false and the 0 returned is not a length. The time
// clamps then skip their upper limit, and SetClipLoopCount counts the sound as 0 seconds long.
float SE_SoundLevelDlgData::ClipDuration(std::int32_t i, bool& known) const {
    MMX_SoundFormatInfo info;
    known = GetClipFormat(i, info);
    return known ? info.duration : 0.0f;
}

bool SE_SoundLevelDlgData::IsFrameFree(std::int32_t frame) const {
    return frame >= 0 && FindCoveringClip(frame) < 0;
}

// Spans are half-open: a clip from 10 to 20 covers frames 10 to 19, and frame 20 is free or
// belongs to the next clip. As clips do not overlap, the first match is the only one.
std::int32_t SE_SoundLevelDlgData::FindCoveringClip(std::int32_t frame) const {
    for (std::int32_t i = 0; i < GetClipCount(); ++i)
        if (GetClipStartFrame(i) <= frame && frame < GetClipStopFrame(i)) return i;
    return -1;
}

bool SE_SoundLevelDlgData::HasLipSyncAt(std::int32_t frame) const {
    const std::int32_t i = FindCoveringClip(frame);
    return i >= 0 && Clip(i).HasLipSync();
}

bool SE_SoundLevelDlgData::GetMouthShape(std::int32_t frame, UT_String& name, std::int32_t& shape) const {
    const std::int32_t i = FindCoveringClip(frame);
    if (i < 0) return false;
    const AS_SoundClip& clip = Clip(i);
    // Codes and names are indexed from the clip's own start: frame 25 of a clip starting at 20
    // reads entry 5. A track shorter than the clip gives false for the frames beyond it, with both
    // outputs untouched.
    const auto p = static_cast<std::size_t>(frame - clip.GetStartFrame());
    if (p >= clip.GetCodes().size()) return false;
    const std::uint8_t code = clip.GetCodes()[p];
    shape = code == 0 ? AS_SoundClip::kMouthX : code;
    // The name list may be shorter than the code list; such a frame still reports its shape, with
    // an empty name.
    name = p < clip.GetNames().size() ? clip.GetNames()[p] : UT_String();
    return true;
}

// ---- Clamps

std::int32_t SE_SoundLevelDlgData::ClampClipStartFrame(std::int32_t i, std::int32_t frame) const {
    // The check against the clip's own stop comes last so that it wins and the clip keeps at least
    // one frame. With the previous clip ending at 10 and this one spanning 12 to 20, a request for
    // 5 gives 10 and a request for 30 gives 19.
    if (frame < 0) frame = 0;
    if (i > 0 && frame < GetClipStopFrame(i - 1)) frame = GetClipStopFrame(i - 1);
    if (frame >= GetClipStopFrame(i)) frame = GetClipStopFrame(i) - 1;
    return frame;
}

std::int32_t SE_SoundLevelDlgData::ClampClipStopFrame(std::int32_t i, std::int32_t frame) const {
    // The next clip's start is the upper limit, and the last clip has none. The non-empty check
    // comes last, so a clip starting at 12 never stops before 13.
    if (i + 1 < GetClipCount() && frame > GetClipStartFrame(i + 1)) frame = GetClipStartFrame(i + 1);
    if (frame <= GetClipStartFrame(i)) frame = GetClipStartFrame(i) + 1;
    return frame;
}

float SE_SoundLevelDlgData::ClampClipStartTime(std::int32_t i, float seconds) const {
    if (seconds < 0.0f) seconds = 0.0f;
    // A start at or past the stop is refused rather than limited: the current start time comes
    // back, and SetClipStartTime then sees no change.
    if (seconds >= GetClipStopTime(i)) seconds = GetClipStartTime(i);
    return seconds;
}

float SE_SoundLevelDlgData::ClampClipStopTime(std::int32_t i, float seconds) const {
    // A stop before the start gives back the current stop time, while a stop equal to the start is
    // let through. The sound's length is applied afterwards, and only if it is known.
    if (seconds < GetClipStartTime(i)) seconds = GetClipStopTime(i);
    bool known = false;
    const float duration = ClipDuration(i, known);
    if (known && seconds > duration) seconds = duration;
    return seconds;
}

// ---- Edits

void SE_SoundLevelDlgData::SetSelectedClip(std::int32_t i) {
    // Setting the same selection again is silent, which also ends any loop of an observer that
    // answers a change by setting the selection. The index is not checked; -1 clears the
    // selection.
    if (i == m_selectedClip) return;
    m_selectedClip = i;
    Notify(kSE_SelectionChanged);
}

void SE_SoundLevelDlgData::SetZoom(float zoom) {
    // The limit is applied before the comparison, so asking for 1.5 while already at 1 notifies
    // nobody.
    zoom = std::clamp(zoom, 0.0f, 1.0f);
    if (zoom == m_zoom) return;
    m_zoom = zoom;
    Notify(kSE_ZoomChanged);
}

void SE_SoundLevelDlgData::SetPlayRange(float start, float end) {
    if (end < start + 1.0f) end = start + 1.0f;
    if (start < 1.0f) start = 1.0f;
    // An unchanged range is silent, so the frame edits can call this every time, even when no
    // marker followed the boundary.
    if (start == m_playStart && end == m_playEnd) return;
    m_playStart = start;
    m_playEnd = end;
    Notify(kSE_PlayRangeChanged);
}

void SE_SoundLevelDlgData::SetClipStartFrame(std::int32_t i, std::int32_t frame) {
    const std::int32_t oldFrame = GetClipStartFrame(i);
    const std::int32_t newFrame = ClampClipStartFrame(i, frame);
    if (newFrame == oldFrame) return;
    // Both markers are worked out from the old range before anything is written or announced. An
    // observer that touches the play range during Notify therefore cannot disturb the result.
    const float startMarker = followMarker(m_playStart, oldFrame, newFrame);
    const float endMarker = followMarker(m_playEnd, oldFrame, newFrame);
    MMX_SoundBufferSettings settings = Settings(i);
    settings.startFrame = newFrame;
    Apply(i, settings);
    Notify(kSE_ClipFramesChanged);
    SetPlayRange(startMarker, endMarker);
}

void SE_SoundLevelDlgData::SetClipStopFrame(std::int32_t i, std::int32_t frame) {
    // Same steps as for the start frame. A marker on the stop boundary goes with it: when the stop
    // moves from 20 to 26, marker 21 becomes 27.
    const std::int32_t oldFrame = GetClipStopFrame(i);
    const std::int32_t newFrame = ClampClipStopFrame(i, frame);
    if (newFrame == oldFrame) return;
    const float startMarker = followMarker(m_playStart, oldFrame, newFrame);
    const float endMarker = followMarker(m_playEnd, oldFrame, newFrame);
    MMX_SoundBufferSettings settings = Settings(i);
    settings.stopFrame = newFrame;
    Apply(i, settings);
    Notify(kSE_ClipFramesChanged);
    SetPlayRange(startMarker, endMarker);
}

void SE_SoundLevelDlgData::SetClipStartTime(std::int32_t i, float seconds) {
    const float clamped = ClampClipStartTime(i, seconds);
    MMX_SoundBufferSettings settings = Settings(i);
    // The comparison uses the limited value, so a refused request neither writes nor notifies.
    if (clamped == settings.startTime) return;
    settings.startTime = clamped;
    Apply(i, settings);
    Notify(kSE_ClipTimesChanged);
}

void SE_SoundLevelDlgData::SetClipStopTime(std::int32_t i, float seconds) {
    const float clamped = ClampClipStopTime(i, seconds);
    MMX_SoundBufferSettings settings = Settings(i);
    if (clamped == settings.stopTime) return;
    settings.stopTime = clamped;
    Apply(i, settings);
    Notify(kSE_ClipTimesChanged);
}

void SE_SoundLevelDlgData::SetClipTimes(std::int32_t i, float start, float stop) {
    // Moves the window as a whole instead of cutting it: -1 to 2 becomes 0 to 3, keeping its three
    // seconds.
    if (start < 0.0f) {
        stop -= start;
        start = 0.0f;
    }
    bool known = false;
    const float duration = ClipDuration(i, known);
    if (known && stop > duration) {
        // The start is computed from the old stop, so it has to be assigned first. In a sound of
        // 10 seconds, 8 to 12 becomes 6 to 10.
        start = duration - (stop - start);
        stop = duration;
    }
    MMX_SoundBufferSettings settings = Settings(i);
    // An empty or reversed window is refused here, after the shifts, and the clip keeps its times.
    if ((start == settings.startTime && stop == settings.stopTime) || stop <= start) return;
    settings.startTime = start;
    settings.stopTime = stop;
    Apply(i, settings);
    Notify(kSE_ClipTimesChanged);
}

void SE_SoundLevelDlgData::SetClipVolume(std::int32_t i, float volume) {
    // A negative index, such as the -1 of an empty selection, is accepted and ignored. A changed
    // volume is written without notifying the observers.
    if (i < 0) return;
    volume = std::clamp(volume, 0.0f, kMaxVolume);
    MMX_SoundBufferSettings settings = Settings(i);
    if (volume == settings.volume) return;
    settings.volume = volume;
    Apply(i, settings);
}

void SE_SoundLevelDlgData::SetClipLoopCount(std::int32_t i, std::int32_t count) {
    MMX_SoundBufferSettings settings = Settings(i);
    const float span = settings.stopTime - settings.startTime;
    if (span <= 0.0f) return;  // no limit can be worked out for an empty window
    bool known = false;
    const double duration = ClipDuration(i, known);
    // Limits the loops so that the looped window plus one full sound length stay within
    // kMaxLoopedSeconds. For a sound of 10 seconds and a window of 4, (24000 - 10) / 4 = 5997.5
    // allows 5997 loops.
    const double limit = std::trunc((kMaxLoopedSeconds - duration) / span);
    if (static_cast<double>(count) > limit) count = static_cast<std::int32_t>(limit);
    if (count == settings.loopCount) return;
    settings.loopCount = count;
    // The frame where the last loop ends: a window of 4 seconds looped 3 times at 24 frames a
    // second from frame 10 needs 4 * 3 * 24 + 10 = 298.
    const auto needed = static_cast<std::int64_t>(static_cast<double>(span) * count * m_frameRate +
                                                  static_cast<double>(settings.startFrame));
    // The clip only grows to fit its loops; a lower count leaves the stop frame where it is.
    // Growth ends at the next clip's start, so the loop count can exceed what the frames have room
    // for.
    if (needed > settings.stopFrame) {
        std::int64_t stop = needed;
        if (i + 1 < GetClipCount()) stop = std::min<std::int64_t>(stop, GetClipStartFrame(i + 1));
        settings.stopFrame = static_cast<std::int32_t>(stop);
    }
    Apply(i, settings);
    Notify(kSE_LoopCountChanged);
}

void SE_SoundLevelDlgData::SetClipEnvelope(std::int32_t i, const std::vector<MMX_EnvelopePoint>& points,
                                           std::int32_t maximum) {
    MMX_SoundBufferSettings settings = Settings(i);
    if (settings.envelope == points) return;
    settings.envelope = points;
    settings.envelopeMaximum = maximum;
    Apply(i, settings);
    Notify(kSE_EnvelopeChanged);
}

// Only a clip that keeps its place in the order takes the markers along; once clips change places,
// its old boundaries say nothing about the new range.
void SE_SoundLevelDlgData::FollowBoundary(std::int32_t clip, std::int32_t position, std::int32_t oldStart,
                                          std::int32_t oldStop, std::int32_t newStart, std::int32_t newStop,
                                          float& startMarker, float& endMarker) {
    if (clip != position) return;
    // The stop is followed before the start. When a clip moves from 10..20 to 30..40, marker 11 is
    // outside the stop's sweep and then goes to 31; the other way round, 31 would fall inside the
    // sweep from 20 to 40 and end at 41.
    for (float* marker : {&startMarker, &endMarker}) {
        *marker = followMarker(*marker, oldStop, newStop);
        *marker = followMarker(*marker, oldStart, newStart);
    }
}

// Plans the whole move first, checks it, and only then touches the clips, so a refused move leaves
// list, selection and play range as they were.
void SE_SoundLevelDlgData::MoveClips(const std::map<std::int32_t, std::int32_t>& newStarts) {
    struct Move {
        std::int32_t index;
        std::int32_t key;
        std::int32_t oldStart;
        std::int32_t oldStop;
    };
    // Lists every clip, named in the map or not, because unmoved clips also take part in the
    // ordering and the overlap check.
    std::vector<Move> moves;
    for (std::int32_t i = 0; i < GetClipCount(); ++i) {
        const auto found = newStarts.find(i);
        const std::int32_t start = GetClipStartFrame(i);
        moves.push_back({i, found != newStarts.end() ? found->second : start, start, GetClipStopFrame(i)});
    }
    // Sorting by new start gives the future list order. Equal starts keep their old order, though
    // the overlap check below then refuses them for clips of non-zero length.
    std::stable_sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.key < b.key; });

    std::int32_t limit = 0;
    std::int32_t position = 0;
    bool effective = false;
    float startMarker = m_playStart;
    float endMarker = m_playEnd;
    for (const Move& move : moves) {
        // The limit is the stop of the clip before and begins at 0, so this refuses overlaps as
        // well as negative starts. Clips that only touch are accepted.
        if (move.key < limit) return;
        const std::int32_t newStop = move.oldStop + move.key - move.oldStart;
        limit = newStop;
        if (move.key != move.oldStart) effective = true;
        FollowBoundary(move.index, position, move.oldStart, move.oldStop, move.key, newStop, startMarker, endMarker);
        ++position;
    }
    if (!effective) return;

    // Indexes may change below, so the selected clip is remembered by its buffer. A selected clip
    // without a buffer cannot be found again and loses the selection.
    const MMX_SoundBuffer* selected = m_selectedClip >= 0 && m_selectedClip < GetClipCount()
                                          ? GetClipBuffer(m_selectedClip)
                                          : nullptr;
    std::vector<AS_SoundClip> ordered;
    ordered.reserve(moves.size());
    for (const Move& move : moves) {
        // Each old clip is visited once and moved out after its frames are updated. The old list
        // is left with moved-from clips and must not be read until the ordered one replaces its
        // contents; the vector object itself stays the caller's.
        AS_SoundClip& clip = Clip(move.index);
        if (move.key != move.oldStart) {
            MMX_SoundBufferSettings settings = clip.GetParams();
            settings.startFrame = move.key;
            settings.stopFrame = move.oldStop + move.key - move.oldStart;
            (void)clip.SetParams(settings);
        }
        ordered.push_back(std::move(clip));
    }
    *m_clips = std::move(ordered);

    std::int32_t found = -1;
    for (std::int32_t i = 0; i < GetClipCount(); ++i)
        if (selected != nullptr && GetClipBuffer(i) == selected) found = i;
    // The selection is corrected before kSE_ClipFramesChanged goes out, so observers redrawing the
    // frames already see the right index.
    if (found != m_selectedClip) {
        m_selectedClip = found;
        Notify(kSE_SelectionChanged);
    }
    Notify(kSE_ClipFramesChanged);
    SetPlayRange(startMarker, endMarker);
}

// The index must be valid, as erase checks nothing. Observers get kSE_ClipDeleted alone, even if
// the selection was cleared or shifted, so they should read the selection again.
void SE_SoundLevelDlgData::DeleteClip(std::int32_t i) {
    m_clips->erase(m_clips->begin() + i);
    if (m_selectedClip == i)
        m_selectedClip = -1;
    else if (m_selectedClip > i)
        --m_selectedClip;  // the same clip, one place earlier
    // The tracks may still point to the deleted clip's buffer, so they go before any observer
    // runs.
    m_playbackTracks.reset();
    Notify(kSE_ClipDeleted);
}

void SE_SoundLevelDlgData::ImportSounds(std::int32_t frame, QWidget* parent) {
    // The target frame must lie outside all clips, which lets the insertion below look only at the
    // clip after it.
    if (m_clips == nullptr || !IsFrameFree(frame) || !MMX_CheckSoundSupport()) return;
    UT_String extension;
    UT_String filter;
    (void)MMX_BuildSoundOpenFilter(extension, filter);
    std::vector<PL_FileSpec> files;
    GUT_GetOpenFileNames(files, false, documentsFolder(), filter, parent, "SoundImport", UT_String());
    for (const PL_FileSpec& file : files) {
        if (isReadable(file)) {
            // With no current bank, or when the bank yields no sound, the import ends quietly and
            // the list stays as it is.
            AS_SoundBank* bank = GetCurrentSoundBank();
            MMX_SoundData* sound = bank != nullptr ? bank->AddFromFile(file) : nullptr;
            if (sound == nullptr) return;
            std::unique_ptr<MMX_SoundBuffer> made;
            try {
                made = MMX_MakeSoundBuffer(sound, m_frameRate);
            } catch (const std::runtime_error&) {
                return;
            }
            if (made == nullptr) return;
            std::shared_ptr<MMX_SoundBuffer> buffer(std::move(made));
            // The wave form is built before the clip joins the list. Its result is ignored: a clip
            // without a wave form is still added, and DrawClipWave shows flat lines for it.
            GUT_ProgressWnd progress(parent);
            progress.SetTitle(UT_GetLocalizedString("IDS_SE_PROGRESS", kStringsTable));
            progress.Start();
            (void)buffer->BuildWaveForm(&progress);

            MMX_SoundBufferSettings settings = buffer->GetSettings();
            settings.startFrame = frame;
            // The buffer's stop frame is shifted by the insertion frame: a stop of 48 placed at
            // frame 100 becomes 148.
            settings.stopFrame += frame;
            // The first clip starting after the frame is both the insertion point, which keeps the
            // list sorted, and the limit for the new stop. If it starts at 120, a stop of 148 is
            // cut to 120.
            auto insertAt = std::find_if(m_clips->begin(), m_clips->end(),
                                         [frame](const AS_SoundClip& clip) { return clip.GetStartFrame() > frame; });
            if (insertAt != m_clips->end() && settings.stopFrame > insertAt->GetStartFrame())
                settings.stopFrame = insertAt->GetStartFrame();
            (void)buffer->Assign(settings);
            m_clips->insert(insertAt, AS_SoundClip(std::move(buffer)));
            m_playbackTracks.reset();
            progress.Finish();
        }
        Notify(kSE_ClipAdded);
    }
}

void SE_SoundLevelDlgData::RunLipSync(std::int32_t i, QWidget* parent) {
    MMX_RunLipSyncForClip(Clip(i), static_cast<double>(m_frameRate), parent);
}

void SE_SoundLevelDlgData::SetMouthShape(std::int32_t frame, std::int32_t shape) {
    // The covering clip is looked up first, and a free frame is ignored. The frame is passed on as
    // a timeline frame, not as an offset into the clip, and the shape is narrowed to one byte.
    const std::int32_t i = FindCoveringClip(frame);
    if (i < 0) return;
    Clip(i).SetLipSyncPhoneme(frame, static_cast<std::uint8_t>(shape), true);
}

// ---- Drawing and playback

void SE_DrawWaveLane(PL_DeviceContext& context, std::span<const MMX_WaveFormEntry> entries, std::int32_t rightEdge,
                     float x0, float dx, float scale, std::int32_t centre, bool firstByte) {
    context.MoveTo({static_cast<std::int32_t>(x0), centre});
    const auto y = [&](int value) { return centre + static_cast<std::int32_t>(static_cast<float>(value) * scale); };
    float x = x0;
    int count = 0;
    int low = 0;
    int high = 0;
    // Entries are gathered until the next step would enter another pixel column. With x0 = 10 and
    // dx = 0.25, four entries share column 10 and are drawn when x reaches 10.75. With dx of 1 or
    // more, each entry is a column of its own and gets a plain line.
    for (std::size_t n = 0; n < entries.size() && x < static_cast<float>(rightEdge); ++n) {
        const int v = firstByte ? entries[n].left : entries[n].right;
        low = count == 0 ? v : std::min(low, v);
        high = count == 0 ? v : std::max(high, v);
        ++count;
        if (std::floor(x + dx) != std::floor(x)) {
            const auto px = static_cast<std::int32_t>(x);
            if (count == 1) {
                context.LineTo({px, y(v)});
            } else {
                context.LineTo({px, y(low)});
                context.LineTo({px, y(high)});
                // Ending on the last value makes the line to the next column start where the
                // signal left off, not at the extreme.
                context.LineTo({px, y(v)});
            }
            count = 0;
        }
        x += dx;
    }
}

void SE_SoundLevelDlgData::DrawClipWave(std::int32_t i, PL_DeviceContext& context, float pixelsPerSecond,
                                        UT_Point origin, UT_Point size, float start, float stop,
                                        std::uint32_t penColor, bool twoLanes) const {
    const std::int32_t x = origin.x;
    const std::int32_t top = origin.y;
    const std::int32_t w = size.x;
    const std::int32_t h = size.y;
    const std::int32_t middle = top + h / 2;
    const std::int32_t upper = top + h / 4;
    // The division comes first, so both lanes use the same rounded quarter: for h = 50 the centres
    // are at 12 and 36.
    const std::int32_t lower = top + 3 * (h / 4);
    context.SetPen(penColor, 1);

    const MMX_SoundBuffer* buffer = GetClipBuffer(i);
    MMX_SoundFormatInfo info;
    const bool known = buffer != nullptr && buffer->GetFormatInfo(info);
    const MMX_SoundData* sound = buffer != nullptr ? buffer->GetSound() : nullptr;
    if (known && sound != nullptr && sound->GetWaveForm() != nullptr) {
        start = std::clamp(start, 0.0f, info.duration);
        // A negative stop stands for the end of the sound.
        if (stop < 0.0f || stop > info.duration) stop = info.duration;
        std::size_t first = 0;
        std::size_t last = 0;
        float seconds = 0.0f;
        bool stereo = false;
        if (buffer->GetWaveFormRange(start, stop, first, last, seconds, stereo)) {
            const std::span<const MMX_WaveFormEntry> entries(sound->GetWaveForm()->data() + first, last - first);
            // Nothing is drawn for an empty range, and the division by the entry count below is
            // avoided.
            if (entries.empty()) return;
            // Spreads the entries over the width their time takes up: 2 seconds at 100 pixels a
            // second with 400 entries gives steps of 0.5 pixels.
            const float dx = seconds * pixelsPerSecond / static_cast<float>(entries.size());
            if (!stereo && !twoLanes) {
                SE_DrawWaveLane(context, entries, x + w, static_cast<float>(x), dx,
                                static_cast<float>(h) / kOneLaneDivisor, middle, true);
            } else {
                const float scale = static_cast<float>(h) / kTwoLaneDivisor;
                SE_DrawWaveLane(context, entries, x + w, static_cast<float>(x), dx, scale, upper, true);
                SE_DrawWaveLane(context, entries, x + w, static_cast<float>(x), dx, scale, lower, false);
            }
            return;
        }
    }
    // Reached when there is no buffer, format or wave form, or when the range cannot be worked
    // out. The lane count still follows the channels if the format is known.
    const bool stereo = known && info.channels == 2;
    const auto flat = [&](std::int32_t centre) {
        context.MoveTo({x, centre});
        context.LineTo({x + w, centre});
    };
    if (stereo || twoLanes) {
        flat(upper);
        flat(lower);
    } else {
        flat(middle);
    }
}

const MMX_SoundTrackList& SE_SoundLevelDlgData::GetPlaybackTracks() {
    // Rebuilt on each call, so a reference from an earlier call is dead afterwards. SetData,
    // DeleteClip and ImportSounds drop the list too, since its tracks borrow the clips' buffers
    // without owning them.
    m_playbackTracks = std::make_unique<MMX_SoundTrackList>();
    for (std::int32_t i = 0; i < GetClipCount(); ++i) {
        MMX_SoundTrack track;
        track.start = GetClipStartFrame(i);
        track.end = GetClipStopFrame(i);
        track.buffer = GetClipBuffer(i);
        m_playbackTracks->push_back(track);
    }
    return *m_playbackTracks;
}
