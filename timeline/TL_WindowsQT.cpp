/*
 * Runs the timeline's windows on Qt widgets. A dock window creates its content, a splitter creates
 * its panes, and each pane's widget turns Qt paint, mouse, wheel, timer and drag events into calls
 * on the owning TL_BasicWindow. Calls in the other direction go through TL_BasicWindowQT, which
 * holds links, accepted types and native controls until its widget exists. The widget keeps the
 * last position, the modifiers and the captured control, which mouse, timer and drag events share.
 * Menus and drags run nested event loops in which a widget can disappear, so guarded pointers are
 * tested afterwards.
 */
#include "timeline/TL_WindowsQT.h"

#include "timeline/TL_Bitmap.h"
#include "timeline/TL_DDDragObject.h"
#include "timeline/TL_DDDragObjectTypes.h"
#include "timeline/TL_Menu.h"
#include "timeline/TL_NativeControls.h"
#include "timeline/TL_PaintContext.h"
#include "timeline/TL_PopupMenuQT.h"
#include "timeline/TL_TimelineCommandHandlerQT.h"

#include "commands/DD_DragObject.h"
#include "gui/styled/ZUL_Style.h"
#include "commands/DD_DragSource.h"
#include "render/views/DD_QtDragSource.h"
#include "gui/GUT_ValueDialog.h"
#include "gui/RUX_ViewParser.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_Config.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "scene/CAnimationSetObj.h"
#include "scene/DD_DragObjectType.h"
#include "editing/RM_CursorManagerInterface.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QIntValidator>
#include <QtGui/QPainter>
#include <QtGui/QPaintEvent>
#include <QtGui/QPixmap>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolTip>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

constexpr std::int32_t kTimelineResizeCursor = 63;  // the left-right arrows
constexpr std::int32_t kTimelineArrowCursor = 1;
// Milliseconds between auto-repeat ticks: the first wait and the shortest one.
constexpr std::int32_t kFirstRepeatInterval = 400;
constexpr std::int32_t kFastestRepeatInterval = 10;
// These are indices into selectionFlags, while the actions below are bits that can be combined.
// Copy is index 0 but bit 2, so one set has to be translated into the other.
constexpr std::size_t kWindowCopyFlag = 0;  // the paste options' action flags
constexpr std::size_t kWindowMoveFlag = 1;
constexpr std::size_t kWindowLinkFlag = 2;
constexpr std::int32_t kWindowMoveAction = 1;  // this layer's actions
constexpr std::int32_t kWindowCopyAction = 2;
constexpr std::int32_t kWindowLinkAction = 4;

// One reader serves all the widgets. As a function-local static it is constructed on first use,
// and it stays empty until SetKeyboardReader installs one.
std::function<Qt::KeyboardModifiers()>& TimelineKeyboardReader() {
    static std::function<Qt::KeyboardModifiers()> reader;
    return reader;
}

TL_BasicWindowQT::DragSourceFactory& TimelineDragSourceFactory() {
    static TL_BasicWindowQT::DragSourceFactory factory;
    return factory;
}

void SetTimelineWidgetCursor(std::int32_t id, QWidget* widget) {
    if (RM_CursorManagerInterface* cursors = RM_CursorManagerInterface::Get()) cursors->SetCursor(id, widget);
}

// Tells whether a pending area is unset, since a default TL_Rect is {0, 0, 0, 0}. Both sides must
// be empty: {5, 0, 5, 10} is not a point.
bool IsSinglePoint(const TL_Rect& rect) { return rect.left == rect.right && rect.top == rect.bottom; }

}  // namespace

// ---- dock window ----

TL_QTDockWnd::TL_QTDockWnd(TL_TimelineCommandHandlerQT* handler, QWidget* parent, const QString& name)
    : QMainWindow(parent, Qt::WindowFlags()), m_handler(handler) {
    setObjectName(name);
    // Without a configuration, with an empty icon name or with a picture that does not load, the
    // window keeps the icon it would have had anyway.
    if (const UT_Config* config = UT_Config::Instance()) {
        const UT_String icon = config->GetString(12);
        if (!icon.empty()) {
            const QPixmap picture(UT_QStringFromWString(UT_GetResourcePath(icon)));
            if (!picture.isNull()) setWindowIcon(QIcon(picture));
        }
    }
}

