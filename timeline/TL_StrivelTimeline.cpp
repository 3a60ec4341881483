/*
 * Binds the timeline window to a scene, its current cell and its settings by observing all three
 * and writing changes back to them. A frame or playback range set on the views goes through the
 * overridden setters, which move the views, store the value in the model and announce it; records
 * from the model come back through the Update overloads to those same setters, and a compare
 * before each store stops the echo. Scene records also rebuild the rows and may remake the scrub
 * player. Sound uses two players: one for interactive playback, started by the first frame that
 * follows, and one kept ready between drags.
 */
#include "timeline/TL_StrivelTimeline.h"

#include "timeline/TL_CellCommands.h"
#include "timeline/TL_DDDragObjectTypes.h"
#include "timeline/TL_Selection.h"

#include "commands/SPO_SettingsMgr.h"
#include "commands/SPO_SettingsUpdateData.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/CAnimationSetObj.h"
#include "scene/DD_DragObjectType.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <string_view>

namespace {

using Data = AS_DopeSheetUpdateData;

// The kinds of dragged content both tracks views take, in this order; files dragged in from
// another program come last.
constexpr std::array<std::string_view, 14> kAcceptedDragKinds{
    "DD_DragBitmapLevelDescriptor",     "DD_DragVectorLevelDescriptor",  "DD_DragCameraLevelDescriptor",
    "DD_DragPegLevelDescriptor",        "DD_DragEffectLevelDescriptor",  "DD_DragParamGroupLevelDescriptor",
    "DD_DragSoundLevelDescriptor",      "DD_DragMediaLinkLevelDescriptor", "DD_DragTemplateFileDescriptor",
    "DD_DragSoundFileDescriptor",       "DD_DragImageFileDescriptor",    "DD_DragMovieFileDescriptor",
    "DD_DragLevelDescriptorList",       "DD_DragExternalFileDescriptor",
};

// Looks each name up in the program's table of drag kinds and hands over pointers to the table's
// own entries. A name the table does not have is skipped silently, so a misspelt one simply means
// that kind is not accepted.
TL_DDDragObjectTypes AcceptedDragKinds() {
    TL_DDDragObjectTypes types;
    for (const std::string_view name : kAcceptedDragKinds) {
        const auto found = std::find_if(kDD_DragObjectTypes.begin(), kDD_DragObjectTypes.end(),
                                        [name](const DD_DragObjectType& kind) { return kind.className == name; });
        if (found != kDD_DragObjectTypes.end()) types.Add(&*found);
    }
    return types;
}

// A scene switch: the scene list's record (kind 0, or the scene-level kind) with code 5, or
// with code 1 for the project's current scene.
bool IsSceneKind(std::int32_t kind) { return kind == 0 || kind == Data::kSceneChanged; }

// Records after which the timeline only takes the layer list's marks.
bool SkipsRowRebuild(const Data& data) {
    // This code counts whatever the kind is; the tests below need the kind as well, since the same
    // number may mean something else under another kind.
    if (data.code == Data::kCodeLevelsRemoved) return true;
    if (data.kind == Data::kTransformChanged && data.code >= 31 && data.code <= 33) return true;
    return data.kind == Data::kEffectChanged && data.code == 36;
}

// Records after which the scrub player is made again from the scene's sound tracks.
bool RemakesScrubPlayer(const Data& data) {
    // Any record of a scene kind counts here, not just those that switch scenes.
    if (IsSceneKind(data.kind) || data.kind == Data::kProjectPropertiesChanged) return true;
    if (data.kind == Data::kLevelsChanged)
        return data.code == Data::kCodeLevelRemoved || data.code == Data::kCodeSceneVisibility ||
               data.code == Data::kCodeLevelsAdded || data.code == Data::kCodeLevelCreated;
    return data.kind == Data::kCellsChanged &&
           (data.code == Data::kCodeCellsChanged || data.code == Data::kCodeCellsRemoved);
}

// Of the transform codes 31 to 33, which all skip the rebuild, this is the one after which the
// views are still redrawn.
constexpr std::int32_t kTransformRefreshCode = 32;

}  // namespace

