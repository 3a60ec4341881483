/*
 * Joins the grid, the element list and the light table strip to the project. Scene and
 * current-cell notifications arrive in OnSceneChanged and OnCurrentCellChanged and become row,
 * selection and thumbnail updates; the grid's own events go the other way through OnGridEvent.
 * BuildWidgets creates the widgets and attaches the observers, and the destructor detaches them.
 * ScheduleThumbnails fills a queue that OnThumbnailTimer works off one key at a time. GetScene is
 * null while no project is attached, and the methods that use the scene allow for that.
 */
#include "dopesheet/DS_DopeSheetViewImpl.h"
#include "dopesheet/detail/dsLevelKinds.h"

#include "dopesheet/CDopeSheetView.h"
#include "dopesheet/CKwyListBox.h"
#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_SLTListBox.h"
#include "dopesheet/DS_ThumbnailCache.h"

#include "color/CM_ColorEditorObservable.h"
#include "sound/MMX_SoundPlayers.h"
#include "sound/MMX_SoundService.h"
#include "gui/GUT_ProgressWnd.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_CompositionEntry.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetCellIterator.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DS_BkgAutoExtention.h"
#include "scene/PR_UserColorSettings.h"

#include "platform/UT_Config.h"
#include "platform/UT_LocalizedString.h"

#include <QtCore/QSignalBlocker>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSplitter>

#include <optional>

namespace {

// The composition order's view whose positions are the grid's rows. The grid's own code writes the
// same 3 as a literal, so the two have to change together.
constexpr int kDopeSheetRowView = 3;
constexpr std::int32_t kSpareFramesNumberId = 1;  // empty frames after the animation
// Read when the fixed-count flag is set; the value then goes to the grid as its frame count,
// without the spare frames.
constexpr std::int32_t kHighestFrameNumberId = 2;
constexpr std::int32_t kFixedFrameCountFlagId = 46;
constexpr char kDopeSheetStrings[] = "DS_Strings";

// Keeps the grid, and its selection model, from reporting programmatic changes.
class DopeSheetGridSilence {
public:
    // A null grid is allowed, since QSignalBlocker ignores a null object. While the selection
    // model is blocked the view's own slots do not hear of changes either, so code under a silence
    // has to scroll and repaint by itself.
    explicit DopeSheetGridSilence(DS_DopeSheetGrid* grid)
        : m_grid(grid), m_selection(grid != nullptr ? grid->selectionModel() : nullptr) {}

private:
    QSignalBlocker m_grid;
    QSignalBlocker m_selection;
};

// A wait cursor for the lifetime of the object.
class DopeSheetWaitCursor {
public:
    DopeSheetWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~DopeSheetWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // Override cursors form a stack, and a copy would pop it twice for one push.
    DopeSheetWaitCursor(const DopeSheetWaitCursor&) = delete;
    DopeSheetWaitCursor& operator=(const DopeSheetWaitCursor&) = delete;
};

// Decides by the level's kind, which makes the static_cast valid. Scheduling and colour checks use
// this test, while ComputeThumbnail goes through ds_levels::AsDrawingLevel.
AS_DrawingLevelObj* asVectorLevel(AS_DopeSheetLevelObj* level) {
    return level != nullptr && level->GetKind() == AS_DopeSheetLevelObj::kVectorDrawing
               ? static_cast<AS_DrawingLevelObj*>(level)
               : nullptr;
}

}  // namespace

// The cache has to exist before BuildWidgets, which hands its plain pointer to the grid.
DS_DopeSheetViewImpl::DS_DopeSheetViewImpl()
    : m_thumbnailCache(std::make_unique<DS_ThumbnailCache>()), m_thumbnailTimer(std::make_unique<QTimer>()) {}

DS_DopeSheetViewImpl::~DS_DopeSheetViewImpl() {
    // Stopped first so that no tick asks for a thumbnail while the rest is taken down. The grid
    // and the lists are not deleted here, as they belong to their parent splitters.
    m_thumbnailTimer->stop();
    m_thumbnailCache->Clear();
    if (m_grid != nullptr) m_grid->RemoveObserver(this);
    if (m_elementList != nullptr) m_elementList->RemoveObserver(this);
    DetachObservers();
    m_view = nullptr;
}

CDopeSheetObj* DS_DopeSheetViewImpl::GetScene() const {
    return m_project != nullptr ? m_project->GetCurrentScene() : nullptr;
}

int DS_DopeSheetViewImpl::ElementCount() const {
    const CDopeSheetObj* scene = GetScene();
    const AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    return order != nullptr ? order->GetViewCount(kDopeSheetRowView) : 0;
}

// A negative row gives null, so callers may pass the row of an invalid current index, which is -1.
AS_DopeSheetLevelObj* DS_DopeSheetViewImpl::ElementAt(int row) const {
    const CDopeSheetObj* scene = GetScene();
    const AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    return order != nullptr && row >= 0 ? order->GetViewLevel2(kDopeSheetRowView, row) : nullptr;
}

