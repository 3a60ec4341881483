#pragma once
#include "render/views/DS_StaticLightTableInterface.h"
#include "render/views/Kwy_BaseDrawingView.h"

#include <QMenu>
#include <QPointer>

#include <cstdint>
#include <memory>



// What tools and the host see of the drawing view; nothing beyond a canvas view's.
class CDrawingViewInterface : public virtual CCanvasViewInterface {};

// The view object of the drawing view, where the current cell's drawing is edited with the
// drawing tools. Its picture, drawn in this order at every redraw: the grid under the
// drawings, the pinned light-table drawings under the current one, the automatic light
// table, the onion skin, the current drawing, the show-strokes overlay, the pinned drawings
// over the current one, the grid over the drawings and the tool feedback. It shows the
// pointer's drawing coordinates in the status bar, offers the context menu "drawing" and
// switches the canvas background between the scene's colour and its own.
class CDrawingView : public Kwy_BaseDrawingView, public CDrawingViewInterface {
    Q_OBJECT

public:
    // Canvas objects from this index on are the overlay of a drag.
    static constexpr std::int32_t kOverlayIndex = 6;
    static constexpr std::size_t kCanvasObjectCount = 9;

    explicit CDrawingView(CAnimationSetObj* project);
    ~CDrawingView() override;

    void Attach() override;
    void Detach() override;

    // ---- Scroll figures: ranges of plus and minus the drawing field, positions through the pan.
    void GetHScrollRange(std::int32_t& min, std::int32_t& max) override;
    void GetVScrollRange(std::int32_t& min, std::int32_t& max) override;
    void GetPageSizes(std::int32_t& horizontal, std::int32_t& vertical) override;
    void GetScrollPosition(std::int32_t& x, std::int32_t& y) override;
    void SetScrollPosition(std::int32_t x, std::int32_t y) override;
    void SetVScrollPosition(std::int32_t y) override;
    void SetHScrollPosition(std::int32_t x) override;
    [[nodiscard]] std::int32_t GetHScrollStep() override;
    [[nodiscard]] std::int32_t GetVScrollStep() override;

    // The grid's aspect correction (4/3 for a field chart); 1 without a grid.
    [[nodiscard]] double GetReferenceAspect() const override;
    [[nodiscard]] CToolManagerInterface* GetToolManager() override { return GetDrawingToolManager(); }

    // The pinned drawings' light table (DS_StaticLightTableInterface::Make); null without a maker.
    [[nodiscard]] DS_StaticLightTableInterface* GetStaticLightTable() const noexcept { return m_staticLightTable.get(); }
    [[nodiscard]] QMenu* GetPopupMenu() const { return m_menu.data(); }
    [[nodiscard]] bool AreCanvasObjectsBuilt() const noexcept { return m_built; }

    // A world coordinate as the status bar shows it: rounded to 1/1024, then truncated.
    [[nodiscard]] static std::int32_t StatusCoordinate(double value) noexcept;
    // Puts the drawing coordinates under the canvas-widget pixel into the status bar's fields;
    // nothing until input is enabled.
    void ShowCursorCoordinates(UT_Point pixel);

    // ---- Observers: the current cell redraws; scene switches and display changes give the
    // canvas its background again.
    void Update(const AS_CellIteratorObserverData& data) override;
    void Update(const AS_DopeSheetUpdateData& data) override;
    using Kwy_BaseDrawingView::Update;

public slots:
    void OnResetCanvasZoom() override;
    void OnCanvasZoomIn() override;
    void OnCanvasZoomOut() override;
    // Nothing while a pointer button is down in the drawing tools.
    void OnCenterOnMouse() override;
    void OnShowSceneBGColor();
    void OnUpdateShowSceneBGColor(GUT_CmdUI* ui);

protected:
    void OnMouseMove(QMouseEvent* event) override;
    void OnContextMenu(QContextMenuEvent* event) override;
    void OnKeyRelease(QKeyEvent* event) override;
    void DrawScene(GR_GraphicOps& context) override;
    // The scene views draw the drawing tools' feedback too: they repaint with this one.
    void RepaintObjects() override;

private:
    void BuildCanvasObjects();
    // The drawing field's width in drawing units, the unit of the scroll figures.
    [[nodiscard]] double GetExtent() const;

    std::unique_ptr<DS_StaticLightTableInterface> m_staticLightTable;
    bool m_built = false;
    QPointer<QMenu> m_menu;
};
