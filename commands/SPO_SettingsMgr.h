#pragma once
#include "commands/SPO_SettingsObserverInterface.h"
#include "commands/SPO_SettingsUpdateData.h"

#include "platform/OB_Observable.h"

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

private:
    CAnimationSetObj* m_project;
};