// The edit commands and their update calls go straight to the handler; without one they do
// nothing.
void TL_QTDockWnd::cut() {
    if (m_handler) m_handler->OnCut();
}
void TL_QTDockWnd::updateCut(GUT_CmdUI* ui) {
    if (m_handler) m_handler->OnUpdateCut(ui);
}
void TL_QTDockWnd::copy() {
    if (m_handler) m_handler->OnCopy();
}
void TL_QTDockWnd::updateCopy(GUT_CmdUI* ui) {
    if (m_handler) m_handler->OnUpdateCopy(ui);
}
void TL_QTDockWnd::paste() {
    if (m_handler) m_handler->OnPaste();
}
void TL_QTDockWnd::updatePaste(GUT_CmdUI* ui) {
    if (m_handler) m_handler->OnUpdatePaste(ui);
}
void TL_QTDockWnd::OnClear() {
    if (m_handler) m_handler->DeleteSelectedCells();
}
void TL_QTDockWnd::OnUpdateClear(GUT_CmdUI* ui) {
    if (m_handler) m_handler->OnUpdateDelete(ui);
}
void TL_QTDockWnd::OnEditCutSpecial() {
    if (m_handler) m_handler->OnCutSpecial();
    // The special commands bring the keyboard focus back to this window after the handler returns,
    // and do so even without a handler.
    setFocus(Qt::OtherFocusReason);
}
void TL_QTDockWnd::OnUpdateEditCutSpecial(GUT_CmdUI* ui) {
    if (m_handler) m_handler->OnUpdateCutSpecial(ui);
}
void TL_QTDockWnd::OnEditPasteSpecial() {
    if (m_handler) m_handler->OnPasteSpecial();
    setFocus(Qt::OtherFocusReason);
}
void TL_QTDockWnd::OnUpdateEditPasteSpecial(GUT_CmdUI* ui) {
    if (m_handler) m_handler->OnUpdatePasteSpecial(ui);
}
void TL_QTDockWnd::OnEditPasteSpecialAgain() {
    if (m_handler) m_handler->OnPasteSpecialAgain();
    setFocus(Qt::OtherFocusReason);
}
void TL_QTDockWnd::OnUpdateEditPasteSpecialAgain(GUT_CmdUI* ui) {
    if (m_handler) m_handler->OnUpdatePasteSpecialAgain(ui);
}
void TL_QTDockWnd::selectAll() {
    if (m_handler) m_handler->SelectAll();
}
void TL_QTDockWnd::deselect() {
    if (m_handler) m_handler->DeselectAll();
}
void TL_QTDockWnd::updateDeselect(GUT_CmdUI* ui) {
    if (m_handler) m_handler->UpdateDeselectAll(ui);
}

TL_DockWindowQT::TL_DockWindowQT(TL_TimelineCommandHandlerQT* handler, QWidget* parent, QStyle* style)
    : m_handler(handler), m_parent(parent), m_style(style) {}

// If a Qt parent has already deleted the dock widget, the guarded pointer is null and the delete
// does nothing.
TL_DockWindowQT::~TL_DockWindowQT() { delete m_dock.data(); }

// Builds from the outside in: the dock widget first, then the content under it, and the content's
// widget is asked for only after Create has made it. Without content the result is an empty dock
// window.
void TL_DockWindowQT::Create() {
    m_dock = new TL_QTDockWnd(m_handler, m_parent, QStringLiteral("timeline"));
    if (m_style != nullptr) m_dock->setStyle(m_style);
    m_dock->SetContent(m_content);
    if (m_content == nullptr) return;
    m_content->SetParentWidget(m_dock);
    m_content->Create();
    if (QWidget* content = m_content->GetWidget()) {
        // Qt does not pass a widget's style on to its children, so the content is given it
        // explicitly.
        if (m_style != nullptr) content->setStyle(m_style);
        m_dock->setCentralWidget(content);
        // The panes keep the skin even when a style sheet wraps the style they inherit.
        if (auto* skin = dynamic_cast<ZUL_Style*>(m_style))
            for (TL_QTWindowWidget* pane : content->findChildren<TL_QTWindowWidget*>()) pane->SetSkin(skin);
    }
}

QWidget* TL_DockWindowQT::GetWidget() const { return m_dock.data(); }

void TL_DockWindowQT::SetTitle(const UT_String& title) {
    // A title set before Create has no widget to go to and is not kept.
    if (m_dock != nullptr) m_dock->setWindowTitle(UT_QStringFromWString(title));
}

// ---- splitter window ----

TL_SplitterWindowQT::TL_SplitterWindowQT(TL_TimelineCommandHandlerQT* handler) : m_handler(handler) {}

// Makes the frame and then the widgets of the panes added so far, so AddPane has to be called
// before this. Pane i goes into column i of a single grid row.
void TL_SplitterWindowQT::Create() {
    m_frame = new QFrame(m_parent);
    if (m_parent != nullptr) m_frame->setStyle(m_parent->style());
    m_frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_frame->setFrameStyle(0);
    auto* grid = new QGridLayout(m_frame);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // The timeline adds its layers pane, its second tracks pane and its main tracks pane in this
    // order; assistive tools read them by these names.
    const auto text = [](const char* key) {
        return QString::fromStdU16String(UT_GetLocalizedString(key, "TL_Strings"));
    };
    const QString names[] = {text("IDS_TL_LAYERS_PANE"), text("IDS_TL_SECOND_TRACKS_PANE"), text("IDS_TL_TRACKS_PANE")};
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        m_panes[i]->CreateWidget(m_frame, static_cast<std::int32_t>(i));
        QWidget* pane = m_panes[i]->GetWidget();
        // Panes after the third get no accessible name.
        if (i < std::size(names)) pane->setAccessibleName(names[i]);
        grid->addWidget(pane, 0, static_cast<int>(i));
        pane->setMinimumSize(75, 0);
    }
    if (!m_panes.empty()) {
        QWidget* first = m_panes.front()->GetWidget();
        first->setMinimumWidth(75);
        // The fixed policy keeps the layout from stretching the first pane, so extra width goes to
        // the panes beside it.
        first->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }
}

