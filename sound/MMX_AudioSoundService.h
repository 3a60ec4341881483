#pragma once
#include "commands/MMX_SoundService.h"

#include <cstdint>
#include <memory>
#include <vector>

class MMX_SoundPlayerAS;

// The sound service of the program: each played clip gets a player that decodes it at
// 22050 Hz, 16 bits, stereo and feeds a QAudioSink on the default output. Without an output
// device (or when asked, as tests do) the player feeds a silent null sink that consumes the
// samples at the pace of the clock, so that playing still takes its time and ends. A player
// that reaches its end goes away by itself. Installs itself (and the stop-all handler of the
// commands) for its lifetime when asked. GUI thread only.
class MMX_AudioSoundService : public MMX_SoundService {
public:
    enum class Output { Default, Null };

    explicit MMX_AudioSoundService(Output output = Output::Default);
    ~MMX_AudioSoundService() override;

    // Puts this service in place of the commands' sound service and stop-all handler; the
    // destructor takes both away again.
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
    [[nodiscard]] std::size_t GetPlayerCount() const noexcept { return m_players.size(); }
    // How many sample frames the players have handed to their sinks so far, the ended ones
    // included (tests).
    [[nodiscard]] std::uint64_t GetFramesPlayed() const noexcept { return m_framesPlayed; }

    static constexpr std::uint32_t kRate = 22050;
    static constexpr std::int32_t kBits = 16;
    static constexpr std::uint32_t kChannels = 2;

private:
    friend class MMX_SoundPlayerAS;
    void PlayerEnded(MMX_SoundPlayerAS* player);

    Output m_output;
    bool m_installed = false;
    std::vector<std::unique_ptr<MMX_SoundPlayerAS>> m_players;
    std::uint64_t m_framesPlayed = 0;
};