void DS_DopeSheetViewImpl::BuildWidgets() {
    QWidget* window = m_view;
    m_verticalSplitter = new QSplitter(Qt::Vertical, window);
    m_verticalSplitter->setObjectName(QStringLiteral("verticalSplitter"));
    if (m_view != nullptr) m_view->setCentralWidget(m_verticalSplitter);

    m_horizontalSplitter = new QSplitter(Qt::Horizontal, m_verticalSplitter);
    m_horizontalSplitter->setObjectName(QStringLiteral("horizontalSplitter"));
    m_horizontalSplitter->setFrameShape(QFrame::NoFrame);
    m_horizontalSplitter->setChildrenCollapsible(false);
    m_verticalSplitter->setChildrenCollapsible(false);

    // The same sum as in UpdateFrameCount for an empty scene: with 10 spare frames the grid starts
    // with 11 columns. It starts with no rows; RebuildGrid adds them once the project is attached.
    const int initialFrames = UT_Config::FlagOr(kFixedFrameCountFlagId, false)
                                  ? UT_Config::IntOr(kHighestFrameNumberId, 1)
                                  : UT_Config::IntOr(kSpareFramesNumberId, 1) + 1;
    m_grid = new DS_DopeSheetGrid(initialFrames, 0, m_thumbnailCache.get(), m_horizontalSplitter,
                                  QStringLiteral("dopeSheetGrid"));
    // Asked for directly because m_project is not set until AttachObservers runs below.
    CAnimationSetObj* project = GetCurrentAnimationSet();
    m_grid->SetAllowLinkDrops(project == nullptr || project->IsProjectSceneCurrent());
    m_grid->show();

    m_elementList = new CKwyListBox(false, m_grid, m_horizontalSplitter);
    m_horizontalSplitter->setStretchFactor(0, 1);
    m_horizontalSplitter->setStretchFactor(1, 0);
    m_elementList->setVisible(m_showElementList);

    m_lightTableList = new DS_SLTListBox(m_verticalSplitter);
    m_lightTableList->SetGrid(m_grid);
    const int stripHeight = m_lightTableList->horizontalScrollBar()->sizeHint().height() + kLightTableExtraHeight;
    // Equal minimum and maximum heights fix the strip, so the splitter handle cannot stretch it.
    m_lightTableList->setMinimumHeight(stripHeight);
    m_lightTableList->setMaximumHeight(stripHeight);
    m_verticalSplitter->setStretchFactor(0, 1);
    m_verticalSplitter->setStretchFactor(1, 0);
    m_lightTableList->setVisible(m_showLightTable);

    const int width = window != nullptr ? window->width() : 0;
    const int height = window != nullptr ? window->height() : 0;
    // A window narrower than the element list would give a negative size, hence the floor of 0.
    m_horizontalSplitter->setSizes({std::max(width - kElementListWidth, 0), kElementListWidth});
    m_verticalSplitter->setSizes({std::max(height - stripHeight, 0), stripHeight});

    m_thumbnailCache->SetWidget(m_grid);
    // The first fill of the grid happens in here, before this object observes the grid, so it
    // brings no grid events back.
    AttachObservers();
    m_grid->AddObserver(this);
    m_elementList->AddObserver(this);
    m_grid->SetShowAnnotations(m_showAnnotations);
}

void DS_DopeSheetViewImpl::AttachObservers() {
    // Attaching again, for instance after a change of project, first leaves the old one, so that
    // this object is not registered twice.
    if (m_attached) DetachObservers();
    m_attached = true;
    m_project = GetCurrentAnimationSet();
    if (m_project != nullptr && m_project->GetNotifProxy() != nullptr) m_project->GetNotifProxy()->AddObserver(this);
    AS_CellIteratorObservable::GetGlobal().AddObserver(this);
    CM_ColorEditorObservable::Instance().AddObserver(this);
    if (m_lightTableList != nullptr) m_lightTableList->SetProject(m_project);
    // Without a project or settings the flags keep the values they have, and the grid is set up
    // from those.
    if (const PR_UserColorSettings* settings = m_project != nullptr ? m_project->GetUserColorSettings() : nullptr) {
        m_showLevelNames = settings->GetShowElementNames();
        m_exposureWithText = settings->GetExposureWithText();
        m_showAnnotations = settings->GetShowAnnotations();
        m_showThumbnails = settings->GetShowThumbnails();
    }
    if (m_grid != nullptr) {
        m_grid->SetShowHoldMarks(m_exposureWithText);
        m_grid->SetShowElementNames(m_showLevelNames);
        m_grid->SetShowAnnotations(m_showAnnotations);
        m_grid->SetShowThumbnails(m_showThumbnails);
    }
    // The rows must be there before SyncGridSelection can select in them.
    RebuildGrid();
    SwitchThumbnailMode();
    SyncGridSelection(false);
    RefreshElementList();
}

void DS_DopeSheetViewImpl::DetachObservers() {
    // Makes a second call do nothing, so the destructor may call this whether or not the observers
    // are attached.
    if (!m_attached) return;
    m_attached = false;
    CM_ColorEditorObservable::Instance().RemoveObserver(this);
    // FindGlobal can give null, and then there is nothing to leave.
    if (AS_CellIteratorObservable* cell = AS_CellIteratorObservable::FindGlobal()) cell->RemoveObserver(this);
    if (m_project != nullptr && m_project->GetNotifProxy() != nullptr)
        m_project->GetNotifProxy()->RemoveObserver(this);
    // The strip ends its own observation: the drawing view's light table may be gone already.
    m_project = nullptr;
}

