/*
 * Keeps a tree of views in step. Tri-state changes, resizes, scrolls, clicks and drawing run down
 * from a view to its sub-views, while repaint, cursor, mouse and pulse requests climb through the
 * super views until an override answers them or the root lets them drop. Locations are relative to
 * the super view's image, so each level adds or subtracts just its own location and scroll
 * position. Linking comes before orienting: a view starts latent and turns on once its super view
 * is on. The click kind and click target are shared by all views in the process.
 */
#include "sound/editor/SE_View.h"

#include "platform/PL_DeviceContext.h"
#include "platform/UT_IntRect.h"

#include <algorithm>

namespace {

std::int32_t g_clickKind = SE_View::kClickPress;
SE_View* g_clickTarget = nullptr;

// Indexes into m_bindings; the order must match the one in which SetFrameBinding fills the array.
enum Binding : std::size_t { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };

}  // namespace

// The hooks are pointers to virtual members, so a call through the table still reaches a
// subclass's override. Of the three states, visibility alone asks for a repaint when it changes.
const SE_View::TriState SE_View::kVisibleState{&SE_View::m_visible, &SE_View::ShowSelf, &SE_View::HideSelf,
                                               &SE_View::SuperShow, true};
const SE_View::TriState SE_View::kActiveState{&SE_View::m_active, &SE_View::ActivateSelf, &SE_View::DeactivateSelf,
                                              &SE_View::SuperActivate, false};
const SE_View::TriState SE_View::kEnabledState{&SE_View::m_enabled, &SE_View::EnableSelf, &SE_View::DisableSelf,
                                               &SE_View::SuperEnable, false};

std::int32_t SE_View::GetClickKind() noexcept { return g_clickKind; }
void SE_View::SetClickKind(std::int32_t kind) noexcept { g_clickKind = kind; }
SE_View* SE_View::GetClickTarget() noexcept { return g_clickTarget; }
void SE_View::SetClickTarget(SE_View* view) noexcept { g_clickTarget = view; }

SE_View::SE_View() = default;

// Sub-views go first, while this view is still linked upwards, so that their StopPulse requests
// can climb past it to the host.
SE_View::~SE_View() {
    while (!m_subViews.empty()) delete m_subViews.back();  // each leaves the list itself
    if (m_superView != nullptr) {
        m_superView->StopPulse(this);  // the host must not call a view that is gone
        m_superView->RemoveSubView(this);
    }
    if (g_clickTarget == this) g_clickTarget = nullptr;
}

// The new link is set before OrientSubView runs, so a hook that fires there can already send
// requests up to the new host. Passing the current super view again moves the view to the end of
// the list, which puts it on top.
void SE_View::SetSuperView(SE_View* view) {
    if (m_superView != nullptr) m_superView->RemoveSubView(this);
    m_superView = view;
    if (view != nullptr) {
        view->AddSubView(this);
        view->OrientSubView(this);
    }
}

// Sub-views finish first, so FinishCreateSelf can rely on them. Orienting again before the hook
// lets a view that is still latent catch up with its super view, and the change spreads to its
// sub-views.
void SE_View::FinishCreate() {
    for (SE_View* view : SubViewsNow()) view->FinishCreate();
    if (m_superView != nullptr) m_superView->OrientSubView(this);
    FinishCreateSelf();
}

void SE_View::MoveBy(std::int32_t dx, std::int32_t dy) {
    if (dx == 0 && dy == 0) return;
    m_location.x += dx;
    m_location.y += dy;
}

void SE_View::ResizeFrameBy(std::int32_t dw, std::int32_t dh) {
    m_frameWidth += dw;
    m_frameHeight += dh;
    for (SE_View* view : SubViewsNow()) view->AdaptToSuperFrameSize(dw, dh);
    ReconcileFrameAndImage();
}

// ---- Tri-states

