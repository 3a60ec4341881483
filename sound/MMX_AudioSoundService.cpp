/*
 * Plays sound clips, giving each its own player: a QIODevice that answers read requests with
 * decoded samples. PlaySound turns frame numbers and seconds into a range of sample frames,
 * positions the source and lists the player before starting it. A QAudioSink, or a clock-driven
 * timer when there is no usable output, then reads the device until its limit or the end of the
 * source. A clip that runs out is removed by a deferred call, while the stop methods take players
 * off the list first and then stop them.
 */
#include "sound/MMX_AudioSoundService.h"

#include "sound/dialogs/CLipSyncProgress.h"
#include "sound/dialogs/LipSyncMappingDlg.h"
#include "sound/MMX_SoundBufferDataIterator.h"
#include "sound/MMX_SoundFormatTable.h"
#include "sound/MMX_SoundSupport.h"

#include "commands/MMX_SoundPlayers.h"
#include "scene/MMX_SoundBuffer.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QIODevice>
#include <QtCore/QTimer>
#include <QtMultimedia/QAudioDevice>
#include <QtMultimedia/QAudioFormat>
#include <QtMultimedia/QAudioSink>
#include <QtMultimedia/QMediaDevices>

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

namespace {

constexpr int kNullSinkTickMs = 20;
// One sample for each channel; two channels of 16 bits, for example, give 4 bytes. The players
// count in these frames, and only the QIODevice interface counts in bytes.
constexpr std::uint32_t kBytesPerFrame = MMX_AudioSoundService::kChannels * (MMX_AudioSoundService::kBits / 8);

// The media-link elements keep their movies' sound in their media, which this build does not
// play yet: the player starts and stops without a sound.
class SilentMediaSoundPlayer final : public MMX_MediaSoundPlayer {
public:
    void Start(std::int32_t /*frameRate*/) override {}
    void Stop() override {}
};

}  // namespace

// One playing clip: a read-only sequential device over the clip's decoded samples, pulled by a
// QAudioSink or, without an output, by a timer that drops them at the pace of the clock.
class MMX_SoundPlayerAS final : public QIODevice {
public:
    // The source must already stand at the first frame to play, as limit counts from there and not
    // from the clip's start.
    MMX_SoundPlayerAS(MMX_AudioSoundService& owner, const MMX_SoundBuffer& sound,
                      std::unique_ptr<MMX_SoundBufferDataIterator> source, std::uint32_t limit)
        : m_owner(owner), m_sound(&sound), m_source(std::move(source)), m_limit(limit) {}
    // The output has to stop while this class's readData still exists; the base destructor would
    // be too late.
    ~MMX_SoundPlayerAS() override { Stop(); }
    MMX_SoundPlayerAS(const MMX_SoundPlayerAS&) = delete;
    MMX_SoundPlayerAS& operator=(const MMX_SoundPlayerAS&) = delete;

    [[nodiscard]] const MMX_SoundBuffer* GetSound() const noexcept { return m_sound; }

