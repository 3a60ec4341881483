#pragma once
#include <cstdint>

class CAnimationSetObj;
class GR_CanvasObjList;
class GR_GraphicOps;
class SP_ScenePlanningToolManager;
class SPO_SettingsMgr;
class UT_CommandHistory;
class VL_View;

// What the scene tools hand to every call of a drag-time command: the view being worked in,
// the project with its command history, and the view's rendering context. The tool manager
// owns one and fills it; every pointer is borrowed and may be null where a caller has no such
// object (the commands that need one check it).
class SP_ToolContext {
public:
    static constexpr std::int32_t kCameraView = 1;
    static constexpr std::int32_t kSideView = 2;
    static constexpr std::int32_t kTopView = 3;
    // The pick mode while the motion tool drives the select tool: pegs only.
    static constexpr std::int32_t kMotionPickMode = 4;

    SP_ToolContext() = default;
    SP_ToolContext(const SP_ToolContext&) = default;
    SP_ToolContext& operator=(const SP_ToolContext&) = default;
    virtual ~SP_ToolContext() = default;

    VL_View* view = nullptr;
    std::int32_t viewType = kCameraView;
    CAnimationSetObj* project = nullptr;
    UT_CommandHistory* history = nullptr;
    GR_GraphicOps* graphicOps = nullptr;
    GR_CanvasObjList* canvasObjects = nullptr;
    SPO_SettingsMgr* settings = nullptr;
    std::int32_t pickMode = 0;
    SP_ScenePlanningToolManager* manager = nullptr;
};