QWidget* TL_SplitterWindowQT::GetWidget() const { return m_frame.data(); }

std::unique_ptr<TL_BasicWindowImplementation> TL_SplitterWindowQT::AddPane() {
    auto pane = std::make_unique<TL_BasicWindowQT>();
    // The splitter keeps a plain pointer while the caller receives the ownership, so the pane must
    // still be alive when Create walks the list.
    m_panes.push_back(pane.get());
    return pane;
}

void TL_SplitterWindowQT::SetShown(bool shown) {
    if (m_frame != nullptr) m_frame->setVisible(shown);
}

// ---- the window widget ----

TL_QTWindowWidget::TL_QTWindowWidget(QWidget* parent, TL_BasicWindowQT* implementation)
    : QWidget(parent), m_implementation(implementation) {
    setAttribute(Qt::WA_MouseTracking);
    // Without tracking, Qt sends moves only while a button is held, and the owner could not react
    // to a hovering pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    if (parent != nullptr) setStyle(parent->style());
}

TL_QTWindowWidget::~TL_QTWindowWidget() = default;

void TL_QTWindowWidget::SetSkin(ZUL_Style* skin) {
    m_skin = skin;
    if (skin != nullptr) setStyle(skin);
    update();
}

// A style sheet makes style() return a wrapper that is not a ZUL_Style; the cast then fails and
// the skin remembered by SetSkin is used.
const ZUL_Style* TL_QTWindowWidget::GetSkin() const {
    if (const auto* own = dynamic_cast<const ZUL_Style*>(style())) return own;
    return m_skin.data();
}

// Shortens the wait in steps that shrink with it, so repeating speeds up quickly and then settles.
// From 400 it goes to 200, 175, 150, 125, 100, 75, 65 and so on to 25, 15, 14 and down to 10;
// there the subtraction gives 9 and the clamp restores 10.
std::int32_t TL_QTWindowWidget::NextRepeatInterval(std::int32_t interval) noexcept {
    if (interval >= 300) {
        interval -= 200;
    } else if (interval >= 100) {
        interval -= 25;
    } else if (interval >= 25) {
        interval -= 10;
    } else if (interval >= 10) {
        interval -= 1;
    }
    return std::clamp(interval, kFastestRepeatInterval, kFirstRepeatInterval);
}

void TL_QTWindowWidget::SetKeyboardReader(std::function<Qt::KeyboardModifiers()> reader) {
    TimelineKeyboardReader() = std::move(reader);
}

Qt::KeyboardModifiers TL_QTWindowWidget::ReadKeyboard() {
    if (const auto& reader = TimelineKeyboardReader()) return reader();
    // Asks for the present state of the keys instead of the state at the last event Qt delivered,
    // which can be out of date during a drag.
    return QGuiApplication::queryKeyboardModifiers();
}

TL_BasicWindow* TL_QTWindowWidget::GetOwnerWindow() const {
    return m_implementation != nullptr ? m_implementation->GetOwner() : nullptr;
}

