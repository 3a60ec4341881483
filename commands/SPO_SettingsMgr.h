#pragma once
#include "commands/SPO_SettingsObserverInterface.h"
#include "commands/SPO_SettingsUpdateData.h"

#include "platform/OB_Observable.h"

#include <cstdint>

class CAnimationSetObj;

// The scene-planning view settings of one project, as far as the commands below the views
// use them: an observable that the effect-key commands prompt to refresh. The settings
// themselves join with the scene-planning views.
class SPO_SettingsMgr : public OB_Observable<SPO_SettingsObserverInterface, SPO_SettingsUpdateData> {
public:
    explicit SPO_SettingsMgr(CAnimationSetObj* project = nullptr) : m_project(project) {}

    // Tells every observer but the sender.
    void Notify(SPO_SettingsObserverInterface* sender, const SPO_SettingsUpdateData& data) {
        NotifyObservers(sender, data);
    }
    [[nodiscard]] CAnimationSetObj* GetProject() const noexcept { return m_project; }

    // The frames that playback runs over: the custom range when one is set, else the current
    // scene's first frame (0) and last frame (0 without a scene or levels).
    [[nodiscard]] std::int32_t GetPlaybackStartFrame() const;
    [[nodiscard]] std::int32_t GetPlaybackEndFrame() const;
    void SetCustomPlaybackRange(std::int32_t start, std::int32_t end) noexcept {
        m_customStart = start;
        m_customEnd = end;
        m_customRange = true;
    }
    void ClearCustomPlaybackRange() noexcept { m_customRange = false; }
    [[nodiscard]] bool HasCustomPlaybackRange() const noexcept { return m_customRange; }

    // Whether the views draw the arms from a peg to its elements (off by default). Setting it
    // tells nobody: whoever changes it redraws the views.
    [[nodiscard]] bool IsShowElementsArms() const noexcept { return m_showElementsArms; }
    void SetShowElementsArms(bool on) noexcept { m_showElementsArms = on; }

private:
    CAnimationSetObj* m_project;
    bool m_customRange = false;
    std::int32_t m_customStart = 0;
    std::int32_t m_customEnd = 0;
    bool m_showElementsArms = false;
};