    // Unbuffered keeps QIODevice from reading ahead, so the position counts only what the output
    // has taken. A missing device, or one that rejects the format, falls through to the timer, and
    // the clip still ends after its normal duration.
    void Start(bool nullOutput) {
        (void)open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        if (!nullOutput) {
            QAudioFormat format;
            format.setSampleRate(static_cast<int>(MMX_AudioSoundService::kRate));
            format.setChannelCount(static_cast<int>(MMX_AudioSoundService::kChannels));
            format.setSampleFormat(QAudioFormat::Int16);
            const QAudioDevice device = QMediaDevices::defaultAudioOutput();
            if (!device.isNull() && device.isFormatSupported(format)) {
                m_sink = std::make_unique<QAudioSink>(device, format);
                QObject::connect(m_sink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
                    // A sink also goes idle when data is merely late, so idle means the end only
                    // once the source has run out.
                    if (state == QAudio::IdleState && m_exhausted) EndSoon();
                    if (state == QAudio::StoppedState && m_sink->error() != QAudio::NoError) EndSoon();
                });
                m_sink->start(this);
                return;
            }
        }
        // The silent output: consumes what the clock says has been heard.
        m_clock.start();
        m_nullTimer = std::make_unique<QTimer>();
        m_nullTimer->setInterval(kNullSinkTickMs);
        QObject::connect(m_nullTimer.get(), &QTimer::timeout, this, [this] { DrainByClock(); });
        m_nullTimer->start();
    }

    void Stop() {
        if (m_sink) {
            // Stopping changes the sink's state, so the handler is disconnected first; otherwise
            // it would run in the middle of the teardown. A repeated Stop finds nothing left to
            // do, which the destructor relies on.
            m_sink->disconnect(this);
            m_sink->stop();
            m_sink.reset();
        }
        m_nullTimer.reset();
        if (isOpen()) close();
    }

    [[nodiscard]] bool isSequential() const override { return true; }
    [[nodiscard]] qint64 bytesAvailable() const override {
        // The min keeps the unsigned subtraction from wrapping. Qt expects the base class's count
        // to be added.
        return static_cast<qint64>(m_limit - std::min(m_limit, m_position)) * kBytesPerFrame + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (m_exhausted) return 0;
        // Rounds down to whole frames: with 4-byte frames, a request for 1023 bytes asks for 255.
        // A request below one frame returns 0 without marking the clip as exhausted, unless the
        // limit has been reached.
        const auto wanted = static_cast<std::uint32_t>(std::max<qint64>(0, maxSize) / kBytesPerFrame);
        std::uint32_t count = std::min(wanted, m_limit - std::min(m_limit, m_position));
        if (count == 0) {
            m_exhausted = m_position >= m_limit;
            return 0;
        }
        bool read = false;
        try {
            read = m_source->Read(data, count);
        } catch (const std::exception&) {
            read = false;
        }
        if (!read || count == 0) {
            m_exhausted = true;
            return 0;
        }
        // From here count is taken as the frames delivered. The owner's total is shared by its
        // players and grows when samples are handed over, not when they are heard.
        m_position += count;
        m_owner.m_framesPlayed += count;
        return static_cast<qint64>(count) * kBytesPerFrame;
    }
    qint64 writeData(const char* /*data*/, qint64 /*maxSize*/) override { return -1; }

private:
    void DrainByClock() {
        // The target is the total since the start, not a share per tick, so late ticks catch up
        // and rounding does not add up. At a rate of 44100, 250 ms make 11025 frames, read as
        // 4096, 4096 and 2833.
        const auto due = static_cast<std::uint64_t>(m_clock.elapsed()) * MMX_AudioSoundService::kRate / 1000U;
        std::vector<char> scratch;
        while (m_drained < due && !m_exhausted) {
            const std::uint64_t frames = std::min<std::uint64_t>(due - m_drained, 4096);
            scratch.resize(static_cast<std::size_t>(frames) * kBytesPerFrame);
            const qint64 got = read(scratch.data(), static_cast<qint64>(scratch.size()));
            if (got <= 0) break;
            m_drained += static_cast<std::uint64_t>(got) / kBytesPerFrame;
        }
        // The limit is tested too because the read that reaches it does not set m_exhausted; only
        // a further read would.
        if (m_exhausted || m_position >= m_limit) EndSoon();
    }

    // Callers run inside a signal of the sink or timer that PlayerEnded destroys, so the call
    // waits for the event loop. The flag allows one such call, and having the player as context
    // cancels it if the player is deleted first.
    void EndSoon() {
        if (m_ending) return;
        m_ending = true;
        QTimer::singleShot(0, this, [this] { m_owner.PlayerEnded(this); });
    }

    MMX_AudioSoundService& m_owner;
    const MMX_SoundBuffer* m_sound;  // not owned; a key only
    std::unique_ptr<MMX_SoundBufferDataIterator> m_source;
    std::uint32_t m_limit;
    std::uint32_t m_position = 0;
    bool m_exhausted = false;
    bool m_ending = false;
    std::unique_ptr<QAudioSink> m_sink;
    std::unique_ptr<QTimer> m_nullTimer;
    QElapsedTimer m_clock;
    std::uint64_t m_drained = 0;
};

MMX_AudioSoundService::MMX_AudioSoundService(Output output) : m_output(output) {}

// Players refer back to this service, so they go first. The stop handler captures this and must be
// cleared, while the global service is reset only if it is still this one.
MMX_AudioSoundService::~MMX_AudioSoundService() {
    StopAllSounds();
    if (m_installed) {
        if (MMX_GetSoundService() == this) (void)MMX_InstallSoundService(nullptr);
        (void)MMX_SetStopAllSoundPlayersHandler({});
    }
}

void MMX_AudioSoundService::Install() {
    (void)MMX_InstallSoundService(this);
    (void)MMX_SetStopAllSoundPlayersHandler([this] { StopAllSounds(); });
    m_installed = true;
}

bool MMX_AudioSoundService::CheckSoundSupport() { return MMX_CheckSoundSupport(); }

UT_String MMX_AudioSoundService::GetSoundFileFilter() {
    UT_String extension;
    UT_String filter;
    (void)MMX_BuildSoundOpenFilter(extension, filter);
    return filter;
}

