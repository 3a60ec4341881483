#pragma once
#include "scene/AS_CellIteratorObserverInterface.h"

#include <QElapsedTimer>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CAnimationSetObj;
class PL_Timer;
class QTimer;
class SPO_SettingsMgr;
struct GUT_CmdUI;

// The clock that skip-frames playback reads: milliseconds since the last restart.
class CPlaybackClock {
public:
    virtual ~CPlaybackClock() = default;
    virtual void Restart() { m_timer.restart(); }
    [[nodiscard]] virtual std::int64_t ElapsedMs() const { return m_timer.isValid() ? m_timer.elapsed() : 0; }

private:
    QElapsedTimer m_timer;
};

// What the playback control asks of the application. Every entry may be empty.
struct CPlaybackHooks {
    std::function<void()> started;     // playback began: the tool managers are suspended
    std::function<void()> stopped;     // playback ended: they are resumed
    std::function<void()> afterToggle; // after a play/stop toggle
    std::function<int()> userLevel;    // 0 when empty
    // The frame the scene's sound is heard at while it plays with playback, fractional,
    // counted from the scene's first frame; none while no sound plays.
    std::function<std::optional<double>()> soundFrame;
};

// Plays the current scene in the views: advances the global current frame at the chosen
// rate over the playback range, stepping and looping, and offers the transport commands. It
// draws nothing: each frame moves the current cell and tells its observers. A frame timer
// ticks at the frame period and shows the next frame; an idle timer (interval 0) computes
// the frame after it once the event loop is free. A tick that arrives before the idle step
// is dropped, so a slow redraw drops frames instead of queueing them. While the scene's sound
// plays at the rate played, every tick shows the frame the sound is heard at instead, so
// that dropped ticks skip frames and the picture keeps with the sound. Named
// "InteractivePlaybackControl" and registered as command target under that name.
class CInteractivePlaybackControl : public QObject, public AS_CellIteratorObserverInterface {
    Q_OBJECT

public:
    // Phases of one frame.
    static constexpr std::int32_t kShowing = 0;
    static constexpr std::int32_t kShown = 1;
    static constexpr std::int32_t kReady = 2;

    // Reads "frameRate" (default the project's rate, 24 without one; below 1 counts as 1) and
    // "useASFPS" (default on) of "InteractivePlayback"; the destructor writes both back.
    CInteractivePlaybackControl(QObject* parent, SPO_SettingsMgr* settings);
    ~CInteractivePlaybackControl() override;

    void SetHooks(CPlaybackHooks hooks) { m_hooks = std::move(hooks); }
    void SetClock(std::unique_ptr<CPlaybackClock> clock);
    // The frame range played: the frames PlayFrames plays, else the settings' playback range.
    [[nodiscard]] std::int32_t GetRangeStart() const;
    [[nodiscard]] std::int32_t GetRangeEnd() const;

    [[nodiscard]] bool IsPlaying() const noexcept { return m_playing; }
    [[nodiscard]] bool IsLooping() const noexcept { return m_loop; }
    [[nodiscard]] bool IsSkippingFrames() const noexcept { return m_skipFrames; }
    [[nodiscard]] bool IsAutoLoopingPlay() const noexcept { return m_autoLoopingPlay; }
    [[nodiscard]] std::int32_t GetPhase() const noexcept { return m_phase; }
    [[nodiscard]] std::int32_t GetPlaybackFrame() const noexcept { return m_playbackFrame; }
    [[nodiscard]] std::int32_t GetContentEnd() const noexcept { return m_contentEnd; }
    [[nodiscard]] std::int32_t GetFrameRate() const noexcept { return m_frameRate; }
    [[nodiscard]] bool RateFollowsProject() const noexcept { return m_rateFollowsProject; }
    // The frame timer's period while it runs, else 0.
    [[nodiscard]] int GetTimerPeriod() const noexcept { return m_timerPeriod; }
    // Whether a playback control of the process plays now.
    [[nodiscard]] static bool IsAnyPlaying() noexcept;

    // The project's rate changed while playing: stop and start again (as auto-looping play
    // when that runs).
    void Restart();

    // Plays the frames first to last (from 0, both shown) from first, in place of the playback
    // range until playback stops: again and again as the loop switch says, or once through.
    // A playback running stops first. False, and nothing plays, when first is not below last
    // or playback cannot start.
    [[nodiscard]] bool PlayFrames(std::int32_t first, std::int32_t last, bool once);
    // The frames PlayFrames plays, while it plays them.
    struct PlayedFrames {
        std::int32_t first = 0;
        std::int32_t last = 0;
        bool once = false;
        bool operator==(const PlayedFrames&) const = default;
    };
    [[nodiscard]] const std::optional<PlayedFrames>& GetPlayedFrames() const noexcept { return m_played; }

