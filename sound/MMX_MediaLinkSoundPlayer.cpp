/*
 * Plays the embedded sound of a media-link segment and ends it by polling. Play finds the segment
 * under the current cell, collects the embedded scene's tracks, and passes a mixer over them to a
 * player from the factory. The timer then calls OnTimeout, which compares the play position with
 * m_stopTime. A set m_player marks playback as under way: Play refuses to start a second one, and
 * both Stop and OnTimeout clear it.
 */
#include "sound/MMX_MediaLinkSoundPlayer.h"

#include "sound/MMX_SoundPlayer.h"
#include "sound/MMX_SoundTrackDataIterator.h"

#include "scene/AS_CollectColumnSoundTracks.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_MediaObj.h"
#include "scene/AS_MediaSegment.h"

#include <QtCore/QTimer>

#include <algorithm>
#include <utility>

namespace {

constexpr std::int32_t kMediaMixBits = 16;
constexpr std::uint32_t kMediaMixChannels = 2;

}  // namespace

MMX_MediaLinkSoundPlayer::MMX_MediaLinkSoundPlayer(const AS_CellIterator& cells, PlayerFactory factory)
    : m_timer(new QTimer(this)), m_cells(cells), m_factory(std::move(factory)) {
    if (!m_factory) m_factory = MMX_CreateSoundPlayer;
    connect(m_timer, &QTimer::timeout, this, [this] { OnTimeout(); });
}

MMX_MediaLinkSoundPlayer::~MMX_MediaLinkSoundPlayer() { m_player.reset(); }

bool MMX_MediaLinkSoundPlayer::IsTimerActive() const { return m_timer->isActive(); }

void MMX_MediaLinkSoundPlayer::Play(std::int32_t fps) {
    // The check on fps also keeps the division in seconds below from dividing by zero.
    if (m_player != nullptr || fps < 1) return;
    const AS_MediaLinkLevelObj* level = m_cells.GetCurrentMediaLinkLevel();
    if (level == nullptr) return;
    const AS_MediaSegment* segment = level->FindSegmentAt(m_cells.GetCurrentFrame());
    if (segment == nullptr || segment->GetMedia() == nullptr) return;
    AS_CellIterator embedded;
    if (!segment->GetMedia()->ResetCellIterator(embedded)) return;
    (void)embedded.SelectAll(true);
    m_tracks.clear();
    AS_CollectColumnSoundTracks(embedded, true, m_tracks, 0);
    if (m_tracks.empty()) return;

    // Scene frames become media frames, so that the sound heard is the one of the media frame
    // shown. A selection that begins before the segment starts at the segment's start.
    const std::int32_t first = std::max(m_cells.GetSelectionFirstFrame(), segment->GetStart());
    const std::int32_t last = m_cells.IsSingleCell() ? segment->GetStop() : m_cells.GetSelectionLastFrame();
    const auto seconds = [&](std::int32_t frame) {
        // Start and stop times both go through this conversion, so they share one time scale:
        // media frame 36 at 24 frames per second is 1.5 seconds.
        return static_cast<float>(segment->MediaFrameOf(frame)) / static_cast<float>(fps);
    };
    try {
        auto mixer = std::make_unique<MMX_SoundTrackDataIterator>(true, kMixRate, kMediaMixBits, kMediaMixChannels, fps);
        mixer->AddTracks(m_tracks);
        m_player = m_factory(std::move(mixer));
        if (m_player == nullptr) return;
        // Set before the timer starts, because OnTimeout measures against it.
        m_stopTime = seconds(last);
        m_player->SetStartTime(seconds(first));
        m_player->PlayUnlessLooping();
        m_timer->start(kPollMilliseconds);
    } catch (...) {
        // The output could not be opened (the engine has shown its message once) or a sound
        // could not be read: nothing plays.
    }
}

void MMX_MediaLinkSoundPlayer::Stop() {
    m_timer->stop();
    ReleasePlayer();
}

void MMX_MediaLinkSoundPlayer::OnTimeout() {
    if (m_player == nullptr) return;
    const float position = m_player->GetPlayPosition();
    // With a stop time of 2.0, position 1.95 plays on and 2.0 ends it. The position is only looked
    // at on each pulse, so the sound can run slightly past the stop time.
    if (position >= 0.0f && position < m_stopTime) return;
    m_timer->stop();
    ReleasePlayer();
}

void MMX_MediaLinkSoundPlayer::ReleasePlayer() {
    // Lets Stop be called when nothing is playing.
    if (m_player == nullptr) return;
    m_player->StopUnlessLooping();
    // Dropping the player is what allows Play to start again.
    m_player.reset();
}
