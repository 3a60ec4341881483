#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/detail/dsLevelKinds.h"

#include "dopesheet/DS_DopeSheetGridItem.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CDopeSheetObj.h"

#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <algorithm>

// The gestures of the grid. Rows are elements and columns frames, so the exposure drag runs
// along a row: a press on the right-hand strip of the last cell of a run of frames showing
// one drawing, a drag to another frame and a release ask the dope sheet (event 10) to make
// that run end at the frame reached.

namespace {

const AS_DrawingLevelObj* GridDrawingElement(const CDopeSheetObj* scene, int element) {
    const AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    const AS_DopeSheetLevelObj* level = order != nullptr ? order->GetViewLevel2(3, element) : nullptr;
    return ds_levels::AsDrawingLevel(level);
}

bool GridMovesCurrentCell(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_F2:
            return true;
        default:
            return false;
    }
}

}  // namespace

void DS_DopeSheetGrid::keyPressEvent(QKeyEvent* event) {
    if (!GridMovesCurrentCell(*event)) {
        event->ignore();  // the grid is read-only: typing starts no edit
        return;
    }
    // Return and Enter move down a row, as Tab moves on a column.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const QModelIndex current = currentIndex();
        if (current.isValid() && current.row() + 1 < GetElementCount())
            selectionModel()->setCurrentIndex(model()->index(current.row() + 1, current.column()),
                                              QItemSelectionModel::ClearAndSelect);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DS_DopeSheetGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (current.isValid() && isVisible() && !m_pressing) scrollTo(current, QAbstractItemView::EnsureVisible);
}

int DS_DopeSheetGrid::StartOfRun(int element, int frame) const {
    const AS_DrawingLevelObj* level = GridDrawingElement(GetScene(), element);
    if (level == nullptr) return frame;
    const std::int32_t drawing = level->GetDrawingIdAtFrame(frame);
    while (frame > 0 && level->GetDrawingIdAtFrame(frame - 1) == drawing) --frame;
    return frame;
}

bool DS_DopeSheetGrid::IsOnExposureHandle(const QPoint& point) const {
    const QModelIndex index = indexAt(point);
    if (!index.isValid()) return false;
    const QRect cell = visualRect(index);
    if (point.x() <= cell.right() - kExposureHandleWidth) return false;
    const AS_DrawingLevelObj* level = GridDrawingElement(GetScene(), index.row());
    if (level == nullptr) return false;
    const std::int32_t drawing = level->GetDrawingIdAtFrame(index.column());
    return drawing >= 0 && level->GetDrawingIdAtFrame(index.column() + 1) != drawing;
}

QRect DS_DopeSheetGrid::ExposureRectTo(int frame) const {
    const int row = m_exposureDrag.level.index;
    return CellGeometryAt(m_exposureDrag.start, row).united(CellGeometryAt(std::max(frame, m_exposureDrag.start), row));
}

void DS_DopeSheetGrid::BeginExposureDrag(int element, int frame, int x) {
    setDragEnabled(false);
    clearSelection();
    SetCurrentCell(frame, element);
    m_exposureDrag.active = true;
    m_exposureDrag.level = {3, element};
    m_exposureDrag.start = StartOfRun(element, frame);
    m_exposureDrag.pressX = x;
    m_exposureDrag.pressFrame = frame;
    m_exposureDrag.currentFrame = frame;
    m_exposureDrag.rect = ExposureRectTo(frame);
    m_exposureDrag.previousRect = m_exposureDrag.rect;
    // The sheet scrolls once the handle is dragged towards an edge, not at the press: a handle
    // pressed near the edge stays under the pointer.
    SetAutoScrollDirections(true, true);
    viewport()->update(m_exposureDrag.rect);
}

void DS_DopeSheetGrid::MoveExposureDrag(const QPoint& position) {
    const int frame = columnAt(position.x());
    if (frame < 0) return;
    m_exposureDrag.currentFrame = std::max(frame, m_exposureDrag.start);
    m_exposureDrag.previousRect = m_exposureDrag.rect;
    m_exposureDrag.rect = ExposureRectTo(m_exposureDrag.currentFrame);
    viewport()->update(m_exposureDrag.previousRect.united(m_exposureDrag.rect));
}

