/*
 * Hosts one canvas widget and shows one view record at a time in it, handing input and drops to
 * the record's view. The constructor builds the back-end and two canvases, and SetView then lends
 * them to the view it installs and takes them back when the record changes. A drag runs through
 * DragEnter, which stores the message and column count, and then ends in DragLeave or Drop. Drop
 * reads that stored state to place the artwork, executes the command itself and records only its
 * undo. A running modal acquisition disables the whole widget, and the end of the last one clears
 * the drag state.
 */
#include "render/views/CScrollDrawView.h"

#include "drawing/render/GR_GraphicOps.h"
#include "gui/command/GUT_SlotInvocation.h"
#include "platform/UT_Command.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_Config.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "canvas/VS_Canvas.h"
#include "canvas/VS_Framework.h"
#include "render/views/CViewRecord.h"
#include "render/views/JyxCanvasBackEnds.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/CAnimationSetObj.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QIcon>
#include <QWheelEvent>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr const char* kTemplateKind = "DD_DragTemplateFileDescriptor";
// Files dragged in from another program: the drop imports them as new elements.
constexpr const char* kOutsideFilesKind = "DD_DragExternalFileDescriptor";
constexpr const char16_t* kDropLabel = u"Internal drop to canvas command";
constexpr std::int32_t kMergeDropFlag = 32;
constexpr std::int32_t kAcceptDropFlag = 33;
constexpr std::int32_t kSmallIconString = 12;

// The hook is a local static, so it exists from the first call on, however early that comes. An
// empty function means that no hook is set.
std::function<void()>& ViewAttachedHook() {
    static std::function<void()> hook;
    return hook;
}

// Without a configuration object every flag reads as false, so drops then do not ask for a merge.
bool ConfigFlag(std::int32_t id) {
    const UT_Config* config = UT_Config::Instance();
    return config != nullptr && config->GetFlag(id);
}

}  // namespace

void CScrollDrawView::SetViewAttachedHook(std::function<void()> hook) { ViewAttachedHook() = std::move(hook); }

