/*
 * Scrolls a large timeline content inside a smaller viewport and keeps two native scroll bars in
 * step with it. Painting and mouse events enter the scroll control, which shifts them into
 * viewport coordinates; the viewport adds its offset and hands them to the content. Scrolling runs
 * both ways: a bar change is copied into the viewport's offsets, while a drag near the viewport's
 * edge moves the offsets on timer ticks and the bars then follow. Bar values live in the native
 * implementations, so a window has to be attached before ranges, values or layout extents mean
 * anything.
 */
#include "timeline/TL_ScrollControls.h"

#include "timeline/TL_NativeControls.h"
#include "timeline/TL_PaintContext.h"

#include <QtGui/QPainter>

#include <algorithm>

namespace {

// Gives null both when the bar has no implementation yet and when it has one of another kind. The
// bar methods below rely on that null to turn into no-ops or to answer 0.
TL_ScrollBarImplementation* ScrollBarImplementationOf(const TL_NativeVisualControl& bar) {
    return dynamic_cast<TL_ScrollBarImplementation*>(bar.GetImplementation());
}

// The common part of two rectangles, (0, 0, 0, 0) when they do not meet.
TL_Rect IntersectTimelineRects(const TL_Rect& a, const TL_Rect& b) {
    // Rectangles that lie apart give an inverted result: spans 0 to 100 and 150 to 200 yield left
    // 150 and right 100. The emptiness test below turns that into plain zeros, so no inverted
    // rectangle gets out.
    const TL_Rect common{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                         std::min(a.bottom, b.bottom)};
    return common.IsEmpty() ? TL_Rect{} : common;
}

}  // namespace

// ---- scroll bar ----

TL_ScrollBar::TL_ScrollBar(bool vertical, TL_VisualControl* parent) : TL_NativeVisualControl(parent), m_vertical(vertical) {}

void TL_ScrollBar::SetImplementation(TL_VisualControlImplementation* implementation) {
    // The base call has to come first, because the lookup on the next line reads the
    // implementation back through the base class. The orientation is sent again for each new
    // implementation, since a fresh one knows nothing of m_vertical.
    TL_NativeVisualControl::SetImplementation(implementation);
    if (TL_ScrollBarImplementation* bar = ScrollBarImplementationOf(*this)) bar->SetVertical(m_vertical);
}

// Nothing is remembered in this class: a range set while there is no implementation is lost and
// has to be set again once one is attached. The same holds for the page step, the value and the
// single step.
void TL_ScrollBar::SetRange(std::int32_t total) {
    if (TL_ScrollBarImplementation* bar = ScrollBarImplementationOf(*this)) bar->SetRange(total);
}

std::int32_t TL_ScrollBar::GetValue() const {
    const TL_ScrollBarImplementation* bar = ScrollBarImplementationOf(*this);
    return bar != nullptr ? bar->GetValue() : 0;
}

void TL_ScrollBar::SetPageStep(std::int32_t page) {
    if (TL_ScrollBarImplementation* bar = ScrollBarImplementationOf(*this)) bar->SetPageStep(page);
}

void TL_ScrollBar::SetValue(std::int32_t value) {
    if (TL_ScrollBarImplementation* bar = ScrollBarImplementationOf(*this)) bar->SetValue(value);
}

void TL_ScrollBar::SetSingleStep(std::int32_t step) {
    if (TL_ScrollBarImplementation* bar = ScrollBarImplementationOf(*this)) bar->SetSingleStep(step);
}

// The 0 given without an implementation makes the scroll control's layout treat the bar as taking
// no room.
std::int32_t TL_ScrollBar::GetExtent() const {
    const TL_ScrollBarImplementation* bar = ScrollBarImplementationOf(*this);
    return bar != nullptr ? bar->GetExtent() : 0;
}

// ---- reference ----

void TL_ReferenceVisualControl::SetReferenced(TL_VisualControl* content) {
    // The pointer is not owned, so the content has to outlive this control or be replaced with
    // null first. Null only clears the pointer; the forwarding methods below then do nothing.
    m_content = content;
    if (content == nullptr) return;
    content->SetParent(this);
    content->AddListener(this);
}

void TL_ReferenceVisualControl::SetWindow(TL_Window* window) {
    TL_GenericVisualControl::SetWindow(window);
    if (m_content != nullptr) m_content->SetWindow(window);
}