// Resets the rows just when their number differs from the scene's. A reordering with an equal
// count leaves them alone, so callers refresh the names and the selection themselves.
void DS_DopeSheetViewImpl::RebuildGrid() {
    if (m_grid == nullptr) return;
    const int elements = ElementCount();
    if (m_grid->GetElementCount() != elements) {
        const DopeSheetGridSilence silence(m_grid);
        // Painting is held back until the rows and the current cell agree again.
        m_grid->setUpdatesEnabled(false);
        m_grid->SetElementCount(elements);
        const AS_CellRef current = AS_CellIteratorObservable::GetGlobal().GetCurrentCellInView(kDopeSheetRowView);
        m_grid->SetCurrentCell(current.frame, current.column);
        m_grid->setUpdatesEnabled(true);
    }
    UpdateFrameCount();
    ScheduleThumbnails(kReasonRefresh, UT_UniqueId());
}

// Sizes the grid to the animation plus the spare frames. If the last frame is 23 and 10 are spare,
// 24 + 10 = 34 columns are wanted. At the growing user level the grid is never made shorter: 40
// columns stay 40. Otherwise it follows the animation both ways.
void DS_DopeSheetViewImpl::UpdateFrameCount() {
    if (m_grid == nullptr) return;
    const DopeSheetGridSilence silence(m_grid);
    if (UT_Config::FlagOr(kFixedFrameCountFlagId, false)) {
        m_grid->SetFrameCount(UT_Config::IntOr(kHighestFrameNumberId, 1));
    } else {
        CDopeSheetObj* scene = GetScene();
        const bool growing = UserLevel() == kGrowingUserLevel;
        std::int32_t last = 0;
        if (scene != nullptr) {
            DS_BkgAutoExtention& backgrounds = DS_BkgAutoExtention::GetInstance();
            last = growing ? backgrounds.GetLastFrame(scene) : backgrounds.GetAnimationEnd(scene);
        }
        const int wanted = std::max(last, 0) + 1 + UT_Config::IntOr(kSpareFramesNumberId, 1);
        if (!growing || m_grid->GetFrameCount() < wanted) m_grid->SetFrameCount(wanted);
    }
    m_grid->UpdateRowHeights();
}

// Copies the shared selection and current cell into the grid, the reverse of
// SelectIntoCurrentCell. It works silently, or the grid could report the copied selection as the
// user's and send it round again.
void DS_DopeSheetViewImpl::SyncGridSelection(bool ensureVisible) {
    if (m_grid == nullptr) return;
    const AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    QItemSelectionModel* selection = m_grid->selectionModel();
    const CDopeSheetObj* scene = GetScene();
    const AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    {
        const DopeSheetGridSilence silence(m_grid);
        selection->clearSelection();
        // A selection that belongs to another scene is not shown; its columns would mean nothing
        // in this order.
        if (!cells.IsSelectionEmpty() && order != nullptr && cells.GetScene() == scene) {
            const int viewKind = cells.GetSelectionViewKind();
            const AS_CellSelection& selected = cells.GetSelection();
            const int lastFrame = m_grid->GetFrameCount() - 1;
            QItemSelection rows;
            int firstRow = -1;
            int lastRow = -1;
            for (const std::int32_t column : selected.GetColumns()) {
                // The selection may have been made in another view, so each column goes through
                // the composition index to reach its row here.
                const int row = order->ToViewPosition(kDopeSheetRowView, order->ToOrderIndex(viewKind, column)).index;
                // Elements without a row in this view are passed over, as are rows the grid does
                // not have yet.
                if (row < 0 || row >= m_grid->GetElementCount()) continue;
                firstRow = firstRow < 0 ? row : std::min(firstRow, row);
                lastRow = std::max(lastRow, row);
                if (cells.IsWholeColumnMode())
                    rows.select(m_grid->model()->index(row, 0), m_grid->model()->index(row, std::max(lastFrame, 0)));
            }
            // Outside whole-column mode a single rectangle runs from the lowest to the highest row
            // found: elements in rows 1 and 3 select row 2 as well. Whole-column mode adds its
            // rows one by one and leaves such gaps open.
            if (!cells.IsWholeColumnMode() && firstRow >= 0) {
                // With 34 frames a selection of 30 to 40 is cut to 30 to 33. The inner max keeps
                // the upper bound at 0 or more for a grid without frames, as std::clamp needs
                // bounds in order.
                const int first = std::clamp(selected.FirstFrame(), 0, std::max(lastFrame, 0));
                const int last = std::clamp(selected.LastFrame(), 0, std::max(lastFrame, 0));
                rows.select(m_grid->model()->index(firstRow, first), m_grid->model()->index(lastRow, last));
            }
            selection->select(rows, QItemSelectionModel::Select);
        }
        const AS_CellRef current =
            cells.GetScene() == scene ? cells.GetCurrentCellInView(kDopeSheetRowView) : AS_CellRef();
        if (cells.GetScene() != scene || current.column < 0 || current.column >= m_grid->GetElementCount()) {
            // The scroll position is put back afterwards, so losing the current cell does not make
            // the sheet jump.
            const int horizontal = m_grid->horizontalScrollBar()->value();
            const int vertical = m_grid->verticalScrollBar()->value();
            selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
            m_grid->horizontalScrollBar()->setValue(horizontal);
            m_grid->verticalScrollBar()->setValue(vertical);
        } else {
            m_grid->SetCurrentCell(current.frame, current.column);
            // The grid's currentChanged, which would scroll by itself, does not run while the
            // selection model is silent.
            if (ensureVisible)
                m_grid->scrollTo(m_grid->model()->index(current.column, current.frame),
                                 QAbstractItemView::EnsureVisible);
        }
    }
    // The blocked signals asked for no repaint, so it is done here.
    RepaintGrid();
}