CScrollDrawView::CScrollDrawView(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
    AddAcceptedKind(QString::fromLatin1(kTemplateKind));
    AddAcceptedKind(QString::fromLatin1(kOutsideFilesKind));
    // The toolkit's drags over the canvas reach the host: the canvas widgets take no drops.
    AttachComponent(DD_QtComponent(this));
    // The back-end is a child of this inner widget, so Qt's parent ownership deletes it. The two
    // canvases are not widgets and are destroyed by hand in the destructor.
    auto* inner = new QWidget(this);
    inner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* hostLayout = new QGridLayout(this);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    hostLayout->addWidget(inner, 0, 0);
    QWidget* canvasWidget = nullptr;
    if (VS_Framework::IsOpenGL()) {
        auto* backEnd = new JyxCanvasGL(inner);
        m_backEnd = backEnd;
        canvasWidget = backEnd;
    } else {
        auto* backEnd = new JyxCanvasWidget(inner);
        m_backEnd = backEnd;
        canvasWidget = backEnd;
    }
    // Strong focus lets the canvas take the keyboard by click as well as by Tab, and mouse
    // tracking delivers moves while no button is held.
    canvasWidget->setFocusPolicy(Qt::StrongFocus);
    canvasWidget->setMouseTracking(true);
    canvasWidget->setAttribute(Qt::WA_NoSystemBackground);
    VS_Framework& framework = VS_Framework::GetCurrent();
    m_canvas = framework.CreateCanvas();
    if (m_canvas != nullptr) m_canvas->AttachDevice(m_backEnd->GetPresenter());
    m_backEnd->SetCanvas(m_canvas);
    const QRect geometry = canvasWidget->geometry();
    // The size is that of the widget before the layout below has placed it, so it is only a
    // starting size.
    m_pickingCanvas = framework.CreatePickingCanvas(geometry.width(), geometry.height());
    auto* layout = new QGridLayout(inner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(canvasWidget, 0, 0);
    layout->addLayout(new QHBoxLayout(), 1, 0);
    layout->addLayout(new QVBoxLayout(), 0, 1);
    if (const UT_Config* config = UT_Config::Instance()) {
        const UT_String icon = config->GetString(kSmallIconString);
        if (!icon.empty()) setWindowIcon(QIcon(UT_QStringFromWString(UT_GetResourcePath(icon))));
    }
}

// The order matters: the view gives up its canvas pointers first, then the back-end, and only then
// are the canvases destroyed. The back-end widget outlives this body, since QWidget's destructor
// deletes the children, so it must not keep a pointer to a destroyed canvas.
CScrollDrawView::~CScrollDrawView() {
    SetView(nullptr);
    m_backEnd->SetCanvas(nullptr);
    VS_Framework& framework = VS_Framework::GetCurrent();
    framework.DestroyCanvas(m_canvas);
    framework.DestroyCanvas(m_pickingCanvas);
}

QWidget* CScrollDrawView::GetCanvasWidget() const { return m_backEnd->GetWidget(); }

// Null both when no record is shown and when the record has no canvas view, so callers need a
// single test.
CCanvasView* CScrollDrawView::View() const { return m_record != nullptr ? m_record->canvasView : nullptr; }

void CScrollDrawView::SetView(CViewRecord* record) {
    if (record == m_record) return;
    if (CCanvasView* old = View()) {
        old->RemoveListener(this);
        old->SetCanvasWidget(nullptr, nullptr, nullptr);
        m_backEnd->SetDelegate(nullptr);
    }
    // The record may already have been taken over by another host, and its host pointer is then
    // left alone.
    if (m_record != nullptr && m_record->host == this) m_record->host = nullptr;
    m_record = record;
    if (record == nullptr) return;
    CCanvasView* view = record->canvasView;
    if (view != nullptr) {
        // Removing the listener before adding it below keeps this host from being registered
        // twice. The projection and the record are set before SetCanvasWidget, because that call
        // attaches the view.
        view->RemoveListener(this);
        view->SetViewProjection(record->projection);
        view->SetViewRecord(record);
        view->AddListener(this);
        // Detaches it from wherever it was, binds its canvas object list and attaches it.
        view->SetCanvasWidget(GetCanvasWidget(), m_canvas, m_pickingCanvas);
        m_backEnd->SetDelegate(view);
    }
    record->host = this;
    // The drawing tool manager is pointed at the view now on screen, so its tools work on this
    // canvas.
    if (record->drawingToolManager != nullptr && view != nullptr) record->drawingToolManager->SetCanvasView(view);
    GetCanvasWidget()->setFocus();
    m_backEnd->RequestRender();
    setWindowTitle(record->title);
    // Screen readers (and the walks that read the screen as they do) name the canvas as its pane is titled.
    GetCanvasWidget()->setAccessibleName(record->title);
    if (ViewAttachedHook()) ViewAttachedHook()();
}

// The slot strings carry the leading 1 that Qt's SLOT macro puts before a signature. A view that
// lacks the slot is passed over, so views need to declare only the commands they support.
void CScrollDrawView::ForwardToView(const char* slot) {
    CCanvasView* view = View();
    if (view != nullptr && GUT_HasSlot(view, slot)) GUT_InvokeSlot(view, slot);
}

void CScrollDrawView::OnHScroll(int value) {
    CCanvasView* view = View();
    if (view == nullptr) return;
    view->SetHScrollPosition(value);
    view->Refresh();
    GetCanvasWidget()->setFocus();
}

void CScrollDrawView::OnVScroll(int value) {
    CCanvasView* view = View();
    if (view == nullptr) return;
    view->SetVScrollPosition(value);
    view->Refresh();
    GetCanvasWidget()->setFocus();
}

void CScrollDrawView::OnResetCanvasTransform() { ForwardToView("1OnResetCanvasTransform()"); }
void CScrollDrawView::OnResetCanvasCenter() { ForwardToView("1OnResetCanvasCenter()"); }
void CScrollDrawView::OnResetCanvasRotation() { ForwardToView("1OnResetCanvasRotation()"); }
void CScrollDrawView::OnResetCanvasZoom() { ForwardToView("1OnResetCanvasZoom()"); }
void CScrollDrawView::OnSceneSwitchviews() { ForwardToView("1OnSceneSwitchviews()"); }

void CScrollDrawView::wheelEvent(QWheelEvent* event) {
    // The modifiers must be exactly Control: with Control and Shift together the event goes to
    // QWidget, as it does without a view.
    if (event->modifiers() != Qt::ControlModifier || View() == nullptr) {
        QWidget::wheelEvent(event);
        return;
    }
    // Only the sign counts: a delta of 240 zooms in one step, just as 120 does. A purely
    // horizontal turn gives 0 and is accepted without zooming.
    const int delta = event->angleDelta().y();
    if (delta > 0)
        ForwardToView("1OnCanvasZoomIn()");
    else if (delta < 0)
        ForwardToView("1OnCanvasZoomOut()");
    event->accept();
}

void CScrollDrawView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Focus given to the host is passed on to the canvas widget, where the keys are handled.
    GetCanvasWidget()->setFocus();
}

