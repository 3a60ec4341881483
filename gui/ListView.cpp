#include "gui/ListView.h"

#include "gui/ListViewItem.h"
#include "gui/UI_MultipleListView.h"
#include "gui/detail/renameKeys.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QDrag>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHeaderView>

ListView::ListView(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setDragEnabled(true);
    setSortingEnabled(true);
    sortByColumn(0, Qt::AscendingOrder);

    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (m_renaming && item != nullptr) emit itemRenamed(item, column, item->text(column));
    });
}

int ListView::AddColumn(const QString& label, int width) {
    const int column = m_addedColumns++;
    if (columnCount() < column + 1) setColumnCount(column + 1);
    headerItem()->setText(column, label);
    if (width >= 0) setColumnWidth(column, width);
    return column;
}

void ListView::SetColumnAlignment(int column, Qt::Alignment alignment) {
    if (column < 0) return;
    m_alignments[column] = alignment;
    for (int i = 0; i < topLevelItemCount(); ++i) topLevelItem(i)->setTextAlignment(column, alignment);
}

Qt::Alignment ListView::ColumnAlignment(int column) const {
    const auto found = m_alignments.find(column);
    return found == m_alignments.end() ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter) : found->second;
}

void ListView::StartRename(QTreeWidgetItem* row, int column) {
    if (row == nullptr || row->treeWidget() != this) return;
    editItem(row, column);
}

void ListView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTreeWidget::closeEditor(editor, hint);
    m_renaming = false;
}

bool ListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const auto* row = dynamic_cast<const ListViewItem*>(itemFromIndex(index));
    if (row != nullptr && !row->IsRenameEnabled(index.column())) return false;
    const bool opened = QTreeWidget::edit(index, trigger, event);
    if (opened && state() == QAbstractItemView::EditingState) m_renaming = true;
    return opened;
}

bool ListView::event(QEvent* event) {
    if (takesReturnOverride(event, m_renaming)) return true;
    return QTreeWidget::event(event);
}

void ListView::mousePressEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    QTreeWidgetItem* item = itemAt(position);
    const int column = columnAt(position.x());
    const QPoint global = event->globalPosition().toPoint();
    if (event->button() == Qt::RightButton) emit rightButtonPressed(item, global, column);
    emit mouseButtonPressed(static_cast<int>(event->button()), item, global, column);
    QTreeWidget::mousePressEvent(event);
}

void ListView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) emit returnPressed(currentItem());
    QTreeWidget::keyPressEvent(event);
    if (m_renaming && isReturnOrEnter(event)) event->accept();
}

void ListView::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint position = event->pos() - viewport()->pos();
    emit contextMenuRequested(itemAt(position), event->globalPos(), columnAt(position.x()));
    QTreeWidget::contextMenuEvent(event);
}

void ListView::startDrag(Qt::DropActions supportedActions) {
    auto* owner = qobject_cast<UI_MultipleListView*>(parentWidget());
    if (owner == nullptr) return;
    if (QDrag* drag = owner->dragObject()) drag->exec(supportedActions);
}
