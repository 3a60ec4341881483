#pragma once
#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <vector>

class AS_CellIterator;
class CLipSyncProgressCallBack;
class MMX_SoundBuffer;
class QWidget;

// Plays the sound of the media-link elements under a cell selection, from the selection's
// first frame on. Stop ends it; deleting a started player stops it.
class MMX_MediaSoundPlayer {
public:
    MMX_MediaSoundPlayer() = default;
    MMX_MediaSoundPlayer(const MMX_MediaSoundPlayer&) = delete;
    MMX_MediaSoundPlayer& operator=(const MMX_MediaSoundPlayer&) = delete;
    virtual ~MMX_MediaSoundPlayer() = default;

    virtual void Start(std::int32_t frameRate) = 0;
    virtual void Stop() = 0;
};

// The sound playback and lip-sync services the editors need from the sound layer, which lives
// above them: playing and stopping clips, the sound-file filter, the media-sound player, and
// the lip-sync progress window and mapping dialog. The sound layer installs its service at
// start-up (MMX_InstallSoundService); tests install fakes. Without one nothing plays, the
// filter is empty and the dialogs answer cancelled. GUI thread only.
class MMX_SoundService {
public:
    // Mouth shapes A to G and X, in the order the mapping lists them.
    static constexpr std::int32_t kMouthShapeCount = 8;

    MMX_SoundService() = default;
    MMX_SoundService(const MMX_SoundService&) = delete;
    MMX_SoundService& operator=(const MMX_SoundService&) = delete;
    virtual ~MMX_SoundService() = default;

    // Whether sound can work here; shows the media layer's error and answers false otherwise.
    [[nodiscard]] virtual bool CheckSoundSupport() = 0;
    // The open-file filter of the sound kinds ("Sounds (*.wav *.mp3 ...);;All files (*)").
    [[nodiscard]] virtual UT_String GetSoundFileFilter() = 0;

    // Starts a player of the clip's sound from startSeconds into the clip, up to the clip's
    // frame lastFrame (counted from the clip's start frame) or to its end with -1.
    virtual void PlaySound(MMX_SoundBuffer& sound, std::int32_t lastFrame, std::int32_t frameRate,
                           double startSeconds) = 0;
    // Stops the players of one clip's sound.
    virtual void StopSound(const MMX_SoundBuffer* sound) = 0;
    virtual void StopAllSounds() = 0;
    [[nodiscard]] virtual bool IsSoundPlaying(const MMX_SoundBuffer* sound) const = 0;

    // A player for the media-link elements under the selection of cells; null when none can
    // be made.
    [[nodiscard]] virtual std::unique_ptr<MMX_MediaSoundPlayer> CreateMediaSoundPlayer(const AS_CellIterator& cells) = 0;

    // The progress window of the lip-sync recogniser, shown while the analysis runs.
    [[nodiscard]] virtual std::unique_ptr<CLipSyncProgressCallBack> CreateLipSyncProgress(QWidget* parent) = 0;
    // Asks which vector element receives the mouth shapes of the sound and which drawing name
    // stands for each shape (mapping: kMouthShapeCount names, A first). False when cancelled.
    [[nodiscard]] virtual bool RunLipSyncMapping(const UT_String& soundName, const std::vector<UT_String>& elementNames,
                                                 std::int32_t& chosen, std::vector<UT_String>& mapping,
                                                 QWidget* parent) = 0;
};

// The installed service; null when none. Not owned.
[[nodiscard]] MMX_SoundService* MMX_GetSoundService() noexcept;
// Puts a service in place (null removes it); the caller keeps it alive while installed. The
// service in place before.
MMX_SoundService* MMX_InstallSoundService(MMX_SoundService* service) noexcept;