void DS_DopeSheetGrid::EndExposureDrag() {
    const ExposureDrag drag = m_exposureDrag;
    m_exposureDrag = ExposureDrag{};
    setDragEnabled(true);
    viewport()->unsetCursor();
    StopAutoScroll();
    viewport()->update(drag.rect);
    if (drag.currentFrame == drag.pressFrame) return;
    DS_StrivelGridUpdateData data;
    data.kind = DS_GridEventKind::ExposureDragged;
    data.exposureLevel = drag.level;
    data.startFrame = drag.start;
    data.targetLevel = drag.level;
    data.frame = drag.currentFrame;
    NotifyObservers(nullptr, data);
}

void DS_DopeSheetGrid::mousePressEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    m_pointer = position;
    m_pressPosition = position;
    if (event->button() == Qt::LeftButton && IsOnExposureHandle(position)) {
        const QModelIndex index = indexAt(position);
        BeginExposureDrag(index.row(), index.column(), position.x());
        event->accept();
        return;
    }
    // The table selects the cell under the pointer after making it current; scrolling it into
    // view in between would select whatever cell the scroll brought under the pointer.
    m_pressing = true;
    QTableView::mousePressEvent(event);
    m_pressing = false;
}

void DS_DopeSheetGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    m_pointer = position;
    if (m_exposureDrag.active) {
        MoveExposureDrag(position);
        if (!m_autoScrollTimer.isActive()) StartAutoScroll();
        event->accept();
        return;
    }
    if (event->buttons() == Qt::NoButton) {
        if (IsOnExposureHandle(position))
            viewport()->setCursor(Qt::SizeHorCursor);
        else
            viewport()->unsetCursor();
    }
    QTableView::mouseMoveEvent(event);
}

void DS_DopeSheetGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (m_exposureDrag.active) {
        MoveExposureDrag(event->position().toPoint());
        EndExposureDrag();
        event->accept();
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

bool DS_DopeSheetGrid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) StopAutoScroll();
    return QTableView::eventFilter(watched, event);
}

void DS_DopeSheetGrid::startDrag(Qt::DropActions /*supportedActions*/) {
    // The drag starts once the pointer has gone some way from the press, and a hand moving
    // fast is by then well past the pressed cell, even off the grid: what counts is the cell
    // the drag was pressed on.
    if (rowAt(m_pressPosition.y()) < 0 || columnAt(m_pressPosition.x()) < 0) return;
    Notify(DS_GridEventKind::SelectionChanged);
    m_ownDrag = true;
    m_drop.indicatorVisible = false;
    DS_StrivelGridUpdateData data;
    data.kind = DS_GridEventKind::StartCellDrag;
    data.levelRef1 = {3, 9};
    data.levelRef2 = {3, -1};
    NotifyObservers(nullptr, data);
    StopAutoScroll();
    viewport()->update();
    m_ownDrag = false;
}

void DS_DopeSheetGrid::StartAutoScroll() {
    AutoScrollAt(m_pointer);
    m_autoScrollTimer.start(kAutoScrollIntervalMs);
}

void DS_DopeSheetGrid::StopAutoScroll() { m_autoScrollTimer.stop(); }

namespace {

// One line (the scroll bars count rows and columns) towards the edge the position is near:
// back near the low edge, on near the high edge, none elsewhere.
void GridAutoScrollStep(QScrollBar& bar, bool allowed, int position, int extent) {
    if (!allowed) return;
    if (position < DS_DopeSheetGrid::kAutoScrollMargin)
        bar.setValue(bar.value() - 1);
    else if (position > extent - DS_DopeSheetGrid::kAutoScrollMargin)
        bar.setValue(bar.value() + 1);
}

}  // namespace

void DS_DopeSheetGrid::AutoScrollAt(const QPoint& position) {
    if (GetElementCount() == 0 || GetFrameCount() == 0) return;
    GridAutoScrollStep(*verticalScrollBar(), m_scrollVertically, position.y(), viewport()->height());
    GridAutoScrollStep(*horizontalScrollBar(), m_scrollHorizontally, position.x(), viewport()->width());
}
