/*
 * Keeps an icon view and a list view in step behind one interface and one set of signals. Each
 * UI_MultipleListViewItem has an entry in both views; ownerOf leads from an entry back to the
 * item, and GetIconItem and GetListItem lead the other way. Signals from either view run through
 * the on... slots, which replace the entry by its owner before emitting. Changes to the current
 * item, selection or name are applied to both views, while questions about position go to the view
 * that m_mode shows. Row numbers are those of the icon view in every mode.
 */
#include "gui/UI_MultipleListView.h"

#include "gui/IconView.h"
#include "gui/IconViewItem.h"
#include "gui/IconViewItemDelegate.h"
#include "gui/ListView.h"
#include "gui/ListViewItem.h"
#include "gui/UI_MultipleListViewItem.h"
#include "platform/UT_Config.h"

#include <QtGui/QCursor>
#include <QtWidgets/QScrollBar>

namespace {

// Configuration numbers of the large pictures' width and height, and their value without a
// configuration.
constexpr int kLargeIconWidthId = 22;
constexpr int kLargeIconHeightId = 23;
constexpr int kDefaultLargeIconSide = 80;
// The large-icon grid leaves this much room around each picture.
constexpr double kLargeIconGridFactor = 1.05;
constexpr int kSmallIconSide = 20;

// Without a configuration object both sides become 80, so the pictures are square.
int configNumber(int id) {
    const UT_Config* config = UT_Config::Instance();
    return config != nullptr ? config->GetInt(id) : kDefaultLargeIconSide;
}

// The cast gives null both for a null entry and for one that is not an IconViewItem, so callers
// can pass on whatever the view hands them.
UI_MultipleListViewItem* ownerOf(QListWidgetItem* item) {
    const auto* iconItem = dynamic_cast<IconViewItem*>(item);
    return iconItem != nullptr ? iconItem->GetOwner() : nullptr;
}

UI_MultipleListViewItem* ownerOf(QTreeWidgetItem* row) { return ListViewItem::OwnerOf(row); }

}  // namespace

