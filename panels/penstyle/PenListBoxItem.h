#pragma once
#include <QtCore/QRect>
#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

class CPenSizeListBox;

// Paints the rows of the pen list: the pen's sample in grey, its effective minimum, maximum
// and smoothness in three number columns, its name, and the brush or eraser picture when the
// pen manager uses the pen for one of them, between grey grid lines. Rows are 16 pixels high.
// Owned by its list box.
class PenListBoxItem : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 16;

    // The columns of a row from left edge L to right edge R (inclusive) of height h.
    struct Layout {
        QRect preview;   // L + 4 .. L + 2h + 3, h / 2 beyond the row above and below
        QRect minimum;   // L + 2h + 8 .. L + 2h + 32
        QRect maximum;   // L + 2h + 33 .. L + 2h + 57
        QRect smoothing; // L + 2h + 58 .. L + 2h + 82
        QRect name;      // L + 2h + 83 .. R - 2h - 4
        QRect brush;     // R - 2h - 3 .. R - h - 4
        QRect eraser;    // R - h - 3 .. R - 4
    };
    [[nodiscard]] static Layout ComputeLayout(const QRect& row);

    explicit PenListBoxItem(CPenSizeListBox* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    CPenSizeListBox* m_list = nullptr;  // our parent
    QPixmap m_brush;
    QPixmap m_eraser;
};
