/*
 * Stands in for a playing ring by working out its play cursor from a clock. The state is a base
 * position and the time at which it held; while playing, the elapsed time is added on each query.
 * The overrides take the mutex, and CurrentPosition relies on its caller holding it.
 */
#pragma once
#include "sound/MMX_SoundDevice.h"

#include <algorithm>
#include <memory>
#include <mutex>

inline constexpr std::uint32_t kNullRingWriteLeadBytes = 441 * MMX_SoundRing::kFrameBytes;  // 10 ms

// A ring whose play cursor follows the clock while it plays.
class NullSoundRing : public MMX_SoundRing {
public:
    explicit NullSoundRing(std::shared_ptr<const MMX_SoundClock> clock) : m_clock(std::move(clock)) {}

    bool GetCursors(std::uint32_t& play, std::uint32_t& write) override {
        const std::lock_guard<std::mutex> guard(m_stateLock);
        play = CurrentPosition();
        write = (play + kNullRingWriteLeadBytes) % kBytes;
        return true;
    }

    void SetPlayPosition(std::uint32_t offset) override {
        const std::lock_guard<std::mutex> guard(m_stateLock);
        m_position = (offset % kBytes) / kFrameBytes * kFrameBytes;
        // Restarts the elapsed time, which would otherwise be added to the new position.
        m_since = m_clock->GetMicroseconds();
    }

    void Play() override {
        const std::lock_guard<std::mutex> guard(m_stateLock);
        // A second Play must not renew m_since, or the cursor would jump back to the base
        // position.
        if (m_playing) return;
        m_since = m_clock->GetMicroseconds();
        m_playing = true;
    }

    void Stop() override {
        const std::lock_guard<std::mutex> guard(m_stateLock);
        // This must come before m_playing is cleared, or the time played since m_since would be
        // lost.
        m_position = CurrentPosition();
        m_playing = false;
    }

private:
    [[nodiscard]] std::uint32_t CurrentPosition() const {
        if (!m_playing) return m_position;
        const std::int64_t elapsed = std::max<std::int64_t>(0, m_clock->GetMicroseconds() - m_since);
        // Multiplying first keeps fractions of a second: 500000 microseconds give half of
        // kBytesPerSecond. The result is cut to whole frames, so the cursor does not split one.
        const std::int64_t bytes = elapsed * kBytesPerSecond / 1000000 / kFrameBytes * kFrameBytes;
        return static_cast<std::uint32_t>((m_position + bytes) % kBytes);
    }

    std::shared_ptr<const MMX_SoundClock> m_clock;
    std::mutex m_stateLock;
    bool m_playing = false;
    std::uint32_t m_position = 0;  // at m_since while playing
    std::int64_t m_since = 0;
};

