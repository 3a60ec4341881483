// The ring player. The ring holds two halves of 8192 frames. Play fills both and starts the
// ring looping; the worker waits until the play cursor has left the half it refills next, then
// refills it. A half that received fewer frames than it holds is marked as the end: when the
// cursor has left a marked half and nothing more arrives, the sound has been heard to its end
// and the worker ends; when nothing arrives for an unmarked half, the other half becomes the
// end, so that the sound ends one half later.
//
// A worker that ends by itself hands its player to the registry (MMX_RemoveSoundPlayer), which
// decides under its mutex, once, whether the player goes; the player is then deleted by
// another thread, which joins the worker.
#include "sound/MMX_SoundPlayerDS.h"

#include "sound/MMX_SoundDevice.h"
#include "sound/MMX_SoundEngine.h"
#include "sound/MMX_SoundPlayerRegistry.h"

#include "platform/PL_Mutex.h"
#include "platform/PL_SimpleThread.h"

#include <QtCore/QThread>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// About six looks per half, so a refill starts at most some 62 ms after the cursor has left, well
// before it comes back.
constexpr unsigned long kFillWaitMs = 62;   // a half lasts about 370 ms
constexpr unsigned long kStopWaitMs = 10;
constexpr unsigned long kScrubClearMs = 6;

// Holds the buffer mutex for a scope, so that early returns release it. A loop that sleeps inside
// such a scope must unlock the mutex itself and lock it again before the scope ends.
class BufferLock {
public:
    explicit BufferLock(PL_Mutex& mutex) : m_mutex(mutex) { m_mutex.Lock(); }
    ~BufferLock() { m_mutex.Unlock(); }
    BufferLock(const BufferLock&) = delete;
    BufferLock& operator=(const BufferLock&) = delete;

private:
    PL_Mutex& m_mutex;
};

}  // namespace

MMX_SoundPlayerDS::MMX_SoundPlayerDS(std::unique_ptr<MMX_SoundDataIteratorInterface> source)
    : MMX_SoundPlayer(std::move(source)), m_bufferMutex(std::make_unique<PL_Mutex>()) {
    // When this throws, the destructor does not run, so RemoveUser is not called for a user that
    // was refused.
    const std::int32_t result = MMX_SoundEngine::Instance().AddUser();
    if (result != 0) throw result;
}

MMX_SoundPlayerDS::~MMX_SoundPlayerDS() {
    m_bufferMutex->Lock();
    if (m_threadState != kIdle) {
        Silence();
        // RunScrub tests this flag and RunPlayback the state, so both are set to end whichever
        // worker runs.
        m_scrubbing = false;
        // This state keeps RunPlayback from handing the player to the registry while it is being
        // deleted.
        m_threadState = kDestroying;
        while (m_threadState != kIdle) {
            // The worker needs the mutex to see the new state and to become idle, so it is
            // released during each sleep.
            m_bufferMutex->Unlock();
            QThread::msleep(kStopWaitMs);
            m_bufferMutex->Lock();
        }
    }
    m_bufferMutex->Unlock();
    // An idle worker may still be on its way out; it is joined before the members it uses go.
    m_thread.reset();
    m_ring.reset();
    MMX_SoundEngine::Instance().RemoveUser();
}

void MMX_SoundPlayerDS::CreateBuffer() {
    const BufferLock lock(*m_bufferMutex);
    m_frameBytes = static_cast<std::int32_t>(MMX_SoundRing::kFrameBytes);
    MMX_SoundDevice* device = MMX_SoundEngine::Instance().GetDevice();
    m_ring = device != nullptr ? device->CreateRing() : nullptr;
    if (!m_ring) throw MMX_SoundEngine::kErrorGeneric;
    m_halves = {Half{false, 0}, Half{false, kHalfBytes}};
    m_fill.assign(kHalfBytes, 0);
}

// Needs a ring and the buffer mutex held. The mute is lifted again so that the next start on this
// ring can be heard.
void MMX_SoundPlayerDS::Silence() {
    m_ring->SetMuted(true);
    m_ring->Stop();
    m_ring->SetMuted(false);
}

