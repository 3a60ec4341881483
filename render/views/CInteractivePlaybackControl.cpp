/*
 * Plays a range of frames by moving the global current frame in time with a clock or with the
 * sound. OnPlay starts two timers that hand a phase back and forth: the frame timer shows the
 * pending frame when the phase is ready, and the idle timer then picks the next frame and makes it
 * ready again. When the sound reports a usable position, the frame timer follows that instead and
 * the idle timer chooses nothing. Playback ends through OnStop, or through Update when a
 * notification arrives from the observed cell iterator. All controls share a count of those
 * playing, which also switches the canvases' object images.
 */
#include "render/views/CInteractivePlaybackControl.h"

#include "commands/SPO_SettingsMgr.h"
#include "gui/command/GUT_ActionTargetList.h"
#include "platform/GUT_CmdUI.h"
#include "platform/PL_Timer.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_Config.h"
#include "platform/UT_LocalizedString.h"
#include "canvas/opengl/VS_CanvasGL.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/CAnimationSetObj.h"
#include "scene/DS_BkgAutoExtention.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr const char16_t* kGroup = u"InteractivePlayback";
constexpr std::int32_t kPlayEnabledFlag = 53;
constexpr std::int32_t kFixedContentEndFlag = 46;
constexpr std::int32_t kBeginnerLevel = 1;
constexpr std::int32_t kBeginnerFrame = 2;
constexpr std::int32_t kDefaultRate = 24;

// Counts the controls now playing. Only SetPlaying changes it.
int g_playingControls = 0;

bool ConfigFlag(std::int32_t id) {
    const UT_Config* config = UT_Config::Instance();
    return config != nullptr && config->GetFlag(id);
}

// A rate below one frame per second plays at one.
std::int32_t SaneRate(std::int32_t rate) { return std::max(1, rate); }

}  // namespace

// Both timers are children of this object, so Qt deletes them with it. The saved rate wins over
// the project's, which is just the default for a first run; following the project is on unless it
// was saved as off. Settings may be null, in which case the default rate is 24.
CInteractivePlaybackControl::CInteractivePlaybackControl(QObject* parent, SPO_SettingsMgr* settings)
    : QObject(parent), m_settings(settings), m_clock(std::make_unique<CPlaybackClock>()) {
    setObjectName(QStringLiteral("InteractivePlaybackControl"));
    GUT_ActionTargetList::Instance()->AddTarget(this);
    m_frameTimer = new PL_Timer(this);
    m_idleTimer = new QTimer(this);
    // A zero interval makes Qt fire this timer whenever the event loop has nothing else pending,
    // so the next frame is picked soon after one is shown.
    m_idleTimer->setInterval(0);
    connect(m_frameTimer, &PL_Timer::timeout, this, &CInteractivePlaybackControl::OnTimeOut);
    connect(m_idleTimer, &QTimer::timeout, this, &CInteractivePlaybackControl::OnIdle);
    const CAnimationSetObj* project = GetProject();
    m_frameRate = SaneRate(PR_Preferences::ReadInt(kGroup, u"frameRate", project != nullptr ? project->GetFrameRate()
                                                                                             : kDefaultRate));
    m_timingRate = m_frameRate;
    m_rateFollowsProject = PR_Preferences::ReadInt(kGroup, u"useASFPS", 1) != 0;
    m_clock->Restart();
    AS_CellIteratorObservable::GetGlobal().AddObserver(this);
}

CInteractivePlaybackControl::~CInteractivePlaybackControl() {
    // Gives back this control's share of the global count; without it IsAnyPlaying would stay true
    // after the control is gone. No hooks run and nothing is broadcast on this path.
    SetPlaying(false);
    PR_Preferences::WriteInt(kGroup, u"frameRate", m_frameRate);
    PR_Preferences::WriteInt(kGroup, u"useASFPS", m_rateFollowsProject ? 1 : 0);
    if (AS_CellIteratorObservable* cell = AS_CellIteratorObservable::FindGlobal()) cell->RemoveObserver(this);
    GUT_ActionTargetList::Instance()->RemoveTarget(this);
}