// ---- Drops.

VS_Vec3 CScrollDrawView::DropPointInWorld(CCanvasView& view) const {
    // At the depth of the projected world origin.
    GR_GraphicOps& context = *view.GetGraphicOps();
    // A screen point alone does not fix a depth, so the origin's projected z is borrowed to turn
    // the pointer position back into one world point.
    const VS_Vec3 origin = context.WorldToScreen3d(VS_Vec3{0.0f, 0.0f, 0.0f});
    return context.ScreenToWorld3d(
        VS_Vec3{static_cast<float>(m_dragMessage.x), static_cast<float>(m_dragMessage.y), origin.z});
}

std::vector<std::int32_t> CScrollDrawView::PlaceDrop(CCanvasView& view, CDopeSheetObj* scene, DD_DropSource::Kind kind) {
    std::vector<std::int32_t> placed;
    const AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    if (order == nullptr) return placed;
    const VS_Vec3 at = DropPointInWorld(view);
    // Converting to double before the addition keeps half units: a content from 1 to 4 has its
    // centre at 2.5.
    const double centreX = (static_cast<double>(m_dragMessage.minX) + m_dragMessage.maxX) / 2.0;
    const double centreY = (static_cast<double>(m_dragMessage.minY) + m_dragMessage.maxY) / 2.0;
    const AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    const std::int32_t viewKind = cell.GetCurrentViewKind();
    // A negative current column counts as column 0.
    const std::int32_t first = std::max(cell.GetCurrentColumn(), 0);
    // A template's levels are known only once its content is read: every column it may reach.
    const std::int32_t count =
        kind == DD_DropSource::Kind::Levels ? m_draggedColumns : order->GetViewCount(viewKind) - first;
    // A level may show in several columns but is placed once. Null candidates and levels that are
    // not drawing levels fail the cast and are skipped.
    const auto place = [&](AS_DopeSheetLevelObj* candidate) {
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(candidate);
        if (level == nullptr || std::find(placed.begin(), placed.end(), level->GetId()) != placed.end()) return;
        // With the pointer at x = 10 and content from 2 to 6, the centre is 4 and the drop point
        // 6, which brings the content's centre under the pointer.
        level->SetDropPoint(at.x - centreX, at.y - centreY);
        placed.push_back(level->GetId());
    };
    for (std::int32_t i = 0; i < count; ++i) place(order->GetViewLevel2(viewKind, first + i));
    // The merge goes into the current cell's element whatever view its column was chosen in.
    place(cell.GetCurrentLevel());
    return placed;
}

// Levels are looked up again by id, because the command has run in between; an id that no longer
// gives a drawing level is skipped.
void CScrollDrawView::ClearDropPlacement(CDopeSheetObj* scene, const std::vector<std::int32_t>& levelIds) {
    for (const std::int32_t id : levelIds)
        if (auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene != nullptr ? scene->GetLevel(id) : nullptr))
            level->SetDropPoint(0.0, 0.0);
}

void CScrollDrawView::ShowDropFeedback(bool show) {
    CCanvasView* view = View();
    CToolManagerInterface* manager = m_record != nullptr ? m_record->drawingToolManager : nullptr;
    if (manager != nullptr) {
        // The point is set before the feedback is switched on, and it comes from m_dragMessage, so
        // DragEnter must store the message before it calls this.
        if (show && view != nullptr) {
            const VS_Vec3 at = DropPointInWorld(*view);
            manager->SetDropPoint(at.x, at.y, at.z);
        }
        manager->SetDropFeedback(show);
    }
    m_backEnd->RequestRender();
}

