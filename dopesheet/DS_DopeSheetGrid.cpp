/*
 * Shows elements by frames in a read-only table whose model holds no cell data and whose cells are
 * painted by one delegate. The constructor sizes the table before it connects the signals, so that
 * this first sizing is not reported. From then on selection moves, scrolling and column resizes
 * pass through short slots that fill a DS_StrivelGridUpdateData record and hand it to the
 * observers. Row heights follow one rule and column widths have a lower bound; both are enforced
 * by resizing again from the header's signal. Painting adds the empty area, the focus picture and
 * the drag marks after QTableView has drawn the cells.
 */
#include "dopesheet/DS_DopeSheetGrid.h"

#include "dopesheet/DS_DopeSheetGridItem.h"
#include "dopesheet/DS_DopeSheetGridModel.h"
#include "dopesheet/DS_DopeSheetGridScrollBar.h"
#include "dopesheet/DS_TableHeaderHack.h"
#include "dopesheet/DS_ThumbnailCache.h"

#include "render/views/JyxAppCommandInterface.h"

#include "gui/command/GUT_PopupMenu.h"
#include "gui/UI_MenuDefinition.h"
#include "gui/styled/ZUL_Style.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DS_BkgAutoExtention.h"

#include "platform/UT_Config.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>

#include <algorithm>

namespace {

constexpr const char16_t* kGridMenuFile = u"dope_sheet_grid_menus.xml";
constexpr const char16_t* kElementMenuTitle = u"element";
constexpr std::int32_t kSpareFramesNumber = 1;        // empty frames after the animation
// The constants ending in Number or Flag are keys handed to UT_Config, not the settings' values;
// the fallback stands at each call. So kSpareFramesNumber is the key 1, and its fallback of one
// frame is in ComputeEndColumn.
constexpr std::int32_t kColumnWidthNumber = 16;
constexpr std::int32_t kRowHeightNumber = 17;
constexpr std::int32_t kHorizontalScrollBarFlag = 14;
constexpr std::int32_t kFrameNumbersFlag = 15;
constexpr std::int32_t kFocusPictureFlag = 16;
constexpr int kGridRowView = 3;  // the composition order's view whose entries are the rows
// Qt 6 has no global strut; rows and columns keep this least size.
constexpr QSize kGlobalStrut(0, 0);

}  // namespace

DS_DopeSheetGrid::DS_DopeSheetGrid(int frameCount, int elementCount, DS_ThumbnailCache* thumbnailCache,
                                   QWidget* parent, const QString& name)
    : QTableView(parent), m_thumbnailCache(thumbnailCache) {
    setObjectName(name);
    setAccessibleName(tr("Exposure Sheet"));
    m_model = new DS_DopeSheetGridModel(this);    // a child
    m_item = new DS_DopeSheetGridItem(this);      // a child
    m_headerHack = new DS_TableHeaderHack(this);  // a child
    UseOwnHorizontalScrollBar();
    m_autoScrollTimer.setObjectName(QStringLiteral("Grid auto scroll timer"));
    m_autoScrollTimer.setSingleShot(true);
    // The row height and the frame-number flag are read before SetElementCount, because
    // GetRuleRowHeight works out the row heights from them.
    m_rowHeight = UT_Config::IntOr(kRowHeightNumber, 58);
    m_showFrameNumbers = UT_Config::FlagOr(kFrameNumbersFlag, true);

    setAttribute(Qt::WA_StaticContents);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalHeader(m_headerHack);
    // The header itself lets a column shrink to 1 pixel; the real limit, kMinimumColumnWidth, is
    // applied in columnWidthChanged once the signals are connected.
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(GetDefaultColumnWidth());
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(GetRuleRowHeight(0));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The model has no names or texts of its own, so both callbacks are in place before setModel
    // lets the view read from it.
    m_model->SetRowNames([this](int row) { return ElementName(row); });
    m_model->SetCellTexts([this](int row, int column) { return m_item->CellLabel(row, column); });
    setModel(m_model);
    setItemDelegate(m_item);
    SetElementCount(elementCount);
    SetFrameCount(frameCount);

    ConfigureBehaviour();
    // Has to follow setModel, which creates the selection model, and UseOwnHorizontalScrollBar,
    // which replaces the bar: connections made earlier would belong to objects no longer in use.
    ConnectSignals();
    ConfigureLook();
}

