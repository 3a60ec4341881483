#pragma once
#include "sound/MMX_SceneSoundPlayer.h"

#include <cstdint>
#include <memory>

class AS_CellIterator;
class MMX_FrameTrackDataIterator;
class MMX_SoundPlayer;
class MMX_SoundTrackDataIterator;

// The timeline's scene sound over a sound player: the frame sound plays a forward mixer of the
// scene's tracks from the frame asked; scrubbing sounds each frame's stretch of a frame mixer.
// GUI thread only; deleting it stops the player.
class MMX_TimelineSoundPlayer final : public MMX_SceneSoundPlayer {
public:
    // The player owns the mixer; exactly one of the two mixers is given.
    MMX_TimelineSoundPlayer(std::unique_ptr<MMX_SoundPlayer> player, MMX_SoundTrackDataIterator* forward,
                            MMX_FrameTrackDataIterator* frames, std::int32_t frameRate);
    ~MMX_TimelineSoundPlayer() override;

    void Start(std::int32_t frame) override;
    void MoveToFrame(std::int32_t frame) override;
    // The player's own position; -1 also for a scrub player, whose time is no playback's.
    [[nodiscard]] float GetPlayPosition() override;
    void StartScrub() override;
    void ScrubFrame(std::int32_t frame) override;
    void StopScrub() override;

    [[nodiscard]] MMX_SoundPlayer& GetPlayer() noexcept { return *m_player; }

private:
    std::unique_ptr<MMX_SoundPlayer> m_player;
    MMX_SoundTrackDataIterator* m_forward;  // the player's source, or null
    MMX_FrameTrackDataIterator* m_frames;   // the player's source, or null
    std::int32_t m_frameRate;
};

// The factory the sound layer installs (MMX_SetSceneSoundPlayerFactory): collects the tracks
// under the cells and makes the mixer of the mode over a new player. Null without tracks, when
// a sound cannot be read or when no output can be opened.
[[nodiscard]] std::unique_ptr<MMX_SceneSoundPlayer> MMX_MakeTimelineSoundPlayer(const AS_CellIterator& cells,
                                                                              std::int32_t frameRate,
                                                                              MMX_SceneSoundMode mode);
