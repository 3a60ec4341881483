#pragma once
#include "platform/UT_Point.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class PL_DeviceContext;

// One retained view of the sound editor: a frame placed in its super view's image, an optional
// scrolled image (content) larger than the frame, owned sub-views drawn in list order (later ones
// on top, searched first for clicks), three tri-state flags (visible, active, enabled) and hooks
// for drawing, clicking, hovering, cursors and a periodic pulse. Requests that only the host can
// answer (repaint, cursor, mouse position, direct drawing, pulse) pass up to the root view, which
// the hosting widget embeds. Local coordinates are image coordinates: the frame's top-left corner
// is at the scroll position. The scroll position stays within 0 .. image size - frame size.
// A view owns its sub-views and deletes them, last first. GUI thread only.
class SE_View {
public:
    // The tri-state values: latent is switched on but waiting for the super view to be on.
    static constexpr std::int32_t kOff = 0;
    static constexpr std::int32_t kOn = 1;
    static constexpr std::int32_t kLatent = 2;
    // Click kinds: a press of the left button and a double click.
    static constexpr std::int32_t kClickPress = 1;
    static constexpr std::int32_t kClickDouble = 2;
    static constexpr std::int32_t kPlainViewId = -2;

    SE_View();
    SE_View(const SE_View&) = delete;
    SE_View& operator=(const SE_View&) = delete;
    virtual ~SE_View();

    virtual void FinishCreate();
    virtual void MoveBy(std::int32_t dx, std::int32_t dy);
    virtual void ResizeFrameBy(std::int32_t dw, std::int32_t dh);
    virtual void Activate(bool active);
    virtual void Enable(bool enabled);
    virtual void Show(bool visible);
    virtual void SetCursorId(std::int32_t id);
    // Direct drawing on the host widget, outside a paint: false without a host.
    virtual bool BeginDirectDraw(PL_DeviceContext& context);
    virtual void EndDirectDraw(PL_DeviceContext& context);
    // The mouse position in port (widget) coordinates; false without a host.
    virtual bool GetMouseLocation(UT_Point& point);
    virtual void AdaptToSuperFrameSize(std::int32_t dw, std::int32_t dh);
    virtual void AdaptToSuperScroll(std::int32_t dx, std::int32_t dy);
    // A press at a point in frame coordinates, routed to the top sub-view under it.
    virtual void Click(std::int32_t x, std::int32_t y);
    // A release at a point in port coordinates.
    virtual void ClickRelease(std::int32_t x, std::int32_t y);
    // The mouse over a point in frame coordinates; true when a view chose a cursor.
    virtual bool MouseHover(std::int32_t x, std::int32_t y);
    virtual void Refresh(bool full);
    // Draws this view and its sub-views; partial asks only the play cursors to redraw.
    virtual void Draw(PL_DeviceContext& context, bool partial);
    virtual void PortToLocalPoint(UT_Point& point) const;
    virtual void LocalToPortPoint(UT_Point& point) const;
    virtual void StopPulse(SE_View* view);
    virtual void StartPulse(SE_View* view);
    virtual void ResizeImageBy(std::int32_t dw, std::int32_t dh);
    virtual void ScrollImageBy(std::int32_t dx, std::int32_t dy);
    // Scrolls by at most as far as the image allows; false when it did not scroll.
    virtual bool ScrollPinnedImageBy(std::int32_t dx, std::int32_t dy);
    virtual void SubViewImageChanged(SE_View* view);
    virtual void AddSubView(SE_View* view);
    virtual void RemoveSubView(SE_View* view);
    virtual void OrientSubView(SE_View* view);
    virtual void SuperShow(bool visible);
    virtual void SuperActivate(bool active);
    virtual void SuperEnable(bool enabled);
    virtual void ReconcileFrameAndImage();
    // Called every 10 ms while the view is registered for the pulse (StartRepeating).
    virtual void OnPulse() {}

    // Moves the view under another one (null: none), which then owns it.
    void SetSuperView(SE_View* view);
    // Puts the view under this one, which owns it from now on; returns it.
    template <class View>
    View* Adopt(std::unique_ptr<View> view) {
        View* adopted = view.release();
        adopted->SetSuperView(this);
        return adopted;
    }

    void MoveTo(std::int32_t x, std::int32_t y) { MoveBy(x - m_location.x, y - m_location.y); }
    void ResizeFrameTo(std::int32_t w, std::int32_t h) { ResizeFrameBy(w - m_frameWidth, h - m_frameHeight); }
    void ResizeImageTo(std::int32_t w, std::int32_t h) { ResizeImageBy(w - m_imageWidth, h - m_imageHeight); }
    void ScrollImageTo(std::int32_t x, std::int32_t y) { ScrollImageBy(x - m_scroll.x, y - m_scroll.y); }
    bool ScrollPinnedImageTo(std::int32_t x, std::int32_t y) { return ScrollPinnedImageBy(x - m_scroll.x, y - m_scroll.y); }
    void SetFrameBinding(bool left, bool top, bool right, bool bottom) noexcept {
        m_bindings = {left, top, right, bottom};
    }
    // Each unit raised to at least 1.
    void SetScrollUnit(std::int32_t x, std::int32_t y);
    // Scrolls one unit towards a point (frame coordinates) outside the frame; false when it did not.
    bool AutoScroll(UT_Point point);
    // Brings the image column x into view for a cursor that follows, the image at its top:
    // past the left edge x becomes the left edge; past the right edge the right edge, or the
    // left edge with toLeft; inside the frame, one auto-scroll step. True when it scrolled.
    bool FollowTo(std::int32_t x, bool toLeft);
    // The last visible and enabled sub-view whose frame holds the local point; null when none.
    [[nodiscard]] SE_View* FindSubViewAt(std::int32_t x, std::int32_t y) const;
    // This view or the first in a depth-first search of the sub-views; null when none.
    [[nodiscard]] SE_View* FindSubViewById(std::int32_t id);
    void StartRepeating() { StartPulse(this); }
    void StopRepeating() { StopPulse(this); }