void DS_DopeSheetGrid::UseOwnHorizontalScrollBar() {
    auto* bar = new DS_DopeSheetGridScrollBar(Qt::Horizontal, this);
    setHorizontalScrollBar(bar);  // the scroll area takes it and drops the old one
    // The view's own handlers of the bar it made go with it: the new bar reaches them too.
    connect(bar, &QScrollBar::actionTriggered, this, &DS_DopeSheetGrid::horizontalScrollbarAction,
            Qt::UniqueConnection);
    // UniqueConnection keeps a handler from running twice for one move, should the bar already be
    // linked to it.
    connect(bar, &QScrollBar::valueChanged, this, &DS_DopeSheetGrid::horizontalScrollbarValueChanged,
            Qt::UniqueConnection);
}

void DS_DopeSheetGrid::ConfigureBehaviour() {
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setFrameShape(QFrame::NoFrame);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);  // drops arrive through the drop-receiver part
    setAutoScroll(false);  // the grid's own auto-scroll runs instead
    // Scroll bar values count whole rows and columns in this mode. ShowPlaybackFrame depends on
    // that when it passes a frame number as the value.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    // With tracking on, the viewport gets move events even while no button is held.
    viewport()->setMouseTracking(true);
    // Dragged levels of every kind, their lists, and files of the library or from outside.
    for (const char* kind : {"DD_DragVectorLevelDescriptor", "DD_DragBitmapLevelDescriptor", "DD_DragSoundLevelDescriptor",
                             "DD_DragPegLevelDescriptor", "DD_DragEffectLevelDescriptor",
                             "DD_DragParamGroupLevelDescriptor", "DD_DragCameraLevelDescriptor",
                             "DD_DragMediaLinkLevelDescriptor", "DD_DragLevelDescriptorList",
                             "DD_DragTemplateFileDescriptor", "DD_DragSoundFileDescriptor", "DD_DragImageFileDescriptor",
                             "DD_DragMovieFileDescriptor", "DD_DragFileDescriptor", "DD_DragExternalFileDescriptor"})
        AddAcceptedKind(QString::fromLatin1(kind));
    AttachComponent(DD_QtComponent(viewport()));
    LoadElementMenu();
    // The events of the viewport and both headers go through this grid's eventFilter before those
    // widgets handle them.
    viewport()->installEventFilter(this);
    verticalHeader()->installEventFilter(this);
    horizontalHeader()->installEventFilter(this);
}

void DS_DopeSheetGrid::ConnectSignals() {
    // The current cell can move while the selection stays as it is, as in SetCurrentCell, so both
    // signals lead to the same report. An action that changes both is reported twice.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &DS_DopeSheetGrid::OnSelectionChanged);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &DS_DopeSheetGrid::OnSelectionChanged);
    connect(this, &QAbstractItemView::doubleClicked, this, &DS_DopeSheetGrid::OnDoubleClicked);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &DS_DopeSheetGrid::OnContentsMoving);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &DS_DopeSheetGrid::OnContentsMoving);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &DS_DopeSheetGrid::OnContextMenuRequested);
    connect(&m_autoScrollTimer, &QTimer::timeout, this, &DS_DopeSheetGrid::StartAutoScroll);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &DS_DopeSheetGrid::columnWidthChanged);
    connect(verticalHeader(), &QHeaderView::sectionResized, this, &DS_DopeSheetGrid::rowHeightChanged);
}