bool MMX_SoundPlayerDS::JoinEndedWorker() {
    std::unique_ptr<PL_SimpleThread> ended;
    {
        const BufferLock lock(*m_bufferMutex);
        // After StopScrub the state stays kRunning until the scrub worker wakes, so that worker
        // counts as ended although it is not idle yet.
        const bool scrubEnding = m_threadScrubs && !m_scrubbing;
        if (m_threadState != kIdle && !scrubEnding) return false;
        ended = std::move(m_thread);
    }
    // Joined with the mutex released, because an ending scrub worker still has to take it to leave
    // its loop.
    ended.reset();
    return true;
}

void MMX_SoundPlayerDS::Play() {
    if (!m_ring || !JoinEndedWorker()) return;
    const BufferLock lock(*m_bufferMutex);
    // Tested again, since the mutex was free between the join and this lock.
    if (m_scrubbing || m_threadState != kIdle) return;
    m_ring->SetPlayPosition(0);
    (void)FillHalf(m_halves[0]);
    (void)FillHalf(m_halves[1]);
    m_lastPlayCursor = 0;
    m_playedBytes = 0;
    m_ring->Stop();
    m_ring->Play();
    // Set before the thread starts, as RunPlayback leaves at once in any other state. The worker
    // then waits for the mutex until Play returns.
    m_threadState = kRunning;
    m_threadScrubs = false;
    m_thread = std::make_unique<PL_SimpleThread>(&MMX_SoundPlayerDS::PlaybackLoop, this);
    m_thread->Start();
}

// The samples go through m_fill, so the ring is locked only for the copy. If 2000 frames arrive,
// 8000 bytes are copied, the other 24768 are zeroed over the old sound, and the half is marked as
// the end. A ring that cannot be locked leaves the mark as it was and counts as nothing arrived.
bool MMX_SoundPlayerDS::FillHalf(Half& half) {
    std::uint32_t frames = kHalfBytes / static_cast<std::uint32_t>(m_frameBytes);
    ReadForPlayback(m_fill.data(), frames);
    const std::uint32_t bytes = std::min(frames * static_cast<std::uint32_t>(m_frameBytes), kHalfBytes);
    MMX_SoundRing::Region region;
    if (!m_ring->Lock(half.offset, kHalfBytes, region)) return false;
    half.end = bytes < kHalfBytes;
    std::memcpy(region.first, m_fill.data(), bytes);
    std::memset(region.first + bytes, 0, region.firstBytes - bytes);
    m_ring->Unlock();
    return frames > 0;
}

// The buffer mutex held. Adds the way the cursor went since the last call, made by the worker or
// by GetPlayedSamples; a whole lap between two calls would go uncounted.
void MMX_SoundPlayerDS::UpdatePlayedBytes(std::uint32_t playCursor) noexcept {
    std::uint64_t delta = playCursor - m_lastPlayCursor;
    // The cursor has wrapped: from 60000 to 4000 it went 4000 + 65536 - 60000 = 9536 bytes.
    if (playCursor < m_lastPlayCursor) delta = static_cast<std::uint64_t>(playCursor) + MMX_SoundRing::kBytes - m_lastPlayCursor;
    m_playedBytes += delta;
    m_lastPlayCursor = playCursor;
}

int MMX_SoundPlayerDS::PlaybackLoop(void* user) {
    static_cast<MMX_SoundPlayerDS*>(user)->RunPlayback();
    return 0;
}

