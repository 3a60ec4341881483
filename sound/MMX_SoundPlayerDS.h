#pragma once
#include "sound/MMX_SoundPlayer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class MMX_SoundRing;
class PL_Mutex;
class PL_SimpleThread;

// The player of the system over an output ring of 65536 bytes (16384 frames of 22050 Hz 16-bit
// stereo), played in a loop and refilled half by half by a worker thread of its own, which
// tests every 62 ms whether the play cursor has left the half it refills next. While frame
// scrubbing, a worker silences the ring behind the play cursor every 6 ms and each frame's
// samples go in at the write cursor. Counts as a user of the sound engine from construction to
// destruction; deleting it stops it.
class MMX_SoundPlayerDS final : public MMX_SoundPlayer {
public:
    static constexpr std::uint32_t kHalfBytes = 32768;

    // Throws the engine's code (std::int32_t) when no output can be opened.
    explicit MMX_SoundPlayerDS(std::unique_ptr<MMX_SoundDataIteratorInterface> source);
    ~MMX_SoundPlayerDS() override;

    // Throws the engine's generic code when the output gives no ring.
    void CreateBuffer() override;
    // Refused while scrubbing or while a worker runs.
    void Play() override;
    // Waits for the worker to end. A registered player is stopped through the registry only:
    // its worker hands it back to the registry on its way out.
    void Stop() override;
    [[nodiscard]] bool IsPlaying() override;
    [[nodiscard]] std::uint64_t GetPlayedSamples() override;
    void StartScrub() override;
    void StopScrub() override;
    std::int32_t WriteScrub(std::int32_t frame, const std::uint8_t* samples, std::uint32_t count) override;

private:
    enum ThreadState : std::int32_t { kIdle = 0, kRunning = 1, kStopAsked = 2, kDestroying = 3 };
    struct Half {
        bool end = false;
        std::uint32_t offset = 0;
    };

    static int PlaybackLoop(void* user);
    static int ScrubLoop(void* user);
    void RunPlayback();
    void RunScrub();
    // The buffer mutex held: refills the half; true when a frame arrived.
    bool FillHalf(Half& half);
    void UpdatePlayedBytes(std::uint32_t playCursor) noexcept;
    void ClearScrubGap(std::uint32_t playCursor);
    void Silence();
    // Joins a worker that has ended (or is ending by itself); the buffer mutex not held. False
    // when a worker still runs.
    bool JoinEndedWorker();

    bool m_scrubbing = false;
    std::unique_ptr<MMX_SoundRing> m_ring;
    std::unique_ptr<PL_Mutex> m_bufferMutex;
    std::int32_t m_frameBytes = 0;
    std::uint64_t m_playedBytes = 0;
    std::uint32_t m_lastPlayCursor = 0;
    std::array<Half, 2> m_halves;
    std::int32_t m_threadState = kIdle;
    std::int32_t m_scrubClearedUpTo = 0;
    std::int32_t m_scrubNext = -1;
    std::int32_t m_scrubLastFrame = 0;
    std::unique_ptr<PL_SimpleThread> m_thread;
    bool m_threadScrubs = false;
    std::vector<std::uint8_t> m_fill;  // one half's samples on their way into the ring
};
