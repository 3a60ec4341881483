/*
 * Ties a tree of sound views to one Qt widget: what the views ask for ends here as a call on the
 * widget, its timer or its scroll bar. Paint keeps the tree's picture in a pixmap and redraws the
 * tree in full when the size, the scroll position or the dirty mark calls for it; otherwise a
 * partial pass over the kept picture is enough. All repeating views share one timer, which exists
 * while the pulse set has members. The scroll bar is left alone until both it and a content view
 * are set.
 */
#include "sound/editor/SE_ScrollerInterf.h"

#include "sound/editor/SE_ScrollerQt.h"

#include "editing/RM_CursorManager.h"

#include "platform/PL_DeviceContext.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QCursor>
#include <QtGui/QPainter>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <utility>

namespace {

const QColor kBackground(255, 255, 255);

}  // namespace

// The widget passes itself in while its own constructor still runs, so nothing beyond its finished
// QWidget base may be used here.
SE_ScrollerInterf::SE_ScrollerInterf(SE_ScrollerQt& widget) : m_widget(widget) {
    SetId(kRootViewId);
    SetStates(kOff, kOff, kOff);
    m_cache = QPixmap(widget.size());
}

SE_ScrollerInterf::~SE_ScrollerInterf() { StopAllPulses(); }

void SE_ScrollerInterf::Activate(bool active) {
    if (!active) {
        SE_View::Activate(false);
        return;
    }
    // Switching on is ignored while the root is hidden or already active, so Show(true) has to
    // come first.
    if (GetActiveState() != kOff || GetVisibleState() != kOn) return;
    SetStates(GetVisibleState(), kOn, GetEnabledState());
    SE_View::Activate(true);
}

void SE_ScrollerInterf::Enable(bool enabled) {
    if (!enabled) {
        SE_View::Enable(false);
        return;
    }
    if (GetEnabledState() != kOff) return;
    SetStates(GetVisibleState(), GetActiveState(), kOn);
    SE_View::Enable(true);
}

void SE_ScrollerInterf::Show(bool visible) {
    if (!visible) {
        SE_View::Show(false);
        return;
    }
    if (GetVisibleState() != kOff) return;
    SetStates(kOn, GetActiveState(), GetEnabledState());
    SE_View::Show(true);
}

void SE_ScrollerInterf::SetCursorId(std::int32_t id) { RM_CursorManager::SetWidgetCursor(id, &m_widget); }

bool SE_ScrollerInterf::BeginDirectDraw(PL_DeviceContext& context) {
    // A pixmap without area is null, and Qt cannot paint on it; the caller learns from the result
    // that no drawing is possible.
    if (m_cache.isNull()) return false;
    // Qt allows one active painter per pixmap, so EndDirectDraw must follow before Paint opens its
    // own on the same picture.
    m_directPainter = std::make_unique<QPainter>(&m_cache);
    context.SetPainter(m_directPainter.get());
    return true;
}

void SE_ScrollerInterf::EndDirectDraw(PL_DeviceContext& context) {
    // Detaches the context before the painter is destroyed, but leaves a painter that someone else
    // has set meanwhile.
    if (context.GetPainter() == m_directPainter.get()) context.SetPainter(nullptr);
    m_directPainter.reset();
    m_widget.update();
}

bool SE_ScrollerInterf::GetMouseLocation(UT_Point& point) {
    const QPoint at = m_widget.mapFromGlobal(QCursor::pos());
    point = {at.x(), at.y()};
    return true;
}

void SE_ScrollerInterf::Refresh(bool full) {
    // Without the full flag the kept picture stays valid, and the next Paint takes its short path.
    if (full) m_dirty = true;
    m_widget.update();
}

void SE_ScrollerInterf::StopPulse(SE_View* view) {
    m_pulseSet.erase(view);
    // The timer is shared, so it goes only when the last view has left.
    if (!m_pulseSet.empty() || m_pulseTimer == nullptr) return;
    // The timer may be the one whose timeout is running: it goes once that has returned.
    m_pulseTimer->stop();
    m_pulseTimer->deleteLater();
    m_pulseTimer = nullptr;
}