void DS_DopeSheetViewImpl::RefreshElementList() {
    if (m_grid != nullptr) m_grid->RefreshElementNames();
    if (m_elementList == nullptr) return;
    // Refilling starts the list from the top; the old position is restored at the end, and the
    // scroll bar limits it if the list has become shorter.
    const int position = m_elementList->verticalScrollBar()->value();
    m_elementList->clear();
    const CDopeSheetObj* scene = GetScene();
    const AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    if (order != nullptr) {
        for (std::int32_t index = order->GetCount() - 1; index >= 0; --index) {
            const AS_DopeSheetLevelObj* level = order->GetLevelAt(index);
            if (level == nullptr || !ds_levels::HasCellsOfItsOwn(level->GetKind())) continue;
            // Each entry carries its composition index, not its row, the kind of number
            // SelectElementFromList turns into a row.
            m_elementList->AddElement(index, QString::fromStdU16String(level->GetName()), order->IsShownAt(index));
        }
    }
    m_elementList->verticalScrollBar()->setValue(position);
}

void DS_DopeSheetViewImpl::UpdateElementWidth(const AS_DopeSheetLevelObj* level) {
    // The stored width belongs to the element; the frame columns keep theirs.
    if (level == nullptr || m_grid == nullptr) return;
    RepaintGrid();
}

void DS_DopeSheetViewImpl::UpdateElementWidths(const AS_CellIterator& /*cells*/) { RepaintGrid(); }

void DS_DopeSheetViewImpl::RepaintGrid() {
    if (m_grid != nullptr) m_grid->viewport()->update();
}

void DS_DopeSheetViewImpl::RepaintCell(int row, int frame) {
    if (m_grid != nullptr) m_grid->viewport()->update(m_grid->CellGeometryAt(frame, row));
}

bool DS_DopeSheetViewImpl::UsesColor(const AS_DopeSheetLevelObj& level, int frame, const UT_UniqueId& colorId) const {
    // Without a callback each drawing counts as using the colour: some are rendered for nothing,
    // but none keeps an old colour.
    return m_colorUse ? m_colorUse(level, frame, colorId) : true;
}

// Queues the cells worth rendering now, in a spiral around the current cell so that the nearest
// come first. Pending keys of an earlier call are dropped, as the sheet may have scrolled on.
void DS_DopeSheetViewImpl::ScheduleThumbnails(std::int32_t reason, const UT_UniqueId& colorId) {
    if (!m_showThumbnails || m_grid == nullptr) return;
    m_thumbnailQueue.ClearPending();
    // The grid and the scene can differ for a moment during a change, so the smaller count is
    // used.
    const int elements = std::min(m_grid->GetElementCount(), ElementCount());
    if (elements <= 0 || m_grid->GetFrameCount() <= 0) return;

    int firstFrame = 0;
    int firstElement = 0;
    int lastFrame = 0;
    int lastElement = 0;
    m_grid->GetVisibleRange(firstFrame, firstElement, lastFrame, lastElement);
    int selFirstFrame = -1;
    int selFirstElement = -1;
    int selLastFrame = -1;
    int selLastElement = -1;
    m_grid->GetSelectionBounds(selFirstFrame, selFirstElement, selLastFrame, selLastElement);
    // A selection narrows the range: frames 0 to 20 in sight and 5 to 30 selected leave 5 to 20.
    // With a single visible cell selected, that cell alone is queued. The -1 set above stands for
    // no selection.
    if (selFirstFrame >= 0 && selFirstElement >= 0) {
        firstFrame = std::max(firstFrame, selFirstFrame);
        lastFrame = std::min(lastFrame, selLastFrame);
        firstElement = std::max(firstElement, selFirstElement);
        lastElement = std::min(lastElement, selLastElement);
    }
    lastElement = std::min(lastElement, elements - 1);
    const QModelIndex current = m_grid->currentIndex();
    const bool colorChange = reason == kReasonColorChanged;

    WalkSpiral(firstFrame, firstElement, lastFrame, lastElement, current.column(), current.row(),
               [&](int row, int frame) {
                   AS_DrawingLevelObj* level = asVectorLevel(ElementAt(row));
                   if (level == nullptr || level->GetDrawingIdAtFrame(frame) < 0) return;
                   // False just for a colour change that touches this drawing; a refresh or a
                   // scroll adds its keys with true.
                   const bool skip = !(colorChange && UsesColor(*level, frame, colorId));
                   m_thumbnailQueue.Add({frame, level->GetId()}, skip, false);
               });
    if (!colorChange) return;
    // Drawings out of sight that use the colour are queued by the next full update.
    for (int row = 0; row < elements; ++row) {
        AS_DrawingLevelObj* level = asVectorLevel(ElementAt(row));
        if (level == nullptr) continue;
        for (int frame = 0; frame < m_grid->GetFrameCount(); ++frame) {
            // The bounds were narrowed by the selection above, so cells on screen but outside the
            // selection count as not visible and are flagged here too.
            const bool visible = row >= firstElement && row <= lastElement && frame >= firstFrame && frame <= lastFrame;
            if (visible || level->GetDrawingIdAtFrame(frame) < 0 || !UsesColor(*level, frame, colorId)) continue;
            m_thumbnailQueue.SetFlag({frame, level->GetId()}, false);
        }
    }
}

