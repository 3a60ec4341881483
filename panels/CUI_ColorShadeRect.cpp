/*
 * Carries a colour through drag and drop as four raw bytes and paints it as a swatch. EncodeColor
 * and ReadDroppedColor are the two ends of that format, so their byte order must change together.
 * A drop sets both the colour and the filled flag, and until then the cell ignores clicks and
 * paints just its frame.
 */
#include "panels/CUI_ColorShadeRect.h"

#include "panels/CUI_SwatchPainter.h"

#include <QtCore/QMimeData>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QPainter>

namespace color_shade_rect {

constexpr int kCellHeight = 16;

}  // namespace color_shade_rect

CUI_ColorShadeRect::CUI_ColorShadeRect(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setFixedHeight(color_shade_rect::kCellHeight);
    setAcceptDrops(true);
}

std::optional<CM_ColorRGBA> CUI_ColorShadeRect::ReadDroppedColor(const QByteArray& data) noexcept {
    if (data.size() <= 3) return std::nullopt;
    // Plain char may be signed; the cast turns a stored -56 back into 200.
    const auto byte = [&data](int i) { return static_cast<std::uint8_t>(data[i]); };
    return CM_ColorRGBA(byte(0), byte(1), byte(2), byte(3));
}

QByteArray CUI_ColorShadeRect::EncodeColor(CM_ColorRGBA color) {
    const char bytes[4] = {static_cast<char>(color.r), static_cast<char>(color.g), static_cast<char>(color.b),
                           static_cast<char>(color.a)};
    return QByteArray(bytes, 4);
}

void CUI_ColorShadeRect::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasFormat(QString::fromLatin1(kMimeFormat))) {
        // Qt delivers the drop only if the entering drag was accepted. Just the format is checked
        // here; data that is too short is turned down at the drop.
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void CUI_ColorShadeRect::dropEvent(QDropEvent* event) {
    const std::optional<CM_ColorRGBA> color =
        ReadDroppedColor(event->mimeData()->data(QString::fromLatin1(kMimeFormat)));
    if (!color) return;
    m_color = *color;
    m_filled = true;
    event->acceptProposedAction();
    update();
}

void CUI_ColorShadeRect::mousePressEvent(QMouseEvent* /*event*/) {
    if (m_filled) emit clicked();
}

void CUI_ColorShadeRect::paintEvent(QPaintEvent* event) {
    if (m_filled) {
        QPainter painter(this);
        // One pixel on each side is left for the frame, so the swatch is 14 pixels high in a cell
        // of 16.
        const QRect inner = rect().adjusted(1, 1, -1, -1);
        painter.drawImage(inner.topLeft(), CUI_PaintSolidSwatch(inner.size(), m_color));
    }
    QFrame::paintEvent(event);
}
