/*
 * Stands in for the scene view, the tools and the keyboard around the tool manager, so that a test
 * can drive the real manager and read back what it did. The manager asks the installed maker for a
 * tool by id and gets a spy, whose calls land as text in one shared log. The log outlives the
 * spies, so the end of a tool shows in it too. SpyToolsInstalled has to exist before the manager
 * asks for a tool, because it empties the log and installs the maker.
 */
#pragma once
#include "sceneplanning/SP_PlainCanvasTool.h"

#include "render/views/CSceneViewInterface.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "render/views/VL_Views.h"

#include "commands/SP_ToolContext.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace scene_tool_test {

// A scene view without a widget: a camera-view projection over a 400 x 300 viewport, a pick
// answer set by the test, and counts of its redraws.
class FakeSceneView : public CSceneViewInterface {
public:
    static constexpr std::int32_t kWidth = 400;
    static constexpr std::int32_t kHeight = 300;

    // The context gets its viewport before the view sets up from it, so that the projection is
    // made for the 400 x 300 area.
    FakeSceneView() {
        context.SetViewport(0, 0, kWidth, kHeight);
        view.SetupRenderContext(context, 0.0);
    }

    VL_View* GetView() override { return &view; }
    void Refresh() override { ++refreshes; }
    GR_CanvasObjList* GetCanvasObjList() override { return nullptr; }
    GR_GraphicOps* GetGraphicOps() override { return &context; }
    VS_Canvas* GetPickingCanvas() override { return nullptr; }
    PL_WindowRef GetWindowRef() override { return {}; }
    CCanvasOverlay* GetKeptOverlayWindow() override { return nullptr; }
    CCanvasOverlay* GetCurrentOverlayWindow() override { return nullptr; }
    CCanvasOverlay* GetDragOverlayWindow() override { return nullptr; }
    void CloseOverlayWindow() override {}
    void Activate() override {}
    bool PreparePicking() override { return true; }
    // Gives the same answer for every point, null until the test sets it. The view does not own
    // the object, so the test keeps it alive.
    SP_PickableObj* Pick(UT_Point /*point*/, bool /*extended*/) override { return picked; }
    void SetCurrentDrawingOverScene(bool /*on*/) override {}
    void ClampScrollPosition() override { ++scrollUpdates; }
    void UpdateWidget() override { ++repaints; }

    VL_CameraView view;
    GR_GraphicOps context;
    SP_PickableObj* picked = nullptr;
    int refreshes = 0;
    int scrollUpdates = 0;
    int repaints = 0;
};

// Every call the manager makes on a spy tool, as "id Operation", in order.
inline std::vector<std::string>& CallLog() {
    // A static inside an inline function is one object for the whole program, so spies made in
    // different source files write to the same log.
    static std::vector<std::string> log;
    return log;
}

// A tool that writes its calls to the log and is busy when told.
class SpyTool : public SP_PlainCanvasTool {
public:
    explicit SpyTool(std::int32_t id) : m_id(id) {}
    ~SpyTool() override { Log("destroyed"); }

    void OnActivate() override { Log("OnActivate"); }
    void OnDeactivate() override { Log("OnDeactivate"); }
    void OnSuspend() override { Log("OnSuspend"); }
    void OnResume() override { Log("OnResume"); }
    void OnModelChanged(SP_ToolContext& /*ctx*/, bool suspended) override {
        Log(suspended ? "OnModelChanged suspended" : "OnModelChanged");
    }
    void SetSettings(SPO_SettingsMgr* settings) override {
        // The base class takes the settings first; the log line then stands for a finished call.
        SP_CanvasTool::SetSettings(settings);
        Log("SetSettings");
    }
    void CancelGesture(SP_ToolContext& /*ctx*/) override { Log("CancelGesture"); }
    void OnPointerPress(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position, float pressure) override {
        Log("press");
        // Busy is raised before the base class and the callback run, so code called from onPress
        // already finds the tool busy.
        if (busyWhilePressed) busy = true;
        SP_PlainCanvasTool::OnPointerPress(ctx, buttons, position, pressure);
        if (onPress) onPress(ctx, position);
    }
    void OnPointerDrag(SP_ToolContext& /*ctx*/, PL_KeyModifiers /*buttons*/, const UT_Point* positions,
                       const float* /*pressures*/, std::int32_t count) override {
        // A drag may bring several positions at once and the last one is logged. The count must be
        // at least 1.
        Log("drag " + std::to_string(positions[count - 1].x) + "," + std::to_string(positions[count - 1].y));
    }
    void OnPointerRelease(SP_ToolContext& /*ctx*/, PL_KeyModifiers /*buttons*/, UT_Point /*position*/) override {
        Log("release");
        // Without busyWhilePressed a busy flag set by the test stays up through press and release.
        if (busyWhilePressed) busy = false;
    }
    bool OnKeyPress(SP_ToolContext& /*ctx*/, int /*key*/, bool /*autoRepeat*/) override {
        Log("key");
        return true;
    }
    bool OnKeyRelease(SP_ToolContext& /*ctx*/, int /*key*/) override {
        Log("key up");
        return true;
    }
    bool IsBusy() override { return busy; }

    bool busy = false;
    bool busyWhilePressed = false;
    std::function<void(SP_ToolContext&, UT_Point)> onPress;

private:
    // Tool 5 with "press" gives the entry "5 press".
    void Log(const std::string& what) const { CallLog().push_back(std::to_string(m_id) + " " + what); }

    std::int32_t m_id;
};

// Installs spy tools for the test's length and keeps them by id.
class SpyToolsInstalled {
public:
    SpyToolsInstalled() {
        // Entries left by an earlier test would otherwise stand in front of this one's.
        CallLog().clear();
        // The maker captures this object's address, which is why the class cannot be copied and
        // must live as long as the maker is installed.
        SP_ScenePlanningToolManager::InstallToolMaker([this](std::int32_t id) {
            auto tool = std::make_unique<SpyTool>(id);
            // The map keeps a plain pointer while the caller gets the ownership. A second tool
            // with the same id replaces the entry, and the entry stays after its tool is
            // destroyed, so use it only while the tool lives.
            tools[id] = tool.get();
            return tool;
        });
    }
    // Takes out the maker before the map it writes to is gone.
    ~SpyToolsInstalled() { SP_ScenePlanningToolManager::InstallToolMaker(nullptr); }
    SpyToolsInstalled(const SpyToolsInstalled&) = delete;
    SpyToolsInstalled& operator=(const SpyToolsInstalled&) = delete;

    std::map<std::int32_t, SpyTool*> tools;
};

// A manager whose keyboard and active canvas view the test sets.
class TestManager : public SP_ScenePlanningToolManager {
public:
    using SP_ScenePlanningToolManager::SP_ScenePlanningToolManager;

    // Raw modifier bits, turned into PL_KeyModifiers at each keyboard read, so a change counts
    // from the next read on.
    std::uint32_t keys = 0;
    bool space = false;
    // Independent of the view inside FakeSceneView: a test that wants another view type sets it
    // here.
    std::int32_t activeViewType = VL_View::kCameraView;

protected:
    void ReadKeyboard(PL_KeyModifiers& modifiers, bool& spaceDown) const override {
        modifiers = PL_KeyModifiers::FromBits(keys);
        spaceDown = space;
    }
    [[nodiscard]] std::int32_t GetActiveCanvasViewType() const override { return activeViewType; }
};

}  // namespace scene_tool_test