TL_StrivelTimeline::TL_StrivelTimeline(std::unique_ptr<TL_SplitterWindowImplementation> splitter, int userLevel)
    : TL_Timeline(std::move(splitter), userLevel) {
    const TL_DDDragObjectTypes kinds = AcceptedDragKinds();
    // The base class leaves the views without a window when it gets no splitter, hence the test on
    // each one.
    if (GetTracksView().GetBasicImplementation() != nullptr) GetTracksView().SetAcceptedTypes(kinds);
    if (GetSecondTracksView().GetBasicImplementation() != nullptr) GetSecondTracksView().SetAcceptedTypes(kinds);
    // The layers area takes the same drops (they become new elements where they land): its
    // window has to accept them too, or a drag from another view never reaches it.
    if (GetLayersView().GetBasicImplementation() != nullptr) GetLayersView().SetAcceptedTypes(kinds);
    // The list is a member of this class and is constructed after the base, so the base
    // constructor could not have given it to the views.
    SetLayerList(&m_layerList);
    // The list's dialogs ask through the tracks view and scroll it.
    m_layerList.GetHost().userLevel = userLevel;
    // The callback captures this object and is stored in the list it owns; copying is disabled, so
    // the pointer stays right. Without a window no question is asked, the answer is false and
    // value keeps what it had.
    m_layerList.GetHost().askNumber = [this](const UT_String& title, const UT_String& label, std::int32_t minimum,
                                             std::int32_t maximum, std::int32_t& value) {
        return GetTracksView().GetBasicImplementation() != nullptr &&
               GetTracksView().AskInteger(title, label, minimum, maximum, value);
    };
    m_layerList.GetHost().scrollTo = [this](std::int32_t y) { GetTracksView().SetVerticalScroll(y, true); };
}

TL_StrivelTimeline::~TL_StrivelTimeline() {
    // The players were made from the scene's cells, so they go before the scene is let go.
    m_frameSound.reset();
    m_scrubPlayer.reset();
    // Whoever forgot to detach leaves no observer behind.
    Leave();
    if (m_settings != nullptr) m_settings->RemoveObserver(this);
    m_layerList.Attach(nullptr, nullptr, false);
}

// ---- attaching ----

void TL_StrivelTimeline::Leave() {
    // Uses the pointers remembered when joining, not the project shown now. They are cleared
    // afterwards, so a second call, such as the destructor's after a proper detach, does nothing.
    if (m_joinedBroadcaster != nullptr) m_joinedBroadcaster->RemoveObserver(this);
    if (m_joinedCurrentCell != nullptr) m_joinedCurrentCell->RemoveObserver(this);
    m_joinedBroadcaster = nullptr;
    m_joinedCurrentCell = nullptr;
}

void TL_StrivelTimeline::ScrollViewsToTop() {
    GetTracksView().SetVerticalScroll(0, true);
    GetSecondTracksView().SetVerticalScroll(0, IsSecondViewShown());
}

void TL_StrivelTimeline::Attach(CAnimationSetObj* project, AS_CellIteratorObservable* cellIterator,
                                SPO_SettingsMgr* settings) {
    if (project == m_layerList.GetProject()) return;
    // Another project: the previous one's broadcaster and current cell are left first.
    Leave();
    if (project != nullptr) {
        if (AS_DopeSheetNotifProxy* proxy = project->GetNotifProxy()) {
            proxy->AddObserver(this);
            m_joinedBroadcaster = proxy;
        }
        // The cell is observed only together with a project.
        if (cellIterator != nullptr) {
            cellIterator->AddObserver(this);
            m_joinedCurrentCell = cellIterator;
        }
    }
    SetShown(project != nullptr);
    // Has to be set before the settings part below, because CurrentCellFrame reads it.
    m_cellIterator = cellIterator;
    if (m_settings != nullptr) m_settings->RemoveObserver(this);
    // The new settings must be in place before the setters run: these compare with m_settings and
    // write to it, so with the old pointer the new range would end up in the previous settings.
    m_settings = settings;
    if (settings != nullptr) {
        settings->AddObserver(this);
        // The values come from the cell and the settings themselves, so the setters move the views
        // and find nothing to write back or announce.
        SetCurrentFrame(CurrentCellFrame(), true);
        SetCustomPlaybackRange(settings->IsCustomPlaybackRange(), true);
        RefreshPlaybackRange(true);
    }
    // Up to here GetProject still answers with the previous project, which is what the test at the
    // top relies on. The views are given the list, scrolled and redrawn only after it has the new
    // one.
    m_layerList.Attach(project, cellIterator, settings != nullptr);
    SetLayerList(&m_layerList);
    ScrollViewsToTop();
    RefreshViews();
}

// ---- playback range ----