// Renders one cell's drawing into the cache and repaints the cells that show it. With force the
// cached picture is dropped first; without it an up-to-date picture ends the call, and the key is
// then not marked done here.
void DS_DopeSheetViewImpl::ComputeThumbnail(int row, int frame, bool force) {
    if (row < 0 || frame < 0) return;
    CDopeSheetObj* scene = GetScene();
    AS_DrawingLevelObj* level = ds_levels::AsDrawingLevel(ElementAt(row));
    if (scene == nullptr || level == nullptr) return;
    AS_DopeSheetDrawingObj* drawing = level->GetDrawingAtFrame(frame);
    if (drawing == nullptr) return;
    if (force) m_thumbnailCache->Invalidate(*scene, *level, *drawing);
    if (m_thumbnailCache->IsUpToDate(*scene, *level, *drawing)) return;
    (void)m_thumbnailCache->GetThumbnail(*scene, *level, *drawing);
    const std::int32_t drawingId = level->GetDrawingIdAtFrame(frame);
    m_thumbnailQueue.MarkDone({frame, level->GetId()});
    RepaintCell(row, frame);
    // One rendering serves the whole run of the drawing.
    for (int before = frame - 1; before >= 0 && level->GetDrawingIdAtFrame(before) == drawingId; --before) {
        m_thumbnailQueue.MarkDone({before, level->GetId()});
        RepaintCell(row, before);
    }
    const int frames = m_grid != nullptr ? m_grid->GetFrameCount() : 0;
    for (int after = frame + 1; after < frames && level->GetDrawingIdAtFrame(after) == drawingId; ++after) {
        m_thumbnailQueue.MarkDone({after, level->GetId()});
        RepaintCell(row, after);
    }
}

void DS_DopeSheetViewImpl::OnThumbnailTimer() {
    if (m_grid == nullptr) return;
    const QModelIndex current = m_grid->currentIndex();
    // The current cell is looked at on each tick ahead of the queue. Unforced, it costs little
    // when its picture is up to date, and an invalid index of -1 is turned away.
    ComputeThumbnail(current.row(), current.column(), false);
    const CDopeSheetObj* scene = GetScene();
    const AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    // Keys whose element has no row any more are dropped without using up the tick. The first key
    // with a row is rendered and ends the loop, which keeps each tick short enough for the window
    // to respond.
    while (const std::optional<DS_ThumbnailKey> key = m_thumbnailQueue.Front()) {
        const int row = order != nullptr ? order->GetViewPosition(kDopeSheetRowView, key->levelId).index : -1;
        if (row < 0) {
            m_thumbnailQueue.Remove(*key);
            continue;
        }
        ComputeThumbnail(row, key->frame, true);
        // A key that rendered nothing leaves the list all the same.
        m_thumbnailQueue.MarkDone(*key);
        break;
    }
}

// Empties the queue in one go, unlike the timer, and does not return until it is done. The timer
// is stopped meanwhile and restarted only if thumbnails are shown.
void DS_DopeSheetViewImpl::UpdateAllThumbnails() {
    const DopeSheetWaitCursor wait;
    m_thumbnailTimer->stop();
    m_thumbnailQueue.QueueAllPending();
    const CDopeSheetObj* scene = GetScene();
    const AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    while (const std::optional<DS_ThumbnailKey> key = m_thumbnailQueue.Front()) {
        const int row = order != nullptr ? order->GetViewPosition(kDopeSheetRowView, key->levelId).index : -1;
        if (row >= 0) ComputeThumbnail(row, key->frame, true);
        // Removed whatever ComputeThumbnail did, since it can return early without marking the
        // key; otherwise the same key would stay in front and the loop would not end.
        m_thumbnailQueue.Remove(*key);
    }
    m_thumbnailQueue.ClearAll();
    if (m_showThumbnails) m_thumbnailTimer->start(kThumbnailIntervalMs);
}

// Saves all four flags from the members, and AttachObservers reads them back. The toggles
// therefore flip their member before calling this. Without settings the new value lasts only in
// the member.
void DS_DopeSheetViewImpl::StoreDisplayFlags() {
    PR_UserColorSettings* settings = m_project != nullptr ? m_project->GetUserColorSettings() : nullptr;
    if (settings == nullptr) return;
    settings->SetShowElementNames(m_showLevelNames);
    settings->SetExposureWithText(m_exposureWithText);
    settings->SetShowAnnotations(m_showAnnotations);
    settings->SetShowThumbnails(m_showThumbnails);
    settings->SetChanged(true);
}

