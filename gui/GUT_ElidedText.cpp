/*
 * Draws text that may be too wide for its cell, and measures a check box. Both drawing functions
 * share one layout and differ only in the callback that puts the text on the painter.
 */
#include "gui/GUT_ElidedText.h"

#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QStyle>

#include <functional>

namespace {

const QString kEllipsis = QStringLiteral("...");

// The layout shared by both forms; draw gets a rectangle, its alignment and a text.
void DrawElided(QPainter& painter, const QRect& rect, const QString& text,
                const std::function<void(const QRect&, int, const QString&)>& draw) {
    if (text.isEmpty()) return;
    // Measured with the painter's current font, so the font must be set before the call.
    const QRect needed = painter.boundingRect(rect, Qt::AlignCenter, text);
    if (needed.width() <= rect.width()) {
        draw(rect, Qt::AlignCenter, text);
        return;
    }
    draw(rect, Qt::AlignRight | Qt::AlignVCenter, kEllipsis);
    QRect rest = rect;
    // The right edge moves left by the width of the dots: a cell from 0 to 99 with dots 12 wide
    // leaves 0 to 87, so text and dots do not overlap.
    rest.setRight(rect.right() - painter.boundingRect(rect, Qt::AlignRight | Qt::AlignVCenter, kEllipsis).width());
    draw(rest, Qt::AlignLeft | Qt::AlignVCenter, text);
}

}  // namespace

void GUT_DrawElidedText(QPainter& painter, const QRect& rect, const QString& text) {
    DrawElided(painter, rect, text, [&painter](const QRect& r, int flags, const QString& t) { painter.drawText(r, flags, t); });
}

void GUT_DrawElidedItemText(const QStyle& style, QPainter& painter, const QRect& rect, const QPalette& palette,
                            bool enabled, const QString& text) {
    DrawElided(painter, rect, text, [&](const QRect& r, int flags, const QString& t) {
        style.drawItemText(&painter, r, flags, palette, enabled, t);
    });
}

QSize GUT_GetCheckBoxSize() {
    static QSize measured;
    // A default QSize is invalid, which makes the first call measure; a 0 by 0 result is not kept
    // but measured again next time.
    if (!measured.isValid() || measured == QSize(0, 0)) {
        const QCheckBox box;
        measured = box.sizeHint();
    }
    return measured;
}
