#pragma once
#include "sound/MMX_SoundBufferDataIterator.h"

#include "scene/MMX_SoundTrack.h"

#include <cstdint>
#include <memory>
#include <vector>

// One reader of a scene mixer: the buffer's reader, entered under the track's key frame, and
// the frames it sounds for.
struct SceneTrackReader {
    std::int64_t key = 0;
    std::int64_t span = 0;
    std::unique_ptr<MMX_SoundBufferDataIterator> reader;
    // What the reader was made from, to tell whether a rebuild may keep it.
    const MMX_SoundBuffer* buffer = nullptr;
    MMX_SoundBufferSettings settings;
};

// What both scene mixers share: the tracks, their readers ordered by key frame (several per key
// allowed), the set of readers sounding, the length in frames and a scratch block. Sample
// arithmetic runs in 64 bits so that long scenes at high rates do not wrap.
class SceneTrackMixer {
public:
    explicit SceneTrackMixer(std::int32_t frameRate) noexcept : m_frameRate(frameRate) {}
    ~SceneTrackMixer();
    SceneTrackMixer(const SceneTrackMixer&) = delete;
    SceneTrackMixer& operator=(const SceneTrackMixer&) = delete;

    void AddTracks(const MMX_SoundTrackList& tracks);
    // True when the track's shifted end lengthened the mixer.
    bool AddTrack(const MMX_SoundTrack& track);
    // Gives every track a reader in the format and grows the scratch block to rate frames. A
    // reader made before for the same buffer, key frame and settings is kept and given the
    // format (making one opens the sound's decoder, which costs far more than a mix block);
    // the others are made anew. A reader's exceptions pass out.
    void Rebuild(std::uint32_t rate, std::int32_t bits, std::uint32_t channels);

    // The first sample of the frame: frame x rate / frames per second, truncated.
    [[nodiscard]] std::int64_t FrameStart(std::int64_t frame) const noexcept;
    // Length in frames x rate / frame rate, cut to 32 bits.
    [[nodiscard]] std::uint32_t GetSampleLength() const noexcept;
    [[nodiscard]] std::int64_t GetLengthFrames() const noexcept { return m_length; }
    [[nodiscard]] std::int32_t GetFrameRate() const noexcept { return m_frameRate; }

    // Seeks the reader to the offset and makes it sound, unless the offset lies at or past its
    // length.
    void Activate(MMX_SoundBufferDataIterator* reader, std::int64_t offset);
    void Deactivate(MMX_SoundBufferDataIterator* reader);
    void ClearActive() noexcept { m_active.clear(); }
    // Restarts every reader entered under exactly this key frame.
    void StartKey(std::int64_t key);

    // Fills count frames at out with silence (16-bit 0, 8-bit 128, other widths untouched).
    void Silence(void* out, std::uint32_t count) const;
    // Reads count frames from every sounding reader and adds them at out; a reader that has
    // nothing more leaves the set. The largest count a reader gave.
    std::uint32_t MixActive(std::uint8_t* out, std::uint32_t count);

    [[nodiscard]] std::vector<SceneTrackReader>& GetReaders() noexcept { return m_readers; }
    [[nodiscard]] std::size_t GetActiveCount() const noexcept { return m_active.size(); }

    std::uint32_t m_rate = 0;
    std::int32_t m_bits = 0;
    std::uint32_t m_channels = 0;

private:
    [[nodiscard]] std::size_t FrameBytes() const noexcept { return static_cast<std::size_t>(m_bits / 8) * m_channels; }

    std::int32_t m_frameRate = 0;
    MMX_SoundTrackList m_tracks;
    std::vector<SceneTrackReader> m_readers;
    std::vector<MMX_SoundBufferDataIterator*> m_active;
    std::int64_t m_length = 0;
    std::vector<std::uint8_t> m_scratch;
};

// Adds count samples (not frames) of input into output: 16-bit samples clamped to their range
// after the addition, 8-bit ones summed around 128 and clamped; other widths unchanged.
void addSoundSamples(std::uint8_t* output, const std::uint8_t* input, std::size_t count, std::int32_t bits) noexcept;
