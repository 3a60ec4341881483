/*
 * Stands for a camera in a picking pass; the pointer keeps the camera type, so the visiting tool
 * receives the camera without a cast.
 */
#pragma once
#include "sceneplanning/SP_PickableLevelObj.h"

class AS_CameraLevelObj;

// A camera level.
class SP_PickableCameraLevelObj : public SP_PickableLevelObj {
public:
    explicit SP_PickableCameraLevelObj(AS_CameraLevelObj* camera) noexcept : m_camera(camera) {}

    void Visit(SP_CanvasTool* tool) override;
    [[nodiscard]] int QueryCursorId(SP_CanvasTool* tool) override;
    [[nodiscard]] AS_DopeSheetLevelObj* GetLevel() const override;

private:
    AS_CameraLevelObj* m_camera;
};