void CInteractivePlaybackControl::SetClock(std::unique_ptr<CPlaybackClock> clock) {
    // A null clock is ignored, so m_clock can be used elsewhere without a test.
    if (!clock) return;
    m_clock = std::move(clock);
    m_clock->Restart();
}

bool CInteractivePlaybackControl::IsAnyPlaying() noexcept { return g_playingControls > 0; }

void CInteractivePlaybackControl::SetPlaying(bool playing) {
    // Keeps the shared count balanced: a control adds one at most, however often the same state is
    // set.
    if (playing == m_playing) return;
    m_playing = playing;
    g_playingControls += playing ? 1 : -1;
    // While anything plays, the OpenGL canvases show elements that only move from pictures.
    VS_CanvasGL::SetObjectImagesEnabled(g_playingControls > 0);
}

CAnimationSetObj* CInteractivePlaybackControl::GetProject() const {
    return m_settings != nullptr ? m_settings->GetProject() : nullptr;
}

// A range given to PlayFrames takes precedence over the settings for as long as it is set. Without
// settings both ends are 0, an empty range that WrapAtRangeEnd answers by stopping.
std::int32_t CInteractivePlaybackControl::GetRangeStart() const {
    if (m_played) return m_played->first;
    return m_settings != nullptr ? m_settings->GetPlaybackStartFrame() : 0;
}

std::int32_t CInteractivePlaybackControl::GetRangeEnd() const {
    if (m_played) return m_played->last;
    return m_settings != nullptr ? m_settings->GetPlaybackEndFrame() : 0;
}

std::uint32_t CInteractivePlaybackControl::StartFrameTimer(int periodMs) { return m_frameTimer->Start(periodMs, false); }

void CInteractivePlaybackControl::SetCurrentFrame(std::int32_t frame) {
    AS_CellIteratorObservable::GetGlobal().SetCurrentFrame(frame);
}

void CInteractivePlaybackControl::Broadcast(std::int32_t code) {
    AS_CellIteratorObservable::GetGlobal().NotifyObservers(this, AS_CellIteratorObserverData{code, -1});
}

// ---- Play and stop.

void CInteractivePlaybackControl::OnPlay() {
    const CAnimationSetObj* project = GetProject();
    if (m_rateFollowsProject && project != nullptr) m_frameRate = SaneRate(project->GetFrameRate());
    SetPlaying(!m_playing);
    if (m_hooks.started) m_hooks.started();
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    const std::int32_t current = cell.GetCurrentFrame();
    const std::int32_t start = GetRangeStart();
    const std::int32_t end = GetRangeEnd();
    // Playback goes on from the current frame unless that lies outside the range or on its last
    // frame. For a range of 1 to 24, frame 10 continues at 10, while frame 24 starts over at 1.
    m_playbackFrame = current >= start && current < end ? current : start;
    // Whole milliseconds, rounded down: 24 frames per second give 41. SaneRate rules out a
    // division by zero.
    m_timerPeriod = 1000 / SaneRate(m_frameRate);
    if (StartFrameTimer(m_timerPeriod) == 0) {
        // The timer has said why; playing on would leave the idle timer spinning with nothing
        // to show.
        m_timerPeriod = 0;
        OnStop();
        return;
    }
    m_idleTimer->start();
    // No frame has been shown yet. FollowSound tests for this before it holds playback back for
    // the last frame.
    m_shownFrame = -1;
    m_timingRate = m_frameRate;
    SetCurrentFrame(m_playbackFrame);
    // The clock and its start frame form one anchor for the frame skipping in OnIdle and have to
    // be set together.
    m_clock->Restart();
    m_clockStartFrame = cell.GetCurrentFrame();
}

void CInteractivePlaybackControl::StopTimers() {
    m_frameTimer->Stop();
    m_idleTimer->stop();
    m_timerPeriod = 0;
    // Lets the first tick of the next playback show its frame at once.
    m_phase = kReady;
}

