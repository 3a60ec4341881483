#pragma once
#include "render/views/CAutoLightTableControl.h"
#include "render/views/CGridControl.h"
#include "render/views/COnionSkinControl.h"
#include "render/views/CToolManagerInterface.h"

#include "color/CM_ColorEditorObserverInterface.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"
#include "platform/PL_WindowRef.h"
#include "platform/UT_Point.h"
#include "gui/command/GUT_PasteStrategyInterface.h"
#include "scene/AS_CellIteratorObserverInterface.h"
#include "scene/AS_DopeSheetObserverInterface.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CAnimationSetObj;
class QContextMenuEvent;
struct GUT_CmdUI;
class QEvent;
class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QResizeEvent;
class QTabletEvent;
class QWidget;
class UT_Dialog;
class VL_View;
class VS_Canvas;
struct CViewRecord;

// Tool feedback drawn over a canvas view (the text caret, rubber bands, the lasso). The tool
// framework implements it; the view only creates, hides and deletes it.
class CCanvasOverlay {
public:
    CCanvasOverlay() = default;
    CCanvasOverlay(const CCanvasOverlay&) = delete;
    CCanvasOverlay& operator=(const CCanvasOverlay&) = delete;
    virtual ~CCanvasOverlay() = default;
    virtual void Hide() = 0;
};
// Makes the overlay of a canvas widget; installed once by the tool framework.
using CCanvasOverlayMaker = std::function<std::unique_ptr<CCanvasOverlay>(QWidget*)>;
void CCanvasView_SetOverlayMaker(CCanvasOverlayMaker maker);

// Makes the dialog that paste special runs with: the motion-parameter dialog when the
// clipboard holds spline points, else the timeline's paste-special dialog in the mode. The
// libraries that own the dialogs install it. Where it makes none, spline points get the least
// dialog of CPasteSpecialDialogs.h and other content no dialog: paste special does nothing.
using CPasteSpecialDialogMaker = std::function<std::unique_ptr<UT_Dialog>(bool splinePoints, int mode, QWidget* parent)>;
void CCanvasView_SetPasteSpecialDialogMaker(CPasteSpecialDialogMaker maker);

// Told after every change of a view's picture or projection.
class CCanvasListener {
public:
    virtual ~CCanvasListener() = default;
    virtual void OnCanvasViewChanged() = 0;
};

// What tools, overlays and the host see of a canvas view.
class CCanvasViewInterface {
public:
    CCanvasViewInterface() = default;
    CCanvasViewInterface(const CCanvasViewInterface&) = delete;
    CCanvasViewInterface& operator=(const CCanvasViewInterface&) = delete;
    virtual ~CCanvasViewInterface() = default;

    [[nodiscard]] virtual VL_View* GetView() = 0;
    virtual void Refresh() = 0;
    [[nodiscard]] virtual GR_CanvasObjList* GetCanvasObjList() = 0;
    [[nodiscard]] virtual GR_GraphicOps* GetGraphicOps() = 0;
    [[nodiscard]] virtual VS_Canvas* GetPickingCanvas() = 0;
    [[nodiscard]] virtual PL_WindowRef GetWindowRef() = 0;
    virtual CCanvasOverlay* GetKeptOverlayWindow() = 0;
    [[nodiscard]] virtual CCanvasOverlay* GetCurrentOverlayWindow() = 0;
    virtual CCanvasOverlay* GetDragOverlayWindow() = 0;
    virtual void CloseOverlayWindow() = 0;
    virtual void Activate() = 0;
};