void SE_ScrollerInterf::StartPulse(SE_View* view) {
    m_pulseSet.insert(view);
    if (m_pulseTimer != nullptr) return;
    m_pulseTimer = new QTimer(&m_widget);  // a child of the widget
    QObject::connect(m_pulseTimer, &QTimer::timeout, &m_widget, &SE_ScrollerQt::Pulse);
    m_pulseTimer->start(kPulseMilliseconds);
}

void SE_ScrollerInterf::StopAllPulses() {
    m_pulseSet.clear();
    delete m_pulseTimer.data();  // a child of the widget; outside any of its timeouts here
    m_pulseTimer = nullptr;
}

void SE_ScrollerInterf::Pulse() {
    for (auto it = m_pulseSet.begin(); it != m_pulseSet.end();) {
        SE_View* view = *it;
        ++it;
        // The view may leave the set or add others here. Its address then serves merely as a
        // search key, so a view added during the pass is called in it if its address sorts higher,
        // and otherwise on the next timeout.
        view->OnPulse();
        // The set may have changed meanwhile: go on after the view just called.
        it = m_pulseSet.upper_bound(view);
    }
}

void SE_ScrollerInterf::SubViewImageChanged(SE_View* view) {
    static_cast<void>(view);
    if (m_scrollBar == nullptr || m_contentView == nullptr) return;
    // Without the blocker the new value would come back through valueChanged as another scroll
    // request.
    const QSignalBlocker blocker(m_scrollBar);
    m_scrollBar->setMinimum(0);
    // An image of 1500 in a frame of 600 gives a range of 0 to 900; a narrower image gives 0. The
    // range is set before the value because the bar clamps its value to the range.
    m_scrollBar->setMaximum(std::max(0, m_contentView->GetImageWidth() - GetFrameWidth()));
    m_scrollBar->setPageStep(GetFrameWidth());
    m_scrollBar->setValue(m_contentView->GetScrollPosition().x);
}

void SE_ScrollerInterf::InstallContentView(std::unique_ptr<SE_View> view) {
    ResizeFrameTo(m_widget.width(), m_widget.height());
    if (view != nullptr) {
        m_contentView = Adopt(std::move(view));
        m_contentView->MoveTo(0, 0);
        m_contentView->ResizeFrameTo(m_widget.width(), m_widget.height());
    }
    // The order matters: Activate(true) does nothing while the root is hidden.
    Show(true);
    Activate(true);
    Enable(true);
    SubViewImageChanged(nullptr);
    Refresh(true);  // the tree is new: draw all of it
}

void SE_ScrollerInterf::SetWidgetEnabled(bool enabled) { m_widget.setEnabled(enabled); }

void SE_ScrollerInterf::Paint(QPainter& widgetPainter) {
    const int w = m_widget.width();
    const int h = m_widget.height();
    const UT_Point scroll = m_contentView != nullptr ? m_contentView->GetScrollPosition() : UT_Point{};
    // The kept picture is reused only if width, height and scroll position match those it was
    // drawn with and no full refresh was asked for.
    if (m_cachedWidth == w && m_cachedScroll == scroll && !m_dirty && m_cache.height() == h) {
        QPainter painter(&m_cache);
        PL_DeviceContext context(&painter);
        Draw(context, true);
        context.SetPainter(nullptr);
        painter.end();
        widgetPainter.drawPixmap(0, 0, m_cache);
        return;
    }
    // At least one pixel each way, since a pixmap without area could not be painted.
    if (m_cachedWidth != w || m_cache.height() != h) m_cache = QPixmap(std::max(1, w), std::max(1, h));
    {
        QPainter painter(&m_cache);
        painter.fillRect(QRect(0, 0, m_cache.width(), m_cache.height()), kBackground);
        PL_DeviceContext context(&painter);
        Draw(context, false);
        // The context lets go of the painter before the block ends and destroys it; the painter
        // must also be finished before the pixmap is drawn below.
        context.SetPainter(nullptr);
    }
    widgetPainter.drawPixmap(0, 0, m_cache);
    m_cachedWidth = w;
    m_cachedScroll = scroll;
    m_dirty = false;
}
