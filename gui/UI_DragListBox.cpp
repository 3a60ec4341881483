/*
 * Turns a press and a long enough move into a drag of the pressed item, and a drop into an
 * ItemMoved signal. The move only queues StartDueDrag, which runs the drag if the same press still
 * holds. While it runs, AcceptMove answers the drag events and sets the indicator that paintEvent
 * draws. The list's order stays as it is until the receiver of ItemMoved calls MoveItem with the
 * same two indexes.
 */
#include "gui/UI_DragListBox.h"

#include <QtCore/QMetaObject>
#include <QtCore/QMimeData>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

constexpr int kIndicatorThickness = 2;  // pixels

// One resolver shared by all lists; while it is empty, FromThisList asks the event itself.
UI_DragListBox::SourceResolver& resolver() {
    static UI_DragListBox::SourceResolver resolve;
    return resolve;
}

}  // namespace

UI_DragListBox::DragObject::DragObject(int index, UI_DragListBox* source) : QDrag(source) {
    auto* data = new QMimeData;
    const auto value = static_cast<std::int32_t>(index);
    QByteArray bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    data->setData(QString::fromLatin1(kMimeType), bytes);
    setMimeData(data);
}

UI_DragListBox::UI_DragListBox(QWidget* parent, const QString& name, Qt::WindowFlags flags) : QListWidget(parent) {
    setObjectName(name);
    if (flags != Qt::WindowFlags()) setWindowFlags(flags);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // Qt's own item dragging stays off because the mouse handlers here start the drag.
    setDragEnabled(false);
}

void UI_DragListBox::SetFixedRowCount(int rows) {
    m_fixedRows = std::max(rows, 0);
    if (m_fixedRows > 0) {
        setFlow(QListView::TopToBottom);
        setWrapping(true);
    }
}

void UI_DragListBox::SetSourceResolver(SourceResolver resolver) { ::resolver() = std::move(resolver); }

int UI_DragListBox::CarriedIndex(const QMimeData* data) {
    if (data == nullptr || !data->hasFormat(QString::fromLatin1(kMimeType))) return -1;
    const QByteArray bytes = data->data(QString::fromLatin1(kMimeType));
    std::int32_t value = 0;
    // The length is checked before the copy, which reads exactly four bytes. The value itself may
    // be any number, so dropEvent checks it against the list.
    if (bytes.size() != static_cast<qsizetype>(sizeof value)) return -1;
    std::memcpy(&value, bytes.constData(), sizeof value);
    return value;
}

void UI_DragListBox::MoveItem(int from, int& to) {
    QListWidgetItem* item = takeItem(from);
    if (item == nullptr) return;
    // Taking the item out moves later ones up by one. In A B C D, moving 0 to 3 leaves B C D, so
    // the target becomes 2 and the result is B C A D. Moving 3 to 1 needs no correction and gives
    // A D B C.
    if (from < to) --to;
    insertItem(to, item);
    setCurrentItem(item);
    // Read back rather than assumed, since insertItem brings a row outside the list to its nearest
    // end.
    to = row(item);
}

void UI_DragListBox::mousePressEvent(QMouseEvent* event) {
    QListWidget::mousePressEvent(event);
    m_pressPoint = event->position().toPoint();
    m_pressed = true;
    ++m_pressCount;
}

void UI_DragListBox::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    m_pressed = false;
}