UI_MultipleListView::UI_MultipleListView(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : QStackedWidget(parent) {
    // Registration lets the item pointer travel through queued connections and QVariant.
    qRegisterMetaType<UI_MultipleListViewItem*>("UI_MultipleListViewItem*");
    setObjectName(name);
    if (flags != Qt::WindowFlags()) setWindowFlags(flags);
    m_iconView = new IconView(this);
    m_listView = new ListView(this);
    m_listView->setObjectName(QStringLiteral("list view"));
    m_iconView->setFrameStyle(QFrame::NoFrame);
    m_listView->setFrameStyle(QFrame::NoFrame);
    addWidget(m_iconView);
    addWidget(m_listView);
    // Needs both views to exist already. m_mode is still -1 here, so the early return in setMode
    // does not apply and the small list layout is really set up; the modeChanged it emits comes
    // before anyone outside can have connected.
    setMode(SmallListMode);
    m_iconView->setResizeMode(QListView::Adjust);
    m_iconView->setMovement(QListView::Static);
    // Must follow setMovement, because Static movement switches dragging off in QListView.
    m_iconView->setDragEnabled(true);
    m_iconView->setDropIndicatorShown(true);
    m_iconView->setTextElideMode(Qt::ElideRight);
    m_iconView->setEditTriggers(QAbstractItemView::EditKeyPressed);
    m_iconView->setItemDelegate(new IconViewItemDelegate(m_iconView));
    Connect();
}

// Deletes the items while both views still exist. The views are children and go later, in the base
// class destructor, when this class's members can no longer be used.
UI_MultipleListView::~UI_MultipleListView() { clear(); }

// Connects both views for good, not just the visible one, so a change made in the hidden view is
// announced as well. Where several slots hang on one signal, the order of the connect calls is the
// order of the announcements: a click in the icon view emits selectionChanged(item) before
// clicked(item). The lambdas drop or add arguments where the tree's signals differ from the slots.
void UI_MultipleListView::Connect() {
    IconView* icons = m_iconView;
    ListView* rows = m_listView;
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(icons), static_cast<QAbstractItemView*>(rows)}) {
        connect(view->horizontalScrollBar(), &QScrollBar::sliderPressed, this,
                &UI_MultipleListView::horizontalSliderPressed);
        connect(view->horizontalScrollBar(), &QScrollBar::sliderReleased, this,
                &UI_MultipleListView::horizontalSliderReleased);
        connect(view->verticalScrollBar(), &QScrollBar::sliderPressed, this, &UI_MultipleListView::verticalSliderPressed);
        connect(view->verticalScrollBar(), &QScrollBar::sliderReleased, this,
                &UI_MultipleListView::verticalSliderReleased);
    }
    connect(icons, &QListWidget::itemSelectionChanged, this, qOverload<>(&UI_MultipleListView::selectionChanged));
    // The list view announces a selection change twice: once without an item and once with the
    // first selected row, or null when nothing is selected. The icon view sends only the plain
    // form here; its form with an item comes from itemClicked, so selecting by keyboard or by code
    // does not produce it.
    connect(rows, &QTreeWidget::itemSelectionChanged, this, [this, rows] {
        emit selectionChanged();
        onSelectionChanged(rows->selectedItems().value(0, nullptr));
    });
    connect(icons, &QAbstractItemView::viewportEntered, this, &UI_MultipleListView::onViewport);
    connect(rows, &QAbstractItemView::viewportEntered, this, &UI_MultipleListView::onViewport);

    using Self = UI_MultipleListView;
    connect(icons, &QListWidget::itemClicked, this, qOverload<QListWidgetItem*>(&Self::onSelectionChanged));
    connect(icons, &QListWidget::currentItemChanged, this,
            qOverload<QListWidgetItem*, QListWidgetItem*>(&Self::onCurrentChanged));
    connect(rows, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { onCurrentChanged(current); });
    connect(icons, &QListWidget::itemClicked, this, qOverload<QListWidgetItem*>(&Self::onClicked));
    connect(rows, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { onClicked(item); });
    connect(icons, &QListWidget::itemPressed, this, qOverload<QListWidgetItem*>(&Self::onPressed));
    connect(rows, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem* item, int) { onPressed(item); });
    connect(icons, &QListWidget::itemDoubleClicked, this, qOverload<QListWidgetItem*>(&Self::onDoubleClicked));
    connect(rows, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int column) { onDoubleClicked(item, QCursor::pos(), column); });
    connect(icons, &IconView::returnPressed, this, qOverload<QListWidgetItem*>(&Self::onReturnPressed));
    connect(rows, &ListView::returnPressed, this, qOverload<QTreeWidgetItem*>(&Self::onReturnPressed));
    connect(icons, &IconView::rightButtonPressed, this,
            qOverload<QListWidgetItem*, const QPoint&>(&Self::onRightButtonPressed));
    connect(rows, &ListView::rightButtonPressed, this,
            qOverload<QTreeWidgetItem*, const QPoint&, int>(&Self::onRightButtonPressed));
    connect(icons, &IconView::mouseButtonPressed, this,
            qOverload<int, QListWidgetItem*, const QPoint&>(&Self::onMouseButtonPressed));
    connect(rows, &ListView::mouseButtonPressed, this,
            qOverload<int, QTreeWidgetItem*, const QPoint&, int>(&Self::onMouseButtonPressed));
    connect(icons, &IconView::contextMenuRequested, this,
            qOverload<QListWidgetItem*, const QPoint&>(&Self::onContextMenuRequested));
    connect(rows, &ListView::contextMenuRequested, this,
            qOverload<QTreeWidgetItem*, const QPoint&, int>(&Self::onContextMenuRequested));
    connect(icons, &IconView::itemRenamed, this, qOverload<QListWidgetItem*, const QString&>(&Self::onItemRenamed));
    connect(rows, &ListView::itemRenamed, this, qOverload<QTreeWidgetItem*, int, const QString&>(&Self::onItemRenamed));
}