// Prefers the area Qt asks for and falls back on the pending one when that is empty.
// QRect::right() is the last pixel inside, hence the added 1: a 100 by 50 area at (0, 0) gives {0,
// 0, 100, 50}. No value means there is nothing to paint.
std::optional<TL_Rect> TL_QTWindowWidget::ChoosePaintRect(const QRect& area) const {
    if (!area.isEmpty()) return TL_Rect{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
    if (IsSinglePoint(m_pending)) return std::nullopt;
    return m_pending;
}

// Grows the pending area to the bounding box of both: {0, 0, 10, 10} and {20, 5, 30, 8} give {0,
// 0, 30, 10}. The first rectangle replaces the unset one, which would otherwise pull the box to
// the origin.
void TL_QTWindowWidget::AddPending(const TL_Rect& rect) {
    if (IsSinglePoint(m_pending)) {
        m_pending = rect;
        return;
    }
    m_pending = TL_Rect{std::min(m_pending.left, rect.left), std::min(m_pending.top, rect.top),
                        std::max(m_pending.right, rect.right), std::max(m_pending.bottom, rect.bottom)};
}

void TL_QTWindowWidget::SetDragObject(std::unique_ptr<TL_DDDragObject> object) { m_dragObject = std::move(object); }

void TL_QTWindowWidget::StartRepeatTimer() {
    // A second start while the timer runs keeps the pace already reached.
    if (m_timerId != 0) return;
    m_timerInterval = kFirstRepeatInterval;
    m_timerId = startTimer(m_timerInterval);
}

void TL_QTWindowWidget::KillRepeatTimer() {
    if (m_timerId == 0) return;
    killTimer(m_timerId);
    m_timerId = 0;
    m_timerInterval = 0;
}

bool TL_QTWindowWidget::LinkedWindowHasCapture() const {
    return std::any_of(m_links.begin(), m_links.end(), [](const TL_BasicWindow* window) {
        // The implementation is tested before GetCapture, which would use it unchecked.
        return window != nullptr && window->GetBasicImplementation() != nullptr && window->GetCapture() != nullptr;
    });
}

// Translates the action bits into paste flags: 3 sets move and copy, 0 leaves the three flags
// false.
DS_PasteOptions TL_QTWindowWidget::AcceptedOptions() const {
    DS_PasteOptions options;
    options.selectionFlags[kWindowMoveFlag] = (m_dropActions & kWindowMoveAction) != 0;
    options.selectionFlags[kWindowCopyFlag] = (m_dropActions & kWindowCopyAction) != 0;
    options.selectionFlags[kWindowLinkFlag] = (m_dropActions & kWindowLinkAction) != 0;
    return options;
}

DS_PasteOptions TL_QTWindowWidget::DragEnter(const DD_DragMessage& message, const DD_DropSource& source) {
    // While a linked window holds the capture the drag is its gesture, so this widget answers with
    // default options and does not tell its owner.
    if (LinkedWindowHasCapture()) return DS_PasteOptions();
    // From here until the leave or the drop, GetDragObject gives the owner a view of what is being
    // dragged.
    m_dragObject = std::make_unique<TL_DDDragObject>(source.GetLevelDescriptorList());
    m_dragObject->SetPassingDescriptor(source.GetDraggedDescriptor());
    m_lastX = message.x;
    m_lastY = message.y;
    m_modifiers = PL_KeyModifiers(ReadKeyboard());
    if (TL_BasicWindow* owner = GetOwnerWindow()) owner->OnDragEnter(m_lastX, m_lastY, m_modifiers, m_capture);
    return AcceptedOptions();
}

DS_PasteOptions TL_QTWindowWidget::DragMove(const DD_DragMessage& message, const DD_DropSource& /*source*/) {
    if (LinkedWindowHasCapture()) return DS_PasteOptions();
    m_lastX = message.x;
    m_lastY = message.y;
    m_modifiers = PL_KeyModifiers(ReadKeyboard());
    // A drag over the window reaches the owner as an ordinary mouse move, with the position stored
    // for the drop that may follow.
    if (TL_BasicWindow* owner = GetOwnerWindow()) owner->OnMouseMove(m_lastX, m_lastY, m_modifiers, m_capture);
    return AcceptedOptions();
}

void TL_QTWindowWidget::DragLeave() {
    // The owner is told of the leave under the same condition as of the enter, but the drag object
    // goes in either case.
    if (!LinkedWindowHasCapture()) {
        if (TL_BasicWindow* owner = GetOwnerWindow()) owner->OnDragLeave(m_capture);
    }
    m_dragObject.reset();
}

bool TL_QTWindowWidget::Drop(const DS_PasteOptions& options, DD_DropSource& source) {
    // Takes the dragged object over from the source, replacing the description made on entry. It
    // has to be in place, with the options, before OnLeftRelease, where the owner can ask for
    // both.
    m_dragObject = std::make_unique<TL_DDDragObject>(source.TakeDragObject(), this);
    m_dropOptions = options;
    if (TL_BasicWindow* owner = GetOwnerWindow()) owner->OnLeftRelease(m_lastX, m_lastY, m_modifiers, m_capture);
    // The control that took the drop left the actions it performed; a move asked for but not
    // made is reported as the copy (or link) it was, so the source keeps what was dragged.
    const Qt::DropAction asked = options.selectionFlags[kWindowMoveFlag]   ? Qt::MoveAction
                                 : options.selectionFlags[kWindowLinkFlag] ? Qt::LinkAction
                                                                           : Qt::CopyAction;
    // By now m_dropActions holds what was performed. If a move (1) was asked for, a remaining 2
    // reports a copy, 4 alone reports a link, and 6 reports a copy because link needs the copy bit
    // to be clear.
    const std::int32_t askedBit = asked == Qt::MoveAction   ? kWindowMoveAction
                                  : asked == Qt::LinkAction ? kWindowLinkAction
                                                            : kWindowCopyAction;
    if ((m_dropActions & askedBit) != 0) ReportPerformedAction(asked);
    else if ((m_dropActions & kWindowLinkAction) != 0 && (m_dropActions & kWindowCopyAction) == 0)
        ReportPerformedAction(Qt::LinkAction);
    else ReportPerformedAction(Qt::CopyAction);
    m_dragObject.reset();
    // Read by StartDrag when the drag began in this same widget: its owner has already heard of
    // the end through OnLeftRelease and gets no OnDragFinished.
    m_droppedHere = true;
    setFocus(Qt::OtherFocusReason);
    if (QWidget* top = window()) top->activateWindow();
    return true;
}

void TL_QTWindowWidget::menuCommand(int id) {
    if (TL_BasicWindow* owner = GetOwnerWindow()) owner->OnMenuCommand(id);
}

void TL_QTWindowWidget::paintEvent(QPaintEvent* event) {
    const std::optional<TL_Rect> rect = ChoosePaintRect(event->region().boundingRect());
    if (!rect.has_value()) return;
    {
        // The block ends the painter and its context before the rest of the handler runs.
        QPainter painter(this);
        TL_PaintContext context(&painter, this, GetSkin());
        if (TL_BasicWindow* owner = GetOwnerWindow()) owner->Paint(context, *rect);
    }
    // Cleared once painted, so that the next AddPending starts a new area instead of growing this
    // one.
    m_pending = TL_Rect();
}

void TL_QTWindowWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    if (m_implementation != nullptr) m_implementation->SetClientRect(TL_Rect{0, 0, w - 1, h - 1});
    // Called after the client rectangle is set, so the owner lays itself out with the new size.
    // The pending area set below replaces whatever OnSize added, and loses nothing because it
    // covers the whole widget.
    if (TL_BasicWindow* owner = GetOwnerWindow()) owner->OnSize();
    // The whole widget, right and bottom one past the last pixel as every pending rectangle.
    m_pending = TL_Rect{0, 0, w, h};
}

