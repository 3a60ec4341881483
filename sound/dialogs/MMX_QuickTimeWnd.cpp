/*
 * Plays a movie by letting an elapsed-time clock choose the picture while a sound player runs the
 * movie's sound track from the same start time. The outer window forwards its controls to the
 * inner one, which holds the play state and asks the movie for pictures and sound. Whatever moves
 * the position must either stop playing or go through StartClock again, because clock and sound
 * both count from the time taken there. The windows only point to the movie, so it has to stay
 * alive until SetMovie has replaced it or the inner window is gone.
 */
#include "sound/dialogs/MMX_QuickTimeWnd.h"

#include "sound/MMX_QTSoundDataIterator.h"
#include "sound/MMX_SoundPlayer.h"

#include "scene/MMX_SoundData.h"

#include "platform/QT_Exception.h"
#include "platform/UT_QtString.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QPainter>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

constexpr int kTickMs = 10;             // the clock is read this often while playing
constexpr double kAtEndMargin = 0.1;    // Play within this many seconds of the end starts over
constexpr std::int64_t kMaxMovieBytes = std::int64_t{1} << 31;  // larger files are not read into memory

}  // namespace

// The movie's sound track with a gain, read by the sound player's worker thread; the gain is
// set from the GUI thread.
class MMX_MovieSoundSource : public MMX_SoundDataIteratorInterface {
public:
    explicit MMX_MovieSoundSource(MMX_SoundData& sound) : m_track(sound) {}

    // The format is kept because Read needs the sample width and the channel count to scale a
    // buffer.
    std::int32_t SetFormat(std::uint32_t rate, std::int32_t bits, std::uint32_t channels) override {
        const std::int32_t result = m_track.SetFormat(rate, bits, channels);
        m_rate = rate;
        m_bits = bits;
        m_channels = channels;
        return result;
    }
    void Seek(std::uint32_t frame) override { m_track.Seek(frame); }
    [[nodiscard]] bool Read(void* buffer, std::uint32_t& count) override {
        if (!m_track.Read(buffer, count)) return false;
        // One gain is taken for the whole buffer, so a change from the GUI thread is heard from
        // the next Read on. At 1 the samples pass untouched.
        const float gain = m_gain.load();
        if (gain != 1.0f && m_bits == 16) {
            auto* samples = static_cast<std::int16_t*>(buffer);
            const std::size_t total = static_cast<std::size_t>(count) * m_channels;
            // The count is in frames, so stereo has two samples for each. Clamping keeps a gain
            // above 1 from overflowing: 20000 at gain 2 gives 40000 and is stored as 32767.
            for (std::size_t i = 0; i < total; ++i)
                samples[i] = static_cast<std::int16_t>(std::clamp(samples[i] * gain, -32768.0f, 32767.0f));
        }
        return true;
    }
    [[nodiscard]] std::uint32_t GetLength() override { return m_track.GetLength(); }
    void SetGain(float gain) { m_gain.store(gain); }

private:
    MMX_QTSoundDataIterator m_track;
    std::atomic<float> m_gain{1.0f};
};

// ---- the movie

MMX_QuickTimeMovie::MMX_QuickTimeMovie() = default;

// Stops the player while m_sound, on which its source was built, still exists.
MMX_QuickTimeMovie::~MMX_QuickTimeMovie() { StopSound(); }

std::unique_ptr<MMX_QuickTimeMovie> MMX_QuickTimeMovie::Open(const UT_String& path) {
    std::u16string slashed(path);
    std::replace(slashed.begin(), slashed.end(), u'\\', u'/');
    const QString name = UT_QStringFromWString(slashed);
    QFile file(name);
    if (name.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() <= 0 || file.size() > kMaxMovieBytes)
        return nullptr;
    const QByteArray read = file.readAll();
    // A short read counts as a failure, so the reader is not handed a cut-off movie.
    if (read.size() != file.size()) return nullptr;
    std::vector<std::uint8_t> bytes(read.begin(), read.end());
    auto movie = std::make_unique<MMX_QuickTimeMovie>();
    // The suffix goes to the reader in lower case and without its dot: "Clip.MOV" gives "mov".
    const std::string extension = QFileInfo(name).suffix().toLower().toStdString();
    if (!movie->m_reader.Open(std::move(bytes), extension)) return nullptr;
    return movie;
}

