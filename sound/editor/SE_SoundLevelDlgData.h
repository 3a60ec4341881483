#pragma once
#include "sound/editor/SE_DataObserverInterface.h"
#include "sound/editor/SE_UpdateData.h"

#include "scene/AS_SoundClip.h"
#include "scene/MMX_SoundData.h"
#include "scene/MMX_SoundBufferSettings.h"
#include "scene/MMX_SoundTrack.h"

#include "platform/OB_Observable.h"
#include "platform/UT_Point.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <cstddef>
#include <map>
#include <memory>
#include <span>
#include <vector>

class MMX_SoundBuffer;
class PL_DeviceContext;
class QWidget;
struct MMX_SoundFormatInfo;

// The data of the sound level editor: the clips of one sound element (the edit command's copies,
// edited in place, never owned), its streamed flag (the caller's), and the editor's view state
// (selection, zoom, play range, scrubbing). Every edit keeps the clips ordered by start frame,
// each covering a non-empty span of frames that overlaps no neighbour, and tells the observers
// what changed (SE_UpdateData) with no sender. Frames count from 0; the play range holds
// 1-based frame numbers. Clip indexes are preconditions: callers check them against
// GetClipCount. GUI thread only.
class SE_SoundLevelDlgData
    : public OB_Observable<SE_DataObserverInterface, SE_UpdateData, &SE_DataObserverInterface::DataChanged> {
public:
    // Pixels per second = zoom * kZoomPixelsPerSecond + kMinPixelsPerSecond: 12 at zoom 0, 960 at 1.
    static constexpr float kMinPixelsPerSecond = 12.0f;
    static constexpr float kZoomPixelsPerSecond = 948.0f;
    // The longest a looped clip may sound, in seconds.
    static constexpr double kMaxLoopedSeconds = 24000.0;
    static constexpr float kMaxVolume = 10.0f;

    SE_SoundLevelDlgData() = default;
    SE_SoundLevelDlgData(std::vector<AS_SoundClip>* clips, bool* streamed, std::int32_t frameRate,
                         std::int32_t elementColor);
    ~SE_SoundLevelDlgData() override;
    SE_SoundLevelDlgData(const SE_SoundLevelDlgData&) = delete;
    SE_SoundLevelDlgData& operator=(const SE_SoundLevelDlgData&) = delete;

    // Binds the clip list and the streamed flag (both stay the caller's); the view state keeps
    // its values.
    void SetData(std::vector<AS_SoundClip>* clips, bool* streamed, std::int32_t frameRate, std::int32_t elementColor);

    // ---- Queries
    [[nodiscard]] std::int32_t GetElementColor() const noexcept { return m_elementColor; }  // 0x00BBGGRR
    [[nodiscard]] std::int32_t GetFrameRate() const noexcept { return m_frameRate; }
    [[nodiscard]] float GetZoom() const noexcept { return m_zoom; }
    [[nodiscard]] float GetPixelsPerSecond() const noexcept;
    [[nodiscard]] float GetPixelsPerFrame() const noexcept;
    [[nodiscard]] std::int32_t GetSelectedClip() const noexcept { return m_selectedClip; }  // -1 for none
    void GetPlayRange(float& start, float& end) const noexcept;
    void GetPlayRangeFrames(std::int32_t& start, std::int32_t& end) const noexcept;
    [[nodiscard]] bool IsScrubbingEnabled() const noexcept { return m_scrubbing; }
    [[nodiscard]] bool IsStreamed() const noexcept;
    [[nodiscard]] std::int32_t GetClipCount() const noexcept;
    [[nodiscard]] std::int32_t GetClipStartFrame(std::int32_t i) const;
    [[nodiscard]] std::int32_t GetClipStopFrame(std::int32_t i) const;  // the first frame after the clip
    [[nodiscard]] float GetClipStartTime(std::int32_t i) const;         // seconds into the sound
    [[nodiscard]] float GetClipStopTime(std::int32_t i) const;
    [[nodiscard]] float GetClipVolume(std::int32_t i) const;
    [[nodiscard]] std::int32_t GetClipLoopCount(std::int32_t i) const;
    [[nodiscard]] std::int32_t GetFirstStartFrame() const;  // 0 without clips
    [[nodiscard]] std::int32_t GetLastStopFrame() const;    // 0 without clips
    [[nodiscard]] MMX_SoundBuffer* GetClipBuffer(std::int32_t i) const;
    [[nodiscard]] bool GetClipFormat(std::int32_t i, MMX_SoundFormatInfo& info) const;
    [[nodiscard]] UT_String GetClipSoundName(std::int32_t i) const;
    // True when the clip has at least one envelope point.
    bool GetClipEnvelope(std::int32_t i, std::vector<MMX_EnvelopePoint>& points, std::int32_t& maximum) const;
    [[nodiscard]] bool IsFrameFree(std::int32_t frame) const;
    [[nodiscard]] bool HasLipSyncAt(std::int32_t frame) const;
    // The mouth code (1..8, a stored 0 read as 8) and name of the frame; false past the track.
    bool GetMouthShape(std::int32_t frame, UT_String& name, std::int32_t& shape) const;

    // ---- Clamps, without changing anything (the drags preview with them)
    [[nodiscard]] std::int32_t ClampClipStartFrame(std::int32_t i, std::int32_t frame) const;
    [[nodiscard]] std::int32_t ClampClipStopFrame(std::int32_t i, std::int32_t frame) const;
    [[nodiscard]] float ClampClipStartTime(std::int32_t i, float seconds) const;
    [[nodiscard]] float ClampClipStopTime(std::int32_t i, float seconds) const;

    // ---- Edits
    void SetSelectedClip(std::int32_t i);
    void SetZoom(float zoom);  // 0..1
    void SetPlayRange(float start, float end);
    void SetScrubbingEnabled(bool enabled) noexcept { m_scrubbing = enabled; }
    void SetStreamed(bool streamed) noexcept;
    void SetClipStartFrame(std::int32_t i, std::int32_t frame);
    void SetClipStopFrame(std::int32_t i, std::int32_t frame);
    void SetClipStartTime(std::int32_t i, float seconds);
    void SetClipStopTime(std::int32_t i, float seconds);
    void SetClipTimes(std::int32_t i, float start, float stop);
    void SetClipVolume(std::int32_t i, float volume);
    // A clip whose window has no length keeps its loop count (no limit can be worked out).
    void SetClipLoopCount(std::int32_t i, std::int32_t count);
    void SetClipEnvelope(std::int32_t i, const std::vector<MMX_EnvelopePoint>& points, std::int32_t maximum);
    // Clip index to new start frame; clips not named keep theirs. Needs a selected clip, which
    // the move follows. A move that would make clips overlap changes nothing.
    void MoveClips(const std::map<std::int32_t, std::int32_t>& newStarts);
    void DeleteClip(std::int32_t i);
    // Asks for one sound file and places it at the free 0-based frame, up to the next clip.
    void ImportSounds(std::int32_t frame, QWidget* parent);
    // The lip-sync analysis of clip i under a progress window parented to the widget.
    void RunLipSync(std::int32_t i, QWidget* parent);
    // A user's mouth shape for the frame of the clip covering it; clears the computed flag.
    void SetMouthShape(std::int32_t frame, std::int32_t shape);

    // ---- Drawing and playback
    // The clip's wave form for [start, stop) seconds of its sound into the rectangle at origin
    // of the given size, with the pen colour (0x00BBGGRR); flat lines without a wave form.
    void DrawClipWave(std::int32_t i, PL_DeviceContext& context, float pixelsPerSecond, UT_Point origin, UT_Point size,
                      float start, float stop, std::uint32_t penColor, bool twoLanes) const;
    // One track per clip in list order; kept until the next call or a clip is added or deleted.
    const MMX_SoundTrackList& GetPlaybackTracks();

private:
    [[nodiscard]] AS_SoundClip& Clip(std::int32_t i) const;
    [[nodiscard]] MMX_SoundBufferSettings Settings(std::int32_t i) const;
    void Apply(std::int32_t i, const MMX_SoundBufferSettings& settings);
    [[nodiscard]] float ClipDuration(std::int32_t i, bool& known) const;
    [[nodiscard]] std::int32_t FindCoveringClip(std::int32_t frame) const;  // -1 when none
    void Notify(SE_UpdateData data) { NotifyObservers(nullptr, data); }
    static void FollowBoundary(std::int32_t clip, std::int32_t position, std::int32_t oldStart,
                               std::int32_t oldStop, std::int32_t newStart, std::int32_t newStop, float& startMarker,
                               float& endMarker);

    std::vector<AS_SoundClip>* m_clips = nullptr;        // the caller's
    std::unique_ptr<MMX_SoundTrackList> m_playbackTracks;  // ours
    bool* m_streamed = nullptr;                          // the caller's
    std::int32_t m_elementColor = 0;
    std::int32_t m_frameRate = 0;
    float m_zoom = 1.0f;
    std::int32_t m_selectedClip = -1;
    float m_playStart = 0.0f;
    float m_playEnd = 0.0f;
    bool m_scrubbing = false;
};

// Draws one lane of wave-form bytes (the first or second of each entry) from x0 in steps of dx
// pixels up to the right edge: one vertical stroke per pixel column through the column's
// minimum, maximum and last value around the centre.
void SE_DrawWaveLane(PL_DeviceContext& context, std::span<const MMX_WaveFormEntry> entries, std::int32_t rightEdge,
                     float x0, float dx, float scale, std::int32_t centre, bool firstByte);
