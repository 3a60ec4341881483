#pragma once
#include "timeline/TL_Listener.h"
#include "timeline/TL_VisualControl.h"

#include <cstdint>

// A native scroll bar of a timeline window; without an implementation it reads 0 and ignores
// every change.
class TL_ScrollBar : public TL_NativeVisualControl {
public:
    explicit TL_ScrollBar(bool vertical, TL_VisualControl* parent = nullptr);

    // Also tells the implementation the bar's orientation.
    void SetImplementation(TL_VisualControlImplementation* implementation) override;
    [[nodiscard]] bool IsVertical() const noexcept { return m_vertical; }

    // The scrolled length in pixels; the maximum value is the total less the page.
    void SetRange(std::int32_t total);
    [[nodiscard]] std::int32_t GetValue() const;
    void SetPageStep(std::int32_t page);
    // Changes made here do not notify.
    void SetValue(std::int32_t value);
    void SetSingleStep(std::int32_t step);
    // The room the bar takes across its length.
    [[nodiscard]] std::int32_t GetExtent() const;

private:
    bool m_vertical;
};

// A control that stands for another one, its content (not owned): it is the content's parent
// and listener and hands it the window, size, position, painting and events unchanged.
class TL_ReferenceVisualControl : public TL_GenericVisualControl, public TL_Listener {
public:
    using TL_GenericVisualControl::TL_GenericVisualControl;
    TL_ReferenceVisualControl(const TL_ReferenceVisualControl&) = delete;
    TL_ReferenceVisualControl& operator=(const TL_ReferenceVisualControl&) = delete;

    // Makes this control the content's parent and one of its listeners.
    virtual void SetReferenced(TL_VisualControl* content);
    [[nodiscard]] TL_VisualControl* GetContent() const noexcept { return m_content; }

    void SetWindow(TL_Window* window) override;
    void SetSize(std::int32_t width, std::int32_t height) override;
    void SetPosition(std::int32_t x, std::int32_t y) override;
    void Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY, std::int32_t clipX,
               std::int32_t clipY, std::int32_t clipWidth, std::int32_t clipHeight) override;
    TL_VisualControl* OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override;
    void OnRightPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override;
    void OnLeftRelease(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                       TL_VisualControl* captured) override;
    void OnDoubleClick(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override;
    void OnMouseMove(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                     TL_VisualControl* captured) override;
    void OnTimer(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers, TL_VisualControl* captured) override;
    void OnDragEnter(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                     TL_VisualControl* captured) override;
    void OnDragLeave(TL_VisualControl* captured) override;
    void OnContextMenu(TL_Menu& /*menu*/, std::int32_t /*x*/, std::int32_t /*y*/) override {}
    void OnMenuCommand(std::int32_t id) override;
    void OnDragFinished(std::int32_t actions) override;

    // The content's notifications are not passed on.
    void OnChanged(TL_Notifier& /*sender*/) override {}

private:
    TL_VisualControl* m_content = nullptr;
};

// A viewport onto a larger content: it shows the content from an offset, moves events and
// painting by it and, while the mouse drags near its edges, scrolls by itself on the window's
// repeat timer (notifying code 0). Offsets are content pixels at the viewport's top-left.
class TL_PortionVisualControl : public TL_ReferenceVisualControl {
public:
    // How near an edge the pointer makes the viewport scroll, and how far one tick scrolls.
    static constexpr std::int32_t kAutoScrollBand = 30;
    static constexpr std::int32_t kAutoScrollStep = 30;

    using TL_ReferenceVisualControl::TL_ReferenceVisualControl;

