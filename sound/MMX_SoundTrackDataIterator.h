#pragma once
#include "sound/MMX_SoundDataIteratorInterface.h"

#include "scene/MMX_SoundTrack.h"

#include <cstdint>
#include <memory>

class SceneTrackMixer;

// The sound of a scene played forward: the sum of its tracks, each sounding from the first
// sample of its key frame. Reads never cross a frame boundary inside, so a track keyed at frame
// K begins exactly at sample ceil(K x rate / frame rate) in continuous play. With the pad flag
// silence is delivered up to the end frame; without it a read in which no track sounded answers
// false (a gap to jump over with FindNextTrackStart). Holds no lock: a player reads it on its
// worker thread under its own mutex. Owns its readers; the buffers belong to the scene.
class MMX_SoundTrackDataIterator : public MMX_SoundDataIteratorInterface {
public:
    MMX_SoundTrackDataIterator(bool pad, std::uint32_t rate, std::int32_t bits, std::uint32_t channels,
                               std::int32_t frameRate);
    ~MMX_SoundTrackDataIterator() override;

    // Length and end frame become the largest shifted end of all tracks held.
    void AddTracks(const MMX_SoundTrackList& tracks);
    // Length and end frame grow to the track's shifted end when it lies beyond.
    void AddTrack(const MMX_SoundTrack& track);
    void SetEndFrame(std::int32_t frame) noexcept { m_endFrame = frame; }
    [[nodiscard]] std::int64_t GetEndFrame() const noexcept { return m_endFrame; }

    // Rebuilds every reader (tracks added since then sound from now on) and seeks frame 0. A
    // sound that cannot be opened throws out of it.
    std::int32_t SetFormat(std::uint32_t rate, std::int32_t bits, std::uint32_t channels) override;
    // Positions at the first sample of the frame; tracks sounding inside it resume where they
    // are then, tracks keyed at it start with the next read.
    void SeekToFrame(std::int32_t frame);
    void Seek(std::uint32_t sample) override;
    [[nodiscard]] bool Read(void* buffer, std::uint32_t& count) override;
    [[nodiscard]] std::uint32_t GetLength() override;

    // The first key frame at or after the current frame; false at or past the end frame or
    // when no track starts there.
    [[nodiscard]] bool FindNextTrackStart(std::int32_t& frame) const;

    [[nodiscard]] std::int64_t GetCurrentFrame() const noexcept { return m_currentFrame; }
    [[nodiscard]] std::int64_t GetSamplePosition() const noexcept { return m_position; }

private:
    void ActivateInside(std::int64_t frame);

    std::unique_ptr<SceneTrackMixer> m_mixer;
    bool m_pad = true;
    std::int64_t m_currentFrame = 0;
    std::int64_t m_lastFrame = -1;
    std::int64_t m_endFrame = 0;
    std::int64_t m_position = 0;
};
