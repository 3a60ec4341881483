/*
 * Draws through a QPainter that is either owned or lent by the caller, adding the origin to the
 * coordinates it is given. Beginning on a window or bitmap replaces the painter, and m_target
 * holds the bitmap while it is drawn on. Coordinates beyond the painter's range are treated by
 * shape: lines are cut at the edge, rectangles and ellipses are clamped, and pixels, polylines and
 * text are dropped. Without a painter, drawing does nothing and queries return false or zero or
 * leave their outputs untouched.
 */
#include "platform/PL_DeviceContext.h"

#include "platform/PL_PixmapRef.h"
#include "platform/PL_WindowRef.h"
#include "platform/UT_QtString.h"

#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPen>
#include <QtGui/QPixmap>
#include <QtGui/QPolygon>

#include <algorithm>
#include <utility>

// Coordinates are moved by the origin in 64 bits, so that no sum overflows before it is
// checked against the painter's range.

namespace {

constexpr double kMin = PL_DeviceContext::kMinCoordinate;
constexpr double kMax = PL_DeviceContext::kMaxCoordinate;

struct WidePoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

bool inRange(std::int64_t value) {
    return value >= PL_DeviceContext::kMinCoordinate && value <= PL_DeviceContext::kMaxCoordinate;
}

int clampToRange(std::int64_t value) {
    // Clamped while still 64 bits wide, so the narrowing cast cannot change the value.
    return static_cast<int>(std::clamp<std::int64_t>(value, PL_DeviceContext::kMinCoordinate,
                                                     PL_DeviceContext::kMaxCoordinate));
}

// Red is the lowest byte, the reverse of QRgb: 0x00112233 has red 0x33, green 0x22 and blue 0x11.
// The top byte is ignored and the colour is opaque.
QColor colorOf(std::uint32_t color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF), 255);
}