void CInteractivePlaybackControl::OnStop() {
    // The flag falls before anything is announced, so a notification that comes back to Update
    // during the calls below returns at once.
    SetPlaying(!m_playing);
    m_autoLoopingPlay = false;
    // Ends the PlayFrames range together with playback, so later steps and plays use the range
    // from the settings again.
    m_played.reset();
    StopTimers();
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    if (!cell.IsKeepSelection()) cell.SelectCurrentCell();
    Broadcast(AS_CellIteratorObserverData::kMoved);
    Broadcast(AS_CellIteratorObserverData::kPlaybackStopped);
    if (m_hooks.stopped) m_hooks.stopped();
}

void CInteractivePlaybackControl::TakeContentEnd() {
    // Without a scene nothing bounds playback, unless the configuration fixes the end.
    const CAnimationSetObj* project = GetProject();
    CDopeSheetObj* scene = project != nullptr ? project->GetCurrentScene() : nullptr;
    // A value of -1 means no limit. ShowPlaybackFrame compares against this end, which is not
    // looked up again while playing.
    m_contentEnd = scene != nullptr || UT_Config::FlagOr(kFixedContentEndFlag, false)
                       ? DS_BkgAutoExtention::GetInstance().GetAnimationEnd(scene)
                       : -1;
}

void CInteractivePlaybackControl::PlayOrStop() {
    if (m_playing) {
        OnStop();
        if (m_hooks.afterToggle) m_hooks.afterToggle();
        return;
    }
    TakeContentEnd();
    OnPlay();
}

void CInteractivePlaybackControl::OnPlayStop() { PlayOrStop(); }

void CInteractivePlaybackControl::OnAutoLoopingPlay() {
    // Set only when starting. When something is already playing, the same command stops it, and
    // OnStop clears the flag.
    if (!m_playing) m_autoLoopingPlay = true;
    PlayOrStop();
}

void CInteractivePlaybackControl::Restart() {
    if (!m_playing) return;
    // OnStop clears the looping mode and the played range, so both are saved first and put back
    // before OnPlay reads them. The current frame is not moved back, so playback resumes there if
    // it is inside the range.
    const bool autoLooping = m_autoLoopingPlay;
    const std::optional<PlayedFrames> played = m_played;
    OnStop();
    if (autoLooping) m_autoLoopingPlay = true;
    m_played = played;
    OnPlay();
}

// Plays the given frames instead of the range from the settings and tells whether playback is
// running. Running playback is stopped first, even when the new range is then refused for a
// negative start or for having fewer than two frames.
bool CInteractivePlaybackControl::PlayFrames(std::int32_t first, std::int32_t last, bool once) {
    if (m_playing) OnStop();
    if (first < 0 || first >= last) return false;
    // Must come after OnStop, which clears the range.
    m_played = PlayedFrames{first, last, once};
    // Puts the current frame on the first one, so OnPlay begins there and not at an older position
    // inside the range.
    SetCurrentFrame(first);
    TakeContentEnd();
    OnPlay();
    if (!m_playing) m_played.reset();
    return m_playing;
}

// Whatever the notification says, it ends playback. Unlike OnStop, this leaves the selection alone
// and broadcasts nothing; only the stopped hook runs.
void CInteractivePlaybackControl::Update(const AS_CellIteratorObserverData& /*data*/) {
    if (!m_playing) return;
    SetPlaying(false);
    m_played.reset();
    StopTimers();
    if (m_hooks.stopped) m_hooks.stopped();
}

// ---- The two timers.