    void SetWindow(TL_Window* window) override;
    // Only stored: the content keeps its own size and position.
    void SetSize(std::int32_t width, std::int32_t height) override { TL_GenericVisualControl::SetSize(width, height); }
    void SetPosition(std::int32_t x, std::int32_t y) override { TL_GenericVisualControl::SetPosition(x, y); }
    void MapRect(TL_Rect& out, const TL_Rect& in) const override;
    void Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY, std::int32_t clipX,
               std::int32_t clipY, std::int32_t clipWidth, std::int32_t clipHeight) override;
    TL_VisualControl* OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override;
    void OnRightPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override;
    void OnLeftRelease(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                       TL_VisualControl* captured) override;
    void OnDoubleClick(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override;
    void OnMouseMove(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                     TL_VisualControl* captured) override;
    void OnTimer(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers, TL_VisualControl* captured) override;
    void OnDragEnter(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                     TL_VisualControl* captured) override;
    void OnDragLeave(TL_VisualControl* captured) override;

    // Stored and read only: the caller repaints.
    void SetOffsetX(std::int32_t offset) noexcept { m_offsetX = offset; }
    [[nodiscard]] std::int32_t GetOffsetX() const noexcept { return m_offsetX; }
    void SetOffsetY(std::int32_t offset) noexcept { m_offsetY = offset; }
    [[nodiscard]] std::int32_t GetOffsetY() const noexcept { return m_offsetY; }

private:
    [[nodiscard]] bool IsDragActive(const TL_VisualControl* captured) const;
    [[nodiscard]] bool IsInnerPoint(std::int32_t x, std::int32_t y) const noexcept;
    void StartWindowTimer() const;
    void StopWindowTimer() const;

    std::int32_t m_offsetX = 0;
    std::int32_t m_offsetY = 0;
};

// A viewport with a horizontal and a vertical scroll bar and an optional corner control below
// the viewport at the bar's left. The bars' values and the viewport's offsets are kept equal;
// a change from either side notifies (code 0). The corner is not owned.
class TL_ScrollVisualControl : public TL_ReferenceVisualControl {
public:
    explicit TL_ScrollVisualControl(TL_VisualControl* parent = nullptr);

    void SetContent(TL_VisualControl* content) { m_viewport.SetReferenced(content); }
    [[nodiscard]] TL_VisualControl* GetScrolledContent() const noexcept { return m_viewport.GetContent(); }
    void SetCorner(TL_VisualControl* corner);
    // The bars' ranges become the content's width and height.
    void UpdateRanges();
    void SetScrollX(std::int32_t value);
    void SetScrollY(std::int32_t value);
    [[nodiscard]] std::int32_t GetScrollX() const { return m_horizontal.GetValue(); }
    [[nodiscard]] std::int32_t GetScrollY() const { return m_vertical.GetValue(); }
    // The content x just right of what the viewport shows.
    [[nodiscard]] std::int32_t GetVisibleRight() const { return m_viewport.GetWidth() + m_viewport.GetOffsetX(); }
    void SetHorizontalStep(std::int32_t step) { m_horizontal.SetSingleStep(step); }
    void SetVerticalStep(std::int32_t step) { m_vertical.SetSingleStep(step); }
    void RepaintViewport() { m_viewport.Invalidate(); }
    // True while the bars follow an automatic scroll of the viewport.
    [[nodiscard]] bool IsUpdating() const noexcept { return m_updating; }

    [[nodiscard]] TL_PortionVisualControl& GetViewport() noexcept { return m_viewport; }
    [[nodiscard]] TL_ScrollBar& GetHorizontalBar() noexcept { return m_horizontal; }
    [[nodiscard]] TL_ScrollBar& GetVerticalBar() noexcept { return m_vertical; }

    // Gives each bar a scroll bar made by the window.
    void SetWindow(TL_Window* window) override;
    // Lays out the viewport, the bars and the corner.
    void SetSize(std::int32_t width, std::int32_t height) override;
    void SetPosition(std::int32_t x, std::int32_t y) override { TL_GenericVisualControl::SetPosition(x, y); }
    void Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY, std::int32_t clipX,
               std::int32_t clipY, std::int32_t clipWidth, std::int32_t clipHeight) override;
    TL_VisualControl* OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override;
    void OnRightPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override;
    void OnLeftRelease(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                       TL_VisualControl* captured) override;
    void OnDoubleClick(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override;
    void OnMouseMove(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                     TL_VisualControl* captured) override;
    void OnTimer(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers, TL_VisualControl* captured) override;
    void OnDragEnter(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                     TL_VisualControl* captured) override;
    void OnDragLeave(TL_VisualControl* captured) override;

    void OnChanged(TL_Notifier& sender) override;

private:
    [[nodiscard]] std::int32_t ViewportBottom() const { return GetHeight() - m_horizontal.GetExtent(); }

    TL_ScrollBar m_horizontal{false};
    TL_ScrollBar m_vertical{true};
    TL_PortionVisualControl m_viewport;
    TL_VisualControl* m_corner = nullptr;
    bool m_updating = false;
};