void SE_View::Change(const TriState& which, bool on) {
    std::int32_t& state = this->*which.state;
    if (on) {
        if (state == kOff) {
            if (m_superView != nullptr && m_superView->*which.state == kOn) {
                state = kOn;
                if (which.refresh) Refresh(true);
                (this->*which.onSelf)();
            } else {
                state = kLatent;
            }
        }
        if (state == kOn)
            for (SE_View* view : SubViewsNow()) (view->*which.superChange)(true);
        return;
    }
    if (state == kOn)
        for (SE_View* view : SubViewsNow()) (view->*which.superChange)(false);
    if (state != kOff && which.refresh) Refresh(true);
    // A latent view goes off without its off hook, because no on hook is outstanding for it.
    const bool wasOn = state == kOn;
    state = kOff;
    if (wasOn) (this->*which.offSelf)();
}

// Moves a view between latent and on as its super view changes, and leaves off alone. If a view
// has two sub-views, one on and one off, hiding it makes the first latent; showing it again brings
// back the first and not the second.
void SE_View::SuperChange(const TriState& which, bool on) {
    std::int32_t& state = this->*which.state;
    if (on) {
        if (state == kLatent) {
            state = kOn;
            (this->*which.onSelf)();
        }
        if (state == kOn)
            for (SE_View* view : SubViewsNow()) (view->*which.superChange)(true);
        return;
    }
    if (state != kOn) return;
    for (SE_View* view : SubViewsNow()) (view->*which.superChange)(false);
    state = kLatent;
    (this->*which.offSelf)();
}

void SE_View::Activate(bool active) { Change(kActiveState, active); }
void SE_View::Enable(bool enabled) { Change(kEnabledState, enabled); }
void SE_View::Show(bool visible) { Change(kVisibleState, visible); }
void SE_View::SuperShow(bool visible) { SuperChange(kVisibleState, visible); }
void SE_View::SuperActivate(bool active) { SuperChange(kActiveState, active); }
void SE_View::SuperEnable(bool enabled) { SuperChange(kEnabledState, enabled); }

// Latent counts as off here. Visibility comes last, so ShowSelf finds the enabled and active
// states already settled.
void SE_View::OrientSubView(SE_View* view) {
    view->SuperEnable(m_enabled == kOn);
    view->SuperActivate(m_active == kOn);
    view->SuperShow(m_visible == kOn);
}

// ---- Requests for the host

void SE_View::SetCursorId(std::int32_t id) {
    if (m_superView != nullptr) m_superView->SetCursorId(id);
}

bool SE_View::BeginDirectDraw(PL_DeviceContext& context) {
    return m_superView != nullptr && m_superView->BeginDirectDraw(context);
}

void SE_View::EndDirectDraw(PL_DeviceContext& context) {
    if (m_superView != nullptr) m_superView->EndDirectDraw(context);
}

bool SE_View::GetMouseLocation(UT_Point& point) {
    return m_superView != nullptr && m_superView->GetMouseLocation(point);
}

void SE_View::Refresh(bool full) {
    if (m_superView != nullptr) m_superView->Refresh(full);
}

void SE_View::StopPulse(SE_View* view) {
    if (m_superView != nullptr) m_superView->StopPulse(view);
}

void SE_View::StartPulse(SE_View* view) {
    if (m_superView != nullptr) m_superView->StartPulse(view);
}

// ---- Layout and scrolling

void SE_View::AdaptToSuperFrameSize(std::int32_t dw, std::int32_t dh) {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::int32_t growW = 0;
    std::int32_t growH = 0;
    if (m_bindings[kLeft] && m_bindings[kRight])
        growW = dw;
    else if (m_bindings[kRight])
        dx = dw;
    if (m_bindings[kTop] && m_bindings[kBottom])
        growH = dh;
    else if (m_bindings[kBottom])
        dy = dh;
    MoveBy(dx, dy);
    if (growW != 0 || growH != 0) ResizeFrameBy(growW, growH);
}

void SE_View::AdaptToSuperScroll(std::int32_t dx, std::int32_t dy) {
    const bool horizontal = m_bindings[kLeft] || m_bindings[kRight];
    const bool vertical = m_bindings[kTop] || m_bindings[kBottom];
    MoveBy(horizontal ? -dx : 0, vertical ? -dy : 0);
}

