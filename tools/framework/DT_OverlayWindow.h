#pragma once
#include "render/views/CCanvasView.h"

#include "platform/UT_Point.h"

#include <QObject>
#include <QPointer>
#include <QRubberBand>

#include <cstdint>
#include <vector>

class GR_GraphicOps;
class QWidget;

// Short-lived tool feedback drawn over a canvas view without redrawing the drawing: the text
// caret, the rubber-band rectangle of a rectangle selection and the growing lasso outline.
// The rectangle and the lasso draw into the canvas over its saved front image; a canvas
// without one shows the rectangle as a rubber band widget instead. The frame stamp ties the
// lasso's incremental drawing to the canvas's frame counter: once the view has redrawn, the
// next lasso call draws the whole outline again.
class DT_OverlayWindow : public QObject, public CCanvasOverlay {
    Q_OBJECT

public:
    explicit DT_OverlayWindow(QWidget* canvasWidget);
    ~DT_OverlayWindow() override;

    // The caret between the two points (widget pixels), one pixel wider than they span.
    void ShowCaret(GR_GraphicOps& ops, UT_Point top, UT_Point bottom);
    void HideCaret(GR_GraphicOps& ops, UT_Point top, UT_Point bottom);
    void Hide() override;
    // The rectangle with corners (x1, y1) and (x2, y2) in widget pixels.
    void DrawRectangle(GR_GraphicOps& ops, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    // The outline through the points (widget pixels): only its last newPoints segments when
    // the canvas has not drawn since the last call, else all of them.
    void DrawLassoTail(GR_GraphicOps& ops, const std::vector<UT_Point>& points, std::int32_t newPoints);

    [[nodiscard]] QRubberBand* GetCaret() const noexcept { return m_caret; }
    [[nodiscard]] QRubberBand* GetRubberBand() const noexcept { return m_band; }
    [[nodiscard]] std::int32_t GetFrameStamp() const noexcept { return m_frameStamp; }

public slots:
    void OnCursorDestroyed(QObject* object);

private:
    [[nodiscard]] std::int32_t CanvasFrames(const GR_GraphicOps& ops) const;
    void ToggleRubberBand(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

    QPointer<QWidget> m_widget;
    QRubberBand* m_caret = nullptr;
    QPointer<QRubberBand> m_band;
    std::int32_t m_frameStamp = 0;
};

// Makes every canvas view's overlay a DT_OverlayWindow on its canvas widget.
void DT_InstallOverlayWindowMaker();
