// The Qt Multimedia output. One thread with an event loop owns every QAudioSink; each ring is
// pulled through a QIODevice that copies the ring from its play cursor (silence while the ring
// is stopped or muted). The players' workers only lock and fill the ring and read its cursors;
// they never touch the sink. A sink that stops with an error leaves its ring's cursor to the
// steady clock, so that playing still ends.
#include "sound/MMX_SoundDevice.h"
#include "sound/detail/nullSoundRing.h"

#include <QtCore/QIODevice>
#include <QtCore/QObject>
#include <QtCore/QThread>
#include <QtMultimedia/QAudioDevice>
#include <QtMultimedia/QAudioFormat>
#include <QtMultimedia/QAudioSink>
#include <QtMultimedia/QMediaDevices>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

constexpr std::uint32_t kOutputRate = 22050;
constexpr std::uint32_t kPullLimitBytes = 8192;  // what one pull of the sink takes at most

QAudioFormat ringFormat() {
    QAudioFormat format;
    format.setSampleRate(static_cast<int>(kOutputRate));
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

class QtSoundRing;

// What the sink pulls: the ring from its play cursor on.
class RingPullDevice final : public QIODevice {
public:
    explicit RingPullDevice(QtSoundRing& ring) : m_ring(ring) {}
    [[nodiscard]] bool isSequential() const override { return true; }
    [[nodiscard]] qint64 bytesAvailable() const override { return kPullLimitBytes + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* /*data*/, qint64 /*maxSize*/) override { return -1; }

private:
    QtSoundRing& m_ring;
};

class QtSoundRing final : public NullSoundRing {
public:
    QtSoundRing(QObject* context, const QAudioDevice& device)
        : NullSoundRing(std::make_shared<MMX_SteadySoundClock>()), m_context(context) {
        QMetaObject::invokeMethod(
            m_context,
            [this, device] {
                m_pull = std::make_unique<RingPullDevice>(*this);
                (void)m_pull->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
                m_sink = std::make_unique<QAudioSink>(device, ringFormat());
                QObject::connect(m_sink.get(), &QAudioSink::stateChanged, m_sink.get(), [this](QAudio::State state) {
                    if (state == QAudio::StoppedState && m_sink->error() != QAudio::NoError) m_failed.store(true);
                });
                m_sink->start(m_pull.get());
                if (m_sink->error() != QAudio::NoError) m_failed.store(true);
            },
            Qt::BlockingQueuedConnection);
    }

    ~QtSoundRing() override {
        QMetaObject::invokeMethod(
            m_context,
            [this] {
                if (m_sink) {
                    m_sink->disconnect();
                    m_sink->stop();
                }
                m_sink.reset();
                m_pull.reset();
            },
            Qt::BlockingQueuedConnection);
    }

    bool GetCursors(std::uint32_t& play, std::uint32_t& write) override {
        if (m_failed.load()) return NullSoundRing::GetCursors(play, write);
        play = m_readPosition.load();
        write = (play + kNullRingWriteLeadBytes) % kBytes;
        return true;
    }

    void SetPlayPosition(std::uint32_t offset) override {
        m_readPosition.store((offset % kBytes) / kFrameBytes * kFrameBytes);
        NullSoundRing::SetPlayPosition(offset);
    }

    void Play() override {
        m_playing.store(true);
        NullSoundRing::Play();
    }

    void Stop() override {
        m_playing.store(false);
        NullSoundRing::Stop();
    }

    // On the sink's thread.
    std::uint32_t Pull(std::uint8_t* out, std::uint32_t bytes) {
        bytes = std::min(bytes, kPullLimitBytes) / kFrameBytes * kFrameBytes;
        if (!m_playing.load()) {
            std::memset(out, 0, bytes);
            return bytes;
        }
        const std::uint32_t at = m_readPosition.load();
        CopyOut(at, out, bytes);
        m_readPosition.store((at + bytes) % kBytes);
        return bytes;
    }

private:
    QObject* m_context;
    std::unique_ptr<RingPullDevice> m_pull;  // on the sink's thread
    std::unique_ptr<QAudioSink> m_sink;      // on the sink's thread
    std::atomic<std::uint32_t> m_readPosition{0};
    std::atomic<bool> m_playing{false};
    std::atomic<bool> m_failed{false};
};

qint64 RingPullDevice::readData(char* data, qint64 maxSize) {
    const auto bytes = static_cast<std::uint32_t>(std::clamp<qint64>(maxSize, 0, kPullLimitBytes));
    return static_cast<qint64>(m_ring.Pull(reinterpret_cast<std::uint8_t*>(data), bytes));
}

class QtSoundDevice final : public MMX_SoundDevice {
public:
    explicit QtSoundDevice(const QAudioDevice& device) : m_device(device), m_context(new QObject()) {
        m_thread.setObjectName(QStringLiteral("sound output"));
        m_context->moveToThread(&m_thread);
        m_thread.start();
    }
    QtSoundDevice(const QtSoundDevice&) = delete;
    QtSoundDevice& operator=(const QtSoundDevice&) = delete;

    // The rings are gone by now; the context goes when its thread finishes.
    ~QtSoundDevice() override {
        m_context->deleteLater();
        m_thread.quit();
        m_thread.wait();
    }

    std::unique_ptr<MMX_SoundRing> CreateRing() override { return std::make_unique<QtSoundRing>(m_context, m_device); }

private:
    QAudioDevice m_device;
    QThread m_thread;
    QObject* m_context;  // lives on m_thread, which deletes it
};

}  // namespace

std::unique_ptr<MMX_SoundDevice> MMX_OpenDefaultSoundDevice() {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !device.isFormatSupported(ringFormat())) return nullptr;
    return std::make_unique<QtSoundDevice>(device);
}