void DS_DopeSheetViewImpl::ToggleShowThumbnails() {
    m_showThumbnails = !m_showThumbnails;
    StoreDisplayFlags();
    if (m_grid != nullptr) m_grid->SetShowThumbnails(m_showThumbnails);
    SwitchThumbnailMode();
}

// Applies the present mode without flipping it, so AttachObservers can call it too after loading
// the settings.
void DS_DopeSheetViewImpl::SwitchThumbnailMode() {
    if (m_showThumbnails) {
        {
            // The inner block closes the progress window before the rows are measured and
            // thumbnails rendered.
            GUT_ProgressWnd progress(m_view);
            progress.SetTitle(UT_GetLocalizedString("IDS_DS_COMPUTE_THUMBNAILS", kDopeSheetStrings));
            progress.Start();
            MMX_ComputeAllWaveForms(&progress);
            progress.Finish();
        }
        if (m_grid != nullptr) m_grid->UpdateRowHeights();
        m_thumbnailTimer->start(kThumbnailIntervalMs);
    } else {
        if (m_grid != nullptr) m_grid->UpdateRowHeights();
        m_thumbnailCache->Clear();
        m_thumbnailTimer->stop();
    }
    CDopeSheetObj* scene = GetScene();
    const AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    if (order != nullptr) {
        const DopeSheetWaitCursor wait;
        for (int row = 0; row < order->GetViewCount(kDopeSheetRowView); ++row) {
            AS_DrawingLevelObj* level = ds_levels::AsDrawingLevel(order->GetViewLevel2(kDopeSheetRowView, row));
            if (level == nullptr) continue;
            // Old pictures go in both modes. When thumbnails are on, the one at frame 0 is
            // rendered at once for each row, and the others wait for the queue that RebuildGrid
            // fills below.
            m_thumbnailCache->RemoveLevel(*scene, *level);
            if (!m_showThumbnails) continue;
            if (AS_DopeSheetDrawingObj* drawing = level->GetDrawingAtFrame(0))
                (void)m_thumbnailCache->GetThumbnail(*scene, *level, *drawing);
        }
    }
    RebuildGrid();
}

void DS_DopeSheetViewImpl::ToggleShowLevelNames() {
    m_showLevelNames = !m_showLevelNames;
    StoreDisplayFlags();
    if (m_grid != nullptr) m_grid->SetShowElementNames(m_showLevelNames);
    RebuildGrid();
    // RebuildGrid may find the row count unchanged and leave the cells as they are, so the new
    // look needs its own repaint.
    RepaintGrid();
}

void DS_DopeSheetViewImpl::ToggleExposureWithText() {
    m_exposureWithText = !m_exposureWithText;
    StoreDisplayFlags();
    if (m_grid != nullptr) m_grid->SetShowHoldMarks(m_exposureWithText);
    RebuildGrid();
    RepaintGrid();
}

void DS_DopeSheetViewImpl::ToggleElementList() {
    m_showElementList = !m_showElementList;
    if (m_elementList != nullptr) m_elementList->setVisible(m_showElementList);
    // The list takes its width from the grid, so showing or hiding it changes which cells are in
    // sight.
    ScheduleThumbnails(kReasonRefresh, UT_UniqueId());
}

void DS_DopeSheetViewImpl::ToggleLightTable() {
    m_showLightTable = !m_showLightTable;
    if (m_lightTableList != nullptr) m_lightTableList->setVisible(m_showLightTable);
    ScheduleThumbnails(kReasonRefresh, UT_UniqueId());
}

void DS_DopeSheetViewImpl::OnColorChanged(const UT_UniqueId& colorId) {
    if (!m_showThumbnails || m_grid == nullptr) return;
    CDopeSheetObj* scene = GetScene();
    const QModelIndex current = m_grid->currentIndex();
    AS_DrawingLevelObj* level = asVectorLevel(ElementAt(current.row()));
    if (scene != nullptr && level != nullptr && UsesColor(*level, current.column(), colorId)) {
        // Dropping the picture matters for the current cell because the timer renders it unforced
        // and would otherwise find it up to date. Queued keys are rendered with force and need no
        // such step.
        if (const AS_DopeSheetDrawingObj* drawing = level->GetDrawingAtFrame(current.column()))
            m_thumbnailCache->Invalidate(*scene, *level, *drawing);
    }
    ScheduleThumbnails(kReasonColorChanged, colorId);
}

// Drops the keys of all levels, since their level ids belong to the scene being left.
void DS_DopeSheetViewImpl::ClearQueueOfGoneLevels() { m_thumbnailQueue.ClearAll(); }