// Each start builds a new player at the given time, while the sound data is made once and kept. A
// failure sets m_soundFailed, so later starts for this movie return at once instead of trying
// again.
void MMX_QuickTimeMovie::StartSound(double seconds) {
    StopSound();
    if (!HasSoundTrack() || m_soundFailed) return;
    try {
        if (!m_sound) {
            UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
            if (!sound->SetBytes(m_reader.GetBytes(), u"movie.mov")) throw QT_Exception(QT_Exception::kNullResult);
            m_sound = sound;
        }
        auto source = std::make_unique<MMX_MovieSoundSource>(*m_sound);
        // The pointer is taken before the move, so that SetGain can still reach the source once
        // the player owns it. The gain is set before Play, so a muted movie starts silent.
        MMX_MovieSoundSource* raw = source.get();
        raw->SetGain(m_gain);
        m_player = MMX_CreateSoundPlayer(std::move(source));
        m_source = raw;
        m_player->SetStartTime(static_cast<float>(seconds));
        m_player->Play();
    } catch (...) {
        // A track that cannot be decoded, or no sound output: the pictures play silently.
        m_player.reset();
        m_source = nullptr;
        m_soundFailed = true;
    }
}

// m_source points to an object the player owns, so it is cleared together with the player;
// otherwise SetGain would write to freed memory. Does nothing harmful when no sound is playing.
void MMX_QuickTimeMovie::StopSound() {
    if (m_player) m_player->Stop();
    m_player.reset();
    m_source = nullptr;
}

void MMX_QuickTimeMovie::SetGain(float gain) {
    // Kept here as well, so that a player made later starts with the same gain. Negative values
    // become 0.
    m_gain = std::max(gain, 0.0f);
    if (m_source != nullptr) m_source->SetGain(m_gain);
}

// ---- the inner window

MMX_QuickTimeInnerWnd::MMX_QuickTimeInnerWnd(QWidget* parent) : QFrame(parent) {
    setMinimumSize(kMinWidth, kMinHeight);
    // Qt erases nothing behind this widget, so paintEvent has to cover the whole rectangle, even
    // without a picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &MMX_QuickTimeInnerWnd::OnTick);
}

MMX_QuickTimeInnerWnd::~MMX_QuickTimeInnerWnd() {
    Stop();
    m_movie = nullptr;
}

// Stop comes first, while m_movie is still the old movie, so that its sound ends; the old movie
// may be destroyed only after this call. Volume and mute belong to the window and are carried over
// to the new movie.
void MMX_QuickTimeInnerWnd::SetMovie(MMX_QuickTimeMovie* movie) {
    Stop();
    m_movie = movie;
    ApplyGain();
    update();
}

bool MMX_QuickTimeInnerWnd::HasSoundTrack() const noexcept { return m_movie != nullptr && m_movie->HasSoundTrack(); }

double MMX_QuickTimeInnerWnd::GetCurrentTime() const noexcept {
    return m_movie != nullptr ? m_movie->GetReader().GetTime() : 0.0;
}

double MMX_QuickTimeInnerWnd::GetDuration() const noexcept {
    return m_movie != nullptr ? m_movie->GetReader().GetDuration() : 0.0;
}

QSize MMX_QuickTimeInnerWnd::GetNaturalSize() const noexcept {
    if (m_movie == nullptr) return {0, 0};
    return {m_movie->GetReader().GetWidth(), m_movie->GetReader().GetHeight()};
}

