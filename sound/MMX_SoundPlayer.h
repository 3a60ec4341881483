#pragma once
#include "sound/MMX_SoundDataIteratorInterface.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class PL_Mutex;

// One pass of loop scrubbing: up to end frames of the source from where it was made, faded in
// over the first 400 frames and out over the last 400. Used under its player's source mutex.
class MMX_ScrubSegment {
public:
    static constexpr std::uint32_t kFadeFrames = 400;      // about 18 ms at 22050 Hz
    static constexpr double kFadeStep = 0.0025;            // 1 / kFadeFrames
    static constexpr std::uint32_t kLeastFrames = 4410;    // a pass plays 0.2 s before it yields

    MMX_ScrubSegment(MMX_SoundDataIteratorInterface& source, std::uint32_t start, std::uint32_t length);

    // Up to frames frames (16-bit samples) into buffer; fewer at the pass's end, 0 after it.
    std::uint32_t Read(std::uint8_t* buffer, std::uint32_t frames);
    // The loop moved: the pass ends soon, after at least kLeastFrames in all.
    void BeginEnding() noexcept;
    // A new pass at start.
    void Restart(std::uint32_t start, std::uint32_t length);

    [[nodiscard]] std::uint32_t GetEnd() const noexcept { return m_end; }
    [[nodiscard]] std::uint32_t GetPosition() const noexcept { return m_position; }
    [[nodiscard]] std::uint64_t GetTotal() const noexcept { return m_total; }
    [[nodiscard]] bool IsEnding() const noexcept { return m_ending; }

private:
    MMX_SoundDataIteratorInterface* m_source;  // the player's
    std::uint32_t m_end = 0;
    std::uint32_t m_position = 0;
    std::uint64_t m_total = 0;
    bool m_ending = false;
};

// Plays one sample source through the sound output while the GUI thread goes on: plain
// playback from a start time, frame scrubbing (each frame reached sounds at once) and loop
// scrubbing (a short stretch around a position, over and over). Owns the source. Mutexes are
// taken in the order: player registry, the player's buffer mutex, its source mutex. Public
// operations are for the GUI thread; the worker thread reads the source under the source mutex.
class MMX_SoundPlayer {
public:
    explicit MMX_SoundPlayer(std::unique_ptr<MMX_SoundDataIteratorInterface> source);
    MMX_SoundPlayer(const MMX_SoundPlayer&) = delete;
    MMX_SoundPlayer& operator=(const MMX_SoundPlayer&) = delete;
    virtual ~MMX_SoundPlayer();

    virtual void CreateBuffer() = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    [[nodiscard]] virtual bool IsPlaying() = 0;
    // Sample frames played since Play.
    [[nodiscard]] virtual std::uint64_t GetPlayedSamples() = 0;
    virtual void StartScrub() = 0;
    virtual void StopScrub() = 0;
    // Sounds count frames of 16-bit stereo samples for the animation frame; 0 or an error.
    virtual std::int32_t WriteScrub(std::int32_t frame, const std::uint8_t* samples, std::uint32_t count) = 0;

    void PlayUnlessLooping();
    void StopUnlessLooping();
    [[nodiscard]] std::uint32_t GetSourceLength();
    [[nodiscard]] bool IsPlayingUnlessLooping();
    [[nodiscard]] bool IsLoopScrubbing();
    // Seconds: -1 when not playing; the loop position while loop scrubbing; otherwise the
    // frames played over the source's rate plus the time playing started at.
    [[nodiscard]] float GetPlayPosition();
    // Where the next Play starts; ignored while playing or loop scrubbing.
    void SetStartTime(float seconds);
    // Positions the source by the caller's own means (under the source mutex), the action
    // answering the start time in seconds; ignored while playing or loop scrubbing.
    void SeekSource(const std::function<float(MMX_SoundDataIteratorInterface&)>& seek);
    // Runs the action on the source under the source mutex, whatever the player does.
    void AccessSource(const std::function<void(MMX_SoundDataIteratorInterface&)>& action);

    // Loop scrubbing: passes of at most 3 s from the position (cut into the source), faded.
    void StartLoopScrub(float position, float length);
    void SetLoopPosition(float seconds);
    void StopLoopScrub();
    [[nodiscard]] std::uint32_t GetLoopPosition();
    [[nodiscard]] std::uint32_t GetLoopLength();

    // Frame scrubbing: ScrubToFrame sounds one frame's worth (frames per second fps) of the
    // source; it seeks only when the frame does not follow the last one.
    void BeginFrameScrub();
    void EndFrameScrub();
    void ScrubToFrame(std::int32_t frame, float fps);

    // The worker's read: frames becomes what arrived (0 at the end).
    void ReadForPlayback(std::uint8_t* buffer, std::uint32_t& frames);

protected:
    [[nodiscard]] PL_Mutex& GetSourceMutex() noexcept { return *m_sourceMutex; }
    [[nodiscard]] MMX_SoundDataIteratorInterface& GetSource() noexcept { return *m_source; }

private:
    std::unique_ptr<MMX_SoundDataIteratorInterface> m_source;
    float m_startOffset = 0.0f;
    std::unique_ptr<MMX_ScrubSegment> m_loop;
    std::uint32_t m_loopPosition = 0;
    std::uint32_t m_loopLength = 0;
    std::unique_ptr<PL_Mutex> m_sourceMutex;
    std::vector<std::uint8_t> m_frameBuffer;
    std::int32_t m_lastScrubFrame;
    bool m_loopMoved = false;
};

// Makes a player of the source at 22050 Hz, 16 bits, stereo (the source is set to that and
// rewound) with its output ring. The caller owns it. A sound output that cannot be opened is
// thrown as the engine's code (std::int32_t); a source's exceptions pass on.
[[nodiscard]] std::unique_ptr<MMX_SoundPlayer> MMX_CreateSoundPlayer(std::unique_ptr<MMX_SoundDataIteratorInterface> source);