QPen solidPen(std::uint32_t color, int width) {
    return QPen(QBrush(colorOf(color)), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// Cuts the segment a-b to lo <= coordinate <= hi along one axis (get reads that axis, set
// moves a point there with the other axis following the segment). False when the segment
// lies wholly beyond one edge.
template <class Get, class GetOther>
bool cutAxis(QPointF& a, QPointF& b, Get get, GetOther other, bool xAxis) {
    // May exchange the ends, which does not matter for an undirected line. Afterwards a is the
    // lower end on this axis, as the edge tests below expect.
    if (get(a) > get(b)) std::swap(a, b);
    if (get(b) < kMin || get(a) > kMax) return false;
    auto moveTo = [&](QPointF& p, double edge) {
        // No division by zero: a point is moved only when the ends lie on different sides of the
        // edge or one lies on it. For an edge at 1000 with a at 900 and b at 1300, t is 0.25, so
        // another coordinate running from 0 to 80 becomes 20.
        const double t = (edge - get(a)) / (get(b) - get(a));
        const double along = other(a) + (other(b) - other(a)) * t;
        p = xAxis ? QPointF(edge, along) : QPointF(along, edge);
    };
    if (get(a) < kMin) moveTo(a, kMin);
    if (get(b) > kMax) moveTo(b, kMax);
    return true;
}

}  // namespace

PL_DeviceContext::PL_DeviceContext() = default;

PL_DeviceContext::PL_DeviceContext(QPainter* painter) noexcept : m_painter(painter, false) {}

PL_DeviceContext::PL_DeviceContext(const PL_WindowRef& window) { Begin(window); }

// Ends an owned painter here, before the members are destroyed, so m_target cannot free the pixmap
// under it.
PL_DeviceContext::~PL_DeviceContext() { ReplacePainter(nullptr, false); }

void PL_DeviceContext::ReplacePainter(QPainter* painter, bool owns) {
    m_painter.Reset(painter, owns);  // an owned painter ends its drawing before the target may go
}

void PL_DeviceContext::Begin(const PL_WindowRef& window) {
    // The old painter must end before m_target lets go of the bitmap it may be drawing on.
    ReplacePainter(nullptr, false);
    m_target = PL_Bitmap();
    QPaintDevice* device = window.GetPaintDevice();
    // Without a device an inactive painter is installed: the null checks elsewhere pass, but its
    // viewport is empty.
    ReplacePainter(device ? new QPainter(device) : new QPainter(), true);
}

void PL_DeviceContext::Begin(const PL_Bitmap& bitmap) {
    ReplacePainter(nullptr, false);
    // This reference keeps an owned pixmap alive even if the caller drops its own bitmap while
    // drawing goes on.
    m_target = bitmap;
    QPixmap* pixmap = bitmap.GetPixmap();
    ReplacePainter(pixmap ? new QPainter(pixmap) : new QPainter(), true);
}

void PL_DeviceContext::BeginOnPixmap(const PL_PixmapRef& pixmap) { Begin(pixmap.GetBitmap()); }

void PL_DeviceContext::SetPainter(QPainter* painter) {
    // Replaced before m_target is cleared, for the same reason as in Begin.
    ReplacePainter(painter, false);
    m_target = PL_Bitmap();
}

void PL_DeviceContext::SetBrushColor(std::uint32_t color) {
    if (m_painter) m_painter->setBrush(QBrush(colorOf(color), Qt::SolidPattern));
}

void PL_DeviceContext::SetPen(std::uint32_t color, int width) {
    if (m_painter) m_painter->setPen(solidPen(color, width));
}

bool PL_DeviceContext::SetDrawMode(int mode) {
    if (!m_painter) return false;
    // Reports the mode in force before the call, so a caller can put exclusive-or back: setting
    // mode 1 twice from the default returns false, then true.
    const bool wasExclusiveOr = m_painter->compositionMode() == QPainter::CompositionMode_Xor;
    switch (mode) {
    case 0:
        m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    case 1:
        m_painter->setCompositionMode(QPainter::CompositionMode_Xor);
        break;
    default:
        // Other numbers are Qt's own composition modes. As 1 is taken above, Qt's mode 1
        // (DestinationOver) cannot be chosen here.
        m_painter->setCompositionMode(static_cast<QPainter::CompositionMode>(mode));
        break;
    }
    return wasExclusiveOr;
}

void PL_DeviceContext::LineTo(UT_Point point) {
    const UT_Point start = m_position;
    // Moves even without a painter or when the segment is cut away entirely, so the next line
    // starts at the right point.
    m_position = point;
    if (!m_painter) return;
    QPointF a(static_cast<double>(start.x) + m_origin.x, static_cast<double>(start.y) + m_origin.y);
    QPointF b(static_cast<double>(point.x) + m_origin.x, static_cast<double>(point.y) + m_origin.y);
    const auto x = [](const QPointF& p) { return p.x(); };
    const auto y = [](const QPointF& p) { return p.y(); };
    // The y cut works on what the x cut left and only shortens it, so x stays in range. Cutting
    // keeps the slope, which clamping the ends would not.
    if (!cutAxis(a, b, x, y, true)) return;
    if (!cutAxis(a, b, y, x, false)) return;
    m_painter->drawLine(QLineF(a, b));
}

void PL_DeviceContext::Polyline(std::span<const UT_Point> points) {
    if (!m_painter || points.empty()) return;
    QPolygon polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const UT_Point& p : points) {
        const WidePoint moved{std::int64_t{p.x} + m_origin.x, std::int64_t{p.y} + m_origin.y};
        // One point out of range drops the whole polyline, since skipping it would join its
        // neighbours by a false line.
        if (!inRange(moved.x) || !inRange(moved.y)) return;
        polygon.append(QPoint(static_cast<int>(moved.x), static_cast<int>(moved.y)));
    }
    m_painter->drawPolyline(polygon);
}

void PL_DeviceContext::SetPixel(UT_Point point, std::uint32_t color) {
    if (!m_painter) return;
    const WidePoint moved{std::int64_t{point.x} + m_origin.x, std::int64_t{point.y} + m_origin.y};
    if (!inRange(moved.x) || !inRange(moved.y)) return;
    // Restored below, so that later lines keep the pen chosen with SetPen.
    const QPen saved = m_painter->pen();
    m_painter->setPen(solidPen(color, 1));
    m_painter->drawPoint(QPoint(static_cast<int>(moved.x), static_cast<int>(moved.y)));
    m_painter->setPen(saved);
}