std::optional<std::int32_t> CInteractivePlaybackControl::HeardFrame() const {
    if (!m_hooks.soundFrame) return std::nullopt;
    const CAnimationSetObj* project = GetProject();
    // The sound is followed only while playing at the project's own rate. At 12 frames per second
    // in a project of 24, the clock takes over.
    if (project == nullptr || SaneRate(project->GetFrameRate()) != m_timingRate) return std::nullopt;
    const std::optional<double> heard = m_hooks.soundFrame();
    // The negated comparison also rejects NaN, and the upper bound keeps the conversion to an
    // integer in range.
    if (!heard.has_value() || !(*heard >= 0.0) || *heard >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(std::floor(*heard));
}

void CInteractivePlaybackControl::ShowPlaybackFrame() {
    // Marks the frame as being shown, so a tick that arrives while observers are still handling it
    // is dropped by OnTimeOut.
    m_phase = kShowing;
    // Past the content end, time goes on but the current frame stays put. With content up to 30
    // and a range up to 60, frames 31 to 60 are still counted and broadcast without moving the
    // cell.
    const bool beyondContent = m_contentEnd >= 0 && m_playbackFrame > m_contentEnd;
    if (!beyondContent) SetCurrentFrame(m_playbackFrame);
    m_shownFrame = m_playbackFrame;
    Broadcast(AS_CellIteratorObserverData::kPlaybackAdvanced);
    m_phase = kShown;
}

// Returns false once it has stopped playback, and the caller must then leave its state alone.
// Otherwise next is inside the upper bound: for a looping range of 1 to 24, 25 becomes 1.
bool CInteractivePlaybackControl::WrapAtRangeEnd(std::int32_t& next) {
    const std::int32_t start = GetRangeStart();
    const std::int32_t end = GetRangeEnd();
    // A range played once ends at its last frame even if looping is switched on.
    const bool loops = (m_loop || m_autoLoopingPlay) && !(m_played && m_played->once);
    if ((next > end && !loops) || start >= end) {
        OnStop();
        return false;
    }
    if (next > end) {
        next = start;
        // Anchors the clock to the new pass; otherwise the elapsed time of the previous one would
        // push the next frame past the end again.
        m_clock->Restart();
        m_clockStartFrame = start;
    }
    return true;
}

void CInteractivePlaybackControl::OnTimeOut() {
    if (m_phase == kShowing) return;
    // The sound is asked before the phase is tested, because in that mode a new frame may follow
    // without the idle timer having prepared it.
    if (const std::optional<std::int32_t> heard = HeardFrame()) {
        FollowSound(*heard);
        return;
    }
    // Still waiting for OnIdle to choose a frame, so this tick shows nothing. At most one frame is
    // shown per tick.
    if (m_phase != kReady) return;
    ShowPlaybackFrame();
}

// The sound never waits for the picture: a frame the ticks missed is skipped. The picture
// holds while the sound has not reached the frame shown (it starts a moment after it), and
// the last frame of the range is shown before playback ends or loops.
void CInteractivePlaybackControl::FollowSound(std::int32_t heard) {
    if (!m_playing) return;
    // Never steps back behind the pending frame. With 10 shown, a sound at 9 leaves 10 in place,
    // and a sound at 13 jumps there past 11 and 12.
    std::int32_t next = std::max(heard, m_playbackFrame);
    const std::int32_t end = GetRangeEnd();
    // For a range ending at 24 with 22 shown, a sound at 26 first shows 24. Only a later tick,
    // with 24 already shown, goes on to loop or stop.
    if (next > end && m_shownFrame >= 0 && m_shownFrame < end) next = end;
    if (next > end && !WrapAtRangeEnd(next)) return;
    if (next == m_shownFrame) return;  // nothing new to show
    m_playbackFrame = next;
    ShowPlaybackFrame();
}

// Chooses the frame after the one just shown and leaves the showing to the next tick.
void CInteractivePlaybackControl::OnIdle() {
    if (!m_playing || m_phase != kShown) return;
    if (HeardFrame().has_value()) {
        m_phase = kReady;  // the next tick asks the sound
        return;
    }
    // Without skipping, each frame is shown in turn, so slow drawing makes playback slower instead
    // of dropping frames.
    std::int32_t next = m_playbackFrame + 1;
    if (m_skipFrames) {
        const double elapsed = static_cast<double>(m_clock->ElapsedMs()) / 1000.0;
        // Rounds to the nearest frame due by the clock: starting at 1 with rate 24, half a second
        // gives 1 + 12 + 0.5, cut to 13.
        next = static_cast<std::int32_t>(m_clockStartFrame + m_timingRate * elapsed + 0.5);
    }
    if (!WrapAtRangeEnd(next)) return;
    m_playbackFrame = next;
    m_phase = kReady;
}

// ---- Steps.

void CInteractivePlaybackControl::StepTo(std::int32_t frame) {
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    SetCurrentFrame(frame);
    if (!cell.IsKeepSelection()) cell.SelectCurrentCell();
    Broadcast(AS_CellIteratorObserverData::kMoved);
    Broadcast(AS_CellIteratorObserverData::kPlaybackStepped);
}

void CInteractivePlaybackControl::OnNextFrame() {
    // Stops at the range end and does not wrap, whatever the loop option says; OnPrevFrame does
    // the same at the start.
    StepTo(std::min(AS_CellIteratorObservable::GetGlobal().GetCurrentFrame() + 1, GetRangeEnd()));
}

void CInteractivePlaybackControl::OnPrevFrame() {
    StepTo(std::max(AS_CellIteratorObservable::GetGlobal().GetCurrentFrame() - 1, GetRangeStart()));
}

void CInteractivePlaybackControl::OnGoToStart() { StepTo(GetRangeStart()); }
void CInteractivePlaybackControl::OnGoToEnd() { StepTo(GetRangeEnd()); }

// ---- Options.

void CInteractivePlaybackControl::OnLoop() {
    if (!m_loop)
        m_loop = true;
    else if (UserLevel() != kBeginnerLevel)
        m_loop = false;
}

void CInteractivePlaybackControl::OnSkipFrame() { m_skipFrames = !m_skipFrames; }

void CInteractivePlaybackControl::SetRate(std::int32_t rate, bool followsProject) {
    m_rateFollowsProject = followsProject;
    m_frameRate = SaneRate(rate);
    m_timingRate = m_frameRate;
    // Running playback takes the new period at once. When stopped, only the rate is stored and
    // OnPlay computes the period.
    if (m_frameTimer->IsActive()) {
        m_timerPeriod = 1000 / m_frameRate;
        m_frameTimer->SetInterval(m_timerPeriod);
    }
    // Starts a new anchor, because the old elapsed time belongs to the old rate. Ten seconds from
    // frame 1 at 24 reach 241; the same time counted at 12 would give 121 and jump back.
    m_clock->Restart();
    m_clockStartFrame = AS_CellIteratorObservable::GetGlobal().GetCurrentFrame();
}

void CInteractivePlaybackControl::On1FPS() { SetRate(1, false); }
void CInteractivePlaybackControl::On2FPS() { SetRate(2, false); }
void CInteractivePlaybackControl::On6FPS() { SetRate(6, false); }
void CInteractivePlaybackControl::On12FPS() { SetRate(12, false); }
void CInteractivePlaybackControl::On24FPS() { SetRate(24, false); }
void CInteractivePlaybackControl::On30FPS() { SetRate(30, false); }

void CInteractivePlaybackControl::OnCurrentFPS() {
    const CAnimationSetObj* project = GetProject();
    if (project == nullptr) {
        // Only the wish is remembered here; OnPlay takes the rate once there is a project.
        m_rateFollowsProject = true;
        return;
    }
    SetRate(project->GetFrameRate(), true);
}

// ---- Enablers.

void CInteractivePlaybackControl::EnablePlay(GUT_CmdUI* ui) const {
    const bool flag = ConfigFlag(kPlayEnabledFlag);
    // Beginners can start only from one fixed frame, and the range is not tested for them.
    if (UserLevel() == kBeginnerLevel)
        ui->Enable(flag && !m_playing && AS_CellIteratorObservable::GetGlobal().GetCurrentFrame() == kBeginnerFrame);
    else
        ui->Enable(flag && !m_playing && RangePlayable() && !m_autoLoopingPlay);
}

void CInteractivePlaybackControl::EnableStep(GUT_CmdUI* ui) const { ui->Enable(!m_playing && RangePlayable()); }

void CInteractivePlaybackControl::OnUpdatePlay(GUT_CmdUI* ui) {
    if (ui != nullptr) EnablePlay(ui);
}

void CInteractivePlaybackControl::OnUpdateStop(GUT_CmdUI* ui) {
    if (ui != nullptr) ui->Enable(m_playing);
}

void CInteractivePlaybackControl::OnUpdatePlayStop(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    // During auto-looping playback this entry keeps the play caption, and EnablePlay disables it
    // because something is playing. Stopping is then left to the auto-loop entry.
    if (!m_playing || m_autoLoopingPlay) {
        EnablePlay(ui);
        ui->text = UT_GetLocalizedString(u"IDS_PLAYPLAYBACK_PLAY");
    } else {
        ui->Enable(true);
        ui->SetCheck(true, false);
        ui->text = UT_GetLocalizedString(u"IDS_PLAYPLAYBACK_STOP");
    }
}

void CInteractivePlaybackControl::OnUpdateAutoLoopingPlay(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    if (m_autoLoopingPlay) {
        ui->Enable(true);
        ui->SetCheck(true, false);
        ui->text = UT_GetLocalizedString(u"IDS_PLAYPLAYBACK_STOP");
    } else if (!m_playing && UserLevel() != kBeginnerLevel) {
        // Borrows the enabling rules of the play entry. Since nothing is playing, that call sets
        // the play caption, which the next line replaces.
        OnUpdatePlayStop(ui);
        ui->text = UT_GetLocalizedString(u"IDS_PLAYPLAYBACK_LOOP");
    } else {
        ui->Enable(false);
        ui->SetCheck(false, false);
        ui->text = UT_GetLocalizedString(u"IDS_PLAYPLAYBACK_LOOP");
    }
}

void CInteractivePlaybackControl::OnUpdateNextFrame(GUT_CmdUI* ui) {
    if (ui != nullptr) EnableStep(ui);
}
void CInteractivePlaybackControl::OnUpdatePrevFrame(GUT_CmdUI* ui) {
    if (ui != nullptr) EnableStep(ui);
}
void CInteractivePlaybackControl::OnUpdateGoToStart(GUT_CmdUI* ui) {
    if (ui != nullptr) EnableStep(ui);
}
void CInteractivePlaybackControl::OnUpdateGoToEnd(GUT_CmdUI* ui) {
    if (ui != nullptr) EnableStep(ui);
}

void CInteractivePlaybackControl::OnUpdateLoop(GUT_CmdUI* ui) {
    // Auto-looping playback shows as looping too, although the loop option itself is unchanged.
    if (ui != nullptr) ui->SetCheck(m_loop || m_autoLoopingPlay, m_loop || m_autoLoopingPlay);
}

void CInteractivePlaybackControl::OnUpdateSkipFrame(GUT_CmdUI* ui) {
    if (ui == nullptr) return;
    ui->Enable(true);
    ui->SetCheck(m_skipFrames, m_skipFrames);
}

void CInteractivePlaybackControl::UpdateRate(GUT_CmdUI* ui, std::int32_t rate) const {
    if (ui == nullptr) return;
    // A fixed rate is marked only when it was chosen as such. If the project runs at 24 and is
    // being followed, the project entry is marked and the 24 entry is not.
    const bool on = !m_rateFollowsProject && m_frameRate == rate;
    ui->SetCheck(on, on);
}

void CInteractivePlaybackControl::OnUpdate1FPS(GUT_CmdUI* ui) { UpdateRate(ui, 1); }
void CInteractivePlaybackControl::OnUpdate2FPS(GUT_CmdUI* ui) { UpdateRate(ui, 2); }
void CInteractivePlaybackControl::OnUpdate6FPS(GUT_CmdUI* ui) { UpdateRate(ui, 6); }
void CInteractivePlaybackControl::OnUpdate12FPS(GUT_CmdUI* ui) { UpdateRate(ui, 12); }
void CInteractivePlaybackControl::OnUpdate24FPS(GUT_CmdUI* ui) { UpdateRate(ui, 24); }
void CInteractivePlaybackControl::OnUpdate30FPS(GUT_CmdUI* ui) { UpdateRate(ui, 30); }

void CInteractivePlaybackControl::OnUpdateCurrentFPS(GUT_CmdUI* ui) {
    // Without a project there is no rate to follow, so the entry is left untouched.
    if (ui != nullptr && GetProject() != nullptr) ui->SetCheck(m_rateFollowsProject, m_rateFollowsProject);
}
