#pragma once
#include "commands/SPO_Settings.h"
#include "commands/SPO_SettingsObserverInterface.h"
#include "commands/SPO_SettingsUpdateData.h"

#include "platform/OB_Observable.h"

#include <cstdint>
#include <memory>

class CAnimationSetObj;

// The display options of one project's camera, top and side views and its playback range.
// Nothing of it is saved. Setting a display flag or a playback frame tells nobody: the
// timeline announces range changes itself (Notify), and whoever toggles a display flag
// redraws the views.
class SPO_SettingsMgr : public OB_Observable<SPO_SettingsObserverInterface, SPO_SettingsUpdateData> {
public:
    explicit SPO_SettingsMgr(CAnimationSetObj* project = nullptr)
        : m_project(project), m_settings(std::make_unique<SPO_Settings>(project)) {}

    // Tells every observer but the sender.
    void Notify(SPO_SettingsObserverInterface* sender, const SPO_SettingsUpdateData& data) {
        NotifyObservers(sender, data);
    }
    [[nodiscard]] CAnimationSetObj* GetProject() const noexcept { return m_project; }

    // ---- Display flags.
    [[nodiscard]] bool IsShowAllPegs() const noexcept { return m_showAllPegs; }
    void SetShowAllPegs(bool on) noexcept { m_showAllPegs = on; }
    [[nodiscard]] bool IsShowPegGhosts() const noexcept { return m_showPegGhosts; }
    void SetShowPegGhosts(bool on) noexcept { m_showPegGhosts = on; }
    [[nodiscard]] bool IsShowFrames() const noexcept { return m_showFrames; }
    void SetShowFrames(bool on) noexcept { m_showFrames = on; }
    [[nodiscard]] bool IsShowElementsArms() const noexcept { return m_showElementsArms; }
    void SetShowElementsArms(bool on) noexcept { m_showElementsArms = on; }
    [[nodiscard]] bool IsShowPivotPath() const noexcept { return m_showPivotPath; }
    void SetShowPivotPath(bool on) noexcept { m_showPivotPath = on; }
    [[nodiscard]] bool IsDisableAllEffects() const noexcept { return m_disableAllEffects; }
    void SetDisableAllEffects(bool on) noexcept { m_disableAllEffects = on; }
    [[nodiscard]] bool IsPegOnlyMode() const noexcept { return m_pegOnlyMode; }
    void SetPegOnlyMode(bool on) noexcept { m_pegOnlyMode = on; }

    // ---- Playback range: the custom frames while the custom range is on, else the current
    // scene's exposed range ((-1, -1) when nothing is exposed).
    // The current scene's exposed range, whatever the playback range (SPO_Settings::GetSceneRange).
    [[nodiscard]] std::pair<std::int32_t, std::int32_t> GetSceneRange() const { return m_settings->GetSceneRange(); }
    [[nodiscard]] std::int32_t GetPlaybackStartFrame() const { return m_settings->GetPlaybackStartFrame(); }
    [[nodiscard]] std::int32_t GetPlaybackEndFrame() const { return m_settings->GetPlaybackEndFrame(); }
    void SetPlaybackStartFrame(std::int32_t frame) noexcept { m_settings->SetPlaybackStartFrame(frame); }
    void SetPlaybackEndFrame(std::int32_t frame) noexcept { m_settings->SetPlaybackEndFrame(frame); }
    [[nodiscard]] bool IsCustomPlaybackRange() const noexcept { return m_settings->IsCustomPlaybackRange(); }
    // Switching it on (or off) restarts the custom frames from the scene's exposed range.
    void SetCustomPlaybackRange(bool on) { m_settings->SetCustomPlaybackRange(on); }
    // The custom range on, from start to end.
    void SetCustomPlaybackRange(std::int32_t start, std::int32_t end) {
        SetCustomPlaybackRange(true);
        SetPlaybackStartFrame(start);
        SetPlaybackEndFrame(end);
    }

private:
    CAnimationSetObj* m_project;
    bool m_showAllPegs = false;
    bool m_showPegGhosts = false;
    bool m_showFrames = true;
    bool m_showElementsArms = false;
    bool m_showPivotPath = false;
    bool m_disableAllEffects = false;
    bool m_pegOnlyMode = false;
    std::unique_ptr<SPO_Settings> m_settings;
};