void UI_MultipleListView::setMode(Mode mode) {
    if (mode == m_mode) return;
    // Set before the layout is applied, so code reached from there, such as the items' updateIcon,
    // reads the new mode. A value outside the enum matches no case: the raised view stays as it
    // is, and only the number changes and is announced.
    m_mode = mode;
    switch (mode) {
    case DetailsMode:
        setCurrentWidget(m_listView);
        break;
    case SmallListMode:
        ApplySmallListLayout();
        break;
    case LargeIconMode:
        ApplyLargeIconLayout();
        break;
    }
    emit modeChanged(mode);
}

// Undoes everything ApplyLargeIconLayout sets, since both modes share one view. The view mode has
// to come first: QListView switches dragging and dropping on or off along with it, according to
// the movement, and with Static movement they would stay off without the two calls that follow.
void UI_MultipleListView::ApplySmallListLayout() {
    setCurrentWidget(m_iconView);
    m_iconView->setViewMode(QListView::ListMode);
    m_iconView->setDragEnabled(true);
    m_iconView->setAcceptDrops(true);
    m_iconView->setSpacing(1);
    m_iconView->setUniformItemSizes(false);
    // An empty size switches the grid off; otherwise the cells of the large pictures would remain.
    m_iconView->setGridSize(QSize(-1, -1));
    m_iconView->setIconSize(QSize(kSmallIconSide, kSmallIconSide));
    m_iconView->setLayoutMode(QListView::SinglePass);
    // Pictures are renewed only when their size changes, which m_iconMode remembers across details
    // mode. Going from small list to details and back skips the refresh; going from small list by
    // way of details to large icons does it once.
    if (m_iconMode != SmallListMode) {
        refreshIcons();
        m_iconMode = SmallListMode;
    }
}

void UI_MultipleListView::ApplyLargeIconLayout() {
    setCurrentWidget(m_iconView);
    // Read anew at each switch into this mode; a call of setMode with the mode already set returns
    // before it gets here.
    const int width = configNumber(kLargeIconWidthId);
    const int height = configNumber(kLargeIconHeightId);
    m_iconView->setViewMode(QListView::IconMode);
    m_iconView->setResizeMode(QListView::Adjust);
    m_iconView->setDragEnabled(true);
    m_iconView->setAcceptDrops(true);
    m_iconView->setSpacing(0);
    m_iconView->setUniformItemSizes(true);
    // The cast cuts off fractions: a side of 80 gives a cell of 84, and a side of 50 gives 52.
    m_iconView->setGridSize(QSize(static_cast<int>(width * kLargeIconGridFactor),
                                  static_cast<int>(height * kLargeIconGridFactor)));
    m_iconView->setIconSize(QSize(width, height));
    // Batched layout places the entries in portions, so a long list does not hold up the window
    // until all are placed.
    m_iconView->setLayoutMode(QListView::Batched);
    if (m_iconMode != LargeIconMode) {
        refreshIcons();
        m_iconMode = LargeIconMode;
    }
}

QWidget* UI_MultipleListView::viewport() const {
    // Every mode but the two icon modes falls to the list view, including values outside the enum;
    // currentItem and itemAt divide the modes in the same way.
    return m_mode == LargeIconMode || m_mode == SmallListMode ? m_iconView->viewport() : m_listView->viewport();
}

void UI_MultipleListView::clear() {
    // Relies on an item's destructor taking its entry out of the icon view: that lowers the count
    // and brings the next entry to row 0. An entry without an owner would stay at row 0 for ever,
    // so the loop stops there and leaves the rest to the steps below.
    while (m_iconView->count() > 0) {
        UI_MultipleListViewItem* owner = ownerOf(m_iconView->item(0));
        if (owner == nullptr) break;
        delete owner;
    }
    // Reaches items the first loop did not get to. Running from the last row up keeps the
    // remaining indexes valid while rows vanish; deleting a null owner does nothing.
    for (int i = m_listView->topLevelItemCount() - 1; i >= 0; --i)
        delete ListViewItem::OwnerOf(m_listView->topLevelItem(i));
    // Removes entries that have no owner and so were not deleted with an item.
    m_iconView->clear();
    m_listView->clear();
}