// Plays from startSeconds through lastFrame inclusive; a negative lastFrame means to the end of
// the clip. Playing a sound again adds another player and leaves the earlier ones running.
void MMX_AudioSoundService::PlaySound(MMX_SoundBuffer& sound, std::int32_t lastFrame, std::int32_t frameRate,
                                      double startSeconds) {
    if (frameRate < 1) return;
    std::unique_ptr<MMX_SoundBufferDataIterator> source;
    try {
        source = std::make_unique<MMX_SoundBufferDataIterator>(sound, frameRate);
        (void)source->SetFormat(kRate, kBits, kChannels);
    } catch (const std::exception&) {
        return;  // a sound that cannot be decoded plays nothing
    }
    std::uint32_t limit = source->GetLength();
    if (lastFrame >= 0) {
        // The end of the last frame is its number plus one: frame 23 at 24 frames per second ends
        // at 1.0 s. With a rate of 44100 and a start of 0.5 s, the limit is 44100, first is 22050
        // and the player gets 22050 frames.
        const double end = static_cast<double>(lastFrame + 1) / frameRate;
        limit = std::min<std::uint32_t>(limit, static_cast<std::uint32_t>(std::floor(end * kRate)));
    }
    const double start = std::max(0.0, startSeconds);
    const auto first = static_cast<std::uint32_t>(std::floor(start * kRate));
    if (first >= limit) return;
    source->Seek(first);
    auto player = std::make_unique<MMX_SoundPlayerAS>(*this, sound, std::move(source), limit - first);
    MMX_SoundPlayerAS* started = player.get();
    // The list owns the player before it starts, so PlayerEnded can find it; moving the unique_ptr
    // leaves the raw pointer valid.
    m_players.push_back(std::move(player));
    started->Start(m_output == Output::Null);
}

// Stops every player of this sound. The pointer is only compared, never dereferenced.
void MMX_AudioSoundService::StopSound(const MMX_SoundBuffer* sound) {
    std::vector<std::unique_ptr<MMX_SoundPlayerAS>> stopped;
    for (auto it = m_players.begin(); it != m_players.end();) {
        if ((*it)->GetSound() == sound) {
            stopped.push_back(std::move(*it));
            it = m_players.erase(it);
        } else {
            ++it;
        }
    }
    for (std::unique_ptr<MMX_SoundPlayerAS>& player : stopped) player->Stop();
}

void MMX_AudioSoundService::StopAllSounds() {
    std::vector<std::unique_ptr<MMX_SoundPlayerAS>> stopped = std::move(m_players);
    m_players.clear();
    for (std::unique_ptr<MMX_SoundPlayerAS>& player : stopped) player->Stop();
}

// Stays true after the last samples are delivered, until the deferred PlayerEnded removes the
// player.
bool MMX_AudioSoundService::IsSoundPlaying(const MMX_SoundBuffer* sound) const {
    return std::any_of(m_players.begin(), m_players.end(),
                       [sound](const std::unique_ptr<MMX_SoundPlayerAS>& player) { return player->GetSound() == sound; });
}

void MMX_AudioSoundService::PlayerEnded(MMX_SoundPlayerAS* player) {
    const auto it = std::find_if(m_players.begin(), m_players.end(),
                                 [player](const std::unique_ptr<MMX_SoundPlayerAS>& each) { return each.get() == player; });
    if (it == m_players.end()) return;
    // This runs in a call whose context is the player itself, so ownership is released and
    // deletion left to the event loop instead of destroying it here.
    MMX_SoundPlayerAS* ended = it->release();
    m_players.erase(it);
    ended->Stop();
    ended->deleteLater();
}

std::unique_ptr<MMX_MediaSoundPlayer> MMX_AudioSoundService::CreateMediaSoundPlayer(const AS_CellIterator& /*cells*/) {
    return std::make_unique<SilentMediaSoundPlayer>();
}

std::unique_ptr<CLipSyncProgressCallBack> MMX_AudioSoundService::CreateLipSyncProgress(QWidget* parent) {
    return std::make_unique<CLipSyncProgress>(0, parent);
}

bool MMX_AudioSoundService::RunLipSyncMapping(const UT_String& soundName, const std::vector<UT_String>& elementNames,
                                              std::int32_t& chosen, std::vector<UT_String>& mapping,
                                              QWidget* parent) {
    LipSyncMappingDlg dialog(soundName, elementNames, chosen, mapping, parent);
    // Any result other than accepted gives false.
    return dialog.Exec() == UI_DialogController::kResultAccepted;
}