void DS_DopeSheetGrid::ConfigureLook() {
    // A hidden header still holds the column widths and emits sectionResized, so resizing and its
    // report go on working.
    horizontalHeader()->hide();
    // The elements' names beside their rows, elided when longer than the header is wide.
    verticalHeader()->setFixedWidth(kElementNameWidth);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setTextElideMode(Qt::ElideRight);
    verticalHeader()->setSectionsClickable(true);
    verticalHeader()->show();
    setShowGrid(false);
    // More elements than the pane is high scroll into view.
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(UT_Config::FlagOr(kHorizontalScrollBarFlag, true) ? Qt::ScrollBarAlwaysOn
                                                                                   : Qt::ScrollBarAlwaysOff);
}

DS_DopeSheetGrid::~DS_DopeSheetGrid() {
    m_autoScrollTimer.stop();
    // The headers' last resizes during teardown are no width changes of the user's.
    disconnect(horizontalHeader(), nullptr, this, nullptr);
    disconnect(verticalHeader(), nullptr, this, nullptr);
}

// Without a scene set by SetScene, the lookup is repeated on each call, so the grid follows the
// project when its current scene changes. The result is null when there is no project, and callers
// have to check for it.
CDopeSheetObj* DS_DopeSheetGrid::GetScene() const {
    if (m_scene != nullptr) return m_scene;
    const CAnimationSetObj* project = GetCurrentAnimationSet();
    return project != nullptr ? project->GetCurrentScene() : nullptr;
}

// LoadMenus fills the map with menus that this method then owns: it keeps the first one titled
// "element" and deletes the others. A menu kept from an earlier call stays, and its new copy is
// deleted.
void DS_DopeSheetGrid::LoadElementMenu() {
    if (g_AppCommandInterface == nullptr) return;
    UI_MenuMap menus;
    g_AppCommandInterface->LoadMenus(kGridMenuFile, nullptr, menus);
    for (auto& [title, entry] : menus) {
        if (title == kElementMenuTitle && m_elementMenu == nullptr) {
            m_elementMenu = entry.second;
            // setParent without flags would reset the window flags, and the menu would turn from a
            // popup into a plain child widget.
            m_elementMenu->setParent(this, m_elementMenu->windowFlags());
        } else {
            delete entry.second;
        }
    }
}

// setStyle takes no ownership, and m_skin is a QPointer that becomes null when the skin is
// destroyed. Passing null clears m_skin only; the widget's style stays as it was.
void DS_DopeSheetGrid::SetSkin(ZUL_Style* skin) {
    m_skin = skin;
    if (skin != nullptr) setStyle(skin);
}

const ZUL_Style* DS_DopeSheetGrid::GetSkin() const {
    // The cast fails while a style sheet wraps the style, and m_skin answers then.
    if (const auto* own = dynamic_cast<const ZUL_Style*>(style())) return own;
    return m_skin.data();
}

void DS_DopeSheetGrid::SetFrameCount(int frames) { m_model->SetColumnCount(frames); }

void DS_DopeSheetGrid::SetElementCount(int elements) {
    m_model->SetRowCount(elements);
    // The frame-number strip belongs to the last row, so a new count moves it. Going from 3 to 5
    // rows with thumbnails at height 58, row 2 drops from 78 to 58 and row 4 gets 78.
    UpdateRowHeights();
}

int DS_DopeSheetGrid::GetFrameCount() const { return m_model->columnCount(); }
int DS_DopeSheetGrid::GetElementCount() const { return m_transposed ? m_model->columnCount() : m_model->rowCount(); }

// With the default height of 58 a thumbnail row is 58 high and the last one 58 + 20 = 78; without
// thumbnails they are 20 and 40. In a grid of one element, row 0 is also the last row and includes
// the strip.
int DS_DopeSheetGrid::GetRuleRowHeight(int row) const {
    // The last row carries the frame numbers in a strip of their own below its cells, so that
    // they never cover that element's exposures.
    const int strip = m_showFrameNumbers && row == GetElementCount() - 1 ? kFrameNumberStrip : 0;
    if (!m_showThumbnails) return std::max(kGlobalStrut.height(), kPlainRowHeight) + strip;
    return std::max(kGlobalStrut.height(), m_rowHeight) + strip;
}