void UI_MultipleListView::clearSelection() {
    m_iconView->clearSelection();
    m_listView->clearSelection();
}

int UI_MultipleListView::count() const { return m_iconView->count(); }

UI_MultipleListViewItem* UI_MultipleListView::item(int row) const {
    if (row < 0 || row >= m_iconView->count()) return nullptr;
    return ownerOf(m_iconView->item(row));
}

int UI_MultipleListView::index(const UI_MultipleListViewItem* item) const {
    if (item == nullptr) return -1;
    // This row fits item() and count(), but need not be the item's position in the list view.
    return m_iconView->row(item->GetIconItem());
}

UI_MultipleListViewItem* UI_MultipleListView::currentItem() const {
    // If the icon view has no current entry, or one without an owner, the list view's current row
    // is used instead.
    if (m_mode == LargeIconMode || m_mode == SmallListMode)
        if (UI_MultipleListViewItem* owner = ownerOf(m_iconView->currentItem())) return owner;
    return ownerOf(m_listView->currentItem());
}

UI_MultipleListViewItem* UI_MultipleListView::itemAt(const QPoint& point) const {
    // No fallback to the other view here, because the point has a meaning in only one viewport.
    if (m_mode == LargeIconMode || m_mode == SmallListMode) return ownerOf(m_iconView->itemAt(point));
    return ownerOf(m_listView->itemAt(point));
}

// Null clears the current entry in both views. Each view reports its own change, so one call can
// emit currentChanged twice.
void UI_MultipleListView::setCurrentItem(UI_MultipleListViewItem* item) {
    m_iconView->setCurrentItem(item != nullptr ? item->GetIconItem() : nullptr);
    m_listView->setCurrentItem(item != nullptr ? item->GetListItem() : nullptr);
}

void UI_MultipleListView::setSelected(UI_MultipleListViewItem* item, bool selected) {
    if (item == nullptr) return;
    // Rows take a selection even from a view that allows none; such a view stays unselected.
    if (!selected || m_iconView->selectionMode() != QAbstractItemView::NoSelection)
        item->GetIconItem()->setSelected(selected);
    if (!selected || m_listView->selectionMode() != QAbstractItemView::NoSelection)
        item->GetListItem()->setSelected(selected);
}

void UI_MultipleListView::setSelectionMode(int code) {
    // The position in the table is the code, so the order must not change.
    static constexpr QAbstractItemView::SelectionMode kModes[] = {
        QAbstractItemView::SingleSelection, QAbstractItemView::MultiSelection,
        QAbstractItemView::ExtendedSelection, QAbstractItemView::NoSelection};
    if (code < 0 || code >= static_cast<int>(std::size(kModes))) return;
    m_iconView->setSelectionMode(kModes[code]);
    m_listView->setSelectionMode(kModes[code]);
}

UI_MultipleListViewItem* UI_MultipleListView::findItem(const QString& text, int column, Qt::MatchFlags flags) const {
    // Searches the list view in every mode, since it is the one with columns. Several matches are
    // cut down to the first one found.
    const QList<QTreeWidgetItem*> found = m_listView->findItems(text, flags, column);
    return found.isEmpty() ? nullptr : ownerOf(found.front());
}

int UI_MultipleListView::addColumn(const QString& label, int width) { return m_listView->AddColumn(label, width); }

void UI_MultipleListView::setColumnAlignment(int column, Qt::Alignment alignment) {
    m_listView->SetColumnAlignment(column, alignment);
}

void UI_MultipleListView::refreshIcons() {
    // Entries without an owner keep the picture they have.
    for (int i = 0; i < m_iconView->count(); ++i)
        if (UI_MultipleListViewItem* owner = ownerOf(m_iconView->item(i))) owner->updateIcon();
}

// Until a subclass overrides this and startDrag, a drag begun in either view comes to nothing,
// although the layouts enable dragging.
QDrag* UI_MultipleListView::dragObject() { return nullptr; }

void UI_MultipleListView::startDrag(Qt::DropActions) {}