// Each kind of change picks its updates, and a break leads to the full repaint at the end, while a
// return skips it. Rows are rebuilt before the selection is synced, because the selection can only
// be set in rows that exist.
void DS_DopeSheetViewImpl::OnSceneChanged(const AS_DopeSheetUpdateData& update) {
    using Data = AS_DopeSheetUpdateData;
    if (update.code == Data::kCodeBeforeSceneMadeCurrent || m_grid == nullptr) return;
    switch (update.kind) {
    case Data::kSceneChanged:
        if (update.code == 1) {
            // With code 1 the grid keeps its rows; code 2 or the code for a scene made current
            // rebuilds them.
            ClearQueueOfGoneLevels();
            if (m_elementList != nullptr) m_elementList->clear();
        } else if (update.code == 2 || update.code == Data::kCodeSceneMadeCurrent) {
            if (update.code == Data::kCodeSceneMadeCurrent) ClearQueueOfGoneLevels();
            RebuildGrid();
            RefreshElementList();
            SyncGridSelection(false);
        }
        m_grid->SetAllowLinkDrops(m_project == nullptr || m_project->IsProjectSceneCurrent());
        break;
    case Data::kLevelsChanged: {
        // A change in another scene does not concern the grid, but one that names no scene is
        // taken as meant for this one.
        if (update.scene != nullptr && update.scene != GetScene()) return;
        // Null if the update carries no object or one that is not a level; UpdateElementWidth
        // accepts that.
        const auto* level = dynamic_cast<const AS_DopeSheetLevelObj*>(update.object);
        switch (update.code) {
        case Data::kCodeLevelRemoved:
            RefreshElementList();
            RebuildGrid();
            SyncGridSelection(false);
            break;
        case Data::kCodeLevelRenamed:
            UpdateElementWidth(level);
            RefreshElementList();
            break;
        case Data::kCodeLevelNoteChanged:
            if (level != nullptr) UpdateElementWidth(level);
            break;
        case Data::kCodeLipSyncChanged: UpdateElementWidth(level); break;
        case Data::kCodeLevelsAdded:
        case Data::kCodeLevelCreated:
            RebuildGrid();
            // True here alone, so that the current cell is scrolled into view after elements are
            // added.
            SyncGridSelection(true);
            RefreshElementList();
            break;
        case Data::kCodeLevelsRemoved:
            // Removed pegs and hidden elements were no rows: the rows are counted again.
            RebuildGrid();
            RefreshElementList();
            SyncGridSelection(false);
            break;
        default: break;
        }
        break;
    }
    case Data::kDrawingChanged:
        if (update.code == Data::kCodeDrawingChanging || update.code == Data::kCodeDrawingsCleared ||
            update.code == Data::kCodeDrawingRestored || update.code == Data::kCodeDrawingRemoved)
            return;
        ScheduleThumbnails(kReasonRefresh, UT_UniqueId());
        SyncGridSelection(false);
        RepaintGrid();
        return;
    case Data::kCellsChanged:
        if (update.code == Data::kCodeCellsChanged || update.code == Data::kCodeCellsRemoved) {
            // The columns come first, so that a cell in a newly reached frame has a place before
            // it is made current.
            UpdateFrameCount();
            if (update.code == Data::kCodeCellsChanged) {
                const DopeSheetGridSilence silence(m_grid);
                const AS_CellRef current = update.cells.GetCurrentCellInView(kDopeSheetRowView);
                if (current.column >= 0) m_grid->SetCurrentCell(current.frame, current.column);
            }
            UpdateElementWidths(update.cells);
            SyncGridSelection(false);
        } else if (update.code == Data::kCodeCellNoteChanged) {
            SyncGridSelection(false);
        }
        break;
    case Data::kLevelVisibilityChanged:
        RebuildGrid();
        RefreshElementList();
        // Hiding or showing an element shifts the rows below it, so the selection has to be
        // matched again.
        if (m_view != nullptr) m_view->RequestSelectionUpdate(true);
        break;
    case Data::kProjectPropertiesChanged:
    case Data::kDisplayChanged: RebuildGrid(); break;
    default: break;
    }
    RepaintGrid();
}

// Follows the shared current cell. A refresh rebuilds the rows, and a playback step or stop syncs
// the selection here. Other codes, apart from a refresh and an advancing playback, leave the
// selection to the update requested from the view, as the step and stop also do.
void DS_DopeSheetViewImpl::OnCurrentCellChanged(const AS_CellIteratorObserverData& data) {
    if (m_grid == nullptr) return;
    using Data = AS_CellIteratorObserverData;
    if (data.code == Data::kRefresh) RebuildGrid();
    if (data.code == Data::kPlaybackStepped) {
        SyncGridSelection(false);
    } else if (data.code == Data::kPlaybackStopped) {
        SyncGridSelection(false);
        const DopeSheetGridSilence silence(m_grid);
        const AS_CellRef current = AS_CellIteratorObservable::GetGlobal().GetCurrentCellInView(kDopeSheetRowView);
        if (current.column >= 0) m_grid->SetCurrentCell(current.frame, current.column);
        RepaintGrid();
    }
    if (data.code != Data::kRefresh && data.code != Data::kPlaybackAdvanced && m_view != nullptr)
        m_view->RequestSelectionUpdate(false);
    const std::int32_t frame = AS_CellIteratorObservable::GetGlobal().GetCurrentFrame();
    // Lets the sheet grow when the current frame reaches its end: with 34 columns, frame 34 is the
    // first without one, and 10 spare frames make it 44.
    if (frame >= m_grid->GetFrameCount()) {
        const DopeSheetGridSilence silence(m_grid);
        m_grid->SetFrameCount(m_grid->GetFrameCount() + UT_Config::IntOr(kSpareFramesNumberId, 1));
        m_grid->UpdateRowHeights();
    }
    if (data.code == Data::kPlaybackAdvanced) {
        // The frame shown is marked as it plays, at the cost of the two cells it changes.
        const AS_CellRef current = AS_CellIteratorObservable::GetGlobal().GetCurrentCellInView(kDopeSheetRowView);
        if (current.column >= 0) m_grid->ShowPlaybackFrame(current.frame, current.column);
        // Leaves before the full repaint below, which would be too costly for each frame played.
        return;
    }
    RepaintGrid();
}