void TL_ReferenceVisualControl::SetSize(std::int32_t width, std::int32_t height) {
    TL_GenericVisualControl::SetSize(width, height);
    if (m_content != nullptr) m_content->SetSize(width, height);
}

void TL_ReferenceVisualControl::SetPosition(std::int32_t x, std::int32_t y) {
    TL_GenericVisualControl::SetPosition(x, y);
    // The content gets the same position as this control, not one relative to it. That is why
    // Paint and the event methods pass coordinates on without shifting them.
    if (m_content != nullptr) m_content->SetPosition(x, y);
}

void TL_ReferenceVisualControl::Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY,
                                      std::int32_t clipX, std::int32_t clipY, std::int32_t clipWidth,
                                      std::int32_t clipHeight) {
    // The origin goes through unchanged because the content adds its own position, as the
    // viewport's Paint does. Adding this control's position here as well would shift the content
    // twice.
    if (m_content != nullptr) m_content->Paint(context, originX, originY, clipX, clipY, clipWidth, clipHeight);
}

TL_VisualControl* TL_ReferenceVisualControl::OnLeftPress(std::int32_t x, std::int32_t y,
                                                         const PL_KeyModifiers& modifiers) {
    return m_content != nullptr ? m_content->OnLeftPress(x, y, modifiers) : nullptr;
}

void TL_ReferenceVisualControl::OnRightPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) {
    if (m_content != nullptr) m_content->OnRightPress(x, y, modifiers);
}

void TL_ReferenceVisualControl::OnLeftRelease(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                                              TL_VisualControl* captured) {
    if (m_content != nullptr) m_content->OnLeftRelease(x, y, modifiers, captured);
}

void TL_ReferenceVisualControl::OnDoubleClick(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) {
    if (m_content != nullptr) m_content->OnDoubleClick(x, y, modifiers);
}

void TL_ReferenceVisualControl::OnMouseMove(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                                            TL_VisualControl* captured) {
    if (m_content != nullptr) m_content->OnMouseMove(x, y, modifiers, captured);
}

void TL_ReferenceVisualControl::OnTimer(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                                        TL_VisualControl* captured) {
    if (m_content != nullptr) m_content->OnTimer(x, y, modifiers, captured);
}

void TL_ReferenceVisualControl::OnDragEnter(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                                            TL_VisualControl* captured) {
    if (m_content != nullptr) m_content->OnDragEnter(x, y, modifiers, captured);
}

void TL_ReferenceVisualControl::OnDragLeave(TL_VisualControl* captured) {
    if (m_content != nullptr) m_content->OnDragLeave(captured);
}

void TL_ReferenceVisualControl::OnMenuCommand(std::int32_t id) {
    if (m_content != nullptr) m_content->OnMenuCommand(id);
}

void TL_ReferenceVisualControl::OnDragFinished(std::int32_t actions) {
    if (m_content != nullptr) m_content->OnDragFinished(actions);
}

// ---- viewport ----

void TL_PortionVisualControl::SetWindow(TL_Window* window) { TL_ReferenceVisualControl::SetWindow(window); }

void TL_PortionVisualControl::MapRect(TL_Rect& out, const TL_Rect& in) const {
    const std::int32_t left = std::max(in.left - m_offsetX, 0);
    const std::int32_t top = std::max(in.top - m_offsetY, 0);
    out = TL_Rect{left, top, left + std::min(GetWidth(), in.right), top + std::min(GetHeight(), in.bottom)};
}