namespace {

// The inclusive corners moved by the origin and clamped, left <= right and top <= bottom.
QRect clampedRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, UT_Point origin) {
    // Clamping shortens an oversized rectangle instead of dropping it, so its part within the
    // range is still painted.
    const QPoint first(clampToRange(std::int64_t{left} + origin.x), clampToRange(std::int64_t{top} + origin.y));
    const QPoint second(clampToRange(std::int64_t{right} + origin.x), clampToRange(std::int64_t{bottom} + origin.y));
    return QRect(first, second).normalized();
}

// A stroked rectangle covers its size plus the pen: one less each way keeps the outline on
// the inclusive corners.
QRect outlineRect(const QRect& inclusive) {
    // Corners 10 and 19 give a width of 10; the outline gets 9, and a one-pixel pen then covers 10
    // to 19.
    return QRect(inclusive.left(), inclusive.top(), inclusive.width() - 1, inclusive.height() - 1);
}

}  // namespace

void PL_DeviceContext::FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    if (m_painter) m_painter->fillRect(clampedRect(left, top, right, bottom, m_origin), m_painter->brush());
}

void PL_DeviceContext::FrameRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    // drawRect also fills the inside with the current brush, as drawEllipse does below.
    if (m_painter) m_painter->drawRect(outlineRect(clampedRect(left, top, right, bottom, m_origin)));
}

void PL_DeviceContext::DrawEllipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    if (m_painter) m_painter->drawEllipse(outlineRect(clampedRect(left, top, right, bottom, m_origin)));
}

bool PL_DeviceContext::IntersectsViewport(const UT_IntRect& rect) const {
    if (!m_painter) return false;
    return clampedRect(rect.first.x, rect.first.y, rect.second.x, rect.second.y, m_origin)
        .intersects(m_painter->viewport());
}

bool PL_DeviceContext::GetClipRect(UT_IntRect& rect) const {
    if (!m_painter) return false;
    const QRect viewport = m_painter->viewport();
    // An empty viewport has right = left - 1; rect is then left as it was.
    if (viewport.right() < viewport.left() || viewport.bottom() < viewport.top()) return false;
    // Subtracting the origin returns to the caller's coordinates: a viewport from 0 to 799 with
    // origin 100 becomes -100 to 699. The painter's clip region is not consulted.
    rect = UT_IntRect{{viewport.left() - m_origin.x, viewport.top() - m_origin.y},
                      {viewport.right() - m_origin.x, viewport.bottom() - m_origin.y}};
    return true;
}

PL_DeviceContext::ViewportSize PL_DeviceContext::GetViewportSize() const {
    if (!m_painter) return {};
    const QRect viewport = m_painter->viewport();
    // Corners are inclusive, so 0 to 799 gives 800 and an empty viewport gives 0.
    return {viewport.right() - viewport.left() + 1, viewport.bottom() - viewport.top() + 1};
}

void PL_DeviceContext::GetTextMetrics(std::int32_t& height, std::int32_t& descent) const {
    // Both outputs keep their old values here, so callers should set them beforehand.
    if (!m_painter) return;
    const QFontMetrics metrics = m_painter->fontMetrics();
    height = metrics.height();
    descent = metrics.descent();
}

std::int32_t PL_DeviceContext::GetTextWidth(const UT_String& text) const {
    if (!m_painter) return 0;
    // The advance is the distance to where following text would start, which can differ from the
    // width of the inked pixels.
    return m_painter->fontMetrics().horizontalAdvance(UT_QStringFromWString(text));
}

void PL_DeviceContext::DrawText(UT_Point point, const UT_String& text) {
    if (!m_painter) return;
    const WidePoint moved{std::int64_t{point.x} + m_origin.x, std::int64_t{point.y} + m_origin.y};
    if (!inRange(moved.x) || !inRange(moved.y)) return;
    // The point is the left end of the baseline, not the top corner; descenders reach below it.
    // Only this point is range-checked, not the text's extent.
    m_painter->drawText(QPoint(static_cast<int>(moved.x), static_cast<int>(moved.y)), UT_QStringFromWString(text));
}