void SE_View::ResizeImageBy(std::int32_t dw, std::int32_t dh) {
    m_imageWidth += dw;
    m_imageHeight += dh;
    // The scroll position is corrected before the super view hears of the change, so it reads a
    // valid one.
    ReconcileFrameAndImage();
    if (m_superView != nullptr) m_superView->SubViewImageChanged(this);
}

// Applies the step unchecked; callers that need limits go through ScrollPinnedImageBy.
void SE_View::ScrollImageBy(std::int32_t dx, std::int32_t dy) {
    m_scroll.x += dx;
    m_scroll.y += dy;
    for (SE_View* view : SubViewsNow()) view->AdaptToSuperScroll(dx, dy);
    if (m_superView != nullptr) m_superView->SubViewImageChanged(this);
}

bool SE_View::ScrollPinnedImageBy(std::int32_t dx, std::int32_t dy) {
    if (dx != 0) {
        // The larger of image and frame keeps the limit from going negative when the image is
        // smaller. Image 1000, frame 300 and scroll 650 give a limit of 700, so a step of 100 is
        // cut to 50.
        const std::int32_t limit = std::max(m_imageWidth, m_frameWidth) - m_frameWidth;
        if (m_scroll.x + dx < 0) dx = -m_scroll.x;
        if (m_scroll.x + dx > limit) dx = limit - m_scroll.x;
    }
    if (dy != 0) {
        const std::int32_t limit = std::max(m_imageHeight, m_frameHeight) - m_frameHeight;
        if (m_scroll.y + dy < 0) dy = -m_scroll.y;
        if (m_scroll.y + dy > limit) dy = limit - m_scroll.y;
    }
    if (dx == 0 && dy == 0) return false;
    ScrollImageBy(dx, dy);
    return true;
}

void SE_View::SubViewImageChanged(SE_View* view) { static_cast<void>(view); }

// Pulls the scroll position back when the frame reaches past the image's end. With an image of 500
// and a scroll of 200, a frame grown to 400 would end at 600, so the scroll becomes 100; an image
// smaller than the frame gives 0.
void SE_View::ReconcileFrameAndImage() {
    std::int32_t y = m_scroll.y;
    if (m_imageHeight < m_scroll.y + m_frameHeight) y = std::max(0, m_imageHeight - m_frameHeight);
    std::int32_t x = m_scroll.x;
    if (m_imageWidth < m_scroll.x + m_frameWidth) x = std::max(0, m_imageWidth - m_frameWidth);
    if (x != m_scroll.x || y != m_scroll.y) ScrollImageBy(x - m_scroll.x, y - m_scroll.y);
}

void SE_View::SetScrollUnit(std::int32_t x, std::int32_t y) {
    // AutoScroll steps by this unit, so a zero would leave it standing still.
    m_scrollUnit = {std::max(1, x), std::max(1, y)};
    if (m_superView != nullptr) m_superView->SubViewImageChanged(this);
}

bool SE_View::AutoScroll(UT_Point point) {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    if (point.x < 0)
        dx = -m_scrollUnit.x;
    else if (point.x > m_frameWidth)
        dx = m_scrollUnit.x;
    if (point.y < 0)
        dy = -m_scrollUnit.y;
    else if (point.y > m_frameHeight)
        dy = m_scrollUnit.y;
    if (dx == 0 && dy == 0) return false;
    return ScrollPinnedImageBy(dx, dy);
}

bool SE_View::FollowTo(std::int32_t x, bool toLeft) {
    const std::int32_t scrollX = m_scroll.x;
    if (x < scrollX) {
        ScrollPinnedImageTo(x, 0);
        return true;
    }
    if (x > scrollX + m_frameWidth) {
        // With a frame of 300 at scroll 0, column 450 scrolls to 150, or to 450 with toLeft, as
        // far as the image allows.
        ScrollPinnedImageTo(toLeft ? x : x - m_frameWidth, 0);
        return true;
    }
    return AutoScroll({x - scrollX, 0});
}