// Both halves are full at the start, so the first refill is half 0, once the cursor is in half 1.
// From then on the halves alternate.
void MMX_SoundPlayerDS::RunPlayback() {
    std::size_t next = 0;
    m_bufferMutex->Lock();
    while (m_threadState == kRunning) {
        std::uint32_t cursor = 0;
        bool left = false;
        while (true) {
            std::uint32_t write = 0;
            const bool known = m_ring->GetCursors(cursor, write);
            // Released while sleeping, so that Stop, the destructor and the position query can get
            // in; the state is therefore tested again after locking.
            m_bufferMutex->Unlock();
            const std::size_t playing = cursor >= kHalfBytes ? 1 : 0;
            if (!known || playing == next) QThread::msleep(kFillWaitMs);
            m_bufferMutex->Lock();
            if (m_threadState != kRunning) break;
            if (known && playing != next) {
                left = true;
                break;
            }
        }
        if (!left) break;
        UpdatePlayedBytes(cursor);
        // Kept before the refill, because FillHalf sets the mark anew.
        const bool wasEnd = m_halves[next].end;
        if (!FillHalf(m_halves[next])) {
            if (wasEnd) break;
            // The other half is playing now and holds the last samples. Its mark ends the loop at
            // the next turn, if again nothing arrives.
            m_halves[1 - next].end = true;
        }
        next = 1 - next;
        m_bufferMutex->Unlock();
        m_bufferMutex->Lock();
    }
    m_bufferMutex->Unlock();
    m_bufferMutex->Lock();
    Silence();
    // Stop and the destructor wait for this idle state.
    const std::int32_t old = std::exchange(m_threadState, static_cast<std::int32_t>(kIdle));
    m_bufferMutex->Unlock();
    // From here on the player may be deleted by another thread, which joins this one first.
    if (old == kRunning || old == kStopAsked) MMX_RemoveSoundPlayer(this);
}

// Must not be called on the worker, which would then wait for itself.
void MMX_SoundPlayerDS::Stop() {
    {
        const BufferLock lock(*m_bufferMutex);
        if (m_threadState == kIdle || !m_ring) return;
        Silence();
        m_scrubbing = false;
        m_threadState = kStopAsked;
        while (m_threadState != kIdle) {
            m_bufferMutex->Unlock();
            QThread::msleep(kStopWaitMs);
            m_bufferMutex->Lock();
        }
    }
    (void)JoinEndedWorker();
}

// Also true while a scrub worker runs, since StartScrub sets the same state.
bool MMX_SoundPlayerDS::IsPlaying() {
    const BufferLock lock(*m_bufferMutex);
    return m_threadState == kRunning;
}

std::uint64_t MMX_SoundPlayerDS::GetPlayedSamples() {
    const BufferLock lock(*m_bufferMutex);
    if (m_threadState != kRunning || m_frameBytes == 0) return 0;
    std::uint32_t play = 0;
    std::uint32_t write = 0;
    // Brings the count up to the present cursor; the worker alone updates it once per half. If the
    // cursor is unknown, the last count stands.
    if (m_ring->GetCursors(play, write)) UpdatePlayedBytes(play);
    return m_playedBytes / static_cast<std::uint64_t>(m_frameBytes);
}

void MMX_SoundPlayerDS::StartScrub() {
    if (!m_ring || !JoinEndedWorker()) return;
    const BufferLock lock(*m_bufferMutex);
    if (m_threadState != kIdle) return;
    m_scrubbing = true;
    m_ring->SetPlayPosition(0);
    MMX_SoundRing::Region region;
    if (m_ring->Lock(0, MMX_SoundRing::kBytes, region)) {
        std::memset(region.first, 0, region.firstBytes);
        m_ring->Unlock();
    }
    m_ring->Play();
    m_threadState = kRunning;
    m_scrubClearedUpTo = 0;
    m_scrubNext = -1;
    // No real frame follows this value, so the first frame written starts at the write cursor.
    m_scrubLastFrame = std::numeric_limits<std::int32_t>::min();
    m_threadScrubs = true;
    m_thread = std::make_unique<PL_SimpleThread>(&MMX_SoundPlayerDS::ScrubLoop, this);
    m_thread->Start();
}

int MMX_SoundPlayerDS::ScrubLoop(void* user) {
    static_cast<MMX_SoundPlayerDS*>(user)->RunScrub();
    return 0;
}

// Neither silences the ring nor calls the registry: whoever clears m_scrubbing has silenced it.
void MMX_SoundPlayerDS::RunScrub() {
    m_bufferMutex->Lock();
    while (m_scrubbing) {
        std::uint32_t play = 0;
        std::uint32_t write = 0;
        if (m_ring->GetCursors(play, write)) ClearScrubGap(play);
        m_bufferMutex->Unlock();
        QThread::msleep(kScrubClearMs);
        m_bufferMutex->Lock();
    }
    m_threadState = kIdle;
    m_bufferMutex->Unlock();
}