DS_PasteOptions CScrollDrawView::DragEnter(const DD_DragMessage& message, const DD_DropSource& source) {
    DS_PasteOptions reply;
    if (ConfigFlag(kMergeDropFlag)) {
        reply.pasteMode = DS_PasteOptions::kMerge;
        reply.subMode = 3;
    }
    reply.selectionFlags[0] = ConfigFlag(kAcceptDropFlag);
    reply.selectionFlags[1] = false;
    m_dragMessage = message;
    if (source.HasLevelDescriptors()) {
        // The walk over the selected columns moves a copy and leaves the global current cell where
        // it is.
        AS_CellIteratorObservable selection(AS_CellIteratorObservable::GetGlobal());
        // These starting values make the count 0 when nothing is selected. A selection from column
        // 2 to column 4 gives 3.
        std::int32_t first = 0;
        std::int32_t last = -1;
        if (selection.FirstSelectedColumn()) first = selection.GetCurrentColumn();
        if (selection.LastSelectedColumn()) last = selection.GetCurrentColumn();
        m_draggedColumns = last - first + 1;
    }
    ShowDropFeedback(true);
    return reply;
}

void CScrollDrawView::DragLeave() { ShowDropFeedback(false); }

bool CScrollDrawView::Drop(const DS_PasteOptions& options, DD_DropSource& source) {
    CCanvasView* view = View();
    CAnimationSetObj* project = view != nullptr ? view->GetProject() : nullptr;
    UT_CommandHistory* history = project != nullptr ? project->GetCommandHistory() : nullptr;
    if (history == nullptr) return false;
    CDopeSheetObj* scene = project->GetCurrentScene();
    // If the caller already has a group open, the drop joins it and neither ends nor discards it.
    const bool openedHere = !history->IsGroupOpen();
    if (openedHere) history->BeginGroup();
    const DD_DropSource::Kind kind = source.GetKind();
    // The drop points must be on the levels before the command is built and executed. Modes other
    // than merge set none, so there is nothing to clear afterwards.
    const std::vector<std::int32_t> placed = options.pasteMode == DS_PasteOptions::kMerge
                                                 ? PlaceDrop(*view, scene, kind)
                                                 : std::vector<std::int32_t>();
    const bool builds = kind == DD_DropSource::Kind::TemplateFile || kind == DD_DropSource::Kind::ExternalFiles ||
                        (kind == DD_DropSource::Kind::Levels && !options.selectionFlags[2]);
    std::unique_ptr<UT_Command> command = builds ? source.BuildCommand(scene, options) : std::unique_ptr<UT_Command>();
    // The drop is performed here and only its undo recorded: a drop that takes nothing leaves
    // the scene as it was, and the history keeps every step it had.
    std::unique_ptr<UT_Command> undo = command ? command->Execute() : std::unique_ptr<UT_Command>();
    // Later merges (a template imported from the library) start from the artwork's own place.
    ClearDropPlacement(scene, placed);
    // No undo means nothing was done, either because no command was built or because it took
    // nothing.
    if (!undo) {
        if (openedHere) history->DiscardGroup();
        if (command) DragLeave();
        return false;
    }
    history->Record(std::move(undo), kDropLabel);
    if (openedHere) history->EndGroup(kDropLabel);
    if (options.pasteMode == DS_PasteOptions::kMerge) {
        if (kind == DD_DropSource::Kind::TemplateFile) view->Refresh();
        // A merge tells the scene's observers nothing of the cells it drew into (the current
        // cell, where the paste leaves it): told here, the other views and the exposure sheet
        // show the artwork too, and a drawing the merge made in an empty cell.
        const AS_CellIteratorObservable& current = AS_CellIteratorObservable::GetGlobal();
        // The current cell is announced only if it lies in the scene that received the drop.
        AS_DopeSheetNotifProxy* broadcaster = project->GetNotifProxy();
        if (broadcaster != nullptr && current.GetScene() == scene)
            broadcaster->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsChanged, current);
    }
    DragLeave();
    return true;
}

// ---- Modal acquisitions.

void CScrollDrawView::NotifyModal(bool active) {
    if (!active) {
        ++m_modalCount;
        setEnabled(false);
        return;
    }
    // Two starts count to 2; the first end leaves 1 and returns, the second reaches 0 and goes on
    // to enable the widget. The test keeps an unmatched end from making the count negative.
    if (m_modalCount > 0) --m_modalCount;
    if (m_modalCount > 0) return;
    // The modal loop swallowed whatever would have ended a drag over the canvas.
    m_dragMessage = DD_DragMessage{};
    m_draggedColumns = 0;
    if (CToolManagerInterface* manager = m_record != nullptr ? m_record->drawingToolManager : nullptr)
        manager->SetDropFeedback(false);
    setEnabled(true);
}
