#include "dopesheet/CKwyListBox.h"

#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_ElementListItem.h"
#include "dopesheet/DS_ElementMoveRule.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/CDopeSheetObj.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QStyledItemDelegate>

#include <algorithm>

namespace element_list {

// Paints an element: its check box, then its name centred in the rest of the row.
class Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(QListWidget* list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto* item = static_cast<const DS_ElementListItem*>(m_list->item(index.row()));
        const QRect box = DS_ElementListItem::CheckBoxRect(0);
        const int height = std::max(2 * option.fontMetrics.lineSpacing(), box.height());
        int width = box.width() + DS_ElementListItem::kNameGap;
        if (item != nullptr && !item->GetName().isEmpty()) width += option.fontMetrics.horizontalAdvance(item->GetName());
        return {width, height};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto* item = static_cast<const DS_ElementListItem*>(m_list->item(index.row()));
        if (item == nullptr) return;
        painter->save();
        QStyleOptionButton box;
        box.rect = DS_ElementListItem::CheckBoxRect(option.rect.height()).translated(option.rect.topLeft());
        box.state = QStyle::State_Enabled | (item->IsShown() ? QStyle::State_On : QStyle::State_Off);
        box.palette = m_list->palette();
        m_list->style()->drawControl(QStyle::CE_CheckBox, &box, painter, m_list);
        if (!item->GetName().isEmpty()) {
            const int left = DS_ElementListItem::CheckBoxRect(0).width() + DS_ElementListItem::kNameGap;
            const QRect text(left, option.rect.top(), m_list->viewport()->width() - left, option.rect.height());
            painter->setPen(m_list->palette().color(QPalette::Text));
            painter->drawText(text, Qt::AlignCenter,
                              option.fontMetrics.elidedText(item->GetName(), Qt::ElideRight, text.width()));
        }
        painter->restore();
    }

private:
    QListWidget* m_list;
};

}  // namespace element_list

CKwyListBox::CKwyListBox(bool flag, DS_DopeSheetGrid* grid, QWidget* parent)
    : UI_DragListBox(parent, QStringLiteral("Kwy List Box")), m_grid(grid), m_flag(flag) {
    setSelectionMode(QAbstractItemView::NoSelection);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setBrush(QPalette::Base, colours.brush(QPalette::Button));
    setPalette(colours);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new element_list::Delegate(this));  // a child
    connect(this, &UI_DragListBox::ItemMoved, this, &CKwyListBox::OnItemMoved);
}

CKwyListBox::~CKwyListBox() = default;

void CKwyListBox::AddElement(std::int32_t index, const QString& name, bool shown) {
    insertItem(0, new DS_ElementListItem(index, name, shown));  // the list owns its items
}

int CKwyListBox::CountShown() const {
    int shown = 0;
    for (int i = 0; i < count(); ++i) shown += ElementAt(i)->IsShown() ? 1 : 0;
    return shown;
}

DS_ElementListItem* CKwyListBox::ElementAt(int position) const {
    return static_cast<DS_ElementListItem*>(item(position));
}

std::vector<std::int32_t> CKwyListBox::CompositionIndexes() const {
    std::vector<std::int32_t> indexes;
    indexes.reserve(static_cast<std::size_t>(count()));
    for (int i = 0; i < count(); ++i) indexes.push_back(ElementAt(i)->GetIndex());
    return indexes;
}

std::pair<std::int32_t, std::int32_t> CKwyListBox::MapListMove(int from, int to) const {
    const CDopeSheetObj* scene = m_grid != nullptr ? m_grid->GetScene() : nullptr;
    if (scene == nullptr || scene->GetCompositionOrder() == nullptr) return {-1, -1};
    return DS_MapElementMove(*scene->GetCompositionOrder(), CompositionIndexes(), from, to);
}

void CKwyListBox::Send(DS_GridEventKind kind, std::int32_t index) {
    DS_StrivelGridUpdateData data;
    data.kind = kind;
    data.first = index;
    data.second = index;
    NotifyObservers(nullptr, data);
}

void CKwyListBox::OnItemMoved(int from, int to) {
    const auto [moved, target] = MapListMove(from, to);
    if (target < 0) return;
    MoveItem(from, to);
    DS_StrivelGridUpdateData data;
    data.kind = DS_GridEventKind::ElementMoved;
    data.first = moved;
    data.second = target;
    NotifyObservers(nullptr, data);
}

void CKwyListBox::OnClicked(QListWidgetItem* item, const QPoint& globalPoint) {
    auto* element = static_cast<DS_ElementListItem*>(item);
    if (element == nullptr) return;
    const QRect cell = visualItemRect(item);
    const QPoint local = viewport()->mapFromGlobal(globalPoint) - cell.topLeft();
    if (DS_ElementListItem::CheckBoxRect(cell.height()).contains(local)) {
        if (!element->IsShown()) {
            Send(DS_GridEventKind::ShowElement, element->GetIndex());
        } else if (CountShown() > 1) {  // the last shown element stays
            Send(DS_GridEventKind::HideElement, element->GetIndex());
        }
    } else if (element->IsShown()) {
        Send(DS_GridEventKind::SelectElement, element->GetIndex());
    }
}

void CKwyListBox::resizeEvent(QResizeEvent* event) {
    UI_DragListBox::resizeEvent(event);
    viewport()->update();
}

void CKwyListBox::mousePressEvent(QMouseEvent* event) {
    m_pressPosition = event->position().toPoint();
    QListWidgetItem* pressed = itemAt(m_pressPosition);
    m_pressedRow = pressed != nullptr ? row(pressed) : -1;
    UI_DragListBox::mousePressEvent(event);
}

void CKwyListBox::mouseReleaseEvent(QMouseEvent* event) {
    UI_DragListBox::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    if (event->button() != Qt::LeftButton || (at - m_pressPosition).manhattanLength() > QApplication::startDragDistance())
        return;
    QListWidgetItem* released = itemAt(at);
    if (released != nullptr && row(released) == m_pressedRow) OnClicked(released, viewport()->mapToGlobal(at));
}

void CKwyListBox::paintEvent(QPaintEvent* event) {
    if (IsDragging()) {
        const QPoint indicator = GetIndicator();
        const int target = indicator == QPoint(-1, -1) ? count() : indicator.y() * std::max(count(), 1) + indicator.x();
        if (MapListMove(m_pressedRow, target).second < 0) {
            QListWidget::paintEvent(event);  // a refused place shows no insertion line
            return;
        }
    }
    UI_DragListBox::paintEvent(event);
}