void TL_StrivelTimeline::SetPlaybackStartFrame(std::int32_t frame, bool repaint) {
    // The views move first, then the settings if they differ. Setting 10 over a stored 1 stores 10
    // and notifies; if that record leads back here, 10 equals 10 and the call ends.
    TL_Timeline::SetPlaybackStartFrame(frame, repaint);
    if (m_settings == nullptr || m_settings->GetPlaybackStartFrame() == frame) return;
    m_settings->SetPlaybackStartFrame(frame);
    m_settings->Notify(this, SPO_SettingsUpdateData{SPO_SettingsUpdateData::kCodePlaybackStart});
}

void TL_StrivelTimeline::SetPlaybackEndFrame(std::int32_t frame, bool repaint) {
    TL_Timeline::SetPlaybackEndFrame(frame, repaint);
    // The same guard as for the start frame: a value the settings already hold is neither stored
    // nor announced.
    if (m_settings == nullptr || m_settings->GetPlaybackEndFrame() == frame) return;
    m_settings->SetPlaybackEndFrame(frame);
    m_settings->Notify(this, SPO_SettingsUpdateData{SPO_SettingsUpdateData::kCodePlaybackEnd});
}

void TL_StrivelTimeline::SetCustomPlaybackRange(bool on, bool repaint) {
    TL_Timeline::SetCustomPlaybackRange(on, repaint);
    // Compared before storing as well, so taking the flag over from the settings in Attach
    // announces nothing.
    if (m_settings == nullptr || m_settings->IsCustomPlaybackRange() == on) return;
    m_settings->SetCustomPlaybackRange(on);
    m_settings->Notify(this, SPO_SettingsUpdateData{SPO_SettingsUpdateData::kCodeCustomRange});
}

void TL_StrivelTimeline::RefreshPlaybackRange(bool repaint) {
    if (m_settings == nullptr) return;
    // The start is set without a repaint and the caller's flag goes with the end, so a range that
    // changes at both ends is painted once.
    SetPlaybackStartFrame(m_settings->GetPlaybackStartFrame(), false);
    SetPlaybackEndFrame(m_settings->GetPlaybackEndFrame(), repaint);
}

void TL_StrivelTimeline::Update(const SPO_SettingsUpdateData& data) {
    if (m_settings == nullptr) return;
    // Only the two ends of the range are taken over here; records with other codes change nothing.
    if (data.code == SPO_SettingsUpdateData::kCodePlaybackStart)
        SetPlaybackStartFrame(m_settings->GetPlaybackStartFrame(), true);
    else if (data.code == SPO_SettingsUpdateData::kCodePlaybackEnd)
        SetPlaybackEndFrame(m_settings->GetPlaybackEndFrame(), true);
}

// ---- current frame ----

std::int32_t TL_StrivelTimeline::CurrentCellFrame() const {
    // Without a current cell the timeline stands at frame 0.
    return m_cellIterator != nullptr ? m_cellIterator->GetCurrentFrame() : 0;
}

void TL_StrivelTimeline::SetCurrentFrame(std::int32_t frame, bool flag) {
    TL_Timeline::SetCurrentFrame(frame, flag);
    // Reached with equal frames whenever the change came from the cell itself, since the Update
    // overloads pass its own frame in. The views have moved by then, and returning here keeps
    // observers from being told again in a loop.
    if (m_cellIterator == nullptr || frame == m_cellIterator->GetCurrentFrame()) return;
    m_cellIterator->SetCurrentFrame(frame);
    std::int32_t code = AS_CellIteratorObserverData::kRefresh;
    // The code has to match what was done to the selection: a whole-column selection is kept and
    // sends kRefresh, otherwise it shrinks to the current cell and kMoved is sent.
    if (!m_cellIterator->IsWholeColumnMode()) {
        m_cellIterator->SelectCurrentCell();
        code = AS_CellIteratorObserverData::kMoved;
    }
    m_cellIterator->NotifyObservers(this, AS_CellIteratorObserverData{code, -1});
    FollowFrameWithSound();
}

void TL_StrivelTimeline::Update(const AS_CellIteratorObserverData& data) {
    // While the layer list is sending its own change, only the frame marks follow; the sound is
    // left alone.
    if (m_layerList.IsBroadcasting()) {
        SetCurrentFrame(CurrentCellFrame(), false);
        return;
    }
    switch (data.code) {
        case AS_CellIteratorObserverData::kRefresh:
        case AS_CellIteratorObserverData::kMoved:
        case AS_CellIteratorObserverData::kRefreshOther:
        case AS_CellIteratorObserverData::kPlaybackStepped:
        case AS_CellIteratorObserverData::kPlaybackStopped:
        // Playback moves the marks too, so that the marker runs with the animation.
        case AS_CellIteratorObserverData::kPlaybackAdvanced:
            SetCurrentFrame(CurrentCellFrame(), false);
            // Needed here as well: SetCurrentFrame returns before its own sound step when the cell
            // is already at the frame.
            FollowFrameWithSound();
            break;
        default:
            break;
    }
}