// This slot and those below only translate the entry into its owner. An icon entry without an
// owner still produces the signal, with a null item, so receivers have to check the pointer.
void UI_MultipleListView::onSelectionChanged(QListWidgetItem* item) { emit selectionChanged(ownerOf(item)); }
void UI_MultipleListView::onSelectionChanged(QTreeWidgetItem* item) { emit selectionChanged(ownerOf(item)); }
void UI_MultipleListView::onCurrentChanged(QListWidgetItem* current, QListWidgetItem*) {
    emit currentChanged(ownerOf(current));
}
void UI_MultipleListView::onCurrentChanged(QTreeWidgetItem* item) { emit currentChanged(ownerOf(item)); }
void UI_MultipleListView::onClicked(QListWidgetItem* item) { emit clicked(ownerOf(item)); }
void UI_MultipleListView::onClicked(QTreeWidgetItem* item) { emit clicked(ownerOf(item)); }
void UI_MultipleListView::onPressed(QListWidgetItem* item) { emit pressed(ownerOf(item)); }
void UI_MultipleListView::onPressed(QTreeWidgetItem* item) { emit pressed(ownerOf(item)); }
// The icon view's signal brings neither position nor column; the cursor's global position at this
// moment and column 0 take their place.
void UI_MultipleListView::onDoubleClicked(QListWidgetItem* item) { emit doubleClicked(ownerOf(item), QCursor::pos(), 0); }
void UI_MultipleListView::onDoubleClicked(QTreeWidgetItem* item, const QPoint& point, int column) {
    emit doubleClicked(ownerOf(item), point, column);
}
void UI_MultipleListView::onReturnPressed(QListWidgetItem* item) { emit returnPressed(ownerOf(item)); }
void UI_MultipleListView::onReturnPressed(QTreeWidgetItem* item) { emit returnPressed(ownerOf(item)); }
void UI_MultipleListView::onRightButtonPressed(QListWidgetItem* item, const QPoint& point) {
    emit rightButtonPressed(ownerOf(item), point, 0);
}
void UI_MultipleListView::onRightButtonPressed(QTreeWidgetItem* item, const QPoint& point, int column) {
    emit rightButtonPressed(ownerOf(item), point, column);
}
void UI_MultipleListView::onMouseButtonPressed(int button, QListWidgetItem* item, const QPoint& point) {
    emit mouseButtonPressed(button, ownerOf(item), point, 0);
}
void UI_MultipleListView::onMouseButtonPressed(int button, QTreeWidgetItem* item, const QPoint& point, int column) {
    emit mouseButtonPressed(button, ownerOf(item), point, column);
}
void UI_MultipleListView::onContextMenuRequested(QListWidgetItem* item, const QPoint& point) {
    emit contextMenuRequested(ownerOf(item), point, 0);
}
void UI_MultipleListView::onContextMenuRequested(QTreeWidgetItem* item, const QPoint& point, int column) {
    emit contextMenuRequested(ownerOf(item), point, column);
}
// A rename in one view is copied to the other before it is announced; the copy itself is not
// announced again.
void UI_MultipleListView::onItemRenamed(QListWidgetItem* item, const QString& text) {
    UI_MultipleListViewItem* owner = ownerOf(item);
    // The comparison avoids writing a text the row already has. If an icon is renamed from "A" to
    // "B", the row still says "A" and is updated; the blocker ends with the braces, so the signal
    // below goes out once for the rename.
    if (owner != nullptr && owner->GetListItem()->text(0) != text) {
        const QSignalBlocker quiet(m_listView);
        owner->GetListItem()->setText(0, text);
    }
    emit itemRenamed(owner, 0, text);
}
void UI_MultipleListView::onItemRenamed(QTreeWidgetItem* item, int column, const QString& text) {
    UI_MultipleListViewItem* owner = ownerOf(item);
    // Only column 0 is the name shared with the icon view. A change in another column has no
    // counterpart there and is just announced with its column number.
    if (owner != nullptr && column == 0 && owner->GetIconItem()->text() != text) {
        const QSignalBlocker quiet(m_iconView);
        owner->GetIconItem()->setText(text);
    }
    emit itemRenamed(owner, column, text);
}