void TL_QTWindowWidget::StoreEventPosition(const QMouseEvent& event) {
    const QPoint position = event.position().toPoint();
    m_lastX = position.x();
    m_lastY = position.y();
    m_modifiers = PL_KeyModifiers(event.modifiers(), event.buttons());
}

void TL_QTWindowWidget::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::OtherFocusReason);
    // While a left-button gesture is captured, other buttons are refused before they can change
    // the stored position or modifiers.
    if (event->button() != Qt::LeftButton && m_capture != nullptr) {
        event->ignore();
        return;
    }
    event->accept();
    QToolTip::hideText();
    StoreEventPosition(*event);
    TL_BasicWindow* owner = GetOwnerWindow();
    if (owner == nullptr) return;
    if (event->button() == Qt::LeftButton) {
        // The returned control stays captured until the release, a move without the left button,
        // or the end of a drag.
        m_capture = owner->OnLeftPress(m_lastX, m_lastY, m_modifiers);
        // Takes the focus again, in case the owner's handler moved it.
        setFocus(Qt::OtherFocusReason);
    } else if (event->button() == Qt::RightButton) {
        owner->OnRightPress(m_lastX, m_lastY, m_modifiers);
    }
}

void TL_QTWindowWidget::mouseMoveEvent(QMouseEvent* event) {
    // The left button is up although a capture remains, so the release went elsewhere; dropping it
    // here keeps a hover from continuing the old gesture.
    if (!event->buttons().testFlag(Qt::LeftButton) && m_capture != nullptr) m_capture = nullptr;
    m_modifiers = PL_KeyModifiers(event->modifiers(), event->buttons());
    const QPoint position = event->position().toPoint();
    // An event at the same position only refreshes the modifiers; the owner is not called and a
    // visible tool tip stays.
    if (position.x() == m_lastX && position.y() == m_lastY) return;
    event->accept();
    m_lastX = position.x();
    m_lastY = position.y();
    QToolTip::hideText();
    // Set before the owner is called: the owner can ask for the resize cursor but has no shape for
    // the arrow, so each move starts again from the arrow.
    SetTimelineWidgetCursor(kTimelineArrowCursor, this);
    if (TL_BasicWindow* owner = GetOwnerWindow()) owner->OnMouseMove(m_lastX, m_lastY, m_modifiers, m_capture);
}

void TL_QTWindowWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && m_capture != nullptr) {
        event->ignore();
        return;
    }
    event->accept();
    QToolTip::hideText();
    if (event->button() == Qt::LeftButton) {
        StoreEventPosition(*event);
        TL_VisualControl* capture = m_capture;
        if (TL_BasicWindow* owner = GetOwnerWindow()) owner->OnLeftRelease(m_lastX, m_lastY, m_modifiers, capture);
        // Cleared after the owner's call, so GetCapture still names the control while the release
        // is handled.
        m_capture = nullptr;
    } else if (event->button() == Qt::RightButton) {
        // The menu runs its own event loop, and a command chosen there may destroy this widget;
        // the guarded pointer shows whether it can still take the focus.
        const QPointer<TL_QTWindowWidget> self = this;
        if (m_implementation != nullptr) m_implementation->ShowContextMenu(m_lastX, m_lastY);
        if (self != nullptr) setFocus(Qt::OtherFocusReason);
    }
}

// Qt's default handler would treat the second press as an ordinary one. This one does not, so a
// double click makes no new capture and the release after it arrives with a null one.
void TL_QTWindowWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    setFocus(Qt::OtherFocusReason);
    QToolTip::hideText();
    if (event->button() != Qt::LeftButton) return;
    event->accept();
    StoreEventPosition(*event);
    if (TL_BasicWindow* owner = GetOwnerWindow()) owner->OnDoubleClick(m_lastX, m_lastY, m_modifiers);
}

namespace {

// The first Qt scroll bar of the window of that orientation; null without one.
TL_ScrollBarQT* barOf(const TL_BasicWindowQT* window, bool vertical) {
    if (window == nullptr) return nullptr;
    for (QObject* control : window->GetNativeControls()) {
        // The list also holds buttons, for which the cast gives null.
        auto* bar = qobject_cast<TL_ScrollBarQT*>(control);
        if (bar != nullptr && bar->IsVertical() == vertical) return bar;
    }
    return nullptr;
}

}  // namespace