void TL_PortionVisualControl::Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY,
                                    std::int32_t clipX, std::int32_t clipY, std::int32_t clipWidth,
                                    std::int32_t clipHeight) {
    TL_VisualControl* content = GetContent();
    if (content == nullptr) return;
    // The viewport's rectangle in the coordinates of the paint origin; the client rectangle and
    // the painter clip below both use it.
    const std::int32_t left = originX + GetX();
    const std::int32_t top = originY + GetY();
    const TL_Rect shown{left, top, left + GetWidth(), top + GetHeight()};
    TL_BasicWindow* window = GetBasicWindow();
    const bool hasClient = window != nullptr && window->GetBasicImplementation() != nullptr;
    TL_Rect saved;
    if (hasClient) {
        // While the content paints, the window's client rectangle is narrowed to the part the
        // viewport covers, so content that reads it sees only the visible area. The saved copy is
        // put back at the end; an early return added in between would leave the window with the
        // narrowed rectangle.
        saved = window->GetClientRect();
        window->SetClientRect(IntersectTimelineRects(saved, shown));
    }
    // The painter keeps the content inside the viewport whatever the content paints.
    QPainter* painter = context.GetPainter();
    if (painter != nullptr) {
        painter->save();
        // Intersecting keeps any clip the caller has already set, so a nested viewport cannot draw
        // outside its outer one. The save and restore pair stops this clip from reaching controls
        // painted later.
        painter->setClipRect(QRect(left, top, GetWidth(), GetHeight()), Qt::IntersectClip);
    }
    // The content is asked for the part of the damage the viewport shows, across its whole
    // width: a damaged area that begins left of the viewport still reaches its right edge.
    const std::int32_t clipLeft = std::max(clipX, 0);
    // The outer max keeps the width from going negative when the damage lies wholly to the right.
    // With a viewport 60 wide, damage from -20 of width 100 becomes 0 to 60, while damage from 500
    // of width 10 becomes 500 to 500, a width of 0.
    const std::int32_t clipRight = std::max(std::min(clipX + clipWidth, GetWidth()), clipLeft);
    // The origin moves back by the offset and the clip moves forward by it, so both describe the
    // same pixels. With the viewport at 100 and an offset of 40 the origin is 60, and content
    // pixel 40 lands on the viewport's left edge. The vertical clip is only shifted, not limited
    // to the viewport's height.
    content->Paint(context, left - m_offsetX, top - m_offsetY, clipLeft + m_offsetX, clipY + m_offsetY,
                   clipRight - clipLeft, clipHeight);
    if (painter != nullptr) painter->restore();
    if (hasClient) window->SetClientRect(saved);
}

// Decides whether a drag concerns this viewport. With a captured control, it must be the content
// or something inside it, so a drag begun in the corner control does not scroll here. Without one,
// a drag object held by the window counts instead.
bool TL_PortionVisualControl::IsDragActive(const TL_VisualControl* captured) const {
    const TL_VisualControl* content = GetContent();
    if (captured != nullptr) return content != nullptr && (captured == content || content->IsAncestorOf(captured));
    const TL_BasicWindow* window = GetBasicWindow();
    return window != nullptr && window->GetBasicImplementation() != nullptr && window->GetDragObject() != nullptr;
}

bool TL_PortionVisualControl::IsInnerPoint(std::int32_t x, std::int32_t y) const noexcept {
    // The band is inclusive on the near side and exclusive on the far side: at a width of 200, x
    // from 30 to 169 is inner. A viewport 60 or less in either direction has no inner points at
    // all, so every drag position there counts as near an edge.
    return x >= kAutoScrollBand && x < GetWidth() - kAutoScrollBand && y >= kAutoScrollBand &&
           y < GetHeight() - kAutoScrollBand;
}

// May be called while the timer is already running, since each drag move inside the edge band asks
// for it again.
void TL_PortionVisualControl::StartWindowTimer() const {
    TL_BasicWindow* window = GetBasicWindow();
    if (window != nullptr && window->GetBasicImplementation() != nullptr) window->StartTimer();
}

void TL_PortionVisualControl::StopWindowTimer() const {
    TL_BasicWindow* window = GetBasicWindow();
    if (window != nullptr && window->GetBasicImplementation() != nullptr) window->KillTimer();
}

TL_VisualControl* TL_PortionVisualControl::OnLeftPress(std::int32_t x, std::int32_t y,
                                                       const PL_KeyModifiers& modifiers) {
    if (GetContent() == nullptr || !Contains(x, y)) return nullptr;
    return GetContent()->OnLeftPress(x + m_offsetX, y + m_offsetY, modifiers);
}

void TL_PortionVisualControl::OnRightPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) {
    if (GetContent() != nullptr) GetContent()->OnRightPress(x + m_offsetX, y + m_offsetY, modifiers);
}

void TL_PortionVisualControl::OnLeftRelease(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                                            TL_VisualControl* captured) {
    if (GetContent() == nullptr) return;
    // A release that ends a drag reaches the content even outside the viewport, so the content can
    // finish what it began. The timer is stopped first, as otherwise scrolling would go on after
    // the button is up. Without a drag, a release outside is dropped.
    if (IsDragActive(captured)) {
        StopWindowTimer();
    } else if (!Contains(x, y)) {
        return;
    }
    GetContent()->OnLeftRelease(x + m_offsetX, y + m_offsetY, modifiers, captured);
}

