#include "gui/UI_MultipleListViewItem.h"

#include "gui/IconView.h"
#include "gui/IconViewItem.h"
#include "gui/ListView.h"
#include "gui/ListViewItem.h"
#include "gui/UI_MultipleListView.h"

#include <QtGui/QIcon>

UI_MultipleListViewItem::UI_MultipleListViewItem(UI_MultipleListView* owner) : m_owner(owner) {
    m_iconItem = new IconViewItem(owner != nullptr ? owner->GetIconView() : nullptr, this);
    m_listItem = new ListViewItem(owner != nullptr ? owner->GetListView() : nullptr, this);
}

UI_MultipleListViewItem::~UI_MultipleListViewItem() {
    delete m_iconItem;
    delete m_listItem;
}

void UI_MultipleListViewItem::setText(int column, const QString& text) {
    if (column < 0) return;
    if (column == 0) m_iconItem->setText(text);
    if (auto* view = dynamic_cast<ListView*>(m_listItem->treeWidget()))
        m_listItem->setTextAlignment(column, view->ColumnAlignment(column));
    m_listItem->setText(column, text);
}

QString UI_MultipleListViewItem::text(int column) const { return m_listItem->text(column); }

void UI_MultipleListViewItem::setPixmaps(const QPixmap& small, const QPixmap& large) {
    m_small = small.copy();
    m_large = large.copy();
    updateIcon();
    m_listItem->setIcon(0, QIcon(m_small));
}

void UI_MultipleListViewItem::updateIcon() {
    const bool large = m_owner != nullptr && m_owner->mode() == UI_MultipleListView::LargeIconMode;
    m_iconItem->setIcon(QIcon(large ? m_large : m_small));
}

void UI_MultipleListViewItem::setDragEnabled(bool enabled) {
    m_iconItem->setFlags(enabled ? m_iconItem->flags() | Qt::ItemIsDragEnabled
                                 : m_iconItem->flags() & ~Qt::ItemIsDragEnabled);
    m_listItem->SetDragEnabled(enabled);
}

void UI_MultipleListViewItem::setRenameEnabled(int column, bool enabled) {
    if (column == 0)
        m_iconItem->setFlags(enabled ? m_iconItem->flags() | Qt::ItemIsEditable
                                     : m_iconItem->flags() & ~Qt::ItemIsEditable);
    m_listItem->SetRenameEnabled(column, enabled);
}

void UI_MultipleListViewItem::startRename(int column) {
    if (m_owner == nullptr) return;
    switch (m_owner->mode()) {
    case UI_MultipleListView::LargeIconMode:
    case UI_MultipleListView::SmallListMode:
        if (column == 0) m_owner->GetIconView()->StartRename(m_iconItem);
        break;
    case UI_MultipleListView::DetailsMode:
        m_owner->GetListView()->StartRename(m_listItem, column);
        break;
    }
}

int UI_MultipleListViewItem::compare(const UI_MultipleListViewItem* other, int column, bool ascending) const {
    if (m_owner == nullptr || other == nullptr) return 0;
    switch (m_owner->mode()) {
    case UI_MultipleListView::LargeIconMode:
    case UI_MultipleListView::SmallListMode:
        return QString::localeAwareCompare(m_iconItem->text(), other->m_iconItem->text());
    case UI_MultipleListView::DetailsMode:
        return QString::localeAwareCompare(m_listItem->key(column, ascending), other->m_listItem->key(column, ascending));
    }
    return 0;
}