    // A current-cell change from another object ends playback at once, telling nobody.
    void Update(const AS_CellIteratorObserverData& data) override;

public slots:
    void OnPlay();
    void OnUpdatePlay(GUT_CmdUI* ui);
    void OnStop();
    void OnUpdateStop(GUT_CmdUI* ui);
    void OnPlayStop();
    void OnUpdatePlayStop(GUT_CmdUI* ui);
    void OnAutoLoopingPlay();
    void OnUpdateAutoLoopingPlay(GUT_CmdUI* ui);
    void OnNextFrame();
    void OnUpdateNextFrame(GUT_CmdUI* ui);
    void OnPrevFrame();
    void OnUpdatePrevFrame(GUT_CmdUI* ui);
    void OnGoToStart();
    void OnUpdateGoToStart(GUT_CmdUI* ui);
    void OnGoToEnd();
    void OnUpdateGoToEnd(GUT_CmdUI* ui);
    void OnLoop();
    void OnUpdateLoop(GUT_CmdUI* ui);
    void OnSkipFrame();
    void OnUpdateSkipFrame(GUT_CmdUI* ui);
    void On1FPS();
    void OnUpdate1FPS(GUT_CmdUI* ui);
    void On2FPS();
    void OnUpdate2FPS(GUT_CmdUI* ui);
    void On6FPS();
    void OnUpdate6FPS(GUT_CmdUI* ui);
    void On12FPS();
    void OnUpdate12FPS(GUT_CmdUI* ui);
    void On24FPS();
    void OnUpdate24FPS(GUT_CmdUI* ui);
    void On30FPS();
    void OnUpdate30FPS(GUT_CmdUI* ui);
    void OnCurrentFPS();
    void OnUpdateCurrentFPS(GUT_CmdUI* ui);
    void OnTimeOut();
    void OnIdle();

protected:
    // Starts the frame timer, periodic; the timer's id, 0 when none could be started.
    virtual std::uint32_t StartFrameTimer(int periodMs);

private:
    [[nodiscard]] CAnimationSetObj* GetProject() const;
    [[nodiscard]] int UserLevel() const { return m_hooks.userLevel ? m_hooks.userLevel() : 0; }
    [[nodiscard]] bool RangePlayable() const { return GetRangeStart() < GetRangeEnd(); }
    void EnablePlay(GUT_CmdUI* ui) const;
    void EnableStep(GUT_CmdUI* ui) const;
    void PlayOrStop();
    void SetRate(std::int32_t rate, bool followsProject);
    void UpdateRate(GUT_CmdUI* ui, std::int32_t rate) const;
    void StopTimers();
    void SetPlaying(bool playing);
    void SetCurrentFrame(std::int32_t frame);
    void Broadcast(std::int32_t code);
    void StepTo(std::int32_t frame);
    void TakeContentEnd();
    // The frame the sound is heard at, when playback follows it: only while the sound plays
    // and at the project's rate, which is the rate the sound plays the scene at.
    [[nodiscard]] std::optional<std::int32_t> HeardFrame() const;
    void ShowPlaybackFrame();
    void FollowSound(std::int32_t heard);
    // The frame after the range end: back to the range start when looping (true), else
    // playback stops (false).
    bool WrapAtRangeEnd(std::int32_t& next);

    bool m_loop = true;
    bool m_playing = false;
    PL_Timer* m_frameTimer = nullptr;  // child
    QTimer* m_idleTimer = nullptr;     // child
    std::int32_t m_phase = kReady;
    std::int32_t m_playbackFrame = 0;
    std::int32_t m_shownFrame = -1;  // the playback frame last shown; -1 before the first
    std::int32_t m_contentEnd = -1;
    SPO_SettingsMgr* m_settings = nullptr;
    bool m_skipFrames = false;
    std::unique_ptr<CPlaybackClock> m_clock;
    std::int32_t m_timingRate = 24;
    std::int32_t m_clockStartFrame = 0;
    bool m_rateFollowsProject = true;
    std::int32_t m_frameRate = 24;
    bool m_autoLoopingPlay = false;
    int m_timerPeriod = 0;
    CPlaybackHooks m_hooks;
    std::optional<PlayedFrames> m_played;  // set by PlayFrames until playback stops
};
