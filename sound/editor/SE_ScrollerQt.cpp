/*
 * Turns the Qt events of one widget into calls on its root view and passes them on to QWidget,
 * except for painting and double clicks. Each call into the views runs inside a guard that
 * swallows exceptions, so a failing view cannot throw through Qt's event loop. The kind of click
 * and the view that receives the release are state shared through SE_View: a press sets the kind
 * before it reaches the tree, and the release takes the target and clears it.
 */
#include "sound/editor/SE_ScrollerQt.h"

#include "gui/UI_WidgetFactory.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace {

// View code raises nothing out of an event handler: what it throws is dropped here.
template <class Action>
void guarded(Action&& action) {
    try {
        action();
    } catch (...) {
        // A failing view leaves the event unhandled.
    }
}

}  // namespace

SE_ScrollerQt::SE_ScrollerQt(QWidget* parent, const QString& name) : QWidget(parent), m_root(*this) {
    setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is painted here
    setAutoFillBackground(false);
    // Without tracking Qt reports moves only while a button is held, and the hover cursor would
    // not follow the mouse.
    setMouseTracking(true);
    setFixedHeight(kHeight);
}

// Ends the pulse while the whole tree still exists; the root's destructor repeats the call and
// then finds nothing to stop.
SE_ScrollerQt::~SE_ScrollerQt() { m_root.StopAllPulses(); }

void SE_ScrollerQt::RegisterFormClass() {
    UI_WidgetFactory::RegisterCreator(QStringLiteral("SE_ScrollerQt"), [](QWidget* parent, const QString& name) {
        return new SE_ScrollerQt(parent, name);  // owned by the parent
    });
}

void SE_ScrollerQt::OnHScroll(int value) {
    SE_View* content = m_root.GetContentView();
    // An equal value means that the view already stands there, so a bar that merely caught up with
    // it causes no second scroll.
    if (content == nullptr || m_root.GetScrollBar() == nullptr || value == content->GetScrollPosition().x) return;
    guarded([&] { content->ScrollImageTo(value, content->GetScrollPosition().y); });
    update();
}

void SE_ScrollerQt::Pulse() {
    guarded([&] { m_root.Pulse(); });
}

void SE_ScrollerQt::paintEvent(QPaintEvent* event) {
    static_cast<void>(event);
    QPainter painter(this);
    guarded([&] { m_root.Paint(painter); });
}

void SE_ScrollerQt::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Set before the click is passed on, because the views ask for the kind while they handle
        // it.
        SE_View::SetClickKind(SE_View::kClickPress);
        const QPoint at = event->position().toPoint();
        guarded([&] { m_root.Click(at.x(), at.y()); });
    }
    QWidget::mousePressEvent(event);
}

void SE_ScrollerQt::mouseDoubleClickEvent(QMouseEvent* event) {
    SE_View::SetClickKind(SE_View::kClickDouble);
    const QPoint at = event->position().toPoint();
    guarded([&] { m_root.Click(at.x(), at.y()); });
    // Not QWidget's handler: it would deliver the double click once more as a single press.
    event->accept();
}

void SE_ScrollerQt::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        if (SE_View* target = SE_View::GetClickTarget()) {
            const QPoint at = event->position().toPoint();
            // Cleared before the call, so a target that throws or starts other work does not stay
            // registered for a later release.
            SE_View::SetClickTarget(nullptr);
            guarded([&] { target->ClickRelease(at.x(), at.y()); });
        }
    }
    QWidget::mouseReleaseEvent(event);
}

void SE_ScrollerQt::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Stays false if the view throws, and the widget then falls back to its default cursor.
    bool chosen = false;
    guarded([&] { chosen = m_root.MouseHover(at.x(), at.y()); });
    if (!chosen) unsetCursor();
    QWidget::mouseMoveEvent(event);
}

void SE_ScrollerQt::focusInEvent(QFocusEvent* event) {
    guarded([&] { m_root.Activate(true); });
    QWidget::focusInEvent(event);
}

void SE_ScrollerQt::focusOutEvent(QFocusEvent* event) {
    guarded([&] { m_root.Activate(false); });
    QWidget::focusOutEvent(event);
}

void SE_ScrollerQt::changeEvent(QEvent* event) {
    // Qt also sends this event when a parent is switched; isEnabled gives the resulting state in
    // either case.
    if (event->type() == QEvent::EnabledChange) guarded([&] { m_root.Enable(isEnabled()); });
    QWidget::changeEvent(event);
}

void SE_ScrollerQt::showEvent(QShowEvent* event) {
    guarded([&] { m_root.Show(true); });
    QWidget::showEvent(event);
}

void SE_ScrollerQt::hideEvent(QHideEvent* event) {
    guarded([&] { m_root.Show(false); });
    QWidget::hideEvent(event);
}

void SE_ScrollerQt::resizeEvent(QResizeEvent* event) {
    guarded([&] {
        // The root comes first, since the scroll bar's range and page step are computed from its
        // frame width.
        m_root.ResizeFrameTo(width(), height());
        if (SE_View* content = m_root.GetContentView()) m_root.SubViewImageChanged(content);
    });
    QWidget::resizeEvent(event);
}