// Takes the reader's present time as the common origin of clock and sound, so a seek must be done
// before this is called.
void MMX_QuickTimeInnerWnd::StartClock() {
    m_clockStart = GetCurrentTime();
    m_clock.start();
    if (m_movie != nullptr) m_movie->StartSound(m_clockStart);
    m_timer.start();
}

void MMX_QuickTimeInnerWnd::Play() {
    if (m_movie == nullptr) return;
    // With a duration of 10 seconds, Play at 9.95 starts over, while Play at 9.8 goes on from
    // there. m_playing is still false when starting from rest, so the clock is then started just
    // once, below.
    if (GetCurrentTime() >= GetDuration() - kAtEndMargin) GoToBeginning();
    m_playing = true;
    StartClock();
}

void MMX_QuickTimeInnerWnd::Stop() {
    if (m_movie != nullptr) m_movie->StopSound();
    m_playing = false;
    m_timer.stop();
}

void MMX_QuickTimeInnerWnd::OnTick() {
    if (!m_playing || m_movie == nullptr) {
        m_timer.stop();
        return;
    }
    MMX_MovieReader& reader = m_movie->GetReader();
    // The movie time is computed from the clock and not by counting ticks, so late or lost timer
    // events do not add up to a drift.
    const double now = m_clockStart + static_cast<double>(m_clock.nsecsElapsed()) / 1e9;
    const double frame = 1.0 / reader.GetFrameRate();
    bool moved = false;
    // The loop accepts a picture up to half a frame early, which keeps the one nearest to the
    // clock on show. At 25 pictures a second, with the reader at 1.00 and the clock at 1.07, it
    // moves to 1.04 and 1.08; 1.12 is beyond the limit of 1.09 and waits.
    bool ended = false;
    // Pictures whose time has come; a late clock skips the ones in between.
    while (reader.GetTime() + frame <= now + frame / 2) {
        if (!reader.NextFrame()) {
            ended = true;
            break;
        }
        moved = true;
    }
    if (moved) update();
    if (!ended) return;
    // The end is noticed when NextFrame fails, not by comparing with the duration. A looping movie
    // rewinds and restarts its sound; otherwise m_playing turns false here.
    if (m_looping) {
        GoToBeginning();
        StartClock();
    } else {
        Stop();
    }
}

void MMX_QuickTimeInnerWnd::GoToBeginning() {
    if (m_movie == nullptr) return;
    (void)m_movie->GetReader().Seek(0.0);
    // Without a new origin the next tick would still count from the old position and run the
    // pictures away from the place just sought.
    if (m_playing) StartClock();
    update();
}

void MMX_QuickTimeInnerWnd::GoToEnd() {
    if (m_movie == nullptr) return;
    (void)m_movie->GetReader().Seek(GetDuration());
    if (m_playing) StartClock();
    update();
}

void MMX_QuickTimeInnerWnd::Step(int n) {
    if (n == 0 || m_movie == nullptr) return;
    MMX_MovieReader& reader = m_movie->GetReader();
    if (n > 0) {
        for (int i = 0; i < n; ++i)
            if (!reader.NextFrame()) break;
    } else {
        // Going back is done by time, since NextFrame only moves forward: at 2.0 seconds and 25
        // pictures a second, n = -1 seeks to 1.96. Targets before the start become 0.
        const double target = reader.GetTime() + n / reader.GetFrameRate();
        if (target <= 0.0)
            (void)reader.Seek(0.0);
        else
            (void)reader.Seek(target);
    }
    if (m_playing) StartClock();
    update();
}

// Playing does not resume by itself after this; the caller has to call Play.
void MMX_QuickTimeInnerWnd::SetTime(double seconds) {
    Stop();
    if (m_movie == nullptr) return;
    (void)m_movie->GetReader().Seek(seconds);
    update();
}

void MMX_QuickTimeInnerWnd::ToggleLooping() { m_looping = !m_looping; }

