#pragma once
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>

class QPainter;
class QPalette;
class QStyle;

// Draws a text in a cell: centred when it fits, otherwise left-aligned and cut short of a
// right-aligned "..." (vertically centred either way). An empty text draws nothing.
void GUT_DrawElidedText(QPainter& painter, const QRect& rect, const QString& text);
// The same through the style's item-text drawing, with the palette and enabled state.
void GUT_DrawElidedItemText(const QStyle& style, QPainter& painter, const QRect& rect, const QPalette& palette,
                            bool enabled, const QString& text);
// The preferred size of a default check box, measured once.
[[nodiscard]] QSize GUT_GetCheckBoxSize();
// The same, under the name the timeline's row check box asks for.
[[nodiscard]] inline QSize CheckBoxSizeHint() { return GUT_GetCheckBoxSize(); }