void TL_PortionVisualControl::OnDoubleClick(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) {
    if (GetContent() == nullptr || !Contains(x, y)) return;
    GetContent()->OnDoubleClick(x + m_offsetX, y + m_offsetY, modifiers);
}

void TL_PortionVisualControl::OnMouseMove(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                                          TL_VisualControl* captured) {
    if (GetContent() == nullptr) return;
    // During a drag the edge band and everything outside the viewport start the timer, and the
    // inner area stops it. The move is still forwarded from outside, so the content has to accept
    // coordinates beyond the visible part.
    if (IsDragActive(captured)) {
        if (IsInnerPoint(x, y)) {
            StopWindowTimer();
        } else {
            StartWindowTimer();
        }
    } else if (!Contains(x, y)) {
        return;
    }
    GetContent()->OnMouseMove(x + m_offsetX, y + m_offsetY, modifiers, captured);
}

void TL_PortionVisualControl::OnTimer(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                                      TL_VisualControl* captured) {
    TL_VisualControl* content = GetContent();
    // Ticks that do not belong to a drag of this content are swallowed here and not passed on.
    if (content == nullptr || !IsDragActive(captured)) return;
    // The far limits; a content smaller than the viewport does not scroll at all.
    const std::int32_t lastX = std::max(content->GetWidth() - GetWidth(), 0);
    const std::int32_t lastY = std::max(content->GetHeight() - GetHeight(), 0);
    const bool innerY = y >= kAutoScrollBand && y < GetHeight() - kAutoScrollBand;
    bool movedX = false;
    // In the left band the offset goes down by one step and stops at 0: from 20 it becomes 0, not
    // -10. Once at 0 this branch is skipped, so no repaint or notification follows from it.
    if (x < kAutoScrollBand && m_offsetX > 0) {
        m_offsetX = std::max(m_offsetX - kAutoScrollStep, 0);
        movedX = true;
    } else if (x >= kAutoScrollBand && x < GetWidth() - kAutoScrollBand && innerY) {
        StopWindowTimer();
        return;
    } else if (x >= GetWidth() - kAutoScrollBand && m_offsetX < lastX) {
        // With a viewport 200 wide and content 500 wide, lastX is 300, so an offset of 280 moves
        // to 300 and not to 310.
        m_offsetX = std::min(m_offsetX + kAutoScrollStep, lastX);
        movedX = true;
    }
    bool movedY = false;
    if (y < kAutoScrollBand && m_offsetY > 0) {
        m_offsetY = std::max(m_offsetY - kAutoScrollStep, 0);
        movedY = true;
    } else if (y >= GetHeight() - kAutoScrollBand && m_offsetY < lastY) {
        m_offsetY = std::min(m_offsetY + kAutoScrollStep, lastY);
        movedY = true;
    }
    // Notifies once per tick even when both axes moved, and only after both offsets are final, so
    // a listener never reads a half-finished diagonal scroll.
    if (movedX || movedY) {
        Invalidate();
        Notify(TL_NotifyCode::Changed);
    }
    // Sent after the offsets changed, so the content gets the point now under the pointer. With x
    // at 190 and the offset just moved to 300, it receives 490 and can extend the drag though the
    // mouse itself stayed still. It is also sent when a limit was reached and nothing moved.
    content->OnTimer(x + m_offsetX, y + m_offsetY, modifiers, captured);
}

void TL_PortionVisualControl::OnDragEnter(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                                          TL_VisualControl* captured) {
    if (GetContent() == nullptr) return;
    if (IsDragActive(captured)) {
        // Entering can only start the timer; stopping it is left to the next move, tick, release
        // or leave.
        if (!IsInnerPoint(x, y)) StartWindowTimer();
    } else if (!Contains(x, y)) {
        return;
    }
    GetContent()->OnDragEnter(x + m_offsetX, y + m_offsetY, modifiers, captured);
}

void TL_PortionVisualControl::OnDragLeave(TL_VisualControl* captured) {
    if (GetContent() == nullptr) return;
    if (IsDragActive(captured)) StopWindowTimer();
    GetContent()->OnDragLeave(captured);
}

// ---- scroll control ----

TL_ScrollVisualControl::TL_ScrollVisualControl(TL_VisualControl* parent) : TL_ReferenceVisualControl(parent) {
    // Makes this control the viewport's parent and listener, which is how OnChanged learns of
    // automatic scrolling. GetContent therefore returns the viewport here, and the scrolled
    // control comes from GetScrolledContent.
    SetReferenced(&m_viewport);
    m_horizontal.SetParent(this);
    m_vertical.SetParent(this);
    m_horizontal.AddListener(this);
    m_vertical.AddListener(this);
}