// ---- Sub-views

void SE_View::AddSubView(SE_View* view) { m_subViews.push_back(view); }

// Unlinks without deleting, and ignores a view that is not in the list.
void SE_View::RemoveSubView(SE_View* view) {
    const auto found = std::find(m_subViews.begin(), m_subViews.end(), view);
    if (found != m_subViews.end()) m_subViews.erase(found);
}

SE_View* SE_View::FindSubViewAt(std::int32_t x, std::int32_t y) const {
    for (auto it = m_subViews.rbegin(); it != m_subViews.rend(); ++it) {
        const SE_View* view = *it;
        const UT_Point at = view->m_location;
        // The right and bottom edges are excluded, so of two views that touch just one holds the
        // shared border. A hidden or disabled view is passed over and the one beneath it can
        // match.
        if (x >= at.x && x < at.x + view->m_frameWidth && y >= at.y && y < at.y + view->m_frameHeight &&
            view->m_visible == kOn && view->m_enabled == kOn)
            return *it;
    }
    return nullptr;
}

SE_View* SE_View::FindSubViewById(std::int32_t id) {
    if (m_id == id) return this;
    for (SE_View* view : m_subViews)
        if (SE_View* found = view->FindSubViewById(id)) return found;
    return nullptr;
}

// ---- Coordinates and mouse

void SE_View::PortToLocalPoint(UT_Point& point) const {
    if (m_superView != nullptr) m_superView->PortToLocalPoint(point);
    point.x += m_scroll.x - m_location.x;
    point.y += m_scroll.y - m_location.y;
}

void SE_View::LocalToPortPoint(UT_Point& point) const {
    for (const SE_View* view = this; view != nullptr; view = view->m_superView) {
        point.x += view->m_location.x - view->m_scroll.x;
        point.y += view->m_location.y - view->m_scroll.y;
    }
}

void SE_View::Click(std::int32_t x, std::int32_t y) {
    const UT_Point local{x + m_scroll.x, y + m_scroll.y};
    if (SE_View* view = FindSubViewAt(local.x, local.y)) {
        // From image to the sub-view's frame coordinates: at scroll 100, a press at 30 is local
        // 130, which is 10 in a sub-view placed at 120.
        view->Click(local.x - view->m_location.x, local.y - view->m_location.y);
        return;
    }
    g_clickTarget = this;
    ClickSelf(local.x, local.y);
}

// Not routed to sub-views: the release may lie outside the frame and still belongs to the view it
// is sent to.
void SE_View::ClickRelease(std::int32_t x, std::int32_t y) {
    UT_Point point{x, y};
    PortToLocalPoint(point);
    ClickReleaseSelf(point.x, point.y);
}

bool SE_View::MouseHover(std::int32_t x, std::int32_t y) {
    const UT_Point local{x + m_scroll.x, y + m_scroll.y};
    // The sub-view's answer is final; when it chooses no cursor, this view is not asked.
    if (SE_View* view = FindSubViewAt(local.x, local.y))
        return view->MouseHover(local.x - view->m_location.x, local.y - view->m_location.y);
    return AdjustCursorSelf(local.x, local.y);
}

// ---- Drawing

void SE_View::Draw(PL_DeviceContext& context, bool partial) {
    if (m_visible != kOn) return;
    try {
        UT_Point origin;
        PortToLocalPoint(origin);
        // The local point at port (0, 0), negated, is where the local origin lies in the port.
        // Each view sets this anew, so DrawSelf has to run before the sub-views replace it.
        context.SetOrigin({-origin.x, -origin.y});
        // The frame in local coordinates: it starts at the scroll position.
        const UT_IntRect frame{m_scroll, {m_scroll.x + m_frameWidth, m_scroll.y + m_frameHeight}};
        if (context.IntersectsViewport(frame)) DrawSelf(context);
        // Runs even when this view's own frame misses the viewport.
        for (SE_View* view : SubViewsNow()) view->Draw(context, partial);
    } catch (...) {
        // A view that fails to draw leaves the rest of its tree undrawn in this pass.
    }
}
