/*
 * Shows short-lived feedback above the canvas: a caret, a rectangle and the growing lasso line.
 * The caret is a Qt rubber band widget, the lasso is drawn into canvas frames, and the rectangle
 * uses the canvas when it can and a widget otherwise. The canvas frame counter is noted in
 * m_frameStamp after drawing, and DrawLassoTail compares it to tell whether its earlier segments
 * still stand.
 */
#include "tools/framework/DT_OverlayWindow.h"

#include "drawing/render/GR_GraphicOps.h"
#include "canvas/VS_Canvas.h"

#include <QPalette>
#include <QRect>
#include <QRubberBand>
#include <QWidget>

#include <algorithm>

namespace {

CM_ColorRGBA ToRgba(const QColor& color, int alpha) {
    return {static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
            static_cast<std::uint8_t>(color.blue()), static_cast<std::uint8_t>(alpha)};
}

VS_Vec3 ToModel(const GR_GraphicOps& ops, double x, double y) {
    const GR_Point2d p = ops.ScreenToModel(GR_Point2d(x, y));
    return {static_cast<float>(p.x), static_cast<float>(p.y), 0.0f};
}

QColor HighlightOf(const QWidget* widget) {
    const QPalette palette = widget != nullptr ? widget->palette() : QPalette();
    return palette.color(QPalette::Active, QPalette::Highlight);
}

// The rectangle with the two corners, both inside, in whichever order they come (QRect's own
// normalisation would move reversed edges inwards by a pixel).
QRect Spanned(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    // Corners (10, 8) and (4, 2) give the edges 4 to 10 and 2 to 8; as QRect counts both corners
    // in, that is 7 by 7 pixels.
    return {QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))};
}

}  // namespace

DT_OverlayWindow::DT_OverlayWindow(QWidget* canvasWidget) : m_widget(canvasWidget) {}

DT_OverlayWindow::~DT_OverlayWindow() {
    Hide();
    // The caret and the rubber band belong to the canvas widget; left behind they would show.
    if (m_caret != nullptr) {
        // deleteLater takes effect after this object is gone, so the link to OnCursorDestroyed is
        // cut first.
        disconnect(m_caret, nullptr, this, nullptr);
        m_caret->deleteLater();
    }
    if (m_band) m_band->deleteLater();
}

std::int32_t DT_OverlayWindow::CanvasFrames(const GR_GraphicOps& ops) const {
    const VS_Canvas* canvas = ops.GetCanvas();
    // Without a canvas the present stamp is returned, so callers that assign the result leave it
    // unchanged.
    return canvas != nullptr ? canvas->GetFrameCounter() : m_frameStamp;
}

void DT_OverlayWindow::ShowCaret(GR_GraphicOps& ops, UT_Point top, UT_Point bottom) {
    if (m_caret == nullptr) {
        m_caret = new QRubberBand(QRubberBand::Line, m_widget.data());
        // The canvas widget is the caret's parent and may delete it first; the slot then clears
        // the pointer, and the next ShowCaret makes a new one.
        connect(m_caret, &QObject::destroyed, this, &DT_OverlayWindow::OnCursorDestroyed);
    }
    m_caret->setGeometry(Spanned(top.x, top.y, bottom.x + 1, bottom.y));
    m_caret->show();
    m_frameStamp = CanvasFrames(ops);
}

void DT_OverlayWindow::HideCaret(GR_GraphicOps& /*ops*/, UT_Point /*top*/, UT_Point /*bottom*/) { Hide(); }

void DT_OverlayWindow::Hide() {
    if (m_caret != nullptr) m_caret->hide();
}

void DT_OverlayWindow::OnCursorDestroyed(QObject* object) {
    if (object == m_caret) m_caret = nullptr;
}

void DT_OverlayWindow::ToggleRubberBand(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    if (m_widget == nullptr) return;
    const QRect rect = Spanned(x1, y1, x2, y2);
    if (!m_band) m_band = new QRubberBand(QRubberBand::Rectangle, m_widget.data());
    // Like an exclusive-or outline, the same rectangle drawn twice is gone again.
    if (m_band->isVisible() && m_band->geometry() == rect) {
        m_band->hide();
        return;
    }
    m_band->setGeometry(rect);
    m_band->show();
}

void DT_OverlayWindow::DrawRectangle(GR_GraphicOps& ops, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                     std::int32_t y2) {
    VS_Canvas* canvas = ops.GetCanvas();
    if (canvas == nullptr || !canvas->RestoreFrontBuffer()) {
        ToggleRubberBand(x1, y1, x2, y2);
    } else if (canvas->BeginFrame(true, false, false)) {
        // The strip order a, b, c, d fills the rectangle with the triangles abc and bcd. The
        // outline goes a, c, d, b, a instead, because a, b, c, d would cut across the diagonal.
        const VS_Vec3 a = ToModel(ops, x1, y1);
        const VS_Vec3 b = ToModel(ops, x1, y2);
        const VS_Vec3 c = ToModel(ops, x2, y1);
        const VS_Vec3 d = ToModel(ops, x2, y2);
        const QColor highlight = HighlightOf(m_widget.data());
        canvas->AddColor(ToRgba(highlight.darker(120), 50));
        canvas->BeginTriangleStrip();
        for (const VS_Vec3& p : {a, b, c, d}) canvas->AddVertex(p);
        canvas->EndPrimitive();
        canvas->AddColor(ToRgba(highlight, 255));
        canvas->BeginLineStrip();
        for (const VS_Vec3& p : {a, c, d, b, a}) canvas->AddVertex(p);
        canvas->EndPrimitive();
        canvas->EndFrame(true);
    }
    m_frameStamp = CanvasFrames(ops);
}

void DT_OverlayWindow::DrawLassoTail(GR_GraphicOps& ops, const std::vector<UT_Point>& points,
                                     std::int32_t newPoints) {
    const auto count = static_cast<std::int32_t>(points.size());
    if (count < 2) return;
    VS_Canvas* canvas = ops.GetCanvas();
    if (canvas == nullptr) return;
    std::int32_t segments = count - 1;
    // If no other frame came in between, just the new part is added: with 10 points and 3 new, i
    // runs from 6 to 9, starting at the last point already drawn. Otherwise the whole line is
    // redrawn. The clamp is needed because skipped points count as new too: 8 new with 5 points
    // gives 4 segments from index 0.
    if (canvas->GetFrameCounter() == m_frameStamp) segments = std::clamp(newPoints, 0, count - 1);
    if (segments == 0) return;
    if (canvas->BeginFrame(true, false, false)) {
        canvas->AddColor(ToRgba(HighlightOf(m_widget.data()).lighter(120), 255));
        canvas->BeginLineStrip();
        for (std::int32_t i = count - segments - 1; i < count; ++i) {
            canvas->AddVertex(ToModel(ops, points[static_cast<std::size_t>(i)].x, points[static_cast<std::size_t>(i)].y));
        }
        canvas->EndPrimitive();
        canvas->EndFrame(true);
    }
    m_frameStamp = canvas->GetFrameCounter();
}

void DT_InstallOverlayWindowMaker() {
    // The lattice tool casts the view's overlay to this class and draws no outline feedback when
    // the cast fails.
    CCanvasView_SetOverlayMaker([](QWidget* widget) { return std::make_unique<DT_OverlayWindow>(widget); });
}
