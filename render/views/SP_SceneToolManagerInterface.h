#pragma once
#include "render/views/CToolManagerInterface.h"

#include <cstdint>

class CSceneViewInterface;

// What the top, side and camera views and the editors beside the scene planning ask of the
// views' tool manager. The scene planning's SP_ScenePlanningToolManager implements it; the
// application makes one per main window and hands it to the views in their view record.
class SP_SceneToolManagerInterface : public CToolManagerInterface {
public:
    // Tool ids.
    static constexpr std::int32_t kSelectTool = 1;
    static constexpr std::int32_t kTransformTool = 2;
    static constexpr std::int32_t kStaticTransformTool = 3;
    static constexpr std::int32_t kRotateTool = 4;
    static constexpr std::int32_t kScaleTool = 5;
    static constexpr std::int32_t kSkewTool = 6;
    static constexpr std::int32_t kMotionTool = 7;
    static constexpr std::int32_t kSceneHandTool = 8;
    static constexpr std::int32_t kSceneZoomTool = 9;
    static constexpr std::int32_t kShadowTool = 10;

    // The view that hands the manager its events from now on.
    virtual void SetCurrentView(CSceneViewInterface* view) = 0;
    // True while the project has a current scene.
    [[nodiscard]] virtual bool HasScene() const = 0;
    // The id of the tool that takes the events now; 0 before any.
    [[nodiscard]] virtual std::int32_t GetCurrentToolId() const = 0;
};