// The base of the view objects of the drawing, camera, top and side views. Not a widget: the
// canvas host installs it as event filter on its canvas widget. It turns the widget's mouse,
// tablet, key, focus and resize events into calls on the tool manager, owns the rendering
// context and the canvas object list, keeps the view projection's viewport in step with the
// widget and tells its listeners after every change. Input is ignored until the first paint
// has activated the view. It observes the project's scene changes and the current cell for
// its derived views (the base ignores both), redraws after colour edits while it is attached,
// and takes its turn at pasting through the paste-strategy registry.
class CCanvasView : public QObject,
                    public AS_CellIteratorObserverInterface,
                    public CM_ColorEditorObserverInterface,
                    public AS_DopeSheetObserverInterface,
                    public GUT_PasteStrategyInterface,
                    public virtual CCanvasViewInterface {
    Q_OBJECT

public:
    // The project is not owned and may be null (a view without a project draws no scene).
    CCanvasView(CAnimationSetObj* project, bool usesSceneBackground, const QString& name);
    ~CCanvasView() override;

    [[nodiscard]] CAnimationSetObj* GetProject() const noexcept { return m_project; }

    // ---- What the host gives: the canvas widget with its canvas and picking canvas, and the
    // view projection. Null detaches.
    void SetCanvasWidget(QWidget* widget, VS_Canvas* canvas, VS_Canvas* pickingCanvas);
    // Whether a pointer gesture (a button pressed over the view) is running in the view.
    [[nodiscard]] bool IsPointerGestureRunning() const noexcept { return m_buttonDown || m_tabletStroke; }
    [[nodiscard]] QWidget* GetCanvasWidget() const { return m_widget.data(); }
    // Schedules a paint of the canvas widget that draws the view again (not only shows the
    // frame a tool presented last).
    void RequestRender();
    void SetViewProjection(VL_View* view) noexcept { m_view = view; }
    // The record of the view window showing this view (its tool managers, projection, host).
    void SetViewRecord(CViewRecord* record) noexcept { m_record = record; }
    [[nodiscard]] CViewRecord* GetViewRecord() const noexcept { return m_record; }

    // The guide grid, onion skin and automatic light table; null unless the derived view
    // made them.
    [[nodiscard]] CGridControl* GetGridControl() const noexcept { return m_gridControl.get(); }
    [[nodiscard]] COnionSkinControl* GetOnionSkinControl() const noexcept { return m_onionSkinControl.get(); }
    [[nodiscard]] CAutoLightTableControl* GetAutoLightTableControl() const noexcept {
        return m_autoLightTableControl.get();
    }

    // ---- CCanvasViewInterface.
    [[nodiscard]] VL_View* GetView() override { return m_view; }
    void Refresh() override;
    [[nodiscard]] GR_CanvasObjList* GetCanvasObjList() override { return m_objects.get(); }
    // Gives the context the current scene's palette list the first time a scene is there.
    [[nodiscard]] GR_GraphicOps* GetGraphicOps() override;
    [[nodiscard]] VS_Canvas* GetPickingCanvas() override { return m_widget ? m_pickingCanvas : nullptr; }
    [[nodiscard]] PL_WindowRef GetWindowRef() override;
    CCanvasOverlay* GetKeptOverlayWindow() override;
    [[nodiscard]] CCanvasOverlay* GetCurrentOverlayWindow() override { return m_overlay.get(); }
    CCanvasOverlay* GetDragOverlayWindow() override;
    void CloseOverlayWindow() override;
    void Activate() override;

    // Called by the host after it attached the view: starts listening to colour edits and
    // gives the canvas its background colour. Derived views extend it.
    virtual void Attach();
    // Called by the host before it attaches the view: drops the overlay, unbinds the context
    // and stops listening to colour edits.
    virtual void Detach();

    // ---- Scroll figures of the host's scroll slots, given by the derived views.
    virtual void GetHScrollRange(std::int32_t& min, std::int32_t& max) = 0;
    virtual void GetVScrollRange(std::int32_t& min, std::int32_t& max) = 0;
    virtual void GetPageSizes(std::int32_t& horizontal, std::int32_t& vertical) = 0;
    virtual void GetScrollPosition(std::int32_t& x, std::int32_t& y) = 0;
    virtual void SetScrollPosition(std::int32_t x, std::int32_t y) = 0;
    virtual void SetVScrollPosition(std::int32_t y) = 0;
    virtual void SetHScrollPosition(std::int32_t x) = 0;
    [[nodiscard]] virtual std::int32_t GetHScrollStep() = 0;
    [[nodiscard]] virtual std::int32_t GetVScrollStep() = 0;

    [[nodiscard]] virtual double GetReferenceAspect() const { return 1.0; }
    [[nodiscard]] virtual CToolManagerInterface* GetToolManager() = 0;

    void AddListener(CCanvasListener* listener);
    void RemoveListener(CCanvasListener* listener);
    void NotifyListeners();

    [[nodiscard]] bool IsInputEnabled() const noexcept { return m_inputEnabled; }
    [[nodiscard]] UT_Point GetLastPointerPosition() const noexcept { return m_lastPosition; }

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The canvas gets the scene's background colour or the projection's own (opaque). The
    // scene's is taken when the view uses it and either a camera view does not have
    // "useSceneBGColorInSV" set or a drawing view does not have "useSceneBGColor" set.
    // Nothing without a canvas.
    void ApplyBackgroundColor();

    // ---- Observers: the current cell and the scene changes are the derived views' business;
    // a colour edit redraws.
    void Update(const AS_CellIteratorObserverData& /*data*/) override {}
    void Update(const AS_DopeSheetUpdateData& /*data*/) override {}
    void Update(const CM_ColorUpdateData& data) override;

    // ---- Paste strategy: asks the tool manager's paste enabler and paste slots; without a
    // tool manager the paste is disabled.
    bool UpdatePaste(GUT_CmdUI* ui) override;
    void Paste() override;

public slots:
    // ---- Navigation of the view projection; each refreshes and tells the listeners. Zoom in,
    // zoom out and centre on mouse do nothing while configuration flag 7 is set.
    virtual void OnResetCanvasZoom();
    virtual void OnCanvasZoomIn();
    virtual void OnCanvasZoomOut();
    // Brings the point under the mouse to the centre; nothing while the mouse is outside the
    // canvas widget.
    virtual void OnCenterOnMouse();
    // 30 degrees clockwise or counter-clockwise; only in the drawing and camera views, and
    // nothing while configuration flag 7 is set.
    virtual void OnCanvasRotateClockwise();
    virtual void OnCanvasRotateCounterClockwise();
    // Their enablers: enabled in the drawing and camera views.
    void OnUpdateCanvasRotateClockwise(GUT_CmdUI* ui);
    void OnUpdateCanvasRotateCounterClockwise(GUT_CmdUI* ui);
    virtual void OnResetCanvasRotation();
    virtual void OnResetCanvasCenter();
    virtual void OnResetCanvasTransform();
    // Exchanges the projection's two states.
    virtual void OnSceneSwitchviews();

    // ---- The grid overlay; nothing, and disabled, without a grid control.
    void OnShowHideGrid();
    void OnUpdateShowHideGrid(GUT_CmdUI* ui);
    void OnShowHideGridMenu();
    void OnUpdateShowHideGridMenu(GUT_CmdUI* ui);
    void OnNormalGrid();
    void OnUpdateNormalGrid(GUT_CmdUI* ui);
    void On12FieldGrid();
    void OnUpdate12FieldGrid(GUT_CmdUI* ui);
    void On16FieldGrid();
    void OnUpdate16FieldGrid(GUT_CmdUI* ui);
    void OnOverlayGrid();
    void OnUpdateOverlayGrid(GUT_CmdUI* ui);
    void OnOverlayGridMenu();
    void OnUpdateOverlayGridMenu(GUT_CmdUI* ui);
    void OnTVSafety();
    void OnUpdateTVSafety(GUT_CmdUI* ui);
    void OnRatioField();
    void OnUpdateRatioField(GUT_CmdUI* ui);

    // ---- Editing, handed to the tool manager; nothing, and disabled, without one. Paste goes
    // through the paste-strategy registry.
    void cut();
    void updateCut(GUT_CmdUI* ui);
    void copy();
    void updateCopy(GUT_CmdUI* ui);
    void paste();
    void updatePaste(GUT_CmdUI* ui);
    void OnClear();
    void OnUpdateClear(GUT_CmdUI* ui);
    void selectAll();
    void updateSelectAll(GUT_CmdUI* ui);
    void deselect();
    void updateDeselect(GUT_CmdUI* ui);
    // With spline points on the clipboard the motion-parameter dialog, else the timeline's
    // paste-special dialog in mode 2 (when installed); the tool manager pastes with it.
    void OnEditPasteSpecial();
    void OnUpdateEditPasteSpecial(GUT_CmdUI* ui);

protected:
    // Page sizes for a page of `longer` units along the viewport's longer side; the other side's
    // page is scaled by the viewport's aspect.
    void PageSizesForLongerSide(double longer, std::int32_t& horizontal, std::int32_t& vertical);

    virtual void OnMousePress(QMouseEvent* event);
    virtual void OnMouseRelease(QMouseEvent* event);
    virtual void OnMouseDoubleClick(QMouseEvent* event);
    virtual void OnMouseMove(QMouseEvent* event);
    // Nothing in the base.
    virtual void OnContextMenu(QContextMenuEvent* /*event*/) {}
    virtual void OnTablet(QTabletEvent* event);
    virtual void OnKeyPress(QKeyEvent* event);
    virtual void OnKeyRelease(QKeyEvent* event);
    virtual void OnFocusIn(QFocusEvent* event);
    virtual void OnResize(QResizeEvent* event);
    // Binds the context to the canvas for the call and draws the scene.
    virtual void Render();
    virtual void DrawScene(GR_GraphicOps& context) = 0;
    void UpdateViewport();
    // What the canvas objects' repaint request does (a tool's feedback or the drawing
    // changed): here a repaint of this view's widget.
    virtual void RepaintObjects();

    std::unique_ptr<CGridControl> m_gridControl;
    std::unique_ptr<COnionSkinControl> m_onionSkinControl;
    std::unique_ptr<CAutoLightTableControl> m_autoLightTableControl;

    // Whether the view record's title names the drawing or the camera view.
    [[nodiscard]] bool IsDrawingOrCameraView() const;

private:
    void NavigationDone();
    void Rotate(double degrees);
    void ToTool(const char* slot);
    void UpdateByTool(const char* slot, GUT_CmdUI* ui);
    void ToGrid(void (CGridControl::*operation)());
    void UpdateByGrid(void (CGridControl::*filler)(GUT_CmdUI&) const, GUT_CmdUI* ui);

    bool SendPointer(std::int32_t kind, std::uint32_t bits, const UT_Point* points, const float* pressures,
                     std::int32_t count);
    void AppendSample(UT_Point point, float pressure);
    void ClearSamples();
    void Hover();
    void EnsureOverlay();

    CAnimationSetObj* m_project = nullptr;
    std::unique_ptr<GR_CanvasObjList> m_objects;
    std::unique_ptr<GR_GraphicOps> m_context;
    bool m_buttonDown = false;
    bool m_tabletStroke = false;
    bool m_syntheticMovePending = false;
    std::vector<UT_Point> m_samples;
    std::vector<float> m_pressures;
    UT_Point m_lastPosition;
    bool m_usesSceneBackground = false;
    bool m_inputEnabled = false;
    VL_View* m_view = nullptr;
    CViewRecord* m_record = nullptr;
    QPointer<QWidget> m_widget;
    VS_Canvas* m_pickingCanvas = nullptr;
    std::unique_ptr<CCanvasOverlay> m_overlay;
    bool m_overlayHeldForDrag = false;
    bool m_overlayHeldUntilClosed = false;
    std::vector<CCanvasListener*> m_listeners;
    bool m_paletteGiven = false;
    bool m_observingColors = false;
};