void UI_DragListBox::mouseMoveEvent(QMouseEvent* event) {
    // Only moves without a press reach the base class. Moves during a press are kept from it, so
    // they do not change the selection on the way to a drag.
    if (!m_pressed) {
        QListWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    if ((at - m_pressPoint).manhattanLength() <= QApplication::startDragDistance()) return;
    // A reorder starts over the list. A move that has left it before any drag began is the
    // pointer on its way elsewhere, the press's release perhaps still behind it (a quick click
    // followed at once by a click in another widget can reach us in that order): a drag started
    // there would hold the pointer and swallow that next click.
    if (!viewport()->rect().contains(at)) return;
    // The item under the press is the one dragged, not the one under the pointer now. While a drag
    // is due, further moves do not queue a second one.
    if (itemAt(m_pressPoint) == nullptr || (event->buttons() & Qt::LeftButton) == 0 || m_dragDue) return;
    // The drag starts once the input already come in is handled. A release among it ends the
    // press first, and no drag starts: a release that reaches us at another place than the press
    // comes after a move there with the button still down, which is no drag of the user's.
    m_dragDue = true;
    // The press number is copied now for comparison later. With this list as the context object,
    // Qt drops the call if the list is destroyed first.
    QMetaObject::invokeMethod(this, [this, press = m_pressCount] { StartDueDrag(press); }, Qt::QueuedConnection);
}

void UI_DragListBox::StartDueDrag(unsigned press) {
    m_dragDue = false;
    // The number tells a new press from the one that asked. If press 4 queued this call and was
    // released, and press 5 is now down, m_pressed is true again but the numbers differ, so no
    // drag starts.
    if (!m_pressed || press != m_pressCount) return;
    // Looked up again, since the list may have changed while the call waited.
    QListWidgetItem* item = itemAt(m_pressPoint);
    if (item == nullptr) return;
    m_dragging = true;
    ExecDrag(new DragObject(row(item), this));
    m_dragging = false;
    // The drag swallowed the release.
    m_pressed = false;
    SetIndicator({-1, -1});
}

void UI_DragListBox::ExecDrag(DragObject* drag) { drag->exec(Qt::MoveAction); }

bool UI_DragListBox::FromThisList(const QDropEvent* event) const {
    // Qt reports a null source for a drag from another program, so it never equals this list.
    const QObject* source = resolver() ? resolver()(event) : event->source();
    return source == this;
}

void UI_DragListBox::AcceptMove(QDragMoveEvent* event) {
    // Refused first, so the early return below needs no answer of its own.
    event->ignore();
    if (!event->mimeData()->hasFormat(QString::fromLatin1(kMimeType)) || !FromThisList(event)) return;
    event->setDropAction(Qt::MoveAction);
    const QPoint at = event->position().toPoint();
    QListWidgetItem* item = itemAt(at);
    if (item == nullptr) {
        event->accept();
        SetIndicator({-1, -1});
        return;
    }
    const int index = row(item);
    const int rows = m_fixedRows > 0 ? m_fixedRows : std::max(count(), 1);
    // The rectangle tells Qt that the answer holds over the whole item, so it need not ask again
    // until the pointer leaves it.
    event->accept(visualItemRect(item));
    // The point holds row and column. With 5 fixed rows, item 7 becomes (2, 1), and paintEvent
    // gets it back as 1 * 5 + 2. In a one-column list the column is 0.
    SetIndicator({index % rows, index / rows});
}

void UI_DragListBox::dragEnterEvent(QDragEnterEvent* event) { AcceptMove(event); }

void UI_DragListBox::dragMoveEvent(QDragMoveEvent* event) { AcceptMove(event); }

void UI_DragListBox::dragLeaveEvent(QDragLeaveEvent*) { SetIndicator({-1, -1}); }

void UI_DragListBox::dropEvent(QDropEvent* event) {
    event->ignore();
    const int from = CarriedIndex(event->mimeData());
    if (from >= 0 && from < count() && FromThisList(event)) {
        QListWidgetItem* item = itemAt(event->position().toPoint());
        if (item != nullptr) {
            const int to = row(item);
            // Targets are places before an item, so dropping item 2 on item 2 or on item 3 would
            // leave it where it is; neither is reported.
            if (to != from && to != from + 1) {
                event->setDropAction(Qt::MoveAction);
                event->accept();
                emit ItemMoved(from, to);
            }
        } else if (from != count() - 1) {
            // A drop on empty space means the end of the list. The target is count(), one past the
            // last item, which MoveItem lowers by one after taking the item out. The last item is
            // already there and is not reported.
            event->setDropAction(Qt::MoveAction);
            event->accept();
            emit ItemMoved(from, count());
        }
    }
    SetIndicator({-1, -1});
    viewport()->update();
}

void UI_DragListBox::SetIndicator(QPoint indicator) {
    // Drag moves come in quick succession; the list is repainted only when the target changes.
    if (indicator == m_indicator) return;
    m_indicator = indicator;
    viewport()->update();
}

void UI_DragListBox::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    if (!m_dragging || count() == 0) return;
    // Without a target item the bar goes on the far edge of the last item, where a drop on empty
    // space would put the dragged one.
    const bool none = m_indicator == QPoint(-1, -1);
    const int rows = m_fixedRows > 0 ? m_fixedRows : count();
    const int index = none ? count() - 1 : m_indicator.y() * rows + m_indicator.x();
    // Limited to the last item in case the list has become shorter since the indicator was set.
    QListWidgetItem* target = item(std::min(index, count() - 1));
    if (target == nullptr) return;
    const QRect cell = visualItemRect(target);
    const QRect visible = viewport()->rect();
    QPainter painter(viewport());
    painter.setBrush(Qt::NoBrush);
    if (m_fixedRows == 0) {
        // The one-pixel outline of a rectangle of height 1 covers two pixel rows. With a cell
        // bottom of 39, y is 38 and the bar fills rows 38 and 39, staying inside the cell.
        const int y = none ? cell.bottom() - kIndicatorThickness + 1 : cell.top();
        painter.drawRect(QRect(visible.left(), y, visible.width() - 1, kIndicatorThickness - 1));
    } else {
        const int x = none ? cell.right() - kIndicatorThickness + 1 : cell.left();
        painter.drawRect(QRect(x, visible.top(), kIndicatorThickness - 1, visible.height() - 1));
    }
}
