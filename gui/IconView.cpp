#include "gui/IconView.h"

#include "gui/UI_MultipleListView.h"
#include "gui/detail/renameKeys.h"
#include "platform/GUT_CmdUI.h"

#include <QtCore/QTimer>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>

namespace {

bool canSelectMany(QAbstractItemView::SelectionMode mode) {
    return mode == QAbstractItemView::MultiSelection || mode == QAbstractItemView::ExtendedSelection ||
           mode == QAbstractItemView::ContiguousSelection;
}

}  // namespace

IconView::IconView(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemChanged, this, &IconView::onItemChange);
    connect(model(), &QAbstractItemModel::rowsInserted, this, &IconView::onAddItem);
}

void IconView::selectAll() {
    if (canSelectMany(selectionMode())) QListWidget::selectAll();
}

void IconView::updateSelectAll(GUT_CmdUI* cmdUI) {
    if (cmdUI != nullptr) cmdUI->Enable(canSelectMany(selectionMode()));
}

QListWidgetItem* IconView::SingleSelectedItem() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.size() == 1 ? selected.front() : nullptr;
}

void IconView::OnStartRename() { StartRename(SingleSelectedItem()); }

void IconView::StartRename(QListWidgetItem* item) {
    if (item == nullptr || item->listWidget() != this) return;
    m_renaming = true;
    editItem(item);
    if (state() != QAbstractItemView::EditingState) m_renaming = false;  // the entry may not be renamed
}

void IconView::onItemChange(QListWidgetItem* item) {
    if (item != nullptr) emit itemRenamed(item, item->text());
}

void IconView::onAddItem(const QModelIndex&, int, int) {}

void IconView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    m_renaming = false;
    QListWidget::closeEditor(editor, hint);
}

bool IconView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (trigger == QAbstractItemView::EditKeyPressed) m_renaming = true;
    const bool opened = QListWidget::edit(index, trigger, event);
    if (trigger == QAbstractItemView::EditKeyPressed && state() != QAbstractItemView::EditingState)
        m_renaming = false;
    return opened;
}

bool IconView::event(QEvent* event) {
    if (takesReturnOverride(event, m_renaming)) return true;
    const bool handled = QListWidget::event(event);
    m_remembered = SingleSelectedItem();
    return handled;
}

bool IconView::viewportEvent(QEvent* event) {
    const bool handled = QListWidget::viewportEvent(event);
    m_remembered = SingleSelectedItem();
    return handled;
}

void IconView::mousePressEvent(QMouseEvent* event) {
    QListWidgetItem* current = currentItem();
    const QPoint global = event->globalPosition().toPoint();
    if (event->button() == Qt::RightButton) emit rightButtonPressed(current, global);
    emit mouseButtonPressed(static_cast<int>(event->button()), current, global);
    QListWidgetItem* pressedItem = itemAt(event->position().toPoint());
    QListWidgetItem* before = m_remembered;
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && pressedItem != nullptr && SingleSelectedItem() != nullptr)
        m_renamePending = pressedItem == before;
}

void IconView::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || itemAt(event->position().toPoint()) == nullptr) return;
    if (SingleSelectedItem() == nullptr || !m_renamePending) return;
    m_renamePending = false;
    QTimer::singleShot(kSlowClickRenameDelayMs, this, &IconView::OnStartRename);
}

void IconView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return) emit returnPressed(currentItem());
    QListWidget::keyPressEvent(event);
    if (m_renaming && isReturnOrEnter(event)) event->accept();
}

void IconView::contextMenuEvent(QContextMenuEvent* event) {
    emit contextMenuRequested(currentItem(), event->globalPos());
    QListWidget::contextMenuEvent(event);
}

void IconView::startDrag(Qt::DropActions supportedActions) {
    if (auto* owner = qobject_cast<UI_MultipleListView*>(parentWidget())) owner->startDrag(supportedActions);
}
