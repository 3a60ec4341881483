#pragma once
#include "scene/MMX_SoundBufferSettings.h"
#include "scene/MMX_SoundData.h"
#include "scene/MMX_SoundFormatInfo.h"

#include "platform/UT_SharePtr.h"
#include "platform/UT_String.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class DB_Archive;
class UT_Progress;

// The playable window of one sound (MMX_SoundBufferSettings) on that sound, which it holds
// counted. Owned by whoever made it: a clip of a sound level, or the sound editor's copy.
// Every living buffer is listed, in order of construction, in the process-wide registry
// (GetRegistry). GUI thread only.
class MMX_SoundBuffer {
public:
    // The first file-format version with the current persistent form of the settings.
    static constexpr std::int32_t kSettingsVersion = 32;
    // Largest start or stop frame the settings may hold: over 46 hours at 100 frames a second.
    static constexpr std::int32_t kMaxFrame = 1 << 24;
    // The size the scene model counts for a buffer in its undo estimates.
    static constexpr std::uint32_t kSizeEstimate = 132;

    explicit MMX_SoundBuffer(MMX_SoundData* sound);
    MMX_SoundBuffer(const MMX_SoundBuffer&) = delete;
    MMX_SoundBuffer& operator=(const MMX_SoundBuffer&) = delete;
    ~MMX_SoundBuffer();

    [[nodiscard]] MMX_SoundBufferSettings GetSettings() const { return m_settings; }
    // Copies all values in, then clamps: a negative start time becomes 0, a stop frame below
    // the start frame (unsigned comparison) start frame + 1, a loop count of 0 becomes 1.
    bool Assign(const MMX_SoundBufferSettings& settings);

    // Moves a point of the envelope between its neighbours and sets one of its gains (0..1).
    void SetEnvelopePoint(std::size_t index, float time, float gain, bool left) {
        m_settings.SetEnvelopePoint(index, time, gain, left);
    }
    void RemoveEnvelopePoint(std::size_t index) { m_settings.RemoveEnvelopePoint(index); }

    [[nodiscard]] MMX_SoundData* GetSound() const noexcept { return m_sound.Get(); }
    [[nodiscard]] UT_String GetSoundName() const;  // empty without a sound
    [[nodiscard]] std::int32_t GetLoopCount() const noexcept { return m_settings.loopCount; }
    [[nodiscard]] bool GetFormatInfo(MMX_SoundFormatInfo& info) const;
    // True when the sound's format is known or could be learnt; never throws.
    [[nodiscard]] bool EnsureFormatInfo() noexcept;
    [[nodiscard]] bool HasWaveForm() const;
    // Makes sure the sound has its format and its wave form, decoding it through the installed
    // decoding (MMX_SoundDecoding.h) at 1500 Hz, 16-bit stereo in blocks of 32768 frames, one
    // progress step per block. False when it failed (reported with the sound's name) or was
    // cancelled; the sound then keeps what it had.
    [[nodiscard]] bool BuildWaveForm(UT_Progress* progress);
    // The sound's wave-form entries between two times (seconds): [first, last) as positions
    // in the table, to cut to the duration; seconds = to - from. False without a wave form or
    // a known format.
    bool GetWaveFormRange(float from, float to, std::size_t& first, std::size_t& last, float& seconds,
                          bool& stereo) const;

    // The persistent form: from version 32 float32 start and stop time, int32 start and stop
    // frame and loop count, float32 volume, int32 envelope point count and three float32 per
    // point. Up to version 31 a 112-byte block, which also yields two link values. A start or
    // stop frame outside 0..kMaxFrame throws DB_Exception ("IDS_DB_SOUND_FRAME_OUT_OF_RANGE")
    // with the settings unchanged.
    static void WriteSettings(DB_Archive& archive, const MMX_SoundBufferSettings& settings);
    static MMX_SoundLinkValues ReadSettings(DB_Archive& archive, MMX_SoundBufferSettings& settings);

    // The living buffers, in order of construction.
    [[nodiscard]] static const std::vector<MMX_SoundBuffer*>& GetRegistry() noexcept;

private:
    [[nodiscard]] bool DecodeWaveForm(UT_Progress* progress);

    MMX_SoundBufferSettings m_settings;
    UT_SharePtr<MMX_SoundData> m_sound;
};

// A buffer over the whole sound: start time 0, stop time the duration, start frame 0, stop
// frame trunc(duration x frames per second + 1). Null for no sound; throws
// std::runtime_error("can't open sound file") when the sound's format cannot be learnt.
[[nodiscard]] std::unique_ptr<MMX_SoundBuffer> MMX_MakeSoundBuffer(MMX_SoundData* sound, std::int32_t framesPerSecond);
// A buffer on the sound with the settings applied; null for no sound or on any failure.
[[nodiscard]] std::unique_ptr<MMX_SoundBuffer> MMX_MakeSoundBufferFrom(MMX_SoundData* sound,
                                                                       const MMX_SoundBufferSettings& settings);
// A buffer on the same sound with the same settings; null for null.
[[nodiscard]] std::unique_ptr<MMX_SoundBuffer> MMX_CopySoundBuffer(const MMX_SoundBuffer* buffer);
[[nodiscard]] std::uint32_t MMX_SoundBufferSizeEstimate(const MMX_SoundBuffer* buffer) noexcept;