// A missing scene, a missing composition order, a negative element and a position without a level
// all give an empty name.
QString DS_DopeSheetGrid::ElementName(int element) const {
    const CDopeSheetObj* scene = GetScene();
    const AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    const AS_DopeSheetLevelObj* level =
        order != nullptr && element >= 0 ? order->GetViewLevel2(kGridRowView, element) : nullptr;
    return level != nullptr ? QString::fromStdU16String(level->GetName()) : QString();
}

void DS_DopeSheetGrid::RefreshElementNames() { m_model->RowNamesChanged(); }

int DS_DopeSheetGrid::GetDefaultColumnWidth() const {
    return std::max(kGlobalStrut.width(), UT_Config::IntOr(kColumnWidthNumber, 100));
}

void DS_DopeSheetGrid::UpdateRowHeights() {
    verticalHeader()->setDefaultSectionSize(GetRuleRowHeight(0));
    // Only rows that differ from the rule are resized, which spares needless resize signals; a
    // display option that changes the rule takes effect on the rows here.
    for (int row = 0; row < GetElementCount(); ++row)
        if (verticalHeader()->sectionSize(row) != GetRuleRowHeight(row))
            verticalHeader()->resizeSection(row, GetRuleRowHeight(row));
    viewport()->update();
}

void DS_DopeSheetGrid::ResetColumnWidths() {
    for (int column = 0; column < GetFrameCount(); ++column)
        horizontalHeader()->resizeSection(column, GetDefaultColumnWidth());
}

// Runs after the header has already applied the width. A drag to 25 pixels resizes the column to
// 40, which calls this slot again, and only that inner call reports. Without the return, observers
// would also hear of the width 25.
void DS_DopeSheetGrid::columnWidthChanged(int column, int /*oldWidth*/, int newWidth) {
    if (newWidth < kMinimumColumnWidth) {
        horizontalHeader()->resizeSection(column, kMinimumColumnWidth);  // re-enters with the least width
        return;
    }
    DS_StrivelGridUpdateData data;
    data.kind = DS_GridEventKind::ColumnWidthChanged;
    // The column travels in targetLevel and the new width in frame, so an observer has to look at
    // kind before it takes frame for a frame number.
    data.targetLevel = {3, column};
    data.frame = newWidth;
    NotifyObservers(nullptr, data);
}

void DS_DopeSheetGrid::rowHeightChanged(int row, int /*oldHeight*/, int newHeight) {
    // Undoes any height other than the rule's. The resize calls this slot again, where the heights
    // match, so it stops after one round.
    if (newHeight != GetRuleRowHeight(row)) verticalHeader()->resizeSection(row, GetRuleRowHeight(row));
    viewport()->update();
}

void DS_DopeSheetGrid::Notify(DS_GridEventKind kind) {
    DS_StrivelGridUpdateData data;
    data.kind = kind;
    NotifyObservers(nullptr, data);
}

void DS_DopeSheetGrid::OnSelectionChanged() { Notify(DS_GridEventKind::SelectionChanged); }
void DS_DopeSheetGrid::OnContentsMoving() { Notify(DS_GridEventKind::ContentsMoving); }
void DS_DopeSheetGrid::OnContextMenuRequested(const QPoint& /*position*/) {}

void DS_DopeSheetGrid::OnDoubleClicked(const QModelIndex& index) {
    // The slot receives Qt's row and column, while the grid's own operations take the frame first;
    // hence the column is passed before the row.
    if (index.isValid() && (QApplication::mouseButtons() & Qt::RightButton) == 0)
        SelectSoundClipAt(index.column(), index.row());
}

// An animation end of 24 with the default single spare frame gives 25. Without a scene the result
// is -1, to which no spare frames are added.
int DS_DopeSheetGrid::ComputeEndColumn() const {
    CDopeSheetObj* scene = GetScene();
    if (scene == nullptr) return -1;
    return DS_BkgAutoExtention::GetInstance().GetAnimationEnd(scene) + UT_Config::IntOr(kSpareFramesNumber, 1);
}

