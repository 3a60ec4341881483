/*
 * Draws the cursor straight onto the strip and remembers the pixels beneath it, so that the next
 * partial draw can wipe it out by putting them back. Position and saved pixels carry over from one
 * call to the next, so a marker object serves one strip at a time.
 */
#include "sound/editor/SE_PlayCursorMarker.h"

#include "platform/PL_DeviceContext.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPolygon>

namespace {

// The pixels of the painter's device in the rectangle; null for devices that cannot be read.
QPixmap grabPaintedPixels(QPainter& painter, const QRect& rect) {
    QPaintDevice* device = painter.device();
    if (device == nullptr) return {};
    if (device->devType() == QInternal::Pixmap) return static_cast<QPixmap*>(device)->copy(rect);
    if (device->devType() == QInternal::Image) return QPixmap::fromImage(static_cast<QImage*>(device)->copy(rect));
    return {};
}

}  // namespace

void SE_PlayCursorMarker::Draw(PL_DeviceContext& context, std::int32_t top, std::int32_t bottom, std::int32_t x,
                               bool partial) {
    QPainter* painter = context.GetPainter();
    if (painter == nullptr) return;
    const UT_Point origin = context.GetOrigin();
    const std::int32_t half = HalfWidth();
    // The old pixels must go back before the new ones are grabbed; where both places overlap, the
    // copy would otherwise contain the old cursor.
    if (partial && m_lastX != -1 && !m_saved.isNull())
        painter->drawPixmap(m_lastX - half + origin.x, m_lastTop + origin.y, m_saved);
    // With the head, half is 3, so x = 100 saves the seven columns 97 to 103.
    m_saved = grabPaintedPixels(*painter, QRect(x - half + origin.x, top + origin.y, 2 * half + 1, std::max(1, bottom - top)));
    m_lastTop = top;

    context.SetPen(kColor, 1);
    if (m_withHead) {
        context.SetBrushColor(kColor);
        const QPolygon head({QPoint(x - 3, top), QPoint(x - 3, top + 20), QPoint(x, top + kHeadHeight),
                             QPoint(x + 3, top + 20), QPoint(x + 3, top)});
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        // The painter is used directly here, so the origin is added by hand; MoveTo and LineTo get
        // local coordinates.
        painter->drawPolygon(head.translated(origin.x, origin.y));
        painter->restore();
    }
    context.MoveTo({x, top});
    context.LineTo({x, bottom - 1});
    m_lastX = x;
}
