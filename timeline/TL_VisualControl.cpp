/*
 * Gives the timeline's controls their shared behaviour: copying, walks up the parent chain, and
 * translation of a control's rectangle into window coordinates for a repaint. Parent links point
 * upwards, so a position is built up by recursion from the control to its root, and Invalidate
 * hands the result to the basic window. The native variant passes its geometry to an
 * implementation it owns.
 */
#include "timeline/TL_VisualControl.h"

#include "timeline/TL_NativeControls.h"

TL_VisualControl::TL_VisualControl(const TL_VisualControl& other)
    : TL_Notifier(other), m_parent(other.m_parent), m_window(other.m_window) {
    CopyListenersFrom(other);
}

TL_VisualControl& TL_VisualControl::operator=(const TL_VisualControl& other) {
    if (this == &other) return *this;
    CopyListenersFrom(other);
    m_parent = other.m_parent;
    m_window = other.m_window;
    return *this;
}

TL_BasicWindow* TL_VisualControl::GetBasicWindow() const { return dynamic_cast<TL_BasicWindow*>(m_window); }

TL_VisualControl* TL_VisualControl::GetRoot() {
    TL_VisualControl* control = this;
    while (control->m_parent != nullptr) control = control->m_parent;
    return control;
}

bool TL_VisualControl::IsAncestorOf(const TL_VisualControl* other) const {
    for (const TL_VisualControl* up = other != nullptr ? other->m_parent : nullptr; up != nullptr; up = up->m_parent) {
        if (up == this) return true;
    }
    return false;
}

// Each level applies its own MapRect, adds its position and leaves the rest to its parent. Content
// {0, 0, 5, 5} of a control at (10, 20) under a root at (100, 0) becomes {10, 20, 15, 25} and then
// {110, 20, 115, 25}, if neither MapRect changes it.
void TL_VisualControl::ToWindowRect(TL_Rect& out, const TL_Rect& rect) const {
    TL_Rect mapped;
    MapRect(mapped, rect);
    const std::int32_t dx = GetX();
    const std::int32_t dy = GetY();
    mapped = TL_Rect{mapped.left + dx, mapped.top + dy, mapped.right + dx, mapped.bottom + dy};
    if (m_parent != nullptr) {
        m_parent->ToWindowRect(out, mapped);
    } else {
        out = mapped;
    }
}

void TL_VisualControl::Invalidate() {
    TL_BasicWindow* window = GetBasicWindow();
    // The window's InvalidateRect uses its implementation untested, so both are checked here.
    if (window == nullptr || window->GetBasicImplementation() == nullptr) return;
    TL_Rect area;
    if (m_parent != nullptr) {
        const std::int32_t x = GetX();
        const std::int32_t y = GetY();
        // The position is already in the parent's content coordinates, so the mapping starts
        // there; starting at this control would add it twice.
        m_parent->ToWindowRect(area, TL_Rect{x, y, x + GetWidth(), y + GetHeight()});
    } else {
        area = TL_Rect{0, 0, GetWidth(), GetHeight()};
    }
    window->InvalidateRect(area);
}

TL_NativeVisualControl::TL_NativeVisualControl(TL_VisualControl* parent,
                                               TL_VisualControlImplementation* implementation)
    : TL_VisualControl(parent) {
    SetImplementation(implementation);
}

TL_NativeVisualControl::~TL_NativeVisualControl() { delete m_implementation; }

void TL_NativeVisualControl::SetSize(std::int32_t width, std::int32_t height) {
    if (m_implementation != nullptr) m_implementation->SetSize(width, height);
}

void TL_NativeVisualControl::SetPosition(std::int32_t x, std::int32_t y) {
    if (m_implementation != nullptr) m_implementation->SetPosition(x, y);
}

void TL_NativeVisualControl::SetImplementation(TL_VisualControlImplementation* implementation) {
    // Without this test, setting the same implementation again would delete it and keep a dangling
    // pointer.
    if (implementation == m_implementation) return;
    delete m_implementation;
    m_implementation = implementation;
    if (m_implementation != nullptr) m_implementation->SetOwner(this);
}
