/*
 * Holds a list entry's state and centres its check box vertically.
 */
#include "dopesheet/DS_ElementListItem.h"

#include <QtWidgets/QCheckBox>

DS_ElementListItem::DS_ElementListItem(std::int32_t index, const QString& name, bool shown)
    : m_index(index), m_name(name), m_shown(shown) {}

QRect DS_ElementListItem::CheckBoxRect(int itemHeight) {
    // Measured on the first call, so a QApplication must already exist.
    static const QSize size = QCheckBox().sizeHint();
    return {kCheckBoxLeft, (itemHeight - size.height()) / 2, size.width(), size.height()};
}