void TL_ScrollVisualControl::SetCorner(TL_VisualControl* corner) {
    m_corner = corner;
    if (corner == nullptr) return;
    corner->SetParent(this);
    // Covers a corner set after the window was attached; SetWindow covers the opposite order. The
    // corner is placed only in SetSize, so a layout is needed after this call.
    corner->SetWindow(GetWindow());
}

// Has to be called after the content is set or changes size, since neither SetContent nor the
// layout refreshes the ranges.
void TL_ScrollVisualControl::UpdateRanges() {
    const TL_VisualControl* content = m_viewport.GetContent();
    m_horizontal.SetRange(content != nullptr ? content->GetWidth() : 0);
    m_vertical.SetRange(content != nullptr ? content->GetHeight() : 0);
}

void TL_ScrollVisualControl::SetScrollX(std::int32_t value) {
    m_horizontal.SetValue(value);
    // The offset is read back from the bar instead of taken from the argument, so both stay equal
    // if the bar limits the value. Without an implementation the offset becomes 0. Nothing is
    // repainted or notified here; the caller does that.
    m_viewport.SetOffsetX(m_horizontal.GetValue());
}

void TL_ScrollVisualControl::SetScrollY(std::int32_t value) {
    m_vertical.SetValue(value);
    m_viewport.SetOffsetY(m_vertical.GetValue());
}

void TL_ScrollVisualControl::SetWindow(TL_Window* window) {
    TL_GenericVisualControl::SetWindow(window);
    m_viewport.SetWindow(window);
    TL_BasicWindow* basic = GetBasicWindow();
    TL_BasicWindowImplementation* native = basic != nullptr ? basic->GetBasicImplementation() : nullptr;
    if (native != nullptr) {
        // Each call with a native window hands the bars newly made implementations. They start
        // without range, page step or value, so UpdateRanges and SetSize have to follow.
        m_horizontal.SetImplementation(native->CreateScrollBar().release());
        m_vertical.SetImplementation(native->CreateScrollBar().release());
    }
    if (m_corner != nullptr) m_corner->SetWindow(window);
}

void TL_ScrollVisualControl::SetSize(std::int32_t width, std::int32_t height) {
    TL_GenericVisualControl::SetSize(width, height);
    // Both extents are 0 until SetWindow has given the bars implementations, so a layout made
    // earlier gives the viewport the full area and has to be repeated.
    const std::int32_t horizontalExtent = m_horizontal.GetExtent();
    const std::int32_t verticalExtent = m_vertical.GetExtent();
    const std::int32_t cornerWidth = m_corner != nullptr ? m_corner->GetWidth() : 0;
    // Example: for 400 by 300 with both extents 16 and a corner 60 wide, the viewport is 384 by
    // 284, the horizontal bar is 324 wide and starts 60 from the left, and the vertical bar is 284
    // high.
    m_viewport.SetSize(width - verticalExtent, height - horizontalExtent);
    m_horizontal.SetSize(width - cornerWidth - verticalExtent, horizontalExtent);
    m_horizontal.SetPosition(GetX() + cornerWidth, GetY() + height - horizontalExtent);
    if (m_corner != nullptr) m_corner->SetPosition(0, height - horizontalExtent);
    m_vertical.SetSize(verticalExtent, height - horizontalExtent);
    m_vertical.SetPosition(GetX() + width - verticalExtent, GetY());
    // The page is the visible length, which makes the bar's largest value match the limit used for
    // automatic scrolling: content 1000 wide in a viewport of 384 ends at 616 in both.
    m_horizontal.SetPageStep(width - verticalExtent);
    m_vertical.SetPageStep(height - horizontalExtent);
}

void TL_ScrollVisualControl::Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY,
                                   std::int32_t clipX, std::int32_t clipY, std::int32_t clipWidth,
                                   std::int32_t clipHeight) {
    // Damage that starts in the row of the horizontal bar shows no content, so the viewport is not
    // asked to paint.
    if (clipY >= ViewportBottom()) return;
    m_viewport.Paint(context, originX + GetX(), originY + GetY(), clipX - m_viewport.GetX(), clipY - m_viewport.GetY(),
                     clipWidth, clipHeight);
}

