#pragma once
#include "sound/MMX_SoundService.h"

#include "scene/AS_CellIterator.h"
#include "scene/MMX_SoundTrack.h"

#include <QtCore/QObject>

#include <cstdint>
#include <functional>
#include <memory>

class MMX_SoundDataIteratorInterface;
class MMX_SoundPlayer;
class QTimer;

// Plays the sound of the scene embedded in the media-link segment under the dope sheet's
// current cell: the embedded scene's tracks mixed at 44100 Hz stereo through a sound player,
// from the first selected frame up to the last one (to the segment's end for a single cell).
// A 50 ms timer ends playback at that frame or when the sound ran out. Owns its player and a
// copy of the cells; GUI thread only.
class MMX_MediaLinkSoundPlayer : public QObject, public MMX_MediaSoundPlayer {
public:
    // Makes the player of a mixer (MMX_CreateSoundPlayer unless a test gives its own); may
    // throw when no output can be opened.
    using PlayerFactory =
        std::function<std::unique_ptr<MMX_SoundPlayer>(std::unique_ptr<MMX_SoundDataIteratorInterface>)>;

    static constexpr std::int32_t kPollMilliseconds = 50;
    static constexpr std::uint32_t kMixRate = 44100;

    explicit MMX_MediaLinkSoundPlayer(const AS_CellIterator& cells, PlayerFactory factory = {});
    ~MMX_MediaLinkSoundPlayer() override;

    // Starts the sound at fps frames per second; nothing while playing, without a media
    // segment under the current cell, without sound in it, or when no output can be opened.
    void Play(std::int32_t fps);
    void Stop() override;
    void Start(std::int32_t frameRate) override { Play(frameRate); }

    [[nodiscard]] MMX_SoundPlayer* GetPlayer() const noexcept { return m_player.get(); }
    [[nodiscard]] float GetStopTime() const noexcept { return m_stopTime; }
    [[nodiscard]] const MMX_SoundTrackList& GetTracks() const noexcept { return m_tracks; }
    [[nodiscard]] bool IsTimerActive() const;

    // The timer's pulse: ends playback once the position passed the stop time or the sound
    // ran out (position -1).
    void OnTimeout();

private:
    void ReleasePlayer();

    MMX_SoundTrackList m_tracks;
    std::unique_ptr<MMX_SoundPlayer> m_player;
    float m_stopTime = 0.0f;
    QTimer* m_timer = nullptr;  // a child of this object
    AS_CellIterator m_cells;
    PlayerFactory m_factory;
};
