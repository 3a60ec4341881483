#pragma once
#include "render/views/CSceneViewInterface.h"
#include "render/views/Kwy_BaseDrawingView.h"

#include "commands/SPO_SettingsObserverInterface.h"
#include "drawing/render/GR_PickingCanvas.h"

#include <QMenu>
#include <QPointer>

#include <array>

class SPO_SettingsMgr;
class SP_SceneCanvasObj;
class SP_SceneToolManagerInterface;
struct GUT_CmdUI;

// The view object of the top and side views: draws the scene-planning picture, gives the
// pointer to the scene tool manager and lets the scene tools pick the object under the
// pointer. The camera view (CMainSceneView) adds the current drawing over the scene.
class CSceneView : public Kwy_BaseDrawingView, public CSceneViewInterface, public SPO_SettingsObserverInterface {
    Q_OBJECT

public:
    // The scroll scale K = 40 x (4/3)^14 and its integer part for the ranges.
    static const double kScrollScale;
    static constexpr std::int32_t kScrollUnit = 2244;
    static constexpr std::int32_t kScrollRange = 25 * kScrollUnit;
    // The 24 neighbours of the extended pick, in the order they are read.
    static const std::array<UT_Point, 24> kPickNeighbours;

    // The settings manager is not owned and may be null.
    CSceneView(CAnimationSetObj* project, SPO_SettingsMgr* settings, bool usesSceneBackground, const QString& name);
    ~CSceneView() override;

    void Attach() override;
    void Detach() override;

    void GetHScrollRange(std::int32_t& min, std::int32_t& max) override;
    void GetVScrollRange(std::int32_t& min, std::int32_t& max) override;
    void GetPageSizes(std::int32_t& horizontal, std::int32_t& vertical) override;
    void GetScrollPosition(std::int32_t& x, std::int32_t& y) override;
    void SetScrollPosition(std::int32_t x, std::int32_t y) override;
    void SetVScrollPosition(std::int32_t y) override;
    void SetHScrollPosition(std::int32_t x) override;
    [[nodiscard]] std::int32_t GetHScrollStep() override;
    [[nodiscard]] std::int32_t GetVScrollStep() override;
    [[nodiscard]] double GetReferenceAspect() const override;
    // The drawing tool manager in the camera view while it is in use with a tool; otherwise
    // the scene tool manager, told first that this view is its view.
    [[nodiscard]] CToolManagerInterface* GetToolManager() override;

    // ---- CSceneViewInterface.
    bool PreparePicking() override;
    SP_PickableObj* Pick(UT_Point point, bool extended) override;
    void SetCurrentDrawingOverScene(bool on) override { m_drawingOverScene = on; }
    void ClampScrollPosition() override;
    void UpdateWidget() override;

    // The camera view with a vector drawing current, the drawing tool manager in use with a
    // tool and the current drawing shown over the scene.
    [[nodiscard]] bool IsCurrentDrawingShown() const;
    [[nodiscard]] SP_SceneCanvasObj* GetSceneCanvasObj() const noexcept { return m_sceneObj; }
    [[nodiscard]] bool IsCameraView() const;

    // ---- Observers.
    void Update(const AS_CellIteratorObserverData& data) override;
    void Update(const AS_DopeSheetUpdateData& data) override;
    void Update(const SPO_SettingsUpdateData& data) override;
    using Kwy_BaseDrawingView::Update;

    // The CCanvasViewInterface operations, from the canvas view.
    [[nodiscard]] VL_View* GetView() override { return CCanvasView::GetView(); }
    void Refresh() override {
        m_pickedScreenFrame = -1;
        CCanvasView::Refresh();
    }
    [[nodiscard]] GR_CanvasObjList* GetCanvasObjList() override { return CCanvasView::GetCanvasObjList(); }
    [[nodiscard]] GR_GraphicOps* GetGraphicOps() override { return CCanvasView::GetGraphicOps(); }
    [[nodiscard]] VS_Canvas* GetPickingCanvas() override { return CCanvasView::GetPickingCanvas(); }
    [[nodiscard]] PL_WindowRef GetWindowRef() override { return CCanvasView::GetWindowRef(); }
    CCanvasOverlay* GetKeptOverlayWindow() override { return CCanvasView::GetKeptOverlayWindow(); }
    [[nodiscard]] CCanvasOverlay* GetCurrentOverlayWindow() override { return CCanvasView::GetCurrentOverlayWindow(); }
    CCanvasOverlay* GetDragOverlayWindow() override { return CCanvasView::GetDragOverlayWindow(); }
    void CloseOverlayWindow() override { CCanvasView::CloseOverlayWindow(); }
    void Activate() override { CCanvasView::Activate(); }

public slots:
    void OnCenterOnMouse() override;

protected:
    void DrawScene(GR_GraphicOps& context) override;
    // The object at one pixel of the picking pass; tests give their own.
    [[nodiscard]] virtual SP_PickableObj* PickPixel(std::int32_t x, std::int32_t y) const;
    [[nodiscard]] SP_SceneToolManagerInterface* GetSceneToolManager() const;

private:
    void BuildCanvasObjects();
    [[nodiscard]] double ZoomFactor();

    SPO_SettingsMgr* m_settings = nullptr;
    SP_SceneCanvasObj* m_sceneObj = nullptr;  // owned by the canvas object list
    GR_PickingCanvas m_picking;
    // The picking canvas of the last picking pass and the screen canvas's frame count then.
    const VS_Canvas* m_pickedCanvas = nullptr;
    std::int32_t m_pickedScreenFrame = -1;
    bool m_drawingOverScene = true;
    bool m_built = false;
};

// The view object of the camera view: the scene through the current camera, with the current
// drawing shown and edited over it, a grid, onion skin and the "camera" and "drawing" menus.
class CMainSceneView : public CSceneView {
    Q_OBJECT

public:
    CMainSceneView(CAnimationSetObj* project, SPO_SettingsMgr* settings);
    ~CMainSceneView() override;

    [[nodiscard]] QMenu* GetCameraMenu() const { return m_cameraMenu.data(); }
    [[nodiscard]] QMenu* GetDrawingMenu() const { return m_drawingMenu.data(); }

public slots:
    void OnShowSceneBGColor();
    void OnUpdateShowSceneBGColor(GUT_CmdUI* ui);
    void OnShowCurrentDrawingOnTop();
    void OnUpdateShowCurrentDrawingOnTop(GUT_CmdUI* ui);

protected:
    void OnContextMenu(QContextMenuEvent* event) override;

private:
    QPointer<QMenu> m_cameraMenu;
    QPointer<QMenu> m_drawingMenu;
};