// ---- scene changes ----

void TL_StrivelTimeline::Update(const AS_DopeSheetUpdateData& data) {
    // Sent ahead of the switch; the rows are rebuilt on the record that says the scene was made
    // current.
    if (data.code == Data::kCodeBeforeSceneMadeCurrent) return;
    // The list takes the record first, because the rebuild and the views below read from it.
    m_layerList.OnSceneChanged(data);
    // A free range is left as it is; otherwise the views take both ends from the settings again.
    if (!GetTracksView().IsPlaybackRangeFree()) RefreshPlaybackRange(true);
    if (!SkipsRowRebuild(data)) {
        const CAnimationSetObj* project = m_layerList.GetProject();
        // Code 1 counts as a switch only if the record's scene is the project's current one; the
        // same record for another scene leaves rows and selection alone.
        const bool sceneSwitch =
            IsSceneKind(data.kind) &&
            (data.code == Data::kCodeSceneMadeCurrent ||
             (data.code == 1 && project != nullptr && data.scene == project->GetCurrentScene()));
        if (sceneSwitch) {
            // Rows and selection belong to the scene being left, so both are emptied, and the
            // selected-only mode is ended, before the rebuild reads the new scene.
            m_layerList.Clear();
            m_layerList.SetSelection(TL_Selection());
            if (m_layerList.IsSelectedOnly()) m_layerList.SetSelectedOnly(false);
            m_layerList.InvalidateRows(false);
            m_layerList.Rebuild(false);
        } else if (data.kind == Data::kLevelsChanged && data.code == Data::kCodeLevelRemoved) {
            m_layerList.Rebuild(true);
        } else if (data.kind == Data::kLevelsChanged &&
                   (data.code == Data::kCodeLevelsAdded || data.code == Data::kCodeLevelCreated)) {
            m_layerList.Rebuild(false);
        }
        SetLayerList(&m_layerList);
        // These codes scroll to the top whatever the record's kind is. Other changes keep the
        // scroll position.
        if (data.code == 1 || data.code == 2 || data.code == Data::kCodeSceneMadeCurrent) ScrollViewsToTop();
        RefreshViews();
    } else if (data.kind == Data::kTransformChanged && data.code == kTransformRefreshCode) {
        RefreshViews();
    }
    if (RemakesScrubPlayer(data)) {
        // The reset has to come first: PrepareScrubPlayer returns at once while a player exists,
        // and the old tracks would go on sounding. With either sound switch off, no player is
        // left.
        m_scrubPlayer.reset();
        PrepareScrubPlayer();
        TL_CellCommands::BuildMissingWaveforms(m_layerList);
    }
    // Done after each handled record, even one that skips the rebuild, so that the marks stand at
    // the cell's frame again.
    SetCurrentFrame(CurrentCellFrame(), false);
}

// Hands itself the record of a scene made current and so runs the full switch: selection cleared,
// rows rebuilt, scrub player remade. Other observers of the project hear nothing, because Update
// is called directly.
void TL_StrivelTimeline::Reload() {
    CAnimationSetObj* project = m_layerList.GetProject();
    Data data;
    data.kind = Data::kSceneChanged;
    data.code = Data::kCodeSceneMadeCurrent;
    data.scene = project != nullptr ? project->GetCurrentScene() : nullptr;
    Update(data);
}

void TL_StrivelTimeline::SetSceneToolManager(SP_SceneToolManagerInterface* manager) {
    m_layerList.SetKeyframeOptions(manager);
}

// ---- sound ----

bool TL_StrivelTimeline::ToggleSoundPlayback() {
    // Players that already exist are not touched; the switch is read when one is prepared or a
    // scrub starts.
    m_soundPlaybackOn = !m_soundPlaybackOn;
    return m_soundPlaybackOn;
}

bool TL_StrivelTimeline::ToggleSoundScrubbing() {
    m_soundScrubbingOn = !m_soundScrubbingOn;
    return m_soundScrubbingOn;
}

std::int32_t TL_StrivelTimeline::FrameRate() const {
    const CAnimationSetObj* project = m_layerList.GetProject();
    return project != nullptr ? project->GetFrameRate() : CAnimationSetObj::kDefaultFrameRate;
}

