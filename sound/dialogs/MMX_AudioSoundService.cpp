/*
 * Joins the program's sound service interface to the sound-player registry, the sound engine and
 * the lip-sync dialogs. The service holds no players itself: playing, stopping and counting go to
 * functions that work on the registry. Its own state is what the destructor must undo, namely
 * whether it was installed and which device opener it replaced.
 */
#include "sound/dialogs/MMX_AudioSoundService.h"

#include "sound/dialogs/CLipSyncProgress.h"
#include "sound/dialogs/LipSyncMappingDlg.h"
#include "sound/MMX_MediaLinkSoundPlayer.h"
#include "sound/MMX_SoundDevice.h"
#include "sound/MMX_SoundFormatTable.h"
#include "sound/MMX_SoundPlayerRegistry.h"
#include "sound/MMX_SoundSupport.h"
#include "sound/MMX_TimelineSoundPlayer.h"

#include "sound/MMX_SceneSoundPlayer.h"
#include "sound/MMX_SoundPlayers.h"
#include "scene/MMX_SoundBuffer.h"

#include <algorithm>
#include <utility>

namespace {

// Seconds the clip plays from its window's start: the looped window, cut at its frame span
// (or at the end of frame lastFrame, counted from its start frame).
double clipSeconds(const MMX_SoundBuffer& sound, std::int32_t lastFrame, std::int32_t frameRate) {
    // A loop count below 1 counts as one pass. A 2 second window looped 3 times lasts 6 seconds,
    // but with lastFrame 47 at 24 frames a second the 48 frames cut it to 2. The caller must pass
    // a frame rate above 0, as it divides here.
    const MMX_SoundBufferSettings settings = sound.GetSettings();
    const double window = static_cast<double>(settings.stopTime - settings.startTime) * std::max(settings.loopCount, 1);
    const std::int64_t frames =
        lastFrame >= 0 ? static_cast<std::int64_t>(lastFrame) + 1
                       : static_cast<std::int64_t>(settings.stopFrame) - settings.startFrame;
    return std::min(window, static_cast<double>(frames) / frameRate);
}

}  // namespace

MMX_AudioSoundService::MMX_AudioSoundService(Output output) : m_output(output) {
    if (m_output == Output::Null) {
        // The opener belongs to the one shared engine, so the replacement also holds for sounds
        // played outside this service. The earlier opener is kept for the destructor.
        m_previousOpener = MMX_SoundEngine::Instance().SetDeviceOpener([](std::unique_ptr<MMX_SoundDevice>& device) {
            device = std::make_unique<MMX_NullSoundDevice>(std::make_shared<MMX_SteadySoundClock>());
            return MMX_SoundEngine::kOk;
        });
    }
}

MMX_AudioSoundService::~MMX_AudioSoundService() {
    // Players are stopped first, before the handler, the factory and the device opener are taken
    // away.
    StopAllSounds();
    if (m_installed) {
        // A service installed after this one stays in place.
        if (MMX_GetSoundService() == this) (void)MMX_InstallSoundService(nullptr);
        (void)MMX_SetStopAllSoundPlayersHandler({});
        (void)MMX_SetSceneSoundPlayerFactory({});
    }
    if (m_output == Output::Null) (void)MMX_SoundEngine::Instance().SetDeviceOpener(std::move(m_previousOpener));
}

void MMX_AudioSoundService::Install() {
    (void)MMX_InstallSoundService(this);
    (void)MMX_SetStopAllSoundPlayersHandler(MMX_StopAllSoundBuffers);
    (void)MMX_SetSceneSoundPlayerFactory(MMX_MakeTimelineSoundPlayer);
    m_installed = true;
}

bool MMX_AudioSoundService::CheckSoundSupport() { return MMX_CheckSoundSupport(); }

UT_String MMX_AudioSoundService::GetSoundFileFilter() {
    UT_String extension;
    UT_String filter;
    (void)MMX_BuildSoundOpenFilter(extension, filter);
    return filter;
}

void MMX_AudioSoundService::PlaySound(MMX_SoundBuffer& sound, std::int32_t lastFrame, std::int32_t frameRate,
                                      double startSeconds) {
    // Guards the division in clipSeconds.
    if (frameRate < 1) return;
    const double start = std::max(0.0, startSeconds);
    // A start at or past the end makes no player. An empty or reversed frame span gives a length
    // of 0 or less, so it ends here too.
    if (start >= clipSeconds(sound, lastFrame, frameRate)) return;
    // lastFrame is the last frame heard, while the range call gets a frame count: 23 becomes 24.
    // Any negative value is passed as -1.
    MMX_PlaySoundBufferRange(sound, lastFrame >= 0 ? lastFrame + 1 : -1, frameRate, static_cast<float>(start));
}

void MMX_AudioSoundService::StopSound(const MMX_SoundBuffer* sound) { MMX_StopSoundBuffer(sound); }

void MMX_AudioSoundService::StopAllSounds() { MMX_StopAllSoundBuffers(); }

bool MMX_AudioSoundService::IsSoundPlaying(const MMX_SoundBuffer* sound) const {
    return MMX_IsSoundBufferPlaying(sound);
}

std::size_t MMX_AudioSoundService::GetPlayerCount() const { return MMX_GetSoundPlayerCount(); }

std::unique_ptr<MMX_MediaSoundPlayer> MMX_AudioSoundService::CreateMediaSoundPlayer(const AS_CellIterator& cells) {
    return std::make_unique<MMX_MediaLinkSoundPlayer>(cells);
}

std::unique_ptr<CLipSyncProgressCallBack> MMX_AudioSoundService::CreateLipSyncProgress(QWidget* parent) {
    // The window starts with 0 parts; its bar gets a range once SetPartCount is called.
    return std::make_unique<CLipSyncProgress>(0, parent);
}

bool MMX_AudioSoundService::RunLipSyncMapping(const UT_String& soundName, const std::vector<UT_String>& elementNames,
                                              std::int32_t& chosen, std::vector<UT_String>& mapping,
                                              QWidget* parent) {
    LipSyncMappingDlg dialog(soundName, elementNames, chosen, mapping, parent);
    // On any other result chosen and mapping are as the caller left them, because the dialog
    // writes them in Accept.
    return dialog.Exec() == UI_DialogController::kResultAccepted;
}
