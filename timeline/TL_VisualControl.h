#pragma once
#include "timeline/TL_Notifier.h"
#include "timeline/TL_Window.h"

#include "platform/PL_KeyModifiers.h"

#include <cstdint>

class TL_BasicWindow;
class TL_Menu;
class TL_PaintContext;
class TL_VisualControlImplementation;

// A light-weight control drawn and driven by a timeline window. Its rectangle is relative to
// its parent (to the window for a control without one); events arrive in its own coordinates.
// A control owns no children: a composite holds them as members and sets their parent link,
// which points upwards only. Neither the parent nor the window is owned.
class TL_VisualControl : public TL_Notifier {
public:
    explicit TL_VisualControl(TL_VisualControl* parent = nullptr) : m_parent(parent) {}
    // A copy hears the same listeners and sits under the same parent in the same window.
    TL_VisualControl(const TL_VisualControl& other);
    TL_VisualControl& operator=(const TL_VisualControl& other);
    ~TL_VisualControl() override = default;

    virtual void SetWindow(TL_Window* window) { m_window = window; }
    virtual void SetSize(std::int32_t width, std::int32_t height) = 0;
    virtual void SetPosition(std::int32_t x, std::int32_t y) = 0;
    [[nodiscard]] virtual std::int32_t GetWidth() const { return 0; }
    [[nodiscard]] virtual std::int32_t GetHeight() const { return 0; }
    [[nodiscard]] virtual std::int32_t GetX() const { return 0; }
    [[nodiscard]] virtual std::int32_t GetY() const { return 0; }
    // Maps a rectangle of this control's content into this control's own coordinates.
    virtual void MapRect(TL_Rect& out, const TL_Rect& in) const { out = in; }
    // The origin is the window position of the parent; the clip is in this control's own
    // coordinates (a frame symbol takes its cell's width and height there).
    virtual void Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY, std::int32_t clipX,
                       std::int32_t clipY, std::int32_t clipWidth, std::int32_t clipHeight) = 0;
    // The control that takes the mouse until the release, or null.
    virtual TL_VisualControl* OnLeftPress(std::int32_t /*x*/, std::int32_t /*y*/, const PL_KeyModifiers& /*modifiers*/) {
        return nullptr;
    }
    virtual void OnRightPress(std::int32_t /*x*/, std::int32_t /*y*/, const PL_KeyModifiers& /*modifiers*/) {}
    // The captured control is what the press that started this gesture returned, or null.
    virtual void OnLeftRelease(std::int32_t /*x*/, std::int32_t /*y*/, const PL_KeyModifiers& /*modifiers*/,
                               TL_VisualControl* /*captured*/) {}
    virtual void OnDoubleClick(std::int32_t /*x*/, std::int32_t /*y*/, const PL_KeyModifiers& /*modifiers*/) {}
    virtual void OnMouseMove(std::int32_t /*x*/, std::int32_t /*y*/, const PL_KeyModifiers& /*modifiers*/,
                             TL_VisualControl* /*captured*/) {}
    virtual void OnTimer(std::int32_t /*x*/, std::int32_t /*y*/, const PL_KeyModifiers& /*modifiers*/,
                         TL_VisualControl* /*captured*/) {}
    virtual void OnDragEnter(std::int32_t /*x*/, std::int32_t /*y*/, const PL_KeyModifiers& /*modifiers*/,
                             TL_VisualControl* /*captured*/) {}
    virtual void OnDragLeave(TL_VisualControl* /*captured*/) {}
    virtual void OnContextMenu(TL_Menu& /*menu*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
    virtual void OnMenuCommand(std::int32_t /*id*/) {}
    // A drag started in this window ended outside the timeline: 1 move, 2 copy, 4 link, 0 none.
    virtual void OnDragFinished(std::int32_t /*actions*/) {}

    void SetParent(TL_VisualControl* parent) noexcept { m_parent = parent; }
    [[nodiscard]] TL_VisualControl* GetParent() const noexcept { return m_parent; }
    [[nodiscard]] TL_Window* GetWindow() const noexcept { return m_window; }
    // The window as a basic window, or null.
    [[nodiscard]] TL_BasicWindow* GetBasicWindow() const;
    // The top of the parent chain; the control itself without a parent.
    [[nodiscard]] TL_VisualControl* GetRoot();
    // True when this control lies on the other's parent chain; never for the other itself.
    [[nodiscard]] bool IsAncestorOf(const TL_VisualControl* other) const;
    // A rectangle of this control's content in window coordinates.
    void ToWindowRect(TL_Rect& out, const TL_Rect& rect) const;
    // Asks the window to repaint the control's area; nothing without a window.
    void Invalidate();

private:
    TL_VisualControl* m_parent = nullptr;
    TL_Window* m_window = nullptr;
};

// A control that keeps its own rectangle, (0, 0, 0, 0) when made.
class TL_GenericVisualControl : public TL_VisualControl {
public:
    using TL_VisualControl::TL_VisualControl;

    void SetSize(std::int32_t width, std::int32_t height) override {
        m_width = width;
        m_height = height;
    }
    void SetPosition(std::int32_t x, std::int32_t y) override {
        m_x = x;
        m_y = y;
    }
    [[nodiscard]] std::int32_t GetWidth() const override { return m_width; }
    [[nodiscard]] std::int32_t GetHeight() const override { return m_height; }
    [[nodiscard]] std::int32_t GetX() const override { return m_x; }
    [[nodiscard]] std::int32_t GetY() const override { return m_y; }

protected:
    // True when the point, in this control's own coordinates, lies inside it.
    [[nodiscard]] bool Contains(std::int32_t x, std::int32_t y) const noexcept {
        return x >= 0 && x < m_width && y >= 0 && y < m_height;
    }

private:
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
};

// A control shown by a toolkit widget: its implementation, which it owns, keeps the geometry
// and tells it of user actions (code 0). The toolkit paints it.
class TL_NativeVisualControl : public TL_VisualControl {
public:
    explicit TL_NativeVisualControl(TL_VisualControl* parent = nullptr,
                                    TL_VisualControlImplementation* implementation = nullptr);
    TL_NativeVisualControl(const TL_NativeVisualControl&) = delete;
    TL_NativeVisualControl& operator=(const TL_NativeVisualControl&) = delete;
    ~TL_NativeVisualControl() override;

    void SetWindow(TL_Window* /*window*/) override {}
    void SetSize(std::int32_t width, std::int32_t height) override;
    void SetPosition(std::int32_t x, std::int32_t y) override;
    void Paint(TL_PaintContext& /*context*/, std::int32_t /*originX*/, std::int32_t /*originY*/, std::int32_t /*clipX*/,
               std::int32_t /*clipY*/, std::int32_t /*clipWidth*/, std::int32_t /*clipHeight*/) override {}
    // Takes the implementation over and deletes the one it replaces; the same one again
    // changes nothing, null leaves the control without one.
    virtual void SetImplementation(TL_VisualControlImplementation* implementation);
    [[nodiscard]] TL_VisualControlImplementation* GetImplementation() const noexcept { return m_implementation; }

private:
    TL_VisualControlImplementation* m_implementation = nullptr;  // owned
};
