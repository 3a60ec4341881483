#pragma once

struct SPO_SettingsUpdateData;

// An observer of a project's scene-planning view settings.
class SPO_SettingsObserverInterface {
public:
    virtual void Update(const SPO_SettingsUpdateData& data) = 0;

protected:
    ~SPO_SettingsObserverInterface() = default;
};
