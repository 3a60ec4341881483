#pragma once
#include "sound/MMX_SoundEngine.h"

#include "sound/MMX_SoundService.h"

#include <cstdint>
#include <memory>
#include <vector>

// The sound service of the program: each played clip gets a player of the sound-player
// registry (one per clip), which decodes it at 22050 Hz, 16 bits, stereo into the sound
// output: Qt's default output, or without one (or when asked, as tests do) the silent output
// that plays at the pace of the clock, so that playing still takes its time and ends. A player
// that reaches its end goes away by itself. Installs itself, the stop-all handler and the
// timeline's scene sound players for its lifetime when asked. GUI thread only.
class MMX_AudioSoundService : public MMX_SoundService {
public:
    enum class Output { Default, Null };

    explicit MMX_AudioSoundService(Output output = Output::Default);
    ~MMX_AudioSoundService() override;

    // Puts this service in place of the commands' sound service, stop-all handler and scene
    // sound factory; the destructor takes them away again.
    void Install();

    [[nodiscard]] bool CheckSoundSupport() override;
    [[nodiscard]] UT_String GetSoundFileFilter() override;
    void PlaySound(MMX_SoundBuffer& sound, std::int32_t lastFrame, std::int32_t frameRate,
                   double startSeconds) override;
    void StopSound(const MMX_SoundBuffer* sound) override;
    void StopAllSounds() override;
    [[nodiscard]] bool IsSoundPlaying(const MMX_SoundBuffer* sound) const override;
    [[nodiscard]] std::unique_ptr<MMX_MediaSoundPlayer> CreateMediaSoundPlayer(const AS_CellIterator& cells) override;
    [[nodiscard]] std::unique_ptr<CLipSyncProgressCallBack> CreateLipSyncProgress(QWidget* parent) override;
    [[nodiscard]] bool RunLipSyncMapping(const UT_String& soundName, const std::vector<UT_String>& elementNames,
                                         std::int32_t& chosen, std::vector<UT_String>& mapping,
                                         QWidget* parent) override;

    // Players still running (tests).
    [[nodiscard]] std::size_t GetPlayerCount() const;

    static constexpr std::uint32_t kRate = 22050;
    static constexpr std::int32_t kBits = 16;
    static constexpr std::uint32_t kChannels = 2;

private:
    Output m_output;
    bool m_installed = false;
    MMX_SoundEngine::DeviceOpener m_previousOpener;  // restored by the null output's destructor
};
