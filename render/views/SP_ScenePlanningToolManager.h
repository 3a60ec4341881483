#pragma once
#include "render/views/CToolManagerInterface.h"
#include "render/views/CameraListWidget.h"

#include "drawing/render/GR_PickableObj.h"
#include "platform/GUT_CmdUI.h"

#include <QObject>
#include <QPointer>

#include <vector>

class AS_CameraLevelObj;
class CAnimationSetObj;
class CSceneViewInterface;
class SP_CanvasTool;

// What the scene views can pick: a scene-planning object that hands a hit to the current
// scene tool (possibly null) by calling the tool's operation for its kind, and answers the
// tool's cursor for it. Its rank decides between neighbouring hits: the higher wins.
class SP_PickableObj : public GR_PickableObj {
public:
    virtual void Visit(SP_CanvasTool* tool) = 0;
    [[nodiscard]] virtual int QueryCursorId(SP_CanvasTool* tool) = 0;
    [[nodiscard]] virtual int GetRank() const { return 1; }
};

// The tool manager of the top, side and camera views, in its least form until the scene
// planning tools come: it knows its current view and whether there is a scene to show, and
// ignores the pointer and the keys.
class SP_ScenePlanningToolManager : public QObject, public CToolManagerInterface {
    Q_OBJECT
public:
    explicit SP_ScenePlanningToolManager(CAnimationSetObj* project = nullptr) : m_project(project) {}

    void SetCurrentView(CSceneViewInterface* view) noexcept { m_view = view; }
    [[nodiscard]] CSceneViewInterface* GetCurrentView() const noexcept { return m_view; }
    // True while the project has a current scene.
    [[nodiscard]] bool HasScene() const;

    // The camera chooser this manager fills (not owned; null lets the fill do nothing).
    void SetCameraList(CameraListWidgetIntr* list);
    [[nodiscard]] CameraListWidgetIntr* GetCameraList() const noexcept { return m_cameraList; }
    // The camera of each entry of the chooser, in the chooser's order.
    [[nodiscard]] const std::vector<AS_CameraLevelObj*>& GetCameraEntries() const noexcept { return m_cameraEntries; }

    void OnKeyUp(PL_KeyCode /*key*/) override {}
    void OnKeyDown(PL_KeyCode /*key*/, bool /*autoRepeat*/, const std::u16string& /*text*/) override {}
    bool OnPointerEvent(std::int32_t /*kind*/, PL_KeyModifiers /*modifiers*/, const UT_Point* /*points*/,
                        const float* /*pressures*/, std::int32_t /*count*/, const PL_WindowRef& /*window*/) override {
        return false;
    }
    void UpdateCursor(UT_Point /*point*/) override {}

    // ---- Zoom and hand tools ----
    static constexpr std::int32_t kSceneHandTool = 8;
    static constexpr std::int32_t kSceneZoomTool = 9;
    // The current tool's id; 0 before a tool was chosen.
    [[nodiscard]] std::int32_t GetCurrentToolId() const noexcept { return m_currentToolId; }
    // Makes a tool current by its id (4 rotate, 5 scale, 6 skew, 7 motion path, 8 hand, 9 zoom).
    void SetCurrentToolId(std::int32_t id) noexcept { m_currentToolId = id; }
    // Whether the scene views' tools take the input rather than the drawing tools'; the
    // application switches it together with the drawing tool manager's.
    [[nodiscard]] bool IsActive() const noexcept { return m_active; }
    void SetActive(bool active) noexcept { m_active = active; }
    // ---- end of zoom and hand tools ----

public slots:
    // Choose the zoom or hand tool and redraw the current scene view.
    void OnSceneZoomTool();
    void OnSceneGrabberTool();
    // Enabled; both checks while that tool is current.
    void OnUpdateSceneZoomTool(GUT_CmdUI* ui);
    void OnUpdateSceneGrabberTool(GUT_CmdUI* ui);
    // Refills the chooser: the scene's default camera first, then the camera of every column
    // of the scene's view; the current camera is the one selected.
    void OnDropdownCameraList();

private:
    CAnimationSetObj* m_project = nullptr;
    CSceneViewInterface* m_view = nullptr;
    QPointer<CameraListWidgetIntr> m_cameraList;
    std::vector<AS_CameraLevelObj*> m_cameraEntries;
    std::int32_t m_currentToolId = 0;
    bool m_active = false;

    void SelectTool(std::int32_t id);
    void UpdateTool(GUT_CmdUI* ui, std::int32_t id) const;
};
