/*
 * Paints two concentric ellipses whose sizes come from the pen style. Draw reads the pen anew on
 * each call, gets both sizes from DiscSizes and turns each into a box with DiscRect, so the pen
 * must outlive the painter object.
 */
#include "gui/GUT_PenPreviewPainter.h"

#include "drawing/CPenStyle.h"

#include <QtGui/QColor>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

QColor Unpacked(std::uint32_t packed) {
    // Unpacked by hand because Qt's own packed form, QRgb, has red in the third byte, not the
    // lowest.
    return QColor(static_cast<int>(packed & 0xffu), static_cast<int>((packed >> 8) & 0xffu),
                  static_cast<int>((packed >> 16) & 0xffu));
}

}  // namespace

std::pair<std::int32_t, std::int32_t> GUT_PenPreviewPainter::DiscSizes(const CPenStyle& pen) {
    std::int32_t inner = pen.GetPressureApplies() ? pen.GetMinimumSize() : pen.GetMaximumSize();
    std::int32_t outer = pen.GetMaximumSize();
    if ((inner > kLargestSize || outer > kLargestSize) && outer > 0) {
        // Scales both sizes by the same factor: 50 and 200 become 25 and 100. The product is taken
        // in 64 bits so that it cannot overflow.
        inner = static_cast<std::int32_t>(static_cast<std::int64_t>(inner) * kLargestSize / outer);
        outer = kLargestSize;
    }
    return {std::max(inner, 0), std::max(outer, kLeastOuterSize)};
}

QRect GUT_PenPreviewPainter::DiscRect(const QRect& rect, std::int32_t size) {
    const double w = rect.width() - 1;
    const double h = rect.height() - 1;
    // Half the missing percentage goes to each side: size 50 in a box 101 wide gives a share of
    // 0.25 and an inset of 25 pixels left and right.
    const double share = (kLargestSize - size) / static_cast<double>(kLargestSize) * 0.5;
    const int dx = static_cast<int>(std::ceil(w * share));
    const int dy = static_cast<int>(std::ceil(h * share));
    return rect.adjusted(dx, dy, -dx, -dy);
}

void GUT_PenPreviewPainter::Draw(QPainter& painter, const QRect& rect, std::uint32_t outerColor,
                                 std::uint32_t innerColor) const {
    if (m_pen == nullptr) return;
    const auto [inner, outer] = DiscSizes(*m_pen);
    const QColor outerFill = Unpacked(outerColor);
    const QColor innerFill = Unpacked(innerColor);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::black));
    painter.setBrush(outerFill);
    painter.drawEllipse(DiscRect(rect, outer));
    painter.setPen(QPen(innerFill));
    painter.setBrush(innerFill);
    painter.drawEllipse(DiscRect(rect, inner));
    painter.restore();
}
