#include "gui/ListViewItem.h"

#include "gui/UI_MultipleListViewItem.h"

#include <QtWidgets/QHeaderView>

#include <algorithm>

ListViewItem::ListViewItem(QTreeWidget* view, UI_MultipleListViewItem* owner)
    : QTreeWidgetItem(kKind), m_owner(owner) {
    setFlags(flags() & ~(Qt::ItemIsEditable | Qt::ItemIsDragEnabled));  // both are allowed per item later
    if (view != nullptr) view->addTopLevelItem(this);
}

UI_MultipleListViewItem* ListViewItem::OwnerOf(const QTreeWidgetItem* row) {
    if (row == nullptr || row->type() != kKind) return nullptr;
    return static_cast<const ListViewItem*>(row)->m_owner;
}

void ListViewItem::SetRenameEnabled(int column, bool enabled) {
    if (column < 0) return;
    if (static_cast<std::size_t>(column) >= m_renameEnabled.size()) m_renameEnabled.resize(column + 1, false);
    m_renameEnabled[column] = enabled;
    const bool any = std::find(m_renameEnabled.begin(), m_renameEnabled.end(), true) != m_renameEnabled.end();
    setFlags(any ? flags() | Qt::ItemIsEditable : flags() & ~Qt::ItemIsEditable);
}

bool ListViewItem::IsRenameEnabled(int column) const {
    return column >= 0 && static_cast<std::size_t>(column) < m_renameEnabled.size() && m_renameEnabled[column];
}

void ListViewItem::SetDragEnabled(bool enabled) {
    setFlags(enabled ? flags() | Qt::ItemIsDragEnabled : flags() & ~Qt::ItemIsDragEnabled);
}

bool ListViewItem::IsDragEnabled() const { return flags().testFlag(Qt::ItemIsDragEnabled); }

void ListViewItem::SetSortKey(int column, const QString& key) { m_sortKeys[column] = key; }

QString ListViewItem::key(int column, bool) const {
    const auto found = m_sortKeys.find(column);
    return found == m_sortKeys.end() ? text(column) : found->second;
}

bool ListViewItem::operator<(const QTreeWidgetItem& other) const {
    const UI_MultipleListViewItem* otherOwner = OwnerOf(&other);
    if (m_owner == nullptr || otherOwner == nullptr) return false;
    const QTreeWidget* view = treeWidget();
    const int column = view != nullptr ? view->sortColumn() : 0;
    const bool ascending = view == nullptr || view->header()->sortIndicatorOrder() == Qt::AscendingOrder;
    return m_owner->compare(otherOwner, column, ascending) < 0;
}
