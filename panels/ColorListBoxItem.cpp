/*
 * Paints one row of a colour list, asking the list itself for the entry and version behind the row
 * instead of reading the model's data. The list's show-names setting decides both the size a row
 * asks for and which of two layouts is painted. Painting goes from back to front: highlight,
 * current-row frame, swatch, text and last the black lines, which overlay the edges of what is
 * there. A row without an entry is left unpainted.
 */
#include "panels/ColorListBoxItem.h"

#include "panels/CUI_ColorListBox.h"
#include "panels/CUI_SwatchPainter.h"

#include "color/CM_BaseColorObj.h"
#include "color/CM_PaletteList.h"

#include "platform/UT_QtString.h"

#include <QtGui/QPainter>

namespace color_list_item {

constexpr int kSwatchWidth = 15;    // columns 0 to 14 of a named row
constexpr int kSelectionFrame = 3;  // pixels of highlight around a selected grid swatch
constexpr int kNameTextFlags = Qt::AlignLeft | Qt::TextSingleLine;

}  // namespace color_list_item

ColorListBoxItem::ColorListBoxItem(CUI_ColorListBox* list) : QStyledItemDelegate(list), m_list(list) {}

QSize ColorListBoxItem::sizeHint(const QStyleOptionViewItem& /*option*/, const QModelIndex& /*index*/) const {
    return {m_list->GetShowNames() ? m_list->viewport()->width() : kGridWidth, kHeight};
}

void ColorListBoxItem::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    UT_UniqueId version;
    CM_BaseColorObj* entry = m_list->FindRowColor(index.row(), version);
    if (entry == nullptr) return;
    const CM_FoundColor found{entry, version};
    const QRect cell = option.rect;
    // The cell's last pixel row is kept free for the shadow line: a cell 16 high leaves 15 rows
    // for the content.
    QRect r(cell.left(), cell.top(), cell.width(), cell.height() - 1);
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const bool names = m_list->GetShowNames();
    painter->save();
    if (names) {
        if (selected) painter->fillRect(r, option.palette.highlight());
        if (index.row() == m_list->currentRow()) {
            painter->setPen(option.palette.color(QPalette::Text));
            // With a one pixel pen drawRect covers one pixel more than the rectangle's width and
            // height, hence the cut at right and bottom.
            painter->drawRect(r.adjusted(0, 0, -1, -1));
        }
        CUI_SwatchPainter(QRect(r.left(), r.top(), color_list_item::kSwatchWidth, r.height()), *painter, found, false);
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QRect(QPoint(r.left() + kNameLeft, r.top()), QPoint(r.right() + kNameLeft, r.bottom())),
                          color_list_item::kNameTextFlags, UT_QStringFromWString(entry->GetName()));
    } else {
        QRect swatch = r;
        if (selected) {
            painter->fillRect(r, option.palette.highlight());
            // An area of 16 by 15 leaves a swatch of 10 by 9, with the highlight showing around
            // it.
            swatch = r.adjusted(color_list_item::kSelectionFrame, color_list_item::kSelectionFrame,
                                -color_list_item::kSelectionFrame, -color_list_item::kSelectionFrame);
        }
        CUI_SwatchPainter(swatch, *painter, found, false);
    }
    // A shadow line under and right of the cell, and with names the separator.
    painter->setPen(QColor(0, 0, 0, 255));
    painter->drawLine(r.left(), r.bottom() + 1, r.right(), r.bottom() + 1);
    painter->drawLine(r.right(), r.bottom() + 1, r.right(), r.top());
    // The swatch covers columns 0 to 14, so this line at column 15 touches it without covering it.
    if (names) painter->drawLine(r.left() + kSeparator, r.top(), r.left() + kSeparator, r.bottom() + 1);
    painter->restore();
}