// A wheel turn pages the window's scroll bar of its orientation. A pane without one (the row
// headers) turns its neighbour's in the same splitter (the tracks, which the headers follow).
void TL_QTWindowWidget::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // Vertical movement wins when an event carries both directions.
    const bool vertical = delta.y() != 0;
    const int steps = vertical ? delta.y() : delta.x();
    TL_ScrollBarQT* bar = barOf(m_implementation, vertical);
    if (bar == nullptr && vertical && parentWidget() != nullptr) {
        for (auto* sibling : parentWidget()->findChildren<TL_QTWindowWidget*>()) {
            // A hidden neighbour is passed over, as turning its bar would show no effect. The
            // borrowing is for vertical turns; a horizontal one without a bar of its own is
            // ignored.
            if (sibling == this || !sibling->isVisible()) continue;
            if ((bar = barOf(sibling->m_implementation, true)) != nullptr) break;
        }
    }
    if (bar == nullptr) {
        event->ignore();
        return;
    }
    event->accept();
    // One event makes one step whatever its size, so -120 and -240 both give 1. Qt reports a turn
    // towards the user as negative.
    bar->Step(steps < 0 ? 1 : -1, false);
}

void TL_QTWindowWidget::timerEvent(QTimerEvent* event) {
    if (m_timerId == 0 || event->timerId() != m_timerId) {
        QWidget::timerEvent(event);
        return;
    }
    // Each tick uses a timer of its own, since the interval changes from one to the next. Clearing
    // the id first lets the owner start a fresh timer from inside OnTimer.
    killTimer(m_timerId);
    m_timerId = 0;
    const QPointer<TL_QTWindowWidget> alive(this);
    if (TL_BasicWindow* owner = GetOwnerWindow())
        owner->OnTimer(m_lastX, m_lastY, PL_KeyModifiers(ReadKeyboard()), m_capture);
    // Stops if the owner's call destroyed the widget, or if it started a timer itself, which then
    // keeps its first interval.
    if (alive == nullptr || m_timerId != 0) return;
    m_timerInterval = NextRepeatInterval(m_timerInterval);
    m_timerId = startTimer(m_timerInterval);
}

// ---- basic window ----

TL_BasicWindowQT::TL_BasicWindowQT() = default;

// The widget may already have gone with its Qt parent; the guarded pointer is then null.
TL_BasicWindowQT::~TL_BasicWindowQT() { delete m_widget.data(); }

void TL_BasicWindowQT::SetDragSourceFactory(DragSourceFactory factory) {
    TimelineDragSourceFactory() = std::move(factory);
}

// Makes the widget and hands it what was collected before it existed: linked windows, accepted
// kinds and native controls.
void TL_BasicWindowQT::CreateWidget(QWidget* parent, std::int32_t /*index*/) {
    m_widget = new TL_QTWindowWidget(parent, this);
    m_widget->setObjectName(QStringLiteral("Window"));
    for (TL_BasicWindow* link : m_pendingLinks) m_widget->AddLink(link);
    m_pendingLinks.clear();
    if (m_acceptedTypes != nullptr) {
        for (std::int32_t i = 0; i < m_acceptedTypes->GetCount(); ++i) {
            if (const DD_DragObjectType* kind = m_acceptedTypes->GetAt(i))
                m_widget->AddAcceptedKind(
                    QString::fromLatin1(kind->className.data(), static_cast<qsizetype>(kind->className.size())));
        }
        // The widget now has the class names, so the stored list is no longer needed.
        m_acceptedTypes.reset();
    }
    // The widget watches its own drag events: drags from other views and the bars moved
    // along the tracks reach the window through them.
    m_widget->AttachComponent(DD_QtComponent(m_widget));
    for (QObject* control : GetNativeControls()) {
        if (auto* native = dynamic_cast<TL_NativeControlQT*>(control)) native->Create(m_widget);
    }
    // Applies a SetHidden made earlier; hiding explicitly keeps the pane from appearing when its
    // parent is shown.
    if (m_hidden) m_widget->hide();
}

// The callers own the controls and may have deleted some; those entries have turned null and are
// left out.
std::vector<QObject*> TL_BasicWindowQT::GetNativeControls() const {
    std::vector<QObject*> controls;
    for (const QPointer<QObject>& control : m_nativeControls)
        if (control != nullptr) controls.push_back(control.data());
    return controls;
}

QWidget* TL_BasicWindowQT::GetWidget() const { return m_widget.data(); }

std::int32_t TL_BasicWindowQT::GetWidth() const { return m_widget != nullptr ? m_widget->width() : 0; }
std::int32_t TL_BasicWindowQT::GetHeight() const { return m_widget != nullptr ? m_widget->height() : 0; }

void TL_BasicWindowQT::StartTimer() {
    if (m_widget != nullptr) m_widget->StartRepeatTimer();
}

void TL_BasicWindowQT::KillTimer() {
    if (m_widget != nullptr) m_widget->KillRepeatTimer();
}

std::unique_ptr<TL_BitmapImplementation> TL_BasicWindowQT::CreateBitmap(TL_PictureId id) {
    return std::make_unique<TL_BitmapQT>(id);
}