TL_VisualControl* TL_ScrollVisualControl::OnLeftPress(std::int32_t x, std::int32_t y,
                                                      const PL_KeyModifiers& modifiers) {
    // The row below the viewport belongs to the corner and the horizontal bar. A press there goes
    // to the corner only if it falls inside its rectangle, and otherwise gives null.
    if (y < ViewportBottom()) return m_viewport.OnLeftPress(x - m_viewport.GetX(), y - m_viewport.GetY(), modifiers);
    if (m_corner == nullptr) return nullptr;
    const std::int32_t cx = x - m_corner->GetX();
    const std::int32_t cy = y - m_corner->GetY();
    if (cx < 0 || cy < 0 || cx >= m_corner->GetWidth() || cy >= m_corner->GetHeight()) return nullptr;
    return m_corner->OnLeftPress(cx, cy, modifiers);
}

void TL_ScrollVisualControl::OnRightPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) {
    m_viewport.OnRightPress(x - m_viewport.GetX(), y - m_viewport.GetY(), modifiers);
    if (m_corner != nullptr) m_corner->OnRightPress(x - m_corner->GetX(), y - m_corner->GetY(), modifiers);
}

void TL_ScrollVisualControl::OnLeftRelease(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                                           TL_VisualControl* captured) {
    // Corner and viewport both get the release with the same captured control, as the drag may
    // have begun in either; the viewport checks through IsDragActive whether it is concerned.
    if (m_corner != nullptr) m_corner->OnLeftRelease(x - m_corner->GetX(), y - m_corner->GetY(), modifiers, captured);
    m_viewport.OnLeftRelease(x - m_viewport.GetX(), y - m_viewport.GetY(), modifiers, captured);
}

void TL_ScrollVisualControl::OnDoubleClick(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) {
    if (m_corner != nullptr) m_corner->OnDoubleClick(x - m_corner->GetX(), y - m_corner->GetY(), modifiers);
    m_viewport.OnDoubleClick(x - m_viewport.GetX(), y - m_viewport.GetY(), modifiers);
}

void TL_ScrollVisualControl::OnMouseMove(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                                         TL_VisualControl* captured) {
    if (m_corner != nullptr) m_corner->OnMouseMove(x - m_corner->GetX(), y - m_corner->GetY(), modifiers, captured);
    m_viewport.OnMouseMove(x - m_viewport.GetX(), y - m_viewport.GetY(), modifiers, captured);
}

void TL_ScrollVisualControl::OnTimer(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                                     TL_VisualControl* captured) {
    if (m_corner != nullptr) m_corner->OnTimer(x - m_corner->GetX(), y - m_corner->GetY(), modifiers, captured);
    m_viewport.OnTimer(x - m_viewport.GetX(), y - m_viewport.GetY(), modifiers, captured);
}

void TL_ScrollVisualControl::OnDragEnter(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                                         TL_VisualControl* captured) {
    m_viewport.OnDragEnter(x - m_viewport.GetX(), y - m_viewport.GetY(), modifiers, captured);
}

void TL_ScrollVisualControl::OnDragLeave(TL_VisualControl* captured) { m_viewport.OnDragLeave(captured); }

void TL_ScrollVisualControl::OnChanged(TL_Notifier& sender) {
    if (&sender == &m_viewport) {
        // The flag stays set while listeners run, so they can ask IsUpdating to tell an automatic
        // scroll from one made with a bar. The viewport has already invalidated itself, so no
        // repaint is requested here.
        m_updating = true;
        m_horizontal.SetValue(m_viewport.GetOffsetX());
        m_vertical.SetValue(m_viewport.GetOffsetY());
        Notify(TL_NotifyCode::Changed);
        m_updating = false;
        return;
    }
    if (&sender != &m_horizontal && &sender != &m_vertical) return;
    const std::int32_t x = m_horizontal.GetValue();
    const std::int32_t y = m_vertical.GetValue();
    // Stops a bar notification that brings nothing new, such as one arriving after SetScrollX has
    // already made bar and offset equal, from causing another repaint and notification.
    if (m_viewport.GetOffsetX() == x && m_viewport.GetOffsetY() == y) return;
    m_viewport.SetOffsetX(x);
    m_viewport.SetOffsetY(y);
    // Needed because setting the offsets only stores them. Both are in place before listeners are
    // told, so they read the new position.
    RepaintViewport();
    Notify(TL_NotifyCode::Changed);
}
