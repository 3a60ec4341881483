/*
 * Holds a looping ring of sample bytes that a writer fills between Lock and Unlock while CopyOut
 * drains it under the same mutex.
 */
#include "sound/MMX_SoundDevice.h"

#include "sound/detail/nullSoundRing.h"

#include <algorithm>
#include <chrono>
#include <cstring>

std::int64_t MMX_SteadySoundClock::GetMicroseconds() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

MMX_SoundRing::MMX_SoundRing() : m_bytes(kBytes, 0) {}

bool MMX_SoundRing::Lock(std::uint32_t offset, std::uint32_t bytes, Region& region) {
    bytes = std::min(bytes, kBytes);
    // Refused before the mutex is taken, so Unlock belongs only after a true result.
    if (bytes == 0) return false;
    offset %= kBytes;
    m_lock.lock();
    region.first = m_bytes.data() + offset;
    // 1000 bytes at offset 65000 split into 536 up to the ring's end and 464 from its start.
    region.firstBytes = std::min(bytes, kBytes - offset);
    region.secondBytes = bytes - region.firstBytes;
    region.second = region.secondBytes > 0 ? m_bytes.data() : nullptr;
    return true;
}

void MMX_SoundRing::Unlock() { m_lock.unlock(); }

void MMX_SoundRing::CopyOut(std::uint32_t offset, std::uint8_t* out, std::uint32_t bytes) {
    // Tested before the mutex, so muted output does not wait for a writer holding the ring.
    if (m_muted.load()) {
        std::memset(out, 0, bytes);
        return;
    }
    const std::lock_guard<std::mutex> guard(m_lock);
    std::uint32_t done = 0;
    while (done < bytes) {
        const std::uint32_t at = (offset + done) % kBytes;
        const std::uint32_t part = std::min(bytes - done, kBytes - at);
        std::memcpy(out + done, m_bytes.data() + at, part);
        done += part;
    }
}

MMX_NullSoundDevice::MMX_NullSoundDevice(std::shared_ptr<const MMX_SoundClock> clock) : m_clock(std::move(clock)) {}

std::unique_ptr<MMX_SoundRing> MMX_NullSoundDevice::CreateRing() { return std::make_unique<NullSoundRing>(m_clock); }