// A control made after the widget gets its own widget at once; earlier ones get theirs when
// the window's widget is made.
std::unique_ptr<TL_ScrollBarImplementation> TL_BasicWindowQT::CreateScrollBar() {
    auto bar = std::make_unique<TL_ScrollBarQT>();
    // Registers a guarded pointer only, as the caller becomes the owner.
    m_nativeControls.emplace_back(bar.get());
    if (m_widget != nullptr) bar->Create(m_widget);
    return bar;
}

std::unique_ptr<TL_ButtonImplementation> TL_BasicWindowQT::CreateButton() {
    auto button = std::make_unique<TL_ButtonQT>();
    m_nativeControls.emplace_back(button.get());
    if (m_widget != nullptr) button->Create(m_widget);
    return button;
}

void TL_BasicWindowQT::InvalidateRect(const TL_Rect& rect) {
    if (m_widget == nullptr) return;
    m_widget->AddPending(rect);
    // This QRect constructor takes the last pixel inside, so 1 comes off: {0, 0, 100, 20} becomes
    // (0, 0) to (99, 19). The pending area keeps the unreduced form.
    m_widget->update(QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)));
}

void TL_BasicWindowQT::Update() {
    if (m_widget != nullptr) m_widget->update();
}

void TL_BasicWindowQT::SetCursor(std::int32_t shape) {
    if (shape == 0 && m_widget != nullptr) SetTimelineWidgetCursor(kTimelineResizeCursor, m_widget);
}

TL_VisualControl* TL_BasicWindowQT::GetCapture() const {
    return m_widget != nullptr ? m_widget->GetCapture() : nullptr;
}

// Runs the whole drag before returning. The undo group is opened before the drag starts and closed
// after the owner has heard the result, so what the drop and OnDragFinished change can share one
// step.
void TL_BasicWindowQT::StartDrag(std::unique_ptr<TL_DragObject> object) {
    // The drag runs a nested event loop in which the window may go, so the widget is tested again
    // after it.
    const QPointer<TL_QTWindowWidget> widget = m_widget;
    if (widget == nullptr) return;
    QToolTip::hideText();
    widget->setToolTip(QString());
    // Null for an object of another class; then no drag runs, the action is 0 and an undo group is
    // not opened.
    auto* dragged = dynamic_cast<TL_DDDragObject*>(object.get());

    const DragSourceFactory& factory = TimelineDragSourceFactory();
    // A factory installed through SetDragSourceFactory takes the place of the ordinary Qt drag
    // source.
    std::unique_ptr<DD_QtDragSource> native = factory ? factory(widget) : std::make_unique<DD_QtDragSource>(widget);
    DD_DragSource source(native.get());
    DS_PasteOptions offered;
    offered.selectionFlags[kWindowCopyFlag] = true;
    offered.selectionFlags[kWindowMoveFlag] = true;

    // One undo step for whatever the drop does; a group the caller opened already is kept.
    UT_CommandHistory* history =
        dragged != nullptr && dragged->GetProject() != nullptr ? dragged->GetProject()->GetCommandHistory() : nullptr;
    const bool ownGroup = history != nullptr && !history->IsGroupOpen();
    if (ownGroup) history->BeginGroup();

    DD_DragLevelDescriptorList* descriptors = nullptr;
    if (dragged != nullptr) {
        descriptors = dragged->GetDescriptors();
        // The object's own descriptors come first; those of its drag are used when it has none.
        if (descriptors == nullptr && dragged->GetDrag() != nullptr) descriptors = dragged->GetDrag()->GetLevelDescriptors();
    }
    widget->SetDragObject(std::make_unique<TL_DDDragObject>(descriptors));
    // Both are reset so that an earlier drop on this widget cannot decide the outcome or the undo
    // name of this drag.
    widget->SetDroppedHere(false);
    widget->SetDropLabel(UT_String());

    DS_PasteOptions result;
    const bool ran = dragged != nullptr && dragged->GetDrag() != nullptr &&
                     source.StartDrag(result, offered, *dragged->GetDrag());
    // With no drag run, the three results are false whatever the options hold.
    const bool copied = ran && result.selectionFlags[kWindowCopyFlag];
    const bool moved = ran && result.selectionFlags[kWindowMoveFlag];
    const bool linked = ran && result.selectionFlags[kWindowLinkFlag];
    // One action is reported, move before copy before link: copy and link together give 2.
    const std::int32_t actions =
        moved ? kWindowMoveAction : copied ? kWindowCopyAction : linked ? kWindowLinkAction : 0;

    // A drop on this same widget has already reached the owner as a release.
    if (widget != nullptr && !widget->IsDroppedHere()) {
        if (TL_BasicWindow* owner = GetOwner()) owner->OnDragFinished(actions);
    }
    // Read after the drag and the owner's call, as the label is set while the drop is handled.
    const UT_String dropLabel = widget != nullptr ? widget->GetDropLabel() : UT_String();
    if (ownGroup) {
        // The label names the step only if something was done; a label without an action still
        // ends in DiscardGroup below.
        if ((copied || moved || linked) && !dropLabel.empty()) {
            history->EndGroup(dropLabel);
        } else if (copied) {
            history->EndGroup(UT_GetLocalizedString("IDS_TL_COPY", "TL_Strings"));
        } else if (moved) {
            history->EndGroup(UT_GetLocalizedString("IDS_TL_MOVE", "TL_Strings"));
        } else if (linked) {
            history->EndGroup(UT_GetLocalizedString("IDS_TL_LINK", "TL_Strings"));
        } else {
            // Nothing was performed, so the group is dropped instead of closed under a name.
            history->DiscardGroup();
        }
    }
    if (widget != nullptr) {
        widget->SetDragObject(nullptr);
        // The drag has used up the gesture that began with the press, so the capture ends here
        // without waiting for a release event.
        widget->DropCapture();
    }
}