// Starts from the current cell and widens the box by each selected range. With the current cell at
// frame 5 and frames 7 to 9 selected in the same row, the frames are 5 to 9. An invalid current
// index counts as -1 and gives way to the first range; with no selection either, all four results
// are -1.
void DS_DopeSheetGrid::GetSelectionBounds(int& firstFrame, int& firstElement, int& lastFrame,
                                          int& lastElement) const {
    const QModelIndex current = currentIndex();
    int top = current.row();
    int left = current.column();
    int bottom = top;
    int right = left;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        top = top < 0 ? range.top() : std::min(top, range.top());
        left = left < 0 ? range.left() : std::min(left, range.left());
        bottom = std::max(bottom, range.bottom());
        right = std::max(right, range.right());
    }
    firstFrame = left;
    firstElement = top;
    lastFrame = right;
    lastElement = bottom;
}

void DS_DopeSheetGrid::GetVisibleRange(int& firstFrame, int& firstElement, int& lastFrame, int& lastElement) const {
    const QRect area = viewport()->rect();
    firstFrame = columnAt(area.left());
    firstElement = rowAt(area.top());
    lastFrame = columnAt(area.right());
    lastElement = rowAt(area.bottom());
    // columnAt and rowAt return -1 past the last section, which here means that the table ends
    // inside the viewport. In an empty grid the results stay -1.
    if (lastFrame < 0) lastFrame = GetFrameCount() - 1;
    if (lastElement < 0) lastElement = GetElementCount() - 1;
}

QRect DS_DopeSheetGrid::CellGeometryAt(int frame, int element) const {
    return visualRect(m_model->index(element, frame));
}

void DS_DopeSheetGrid::SetCurrentCell(int frame, int element) {
    // NoUpdate moves the current cell and leaves the selection alone; the observers still hear of
    // it through currentChanged.
    selectionModel()->setCurrentIndex(m_model->index(element, frame), QItemSelectionModel::NoUpdate);
}

void DS_DopeSheetGrid::ShowPlaybackFrame(int frame, int element) {
    if (frame < 0 || frame >= GetFrameCount() || element < 0 || element >= GetElementCount()) return;
    const QModelIndex reached = m_model->index(element, frame);
    // Taken before the move, since the cell left behind has to be repainted as well.
    const QModelIndex left = currentIndex();
    if (reached == left) return;
    {
        // Neither the grid's selection handlers nor the view's own scrolling hear of it.
        const QSignalBlocker silence(selectionModel());
        selectionModel()->setCurrentIndex(reached, QItemSelectionModel::NoUpdate);
    }
    const QRect cell = visualRect(reached);
    // The blocked signals also keep the view from scrolling by itself, so a cell cut off at either
    // side is handled here. Setting the scroll bar does emit valueChanged, and observers get a
    // ContentsMoving report for the page turn.
    if (isVisible() && (cell.left() < 0 || cell.right() > viewport()->width() - 1)) {
        horizontalScrollBar()->setValue(frame);  // a column a step: the frame comes first
        viewport()->update();
        return;
    }
    // The view did not hear of the move either, so both cells are marked for repainting by hand.
    if (left.isValid()) viewport()->update(visualRect(left));
    viewport()->update(cell);
}

// The ends may come in either order and are cut to the grid: with 24 columns, 30 and -4 select
// frames 0 to 23. The new range replaces the old selection, and the current cell stays where it
// is.
void DS_DopeSheetGrid::SelectFrames(int element, int firstFrame, int lastFrame) {
    if (firstFrame > lastFrame) std::swap(firstFrame, lastFrame);
    const QItemSelection range(m_model->index(element, std::max(firstFrame, 0)),
                               m_model->index(element, std::min(lastFrame, GetFrameCount() - 1)));
    selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
}