std::unique_ptr<MMX_SceneSoundPlayer> TL_StrivelTimeline::MakePlayer(MMX_SceneSoundMode mode) const {
    if (m_cellIterator == nullptr) return nullptr;
    // A failing sound device or a scene the sound layer cannot read leaves the timeline silent.
    try {
        // A separate iterator is built from the current cell, so selecting everything for the
        // player leaves the user's own selection as it is.
        AS_CellIterator cells(*m_cellIterator);
        (void)cells.SelectAll(true);
        return MMX_CreateSceneSoundPlayer(cells, FrameRate(), mode);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void TL_StrivelTimeline::PrepareFrameSound() {
    if (!m_soundPlaybackOn) return;
    m_frameSound = MakePlayer(MMX_SceneSoundMode::kFrameSound);
    // The player is made but not yet started; FollowFrameWithSound starts it at the frame that is
    // current when it is next called.
    m_frameSoundPending = m_frameSound != nullptr;
    // Matches no real frame: neither -2 nor the frame after it, -1, can be mistaken for a sound
    // that is already in step.
    m_lastSoundFrame = -2;
}

void TL_StrivelTimeline::ReleaseFrameSound() {
    m_frameSound.reset();
    m_frameSoundPending = false;
    m_lastSoundFrame = -2;
}

void TL_StrivelTimeline::PrepareScrubPlayer() {
    // A player that exists is kept, so calling this at each drag costs nothing.
    if (m_scrubPlayer != nullptr || !m_soundPlaybackOn || !m_soundScrubbingOn) return;
    m_scrubPlayer = MakePlayer(MMX_SceneSoundMode::kScrub);
}

std::optional<double> TL_StrivelTimeline::GetFrameSoundPosition() const {
    if (m_frameSound == nullptr || m_frameSoundPending) return std::nullopt;
    const float seconds = m_frameSound->GetPlayPosition();
    // Written as a negated comparison so that NaN is refused along with negative positions. At 24
    // frames per second, 2.5 seconds give 60.0.
    if (!(seconds >= 0.0F)) return std::nullopt;
    return static_cast<double>(seconds) * FrameRate();
}

// The frame sound plays on by itself from frame to frame: it is moved only when the frame is
// neither the one after the last nor where the sound is heard (playback that follows the sound
// skips the frames a slow redraw misses).
void TL_StrivelTimeline::FollowFrameWithSound() {
    // One of three things happens: a pending player starts, a running one is checked against the
    // frame, or the scrub player sounds the frame. A frame sound player takes precedence over
    // scrubbing.
    const std::int32_t frame = CurrentCellFrame();
    if (m_frameSoundPending && m_frameSound != nullptr) {
        m_frameSound->Start(frame);
        m_frameSoundPending = false;
        m_lastSoundFrame = frame;
    } else if (m_frameSound != nullptr) {
        // Playback that follows the sound shows a frame the sound has reached; by the time the
        // frame is announced (after a slow redraw) the sound may be some way past it, and moving it
        // back would be heard as a stutter. Half a second of lag is taken as following.
        const std::optional<double> heard = GetFrameSoundPosition();
        const double lag = heard.has_value() ? *heard - frame : 0.0;
        // A positive lag means the sound is ahead of the frame. At 24 frames per second the limit
        // is 12: at frame 100, sound heard at 110 is left alone, at 120 it is too far ahead. The
        // lower bound of 1 keeps some tolerance at very low rates.
        const bool nearSound = heard.has_value() && lag >= -1.0 && lag <= std::max(1.0, 0.5 * FrameRate());
        // After frame 10, frames 10 and 11 let the sound run on. A jump to 15 while frame 11 is
        // heard gives a lag of -4, so the sound is moved.
        if (frame != m_lastSoundFrame + 1 && frame != m_lastSoundFrame && !nearSound) m_frameSound->MoveToFrame(frame);
        m_lastSoundFrame = frame;
    } else if (m_scrubPlayer != nullptr && m_scrubbingActive) {
        m_scrubPlayer->ScrubFrame(frame);
    }
}

void TL_StrivelTimeline::StartScrubSound() {
    if (!m_soundPlaybackOn || !m_soundScrubbingOn) return;
    PrepareScrubPlayer();
    if (m_scrubPlayer == nullptr) return;
    m_scrubbingActive = true;
    m_scrubPlayer->StartScrub();
    // Sounds the frame under the selector at once, before it has moved to another.
    m_scrubPlayer->ScrubFrame(CurrentCellFrame());
}

void TL_StrivelTimeline::StopScrubSound() {
    // Cleared even without a player. The player itself is kept for the next drag.
    m_scrubbingActive = false;
    if (m_scrubPlayer != nullptr) m_scrubPlayer->StopScrub();
}
