/*
 * Builds the sound of a scene for the timeline and drives it through a sound player. The factory
 * collects the tracks, puts them into the mixer of the mode and gives that mixer to a new player,
 * keeping a plain pointer to it. Which pointer is set decides what works: starting and the play
 * position need the forward mixer, scrubbing needs the frame mixer, and calls for the other kind
 * do nothing. Once the player owns the mixer, it is repositioned only inside the player's
 * SeekSource and AccessSource callbacks.
 */
#include "sound/MMX_TimelineSoundPlayer.h"

#include "sound/MMX_CollectSoundTracks.h"
#include "sound/MMX_FrameTrackDataIterator.h"
#include "sound/MMX_SoundPlayer.h"
#include "sound/MMX_SoundTrackDataIterator.h"

#include <exception>

namespace {

// The same rate, sample size and channel count as the output format in qtSoundDevice.cpp.
constexpr std::uint32_t kMixRate = 22050;
constexpr std::int32_t kMixBits = 16;
constexpr std::uint32_t kMixChannels = 2;

}  // namespace

MMX_TimelineSoundPlayer::MMX_TimelineSoundPlayer(std::unique_ptr<MMX_SoundPlayer> player,
                                                 MMX_SoundTrackDataIterator* forward,
                                                 MMX_FrameTrackDataIterator* frames, std::int32_t frameRate)
    : m_player(std::move(player)), m_forward(forward), m_frames(frames), m_frameRate(frameRate) {}

MMX_TimelineSoundPlayer::~MMX_TimelineSoundPlayer() = default;

void MMX_TimelineSoundPlayer::Start(std::int32_t frame) {
    if (m_forward == nullptr || m_frameRate < 1) return;
    m_player->Stop();
    // The callback moves the mixer and answers the matching time in seconds: frame 30 at 12 frames
    // a second gives 2.5. Its argument is ignored because m_forward already points to the source
    // with its full type.
    m_player->SeekSource([this, frame](MMX_SoundDataIteratorInterface& /*source*/) {
        m_forward->SeekToFrame(frame);
        return static_cast<float>(frame) / static_cast<float>(m_frameRate);
    });
    m_player->Play();
}

void MMX_TimelineSoundPlayer::MoveToFrame(std::int32_t frame) { Start(frame); }

float MMX_TimelineSoundPlayer::GetPlayPosition() { return m_forward != nullptr ? m_player->GetPlayPosition() : -1.0F; }

void MMX_TimelineSoundPlayer::StartScrub() {
    if (m_frames != nullptr) m_player->BeginFrameScrub();
}

void MMX_TimelineSoundPlayer::ScrubFrame(std::int32_t frame) {
    if (m_frames == nullptr || m_frameRate < 1) return;
    // The mixer is set to the frame before the player is told to sound it; the other way round the
    // player could read the previous frame's stretch.
    m_player->AccessSource([this, frame](MMX_SoundDataIteratorInterface& /*source*/) { m_frames->SetFrame(frame); });
    m_player->ScrubToFrame(frame, static_cast<float>(m_frameRate));
}

void MMX_TimelineSoundPlayer::StopScrub() {
    if (m_frames != nullptr) m_player->EndFrameScrub();
}

std::unique_ptr<MMX_SceneSoundPlayer> MMX_MakeTimelineSoundPlayer(const AS_CellIterator& cells, std::int32_t frameRate,
                                                                  MMX_SceneSoundMode mode) {
    if (frameRate < 1) return nullptr;
    try {
        MMX_SoundTrackList tracks;
        MMX_CollectSoundTracks(cells, 0, tracks);
        if (tracks.empty()) return nullptr;
        if (mode == MMX_SceneSoundMode::kFrameSound) {
            // Padding is on, so a gap between tracks is delivered as silence and reads there do
            // not answer false.
            auto mixer = std::make_unique<MMX_SoundTrackDataIterator>(true, kMixRate, kMixBits, kMixChannels, frameRate);
            mixer->AddTracks(tracks);
            // The pointer is taken before the move, which leaves mixer empty.
            MMX_SoundTrackDataIterator* forward = mixer.get();
            return std::make_unique<MMX_TimelineSoundPlayer>(MMX_CreateSoundPlayer(std::move(mixer)), forward, nullptr,
                                                             frameRate);
        }
        auto mixer = std::make_unique<MMX_FrameTrackDataIterator>(kMixRate, kMixBits, kMixChannels, frameRate);
        mixer->AddTracks(tracks);
        MMX_FrameTrackDataIterator* frames = mixer.get();
        return std::make_unique<MMX_TimelineSoundPlayer>(MMX_CreateSoundPlayer(std::move(mixer)), nullptr, frames,
                                                         frameRate);
    } catch (const std::exception&) {
        return nullptr;  // a sound that cannot be read: the scene plays silently
    } catch (std::int32_t) {
        return nullptr;  // no sound output
    }
}