// Copies the list, so the caller's may go, and keeps it for CreateWidget to pass on. A list of
// another class gives an empty copy.
void TL_BasicWindowQT::SetAcceptedTypes(const TL_DragObjectTypes& types) {
    auto copy = std::make_unique<TL_DDDragObjectTypes>();
    if (const auto* kinds = dynamic_cast<const TL_DDDragObjectTypes*>(&types)) {
        for (std::int32_t i = 0; i < kinds->GetCount(); ++i) copy->Add(kinds->GetAt(i));
    }
    m_acceptedTypes = std::move(copy);
}

void TL_BasicWindowQT::SetDropActions(std::int32_t actions) {
    // The widget holds this value, so a call before CreateWidget has no effect. A control taking a
    // drop also leaves here the actions it performed.
    if (m_widget != nullptr) m_widget->SetDropActions(actions);
}

void TL_BasicWindowQT::SetDropLabel(const UT_String& label) {
    if (m_widget != nullptr) m_widget->SetDropLabel(label);
}

TL_DDDragObject* TL_BasicWindowQT::GetDragObject() const {
    return m_widget != nullptr ? m_widget->GetDragObject() : nullptr;
}

const DS_PasteOptions& TL_BasicWindowQT::GetDropOptions() const {
    // The result is a reference, so the fallback has to outlive the call.
    static const DS_PasteOptions defaults;
    return m_widget != nullptr ? m_widget->GetDropOptions() : defaults;
}

bool TL_BasicWindowQT::ChooseColor(std::array<std::uint8_t, 4>& colour) {
    // The dialog starts from an opaque colour whatever the fourth byte holds, and an accepted
    // choice sets that byte to 0. A cancelled dialog returns an invalid colour.
    const QColor chosen = QColorDialog::getColor(QColor(colour[0], colour[1], colour[2], 255), m_widget);
    if (!chosen.isValid()) return false;
    colour = {static_cast<std::uint8_t>(chosen.red()), static_cast<std::uint8_t>(chosen.green()),
              static_cast<std::uint8_t>(chosen.blue()), 0};
    return true;
}

bool TL_BasicWindowQT::AskInteger(const UT_String& title, const UT_String& label, std::int32_t minimum,
                                  std::int32_t maximum, std::int32_t& value) {
    const QIntValidator validator(minimum, maximum);
    // The dialog edits a copy, so cancelling leaves the caller's value alone. Afterwards the upper
    // bound is raised to the minimum if it lies below, because std::clamp needs ordered bounds:
    // 250 in 1 to 100 becomes 100, and with 10 and 5 as the limits the result is 10.
    int typed = value;
    if (!GUT_GetIntValue(m_widget, UT_QStringFromWString(title), UT_QStringFromWString(label), typed, validator))
        return false;
    // The dialog raises a number below the minimum; one above the maximum comes down to it.
    value = std::clamp(typed, minimum, std::max(minimum, maximum));
    return true;
}

void TL_BasicWindowQT::SetToolTip(const UT_String* text) {
    if (m_widget == nullptr) return;
    m_widget->setToolTip(text != nullptr ? UT_QStringFromWString(*text) : QString());
}

// The owner fills the menu, the popup runs where the right button went down, and the owner
// hears that it closed; the popups and the menu go then (the items stay their owners').
void TL_BasicWindowQT::ShowContextMenu(std::int32_t x, std::int32_t y) {
    TL_BasicWindow* owner = GetOwner();
    if (m_widget == nullptr || owner == nullptr) return;
    // Declared before the popup built from it, so it is destroyed after it.
    TL_Menu menu;
    owner->OnContextMenu(menu, x, y);
    const QPoint screen = m_widget->mapToGlobal(QPoint(x, y));
    const QPointer<TL_QTWindowWidget> widget = m_widget;
    // The command handler holds the guarded pointer and not this object, so a command arriving
    // after the widget has gone is dropped.
    TL_PopupMenuQT popup(m_widget, RUX_ViewParser::GetActionTable(), [widget](std::int32_t id) {
        if (widget != nullptr) widget->menuCommand(id);
    });
    // Blocks until the menu closes.
    popup.Build(menu)->exec(screen);
    // The window may have gone while the popup ran.
    if (widget != nullptr && widget->GetOwnerWindow() != nullptr) widget->GetOwnerWindow()->OnMenuClosed();
}
