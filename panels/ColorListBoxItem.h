#pragma once
#include <QtWidgets/QStyledItemDelegate>

class CUI_ColorListBox;

// The painting of one row of a colour list: swatch, separator and name, or a bare swatch in
// the grid. Rows are 16 pixels high; grid cells 16 pixels wide, named rows as wide as the list.
class ColorListBoxItem : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kHeight = 16;
    static constexpr int kGridWidth = 16;
    static constexpr int kNameLeft = 18;   // the name starts here, past the swatch and separator
    static constexpr int kSeparator = 15;  // the column of the line between swatch and name

    explicit ColorListBoxItem(CUI_ColorListBox* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    CUI_ColorListBox* m_list = nullptr;
};
