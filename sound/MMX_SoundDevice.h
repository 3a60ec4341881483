#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// The time a silent output plays by, in microseconds from an arbitrary start.
class MMX_SoundClock {
public:
    MMX_SoundClock() = default;
    MMX_SoundClock(const MMX_SoundClock&) = delete;
    MMX_SoundClock& operator=(const MMX_SoundClock&) = delete;
    virtual ~MMX_SoundClock() = default;

    [[nodiscard]] virtual std::int64_t GetMicroseconds() const = 0;
};

// The steady clock of the machine.
class MMX_SteadySoundClock final : public MMX_SoundClock {
public:
    [[nodiscard]] std::int64_t GetMicroseconds() const override;
};

// A clock that moves only when told (tests). Any thread may read it.
class MMX_SteppedSoundClock final : public MMX_SoundClock {
public:
    [[nodiscard]] std::int64_t GetMicroseconds() const override { return m_now.load(); }
    void Advance(std::int64_t microseconds) noexcept { m_now.fetch_add(microseconds); }

private:
    std::atomic<std::int64_t> m_now{0};
};

// The output of one player: a looping ring of 65536 bytes of 22050 Hz 16-bit stereo frames,
// with a play cursor (the byte being heard) and a write cursor (the first byte that may safely
// be written), both in bytes. Writing goes through Lock and Unlock; a locked stretch that
// passes the ring's end comes in two parts. Muting is immediate. Made by a MMX_SoundDevice;
// called under its player's buffer mutex, and internally locked against the output's thread.
class MMX_SoundRing {
public:
    static constexpr std::uint32_t kBytes = 65536;
    static constexpr std::uint32_t kFrameBytes = 4;                      // 16-bit stereo
    static constexpr std::uint32_t kBytesPerSecond = 22050 * kFrameBytes;  // 88200

    // A locked stretch: the first part runs to the ring's end at most, the second (maybe
    // empty) from the ring's start.
    struct Region {
        std::uint8_t* first = nullptr;
        std::uint32_t firstBytes = 0;
        std::uint8_t* second = nullptr;
        std::uint32_t secondBytes = 0;
    };

    MMX_SoundRing();
    MMX_SoundRing(const MMX_SoundRing&) = delete;
    MMX_SoundRing& operator=(const MMX_SoundRing&) = delete;
    virtual ~MMX_SoundRing() = default;

    // Bytes at offset (reduced into the ring), at most the ring's size; false for none. Until
    // Unlock the output cannot read the ring.
    [[nodiscard]] bool Lock(std::uint32_t offset, std::uint32_t bytes, Region& region);
    void Unlock();

    [[nodiscard]] virtual bool GetCursors(std::uint32_t& play, std::uint32_t& write) = 0;
    virtual void SetPlayPosition(std::uint32_t offset) = 0;
    // Plays the ring over and over from the play cursor.
    virtual void Play() = 0;
    virtual void Stop() = 0;
    void SetMuted(bool muted) noexcept { m_muted.store(muted); }
    [[nodiscard]] bool IsMuted() const noexcept { return m_muted.load(); }

protected:
    // Copies bytes from the ring at offset (wrapping), silence while muted; takes the ring's
    // lock.
    void CopyOut(std::uint32_t offset, std::uint8_t* out, std::uint32_t bytes);

    std::mutex m_lock;  // the ring's bytes; taken last, after every mutex of the player
    std::vector<std::uint8_t> m_bytes;
    std::atomic<bool> m_muted{false};
};

// A sound output that makes one ring per player. Made by MMX_SoundEngine when its first user
// comes and deleted with the last.
class MMX_SoundDevice {
public:
    MMX_SoundDevice() = default;
    MMX_SoundDevice(const MMX_SoundDevice&) = delete;
    MMX_SoundDevice& operator=(const MMX_SoundDevice&) = delete;
    virtual ~MMX_SoundDevice() = default;

    // Null when no ring can be made.
    [[nodiscard]] virtual std::unique_ptr<MMX_SoundRing> CreateRing() = 0;
};

// The silent output: a playing ring's play cursor advances at 88200 bytes a second of the
// clock; nothing is heard. The write cursor runs 10 ms ahead.
class MMX_NullSoundDevice final : public MMX_SoundDevice {
public:
    explicit MMX_NullSoundDevice(std::shared_ptr<const MMX_SoundClock> clock);
    [[nodiscard]] std::unique_ptr<MMX_SoundRing> CreateRing() override;

private:
    std::shared_ptr<const MMX_SoundClock> m_clock;
};

// Opens the default output of Qt Multimedia: each ring is pulled by a QAudioSink living on a
// thread of the device's own. Null when there is no default output or it cannot take 22050 Hz
// 16-bit stereo.
[[nodiscard]] std::unique_ptr<MMX_SoundDevice> MMX_OpenDefaultSoundDevice();