// The buffer mutex held. Zeroes what was played since the last call, so the loop does not repeat
// it. From 65000 to a cursor at 1000 that is 1536 bytes: 536 up to the ring's end and 1000 from
// its start.
void MMX_SoundPlayerDS::ClearScrubGap(std::uint32_t playCursor) {
    const auto cursor = static_cast<std::int32_t>(playCursor);
    if (cursor == m_scrubClearedUpTo) return;
    const std::uint32_t bytes =
        (playCursor + MMX_SoundRing::kBytes - static_cast<std::uint32_t>(m_scrubClearedUpTo)) % MMX_SoundRing::kBytes;
    MMX_SoundRing::Region region;
    if (!m_ring->Lock(static_cast<std::uint32_t>(m_scrubClearedUpTo), bytes, region)) return;
    const std::int32_t firstEnd = m_scrubClearedUpTo + static_cast<std::int32_t>(region.firstBytes);
    // A continuation point in the first piece or below the cursor is forgotten, and WriteScrub
    // falls back to the write cursor.
    if (m_scrubNext != -1 && ((m_scrubNext >= m_scrubClearedUpTo && m_scrubNext < firstEnd) || m_scrubNext < cursor))
        m_scrubNext = -1;
    std::memset(region.first, 0, region.firstBytes);
    if (region.second != nullptr) std::memset(region.second, 0, region.secondBytes);
    m_scrubClearedUpTo = cursor;
    m_ring->Unlock();
}

std::int32_t MMX_SoundPlayerDS::WriteScrub(std::int32_t frame, const std::uint8_t* samples, std::uint32_t count) {
    if (!m_ring || count == 0) return 0;
    std::uint32_t play = 0;
    std::uint32_t write = 0;
    if (!m_ring->GetCursors(play, write)) return MMX_SoundEngine::kErrorGeneric;
    const BufferLock lock(*m_bufferMutex);
    ClearScrubGap(play);
    const std::int64_t bytes = static_cast<std::int64_t>(count) * MMX_SoundRing::kFrameBytes;
    std::int64_t target = write;
    // Joins a frame to the one before it without a gap or overlap. With play at 8000, write at
    // 10000 and 3672 bytes to write, frame 11 after frame 10 continues at 12000, as 2000 is less
    // than 3672. Any other frame or distance starts at the write cursor.
    if (m_scrubNext != -1 && (m_scrubNext < static_cast<std::int64_t>(play) || m_scrubNext > static_cast<std::int64_t>(write)) &&
        frame == m_scrubLastFrame + 1 && std::llabs(m_scrubNext - static_cast<std::int64_t>(write)) < bytes)
        target = m_scrubNext;
    MMX_SoundRing::Region region;
    // Samples longer than the ring are cut to one lap.
    const auto length = static_cast<std::uint32_t>(std::min<std::int64_t>(bytes, MMX_SoundRing::kBytes));
    if (!m_ring->Lock(static_cast<std::uint32_t>(target), length, region)) return MMX_SoundEngine::kErrorGeneric;
    std::memcpy(region.first, samples, region.firstBytes);
    if (region.second != nullptr) {
        std::memcpy(region.second, samples + region.firstBytes, region.secondBytes);
        // After a wrap the next frame continues behind the second piece: 3672 bytes at 64000 leave
        // 1536 in the first and 2136 in the second, so at 2136.
        m_scrubNext = static_cast<std::int32_t>(region.secondBytes);
    } else {
        // The remainder turns an end exactly at 65536 into 0.
        m_scrubNext = static_cast<std::int32_t>((target + region.firstBytes) % MMX_SoundRing::kBytes);
    }
    m_scrubLastFrame = frame;
    m_ring->Unlock();
    return 0;
}

// Does not wait: the worker sees the flag after its sleep, and a later Play, StartScrub or the
// destructor joins it.
void MMX_SoundPlayerDS::StopScrub() {
    const BufferLock lock(*m_bufferMutex);
    if (!m_scrubbing) return;
    m_scrubbing = false;
    Silence();
}