// Publishes the grid's selection as the shared one, the reverse of SyncGridSelection. Range, mode
// and current cell are set before the notification at the end, so observers find them in
// agreement.
void DS_DopeSheetViewImpl::SelectIntoCurrentCell() {
    CDopeSheetObj* scene = GetScene();
    if (scene == nullptr || m_grid == nullptr) return;
    const int lastRow = ElementCount() - 1;
    if (lastRow < 0) return;
    int firstFrame = 0;
    int firstRow = 0;
    int lastFrame = 0;
    int lastSelectedRow = 0;
    m_grid->GetSelectionBounds(firstFrame, firstRow, lastFrame, lastSelectedRow);
    firstFrame = std::max(firstFrame, 0);
    lastFrame = std::max(lastFrame, 0);
    // The grid may still have more rows than the scene: with 5 elements, a row of 7 becomes 4.
    firstRow = std::clamp(firstRow, 0, lastRow);
    lastSelectedRow = std::clamp(lastSelectedRow, 0, lastRow);
    AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    // The shared selection may still belong to another scene, and the range below has to be read
    // against this one's order.
    if (cells.GetScene() != scene) cells.Reset(scene, scene->GetCompositionOrder());
    cells.SelectRange(kDopeSheetRowView, firstFrame, firstRow, lastFrame, lastSelectedRow);
    const QModelIndex current = m_grid->currentIndex();
    const bool wholeRow = current.isValid() && m_grid->selectionModel()->isRowSelected(current.row(), QModelIndex());
    // The grid lays elements out as rows, so a fully selected row is what the shared selection
    // calls a whole column.
    cells.SetWholeColumnMode(wholeRow);
    if (current.isValid()) cells.SetCurrentCell(current.column(), kDopeSheetRowView, std::min(current.row(), lastRow));
    cells.NotifyObservers(this, {AS_CellIteratorObserverData::kMoved, -1});
}

void DS_DopeSheetViewImpl::SelectElementFromList(std::int32_t compositionIndex) {
    const CDopeSheetObj* scene = GetScene();
    const AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    if (order == nullptr || m_grid == nullptr) return;
    const int row = order->ToViewPosition(kDopeSheetRowView, compositionIndex).index;
    // The element list also holds elements that have no row in this view; choosing one changes
    // nothing.
    if (row < 0) return;
    // Keeps the frame the user is on; with no current cell, column -1 becomes frame 0.
    const int frame = std::max(m_grid->currentIndex().column(), 0);
    m_grid->selectionModel()->clearSelection();
    // NoUpdate makes the cell current without selecting it. Signals stay on, unlike in
    // SyncGridSelection, so the grid hears of the new current cell.
    m_grid->selectionModel()->setCurrentIndex(m_grid->model()->index(row, frame), QItemSelectionModel::NoUpdate);
    m_grid->scrollTo(m_grid->model()->index(row, frame), QAbstractItemView::EnsureVisible);
}

void DS_DopeSheetViewImpl::OnGridEvent(const DS_StrivelGridUpdateData& event) {
    switch (event.kind) {
    case DS_GridEventKind::SelectionChanged: SelectIntoCurrentCell(); break;
    case DS_GridEventKind::ContentsMoving: ScheduleThumbnails(kReasonScrolled, UT_UniqueId()); break;
    case DS_GridEventKind::FocusGrid:
        if (m_grid != nullptr) m_grid->setFocus();
        break;
    case DS_GridEventKind::SelectElement: SelectElementFromList(event.first); break;
    case DS_GridEventKind::CellTextEdited: RelabelCell(event.text, event.controlHeld); break;
    case DS_GridEventKind::SoundFileChosen: break;  // the sound commands take it
    case DS_GridEventKind::ExposureDragged:
        // The event's level index is a grid row, startFrame the first frame of the dragged run,
        // and frame the one where the run is to end.
        ChangeExposureByDrag(event.exposureLevel.index, event.startFrame, event.frame);
        break;
    // Runs inside the grid's startDrag, which treats the drag as its own only until this returns,
    // so the drag has to be finished by then.
    case DS_GridEventKind::StartCellDrag: StartCellDrag(); break;
    case DS_GridEventKind::Drop:
        if (event.dragObject != nullptr) {
            const bool changed = DropOnGrid(*event.dragObject, event.pasteOptions, event.targetLevel.index, event.frame);
            // The grid's Drop waits for this answer: 0 makes it report an ignored action to the
            // source. An event without a place for the answer is allowed.
            if (event.dropResult != nullptr) *event.dropResult = changed ? 1 : 0;
        }
        break;
    default: break;  // edits through the grid are the window's commands
    }
}
