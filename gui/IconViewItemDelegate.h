#pragma once
#include <QtWidgets/QItemDelegate>

// Delegate of the icon view: entries show their pictures (and check boxes) only, never their
// texts, and are sized without them.
class IconViewItemDelegate : public QItemDelegate {
    Q_OBJECT
public:
    explicit IconViewItemDelegate(QObject* parent);

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void drawDisplay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                     const QString& text) const override;
};
