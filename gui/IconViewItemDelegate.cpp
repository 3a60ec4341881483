#include "gui/IconViewItemDelegate.h"

IconViewItemDelegate::IconViewItemDelegate(QObject* parent) : QItemDelegate(parent) {}

QSize IconViewItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QVariant hint = index.data(Qt::SizeHintRole);
    if (hint.isValid()) return hint.toSize();
    const QStyleOptionViewItem options = setOptions(index, option);
    QRect decoration = rect(options, index, Qt::DecorationRole);
    const QVariant checkState = index.data(Qt::CheckStateRole);
    QRect check = checkState.isValid() ? doCheck(options, options.rect, checkState) : QRect();
    QRect text;
    doLayout(options, &check, &decoration, &text, true);
    return (decoration | check).size();
}

void IconViewItemDelegate::drawDisplay(QPainter*, const QStyleOptionViewItem&, const QRect&, const QString&) const {}
