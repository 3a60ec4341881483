#include "gui/IconViewItem.h"

IconViewItem::IconViewItem(QListWidget* view, UI_MultipleListViewItem* owner)
    : QListWidgetItem(nullptr, QListWidgetItem::UserType), m_owner(owner) {
    setFlags(flags() & ~(Qt::ItemIsEditable | Qt::ItemIsDragEnabled));  // both are allowed per item later
    if (view != nullptr) view->addItem(this);
}