void DS_DopeSheetGrid::SelectSoundClipAt(int frame, int element) { m_item->SelectSoundClipAt(frame, element); }

void DS_DopeSheetGrid::SelectSoundRange(int frameA, int frameB, int element) {
    m_item->SelectSoundRange(frameA, frameB, element);
}

void DS_DopeSheetGrid::paintEvent(QPaintEvent* event) {
    // Comes before the base class paints, because that is when the delegate is called for the
    // cells.
    m_item->BeginPaint();
    QTableView::paintEvent(event);
    // Opened only after the base class has finished, as a widget can have just one active painter
    // at a time. What is drawn from here on lies over the cells.
    QPainter painter(viewport());
    PaintEmptyArea(painter, event->rect());
    PaintFocus(painter);
    if (m_exposureDrag.active) {
        painter.setPen(palette().color(QPalette::Text));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(m_exposureDrag.rect.adjusted(2, 2, -2, -2));
    }
    if (const QRect bar = GetDropIndicator(); !bar.isEmpty()) painter.fillRect(bar, palette().color(QPalette::Text));
}

void DS_DopeSheetGrid::PaintEmptyArea(QPainter& painter, const QRect& exposed) const {
    const ZUL_Style* style = GetSkin();
    QColor fill = palette().color(QPalette::Button);
    if (style != nullptr && style->GetFillColor(false).isValid()) fill = style->GetFillColor(false);
    // The first pixel past the last column, in viewport coordinates and so with scrolling counted
    // in: ten unscrolled columns of 100 give 900 + 100 = 1000. With no columns it is 0, and the
    // whole exposed area is filled.
    const int right = GetFrameCount() > 0 ? columnViewportPosition(GetFrameCount() - 1) +
                                                columnWidth(GetFrameCount() - 1)
                                          : 0;
    const int bottom = GetElementCount() > 0 ? rowViewportPosition(GetElementCount() - 1) +
                                                   rowHeight(GetElementCount() - 1)
                                             : 0;
    const QRect area = viewport()->rect() & exposed;
    // The first fill takes everything right of the columns at full height; the second stops at
    // right - 1, so the two never overlap in the corner.
    if (right <= area.right()) painter.fillRect(QRect(QPoint(right, area.top()), area.bottomRight()), fill);
    if (bottom <= area.bottom())
        painter.fillRect(QRect(QPoint(area.left(), bottom), QPoint(std::min(right - 1, area.right()), area.bottom())),
                         fill);
}

// Draws nothing when the setting is off, no cell is current, there is no skin or the skin lacks
// the picture.
void DS_DopeSheetGrid::PaintFocus(QPainter& painter) const {
    if (!UT_Config::FlagOr(kFocusPictureFlag, true) || !currentIndex().isValid()) return;
    const ZUL_Style* style = GetSkin();
    if (style == nullptr) return;
    const QPixmap picture = style->GetPixmap(QStringLiteral("cellFgImgCurrent"));
    if (picture.isNull()) return;
    const QRect cell = visualRect(currentIndex());
    // Being smaller in one direction is enough for the picture to count as a pattern: one of 20 by
    // 20 is drawn at the size of a cell of 100 by 58.
    if (picture.width() < cell.width() || picture.height() < cell.height()) {
        // A pattern: the frame round the current cell, at the cell's size.
        bool ok = false;
        // A margin that is missing or not a number leaves ok false, and 0 is used.
        const int margin = style->GetValue(QStringLiteral("backgroundMargin"), QString()).toInt(&ok);
        DS_DopeSheetGridItem::DrawSkinPattern(painter, cell, picture, ok ? margin : 0);
        return;
    }
    // The picture is at least as large as the cell here, so it keeps its scale and loses what is
    // too wide: 120 pixels on a column of 100 show the left 100. The height is not cut.
    painter.drawPixmap(cell.topLeft(), picture, QRect(0, 0, std::min(cell.width(), picture.width()), picture.height()));
}
