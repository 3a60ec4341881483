#pragma once
#include "timeline/TL_StrivelLayerList.h"
#include "timeline/TL_Timeline.h"

#include "sound/MMX_SceneSoundPlayer.h"
#include "commands/SPO_SettingsObserverInterface.h"
#include "scene/AS_CellIteratorObserverInterface.h"
#include "scene/AS_DopeSheetObserverInterface.h"

#include <cstdint>
#include <memory>
#include <optional>

class AS_CellIteratorObservable;
class AS_DopeSheetObservable;
class CAnimationSetObj;
class SP_SceneToolManagerInterface;
class SPO_SettingsMgr;

// The program's timeline: the timeline window bound to the scene model. It owns its layer list
// and keeps the views in step with the current cell, the project's scene changes and the
// scene-planning settings, which hold the playback range. It also sounds the scene during
// interactive playback and while the current-frame selector is dragged. The project, the
// current cell and the settings are not owned; the owner detaches (Attach with nulls) before
// deleting it. GUI thread only.
class TL_StrivelTimeline : public TL_Timeline,
                           public AS_CellIteratorObserverInterface,
                           public AS_DopeSheetObserverInterface,
                           public SPO_SettingsObserverInterface {
public:
    TL_StrivelTimeline(std::unique_ptr<TL_SplitterWindowImplementation> splitter, int userLevel);
    TL_StrivelTimeline(const TL_StrivelTimeline&) = delete;
    TL_StrivelTimeline& operator=(const TL_StrivelTimeline&) = delete;
    ~TL_StrivelTimeline() override;

    // Shows the project (none: detaches and hides). The project already shown changes nothing,
    // whatever the other two are; another project is left before the new one is joined.
    void Attach(CAnimationSetObj* project, AS_CellIteratorObservable* cellIterator, SPO_SettingsMgr* settings);
    // The embedded layer list (the application shows and hides backgrounds through it).
    [[nodiscard]] TL_StrivelLayerList& GetLayerList() noexcept { return m_layerList; }
    [[nodiscard]] CAnimationSetObj* GetProject() const noexcept { return m_layerList.GetProject(); }
    [[nodiscard]] SPO_SettingsMgr* GetSettings() const noexcept { return m_settings; }

    // ---- The playback range, kept in the settings: a change made here is stored there and the
    // settings' other observers are told (6 start, 7 end, 8 the custom-range flag).
    void SetPlaybackStartFrame(std::int32_t frame, bool repaint) override;
    void SetPlaybackEndFrame(std::int32_t frame, bool repaint) override;
    void SetCustomPlaybackRange(bool on, bool repaint) override;
    void RefreshPlaybackRange(bool repaint) override;
    // Also moves the current cell when it is at another frame (code 0 with a whole-column
    // selection, else the selection collapses to the current cell and code 1), then the sound.
    void SetCurrentFrame(std::int32_t frame, bool flag) override;
    void StartScrubSound() override;
    void StopScrubSound() override;
    // Rebuilds the rows as after a scene switch.
    virtual void Reload();
    virtual void SetSceneToolManager(SP_SceneToolManagerInterface* manager);

    // ---- Sound. Both switches return the new value.
    bool ToggleSoundPlayback();
    [[nodiscard]] bool IsSoundPlaybackOn() const noexcept { return m_soundPlaybackOn; }
    bool ToggleSoundScrubbing();
    [[nodiscard]] bool IsSoundScrubbingOn() const noexcept { return m_soundScrubbingOn; }
    // Interactive playback starts, respectively stops.
    void PrepareFrameSound();
    void ReleaseFrameSound();
    [[nodiscard]] bool IsFrameSoundPending() const noexcept { return m_frameSoundPending; }
    [[nodiscard]] bool IsScrubbingActive() const noexcept { return m_scrubbingActive; }
    [[nodiscard]] MMX_SceneSoundPlayer* GetFrameSoundPlayer() const noexcept { return m_frameSound.get(); }
    // The frame the frame sound is heard at, fractional, counted from the scene's first frame;
    // none while it does not play.
    [[nodiscard]] std::optional<double> GetFrameSoundPosition() const;
    [[nodiscard]] MMX_SceneSoundPlayer* GetScrubPlayer() const noexcept { return m_scrubPlayer.get(); }

    // ---- Observers.
    void Update(const AS_CellIteratorObserverData& data) override;
    void Update(const AS_DopeSheetUpdateData& data) override;
    void Update(const SPO_SettingsUpdateData& data) override;

private:
    [[nodiscard]] std::int32_t CurrentCellFrame() const;
    [[nodiscard]] std::int32_t FrameRate() const;
    // Null when no player can be made or making it failed.
    [[nodiscard]] std::unique_ptr<MMX_SceneSoundPlayer> MakePlayer(MMX_SceneSoundMode mode) const;
    void PrepareScrubPlayer();
    void FollowFrameWithSound();
    void Leave();
    void ScrollViewsToTop();

    TL_StrivelLayerList m_layerList;
    AS_CellIteratorObservable* m_cellIterator = nullptr;  // not owned
    SPO_SettingsMgr* m_settings = nullptr;               // not owned
    bool m_soundPlaybackOn = false;
    bool m_soundScrubbingOn = true;
    bool m_frameSoundPending = false;
    bool m_scrubbingActive = false;
    std::unique_ptr<MMX_SceneSoundPlayer> m_frameSound;
    std::unique_ptr<MMX_SceneSoundPlayer> m_scrubPlayer;
    std::int32_t m_lastSoundFrame = -2;  // the frame the frame sound last went to
    // Where the observers were registered, to leave exactly those.
    AS_DopeSheetObservable* m_joinedBroadcaster = nullptr;
    AS_CellIteratorObservable* m_joinedCurrentCell = nullptr;
};