    [[nodiscard]] std::int32_t GetId() const noexcept { return m_id; }
    void SetId(std::int32_t id) noexcept { m_id = id; }
    [[nodiscard]] std::int32_t GetFrameWidth() const noexcept { return m_frameWidth; }
    [[nodiscard]] std::int32_t GetFrameHeight() const noexcept { return m_frameHeight; }
    [[nodiscard]] UT_Point GetLocation() const noexcept { return m_location; }
    [[nodiscard]] std::int32_t GetImageWidth() const noexcept { return m_imageWidth; }
    [[nodiscard]] std::int32_t GetImageHeight() const noexcept { return m_imageHeight; }
    [[nodiscard]] UT_Point GetScrollPosition() const noexcept { return m_scroll; }
    [[nodiscard]] UT_Point GetScrollUnit() const noexcept { return m_scrollUnit; }
    [[nodiscard]] SE_View* GetSuperView() const noexcept { return m_superView; }
    [[nodiscard]] const std::vector<SE_View*>& GetSubViews() const noexcept { return m_subViews; }
    [[nodiscard]] bool IsVisible() const noexcept { return m_visible == kOn; }
    [[nodiscard]] bool IsActive() const noexcept { return m_active == kOn && m_visible == kOn; }
    [[nodiscard]] bool IsEnabled() const noexcept { return m_enabled == kOn && m_visible == kOn; }
    [[nodiscard]] std::int32_t GetVisibleState() const noexcept { return m_visible; }
    [[nodiscard]] std::int32_t GetActiveState() const noexcept { return m_active; }
    [[nodiscard]] std::int32_t GetEnabledState() const noexcept { return m_enabled; }

    // The process-wide mouse state: the kind of the last click and the view that received the
    // last press (null after the release or once that view is gone).
    [[nodiscard]] static std::int32_t GetClickKind() noexcept;
    static void SetClickKind(std::int32_t kind) noexcept;
    [[nodiscard]] static SE_View* GetClickTarget() noexcept;
    static void SetClickTarget(SE_View* view) noexcept;

protected:
    virtual void FinishCreateSelf() {}
    virtual void ActivateSelf() {}
    virtual void DeactivateSelf() {}
    virtual void EnableSelf() {}
    virtual void DisableSelf() {}
    virtual void ShowSelf() {}
    virtual void HideSelf() {}
    virtual void DrawSelf(PL_DeviceContext& context) { static_cast<void>(context); }
    // Local coordinates.
    virtual void ClickSelf(std::int32_t x, std::int32_t y) { static_cast<void>(x), static_cast<void>(y); }
    virtual void ClickReleaseSelf(std::int32_t x, std::int32_t y) { static_cast<void>(x), static_cast<void>(y); }
    virtual bool AdjustCursorSelf(std::int32_t x, std::int32_t y) {
        static_cast<void>(x), static_cast<void>(y);
        return false;
    }

    // For a root view, which starts with its own states.
    void SetStates(std::int32_t visible, std::int32_t active, std::int32_t enabled) noexcept {
        m_visible = visible;
        m_active = active;
        m_enabled = enabled;
    }

private:
    // One of the three tri-states with the hooks that go with it.
    struct TriState {
        std::int32_t SE_View::*state;
        void (SE_View::*onSelf)();
        void (SE_View::*offSelf)();
        void (SE_View::*superChange)(bool);
        bool refresh;
    };
    static const TriState kVisibleState;
    static const TriState kActiveState;
    static const TriState kEnabledState;

    void Change(const TriState& which, bool on);
    void SuperChange(const TriState& which, bool on);
    // A copy: hooks may change the list.
    [[nodiscard]] std::vector<SE_View*> SubViewsNow() const { return m_subViews; }

    std::int32_t m_id = kPlainViewId;
    std::int32_t m_frameWidth = 0;
    std::int32_t m_frameHeight = 0;
    UT_Point m_location;
    std::array<bool, 4> m_bindings{};  // left, top, right, bottom
    SE_View* m_superView = nullptr;    // owns this view
    std::int32_t m_visible = kLatent;
    std::int32_t m_active = kLatent;
    std::int32_t m_enabled = kLatent;
    std::int32_t m_imageWidth = 0;
    std::int32_t m_imageHeight = 0;
    UT_Point m_scroll;
    UT_Point m_scrollUnit{1, 1};
    std::vector<SE_View*> m_subViews;  // owned
};
