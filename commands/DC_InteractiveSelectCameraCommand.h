#pragma once
#include "commands/DC_InteractiveSelectCommand.h"

#include <memory>

class AS_CameraLevelObj;
class CFunctionBase;

// Drags a camera's position or, in field-of-view mode (picked part 0, or the first
// SetFieldOfView), its field of view. End records one camera change.
class DC_InteractiveSelectCameraCommand : public DC_InteractiveSelectCommand {
public:
    explicit DC_InteractiveSelectCameraCommand(SPO_SettingsMgr* settings);
    ~DC_InteractiveSelectCameraCommand() override;

    void Begin(CAnimationSetObj* project, AS_DopeSheetLevelObj* level) override;
    void End(SP_ToolContext* context) override;
    void SetPickedPart(std::int32_t part) override;
    void MoveTo(const C3DPoint& position) override;
    [[nodiscard]] bool AllowsDepthDrag() const override { return !m_fieldOfViewMode; }

    // The field-of-view drag step, in degrees: a static field of view is clamped to the
    // camera's range; an animated one gets the value as a key at the current frame.
    void SetFieldOfView(double degrees);
    [[nodiscard]] bool IsFieldOfViewMode() const noexcept { return m_fieldOfViewMode; }

private:
    void EndFieldOfView(SP_ToolContext& context);

    AS_CameraLevelObj* m_camera = nullptr;  // not owned
    double m_depth = 0.0;
    bool m_fieldOfViewMode = false;
    std::unique_ptr<CFunctionBase> m_functionSnapshot;
    double m_staticSnapshot = 30.0;
    bool m_staticFlagSnapshot = true;
};
