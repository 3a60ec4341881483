#pragma once

// Per-project settings that a view subsystem keeps beside the project object (the scene
// planning's view settings); the document owns one for each project it creates and deletes
// it right after the project.
class JyxProjectSettings {
public:
    JyxProjectSettings() = default;
    JyxProjectSettings(const JyxProjectSettings&) = delete;
    JyxProjectSettings& operator=(const JyxProjectSettings&) = delete;
    virtual ~JyxProjectSettings() = default;
};