void MMX_QuickTimeInnerWnd::SetVolume(float volume) {
    m_volume = std::max(volume, 0.0f);
    ApplyGain();
}

void MMX_QuickTimeInnerWnd::Mute(bool mute) {
    if (mute == m_muted) return;
    m_muted = mute;
    ApplyGain();
}

void MMX_QuickTimeInnerWnd::ApplyGain() {
    // Muting leaves m_volume alone, so unmuting brings back the volume, including one set while
    // muted.
    if (m_movie != nullptr) m_movie->SetGain(m_muted ? 0.0f : m_volume);
}

void MMX_QuickTimeInnerWnd::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (m_movie == nullptr || m_movie->GetReader().GetImage().isNull()) {
        painter.fillRect(rect(), Qt::white);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_movie->GetReader().GetImage());
}

// ---- the outer window

MMX_QuickTimeWnd::MMX_QuickTimeWnd(QWidget* parent) : QFrame(parent) {
    setMinimumSize(MMX_QuickTimeInnerWnd::kMinWidth, MMX_QuickTimeInnerWnd::kMinHeight);
    m_inner = new MMX_QuickTimeInnerWnd(this);
    m_inner->setGeometry(0, 0, width(), height());
}

void MMX_QuickTimeWnd::SetMovie(MMX_QuickTimeMovie* movie) {
    m_inner->SetMovie(movie);
    const QSize natural = m_inner->GetNaturalSize();
    // The movie's own size is raised to the minimum in each direction, so a 64 by 48 movie asks
    // for 80 by 60. LayOut is still called below, because a resize to the same size sends no
    // resize event.
    if (!natural.isEmpty()) resize(natural.expandedTo(minimumSize()));
    updateGeometry();
    LayOut();
}

QSize MMX_QuickTimeWnd::sizeHint() const {
    const QSize natural = m_inner->GetNaturalSize();
    return natural.isEmpty() ? QFrame::sizeHint() : natural;
}

// Tries the full width first and falls back to the full height when the picture would be too tall.
// A 320 by 240 movie in a 560 by 300 frame would need a height of 420, so it gets 400 by 300 at x
// = 80; in a 400 by 400 frame it gets 400 by 300 at y = 50. Without a natural size the whole frame
// is used.
QRect MMX_QuickTimeWnd::FitMovie(QSize frame, QSize natural) {
    if (natural.width() <= 0 || natural.height() <= 0) return {QPoint(0, 0), frame};
    const double ratio = static_cast<double>(natural.height()) / natural.width();
    const int fittedHeight = static_cast<int>(frame.width() * ratio);
    if (frame.height() >= fittedHeight)
        return {0, (frame.height() - fittedHeight) / 2, frame.width(), fittedHeight};
    const int fittedWidth = static_cast<int>(frame.height() / ratio);
    return {(frame.width() - fittedWidth) / 2, 0, fittedWidth, frame.height()};
}

void MMX_QuickTimeWnd::LayOut() { m_inner->setGeometry(FitMovie(size(), m_inner->GetNaturalSize())); }

void MMX_QuickTimeWnd::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    LayOut();
}

void MMX_QuickTimeWnd::Play() { m_inner->Play(); }
void MMX_QuickTimeWnd::Stop() { m_inner->Stop(); }
void MMX_QuickTimeWnd::GoToBeginning() { m_inner->GoToBeginning(); }
void MMX_QuickTimeWnd::GoToEnd() { m_inner->GoToEnd(); }
void MMX_QuickTimeWnd::Step(int n) { m_inner->Step(n); }
void MMX_QuickTimeWnd::ToggleLooping() { m_inner->ToggleLooping(); }
void MMX_QuickTimeWnd::SetVolume(float volume) { m_inner->SetVolume(volume); }
void MMX_QuickTimeWnd::Mute(bool mute) { m_inner->Mute(mute); }
