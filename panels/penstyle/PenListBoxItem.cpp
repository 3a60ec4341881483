/*
 * Paints one pen per row, in columns whose positions all derive from the row rectangle. For each
 * row, paint asks the list box for the pen, so the delegate holds no pen data of its own, only the
 * two pictures. The order of drawing matters: the highlight goes under everything, the grid lines
 * over everything.
 */
#include "panels/penstyle/PenListBoxItem.h"

#include "panels/penstyle/CPenSizeListBox.h"

#include "drawing/CPenStyle.h"
#include "drawing/GR_PenStyleManager.h"
#include "gui/GUT_PenPreviewPainter.h"

#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"

#include <QtGui/QPainter>

namespace {

// Equal channels give 0x00AAAAAA, so the order of red and blue makes no difference.
constexpr std::uint32_t kSampleGrey = 170 | (170 << 8) | (170 << 16);
const QColor kGridGrey(128, 128, 128);
constexpr int kNameIndent = 10;

QPixmap PenListPicture(const char16_t* name) { return QPixmap(UT_QStringFromWString(UT_GetResourcePath(name))); }

// The rectangle from column left to column right, inclusive, over the given rows.
QRect Columns(int left, int right, int top, int bottom) { return QRect(QPoint(left, top), QPoint(right, bottom)); }

}  // namespace

// Column edges are inclusive, and each column from the minimum to the eraser starts one pixel
// after the last ends. For a row from 0 to 299 with height 16: preview 4 to 35, minimum 40 to 64,
// maximum 65 to 89, smoothing 90 to 114, name 115 to 263, brush 264 to 279, eraser 280 to 295. The
// name takes up the slack, and at this height a row of 151 pixels or fewer leaves it none.
PenListBoxItem::Layout PenListBoxItem::ComputeLayout(const QRect& row) {
    const int l = row.left();
    const int r = row.right();
    const int h = row.height();
    const int top = row.top();
    const int bottom = row.bottom();
    Layout layout;
    // Twice the row height, so it reaches into the neighbouring rows: a row from 32 to 47 gets a
    // preview from 24 to 55.
    layout.preview = Columns(l + 4, l + 2 * h + 3, top - h / 2, bottom + h / 2);
    layout.minimum = Columns(l + 2 * h + 8, l + 2 * h + 32, top, bottom);
    layout.maximum = Columns(l + 2 * h + 33, l + 2 * h + 57, top, bottom);
    layout.smoothing = Columns(l + 2 * h + 58, l + 2 * h + 82, top, bottom);
    layout.name = Columns(l + 2 * h + 83, r - 2 * h - 4, top, bottom);
    layout.brush = Columns(r - 2 * h - 3, r - h - 4, top, bottom);
    layout.eraser = Columns(r - h - 3, r - 4, top, bottom);
    return layout;
}

// The pictures are loaded once per delegate; a file that cannot be loaded leaves a null pixmap,
// which paint skips.
PenListBoxItem::PenListBoxItem(CPenSizeListBox* list)
    : QStyledItemDelegate(list),
      m_list(list),
      m_brush(PenListPicture(u"icons/brush_penstyle.png")),
      m_eraser(PenListPicture(u"icons/eraser_penstyle.png")) {}

QSize PenListBoxItem::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& /*index*/) const {
    return {option.rect.width(), kRowHeight};
}

void PenListBoxItem::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const CPenStyle* pen = m_list != nullptr ? m_list->GetPen(index.row()) : nullptr;
    // Returning before save() keeps the save and restore calls paired.
    if (pen == nullptr) return;
    const QRect row = option.rect;
    const Layout layout = ComputeLayout(row);
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    painter->save();
    if (selected) painter->fillRect(row, option.palette.brush(QPalette::Highlight));
    const QColor text = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    if ((option.state & QStyle::State_HasFocus) != 0) {
        painter->setPen(text);
        // An outline drawn with a one-pixel pen extends one pixel past its rectangle to the right
        // and below, hence the reduction.
        painter->drawRect(row.adjusted(0, 0, -1, -1));
    }
    GUT_PenPreviewPainter(pen).Draw(*painter, layout.preview, kSampleGrey, kSampleGrey);
    // Needed here too, since the focus branch above may not have run.
    painter->setPen(text);
    painter->drawText(layout.minimum, Qt::AlignCenter, QString::number(pen->GetSizeInUse()));
    painter->drawText(layout.maximum, Qt::AlignCenter, QString::number(pen->GetMaximumSize()));
    painter->drawText(layout.smoothing, Qt::AlignCenter, QString::number(pen->GetSmoothing()));
    painter->drawText(layout.name.adjusted(kNameIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      UT_QStringFromWString(pen->GetName()));
    const GR_PenStyleManager& manager = GR_PenStyleManager::Instance();
    // The two tests are independent, so one row can show both pictures.
    if (manager.IsFirstPen(*pen) && !m_brush.isNull()) painter->drawPixmap(layout.brush, m_brush);
    if (manager.IsSecondPen(*pen) && !m_eraser.isNull()) painter->drawPixmap(layout.eraser, m_eraser);
    painter->setPen(kGridGrey);
    painter->drawLine(row.topLeft(), row.bottomLeft());
    painter->drawLine(row.bottomLeft(), row.bottomRight());
    painter->drawLine(row.topRight(), row.bottomRight());
    // The eraser column gets no line of its own; the row's right edge closes it.
    for (const QRect& column : {layout.minimum, layout.maximum, layout.smoothing, layout.name, layout.brush})
        painter->drawLine(column.topRight(), column.bottomRight());
    painter->restore();
}
