#include "dopesheet/DS_SLTListBoxItem.h"

#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>

namespace {

constexpr int kCheckCentreX = 17;  // the check box is centred in the check area
constexpr int kCheckCentreY = 12;
constexpr int kNameMargin = 2;

}  // namespace

DS_SLTListBoxItem::DS_SLTListBoxItem(QListWidget* list, const DS_LightTableKey& key)
    : QListWidgetItem(list), m_key(key) {
    setSizeHint({kWidth, kHeight});
}

void DS_SLTListBoxItem::Paint(QPainter& painter, const QRect& rect, const DS_LightTableEntry& entry,
                              const QPixmap& overlayIcon, const QPixmap& underlayIcon) const {
    const QListWidget* list = listWidget();
    if (list == nullptr) return;
    painter.save();
    painter.translate(rect.topLeft());
    QStyle* style = list->style();
    QStyleOption frame;
    frame.palette = list->palette();
    frame.rect = QRect(QPoint(1, 1), QPoint(33, 23));
    style->drawPrimitive(QStyle::PE_Frame, &frame, &painter, list);
    QStyleOptionButton box;
    static const QSize boxSize = QCheckBox().sizeHint();
    box.rect = QRect(QPoint(kCheckCentreX - boxSize.width() / 2, kCheckCentreY - boxSize.height() / 2), boxSize);
    box.state = QStyle::State_Enabled | (entry.visible != 0 ? QStyle::State_On : QStyle::State_Off);
    box.palette = list->palette();
    style->drawControl(QStyle::CE_CheckBox, &box, &painter, list);
    frame.rect = QRect(QPoint(36, 1), QPoint(68, 23));
    style->drawPrimitive(QStyle::PE_Frame, &frame, &painter, list);
    const QPixmap& icon = entry.overlay != 0 ? overlayIcon : underlayIcon;
    if (!icon.isNull()) {
        const QRect at(QPoint(0, 0), icon.size());
        painter.drawPixmap(at.translated(kSwitchArea.center() - at.center()), icon);
    }
    frame.rect = kPictureFrame;
    style->drawPrimitive(QStyle::PE_FrameGroupBox, &frame, &painter, list);
    const QRect picture(QPoint(0, 0), entry.picture.size());
    painter.drawPixmap(picture.translated(kPictureArea.center() - picture.center()), entry.picture);
    frame.rect = kNameArea;
    style->drawPrimitive(QStyle::PE_Frame, &frame, &painter, list);
    const QFontMetrics metrics(list->font());
    const QRect name = kNameArea.adjusted(kNameMargin, 0, -kNameMargin, 0);
    const bool fits = metrics.horizontalAdvance(entry.name) <= name.width();
    style->drawItemText(&painter, name, (fits ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter, list->palette(),
                        true, metrics.elidedText(entry.name, Qt::ElideRight, name.width()));
    painter.restore();
}
