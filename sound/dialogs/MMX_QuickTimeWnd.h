#pragma once
#include "sound/MMX_MovieReader.h"

#include "platform/UT_SharePtr.h"
#include "platform/UT_String.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtWidgets/QFrame>

#include <memory>

class MMX_MovieSoundSource;
class MMX_SoundData;
class MMX_SoundPlayer;

// A movie opened for playing: its pictures (MMX_MovieReader) and, when it has one, its sound
// track played through a sound player, with a gain for volume and mute. Owned by the playback
// dialog; the windows that show it only refer to it. GUI thread only.
class MMX_QuickTimeMovie {
public:
    MMX_QuickTimeMovie();
    ~MMX_QuickTimeMovie();
    MMX_QuickTimeMovie(const MMX_QuickTimeMovie&) = delete;
    MMX_QuickTimeMovie& operator=(const MMX_QuickTimeMovie&) = delete;

    // The movie of the file (back slashes read as "/"); null when it cannot be read or
    // cannot be played here.
    [[nodiscard]] static std::unique_ptr<MMX_QuickTimeMovie> Open(const UT_String& path);

    [[nodiscard]] MMX_MovieReader& GetReader() noexcept { return m_reader; }
    [[nodiscard]] const MMX_MovieReader& GetReader() const noexcept { return m_reader; }
    [[nodiscard]] bool HasSoundTrack() const noexcept { return m_reader.HasSoundTrack(); }
    // Always false: a movie with a Flash track does not open.
    [[nodiscard]] static bool HasFlashTrack() noexcept { return false; }

    // The sound from the time on, while the pictures play; nothing without a sound track or
    // sound output.
    void StartSound(double seconds);
    void StopSound();
    // 0 silences, 1 plays the track as recorded.
    void SetGain(float gain);
    [[nodiscard]] float GetGain() const noexcept { return m_gain; }

private:
    MMX_MovieReader m_reader;
    UT_SharePtr<MMX_SoundData> m_sound;  // the sound track's bytes, made at the first StartSound
    std::unique_ptr<MMX_SoundPlayer> m_player;
    MMX_MovieSoundSource* m_source = nullptr;  // the player's
    float m_gain = 1.0f;
    bool m_soundFailed = false;
};

// Shows a movie's pictures over the whole widget and plays it in time: Play starts from the
// present picture (from the beginning when at the end), the pictures follow the clock and the
// sound. Holds the movie without owning it. GUI thread only.
class MMX_QuickTimeInnerWnd : public QFrame {
    Q_OBJECT

public:
    static constexpr int kMinWidth = 80;
    static constexpr int kMinHeight = 60;

    explicit MMX_QuickTimeInnerWnd(QWidget* parent);
    ~MMX_QuickTimeInnerWnd() override;

    void SetMovie(MMX_QuickTimeMovie* movie);
    [[nodiscard]] MMX_QuickTimeMovie* GetMovie() const noexcept { return m_movie; }

    [[nodiscard]] bool IsPlaying() const noexcept { return m_playing; }
    [[nodiscard]] bool IsLooping() const noexcept { return m_looping; }
    [[nodiscard]] bool IsMuted() const noexcept { return m_muted; }
    [[nodiscard]] bool HasSoundTrack() const noexcept;
    [[nodiscard]] bool HasFlashTrack() const noexcept { return false; }
    // Seconds.
    [[nodiscard]] double GetCurrentTime() const noexcept;
    [[nodiscard]] double GetDuration() const noexcept;
    // 0 by 0 without a movie.
    [[nodiscard]] QSize GetNaturalSize() const noexcept;
    [[nodiscard]] float GetVolume() const noexcept { return m_volume; }

    // Stops and shows the last picture at or before the time (seconds).
    void SetTime(double seconds);

public slots:
    void Play();
    void Stop();
    void GoToBeginning();
    void GoToEnd();
    // n > 0: the next picture; n < 0: the one before; 0: nothing.
    void Step(int n);
    void ToggleLooping();
    void SetVolume(float volume);
    void Mute(bool mute);

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void OnTick();

private:
    void ApplyGain();
    void StartClock();

    MMX_QuickTimeMovie* m_movie = nullptr;  // the dialog's
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_clockStart = 0.0;  // movie time when the clock started
    float m_volume = 1.0f;
    bool m_playing = false;
    bool m_looping = false;
    bool m_muted = false;
};

// A frame that keeps its inner movie window at the movie's proportions, centred, as large
// as the frame allows. Owns the inner window. GUI thread only.
class MMX_QuickTimeWnd : public QFrame {
    Q_OBJECT

public:
    explicit MMX_QuickTimeWnd(QWidget* parent);

    // Also lays the inner window out again; the movie stays the caller's.
    void SetMovie(MMX_QuickTimeMovie* movie);
    [[nodiscard]] MMX_QuickTimeInnerWnd* GetInnerWnd() const noexcept { return m_inner; }
    [[nodiscard]] QSize sizeHint() const override;
    // The inner window's place in a frame of that size for a movie of the natural size.
    [[nodiscard]] static QRect FitMovie(QSize frame, QSize natural);

public slots:
    void Play();
    void Stop();
    void GoToBeginning();
    void GoToEnd();
    void Step(int n);
    void ToggleLooping();
    void SetVolume(float volume);
    void Mute(bool mute);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();

    MMX_QuickTimeInnerWnd* m_inner = nullptr;  // our child
};
