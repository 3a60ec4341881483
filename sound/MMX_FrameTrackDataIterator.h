#pragma once
#include "sound/MMX_SoundDataIteratorInterface.h"

#include "scene/MMX_SoundTrack.h"

#include <cstdint>
#include <memory>

class SceneTrackMixer;

// The sound of a scene heard frame by frame while the user scrubs: SetFrame names the frame
// under the cursor and each read returns the next block of what sounds there, silence padded
// (a read always answers true). Holds no lock; owns its readers, the buffers belong to the
// scene.
class MMX_FrameTrackDataIterator : public MMX_SoundDataIteratorInterface {
public:
    MMX_FrameTrackDataIterator(std::uint32_t rate, std::int32_t bits, std::uint32_t channels, std::int32_t frameRate);
    ~MMX_FrameTrackDataIterator() override;

    void AddTracks(const MMX_SoundTrackList& tracks);
    void AddTrack(const MMX_SoundTrack& track);

    // Rebuilds every reader; a sound that cannot be opened throws out of it.
    std::int32_t SetFormat(std::uint32_t rate, std::int32_t bits, std::uint32_t channels) override;
    // The next frame (or the same one again) reads on: tracks that ended leave, tracks keyed
    // at the frame start. Any other frame positions every track that sounds inside it, as a
    // seek does.
    void SetFrame(std::int32_t frame);
    void Seek(std::uint32_t sample) override;
    [[nodiscard]] bool Read(void* buffer, std::uint32_t& count) override;
    [[nodiscard]] std::uint32_t GetLength() override;

    [[nodiscard]] std::size_t GetSoundingCount() const noexcept;

private:
    void ActivateAt(std::int64_t frame, std::int64_t sample);

    std::unique_ptr<SceneTrackMixer> m_mixer;
    std::int64_t m_lastFrame = -1;
    std::int64_t m_position = 0;
};
