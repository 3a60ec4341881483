#pragma once
#include "timeline/TL_PictureId.h"

#include "platform/PL_KeyModifiers.h"
#include "platform/UT_String.h"

#include <array>
#include <cstdint>
#include <memory>

class QWidget;
struct DS_PasteOptions;
class TL_BasicWindow;
class TL_BitmapImplementation;
class TL_ButtonImplementation;
class TL_DDDragObject;
class TL_DragObject;
class TL_DragObjectTypes;
class TL_Menu;
class TL_PaintContext;
class TL_ScrollBarImplementation;
class TL_VisualControl;

// A rectangle of the timeline's windows: left, top, right, bottom, where right and bottom are
// one past the last pixel.
struct TL_Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    [[nodiscard]] bool IsEmpty() const noexcept { return right <= left || bottom <= top; }
    bool operator==(const TL_Rect&) const = default;
};

// What every window implementation offers: the toolkit widget and its creation.
class TL_WindowImplementation {
public:
    TL_WindowImplementation() = default;
    TL_WindowImplementation(const TL_WindowImplementation&) = delete;
    TL_WindowImplementation& operator=(const TL_WindowImplementation&) = delete;
    virtual ~TL_WindowImplementation() = default;

    virtual void Create() {}
    [[nodiscard]] virtual QWidget* GetWidget() const { return nullptr; }
    virtual void SetParentWidget(QWidget* /*widget*/) {}
};

// A frame that shows one content window as a top-level or dockable window.
class TL_DockWindowImplementation : public TL_WindowImplementation {
public:
    virtual void SetContent(TL_WindowImplementation* content) = 0;
    virtual void SetTitle(const UT_String& title) = 0;
};

// Panes side by side, left to right.
class TL_BasicWindowImplementation;
class TL_SplitterWindowImplementation : public TL_WindowImplementation {
public:
    // A new pane, listed as the next one; the basic window that receives it owns it.
    [[nodiscard]] virtual std::unique_ptr<TL_BasicWindowImplementation> AddPane() = 0;
    virtual void SetShown(bool shown) = 0;
};

// The toolkit side of a basic window: painting, input, timers, drags and the few dialogs a
// view asks for. Its owner is the window that receives its events.
class TL_BasicWindowImplementation : public TL_WindowImplementation {
public:
    void SetOwner(TL_BasicWindow* owner) noexcept { m_owner = owner; }
    [[nodiscard]] TL_BasicWindow* GetOwner() const noexcept { return m_owner; }

    [[nodiscard]] virtual std::int32_t GetWidth() const = 0;
    [[nodiscard]] virtual std::int32_t GetHeight() const = 0;
    // A pane marked hidden before its widget is made stays hidden.
    virtual void SetHidden(bool /*hidden*/) {}
    [[nodiscard]] virtual bool IsHidden() const { return false; }
    virtual void SetClientRect(const TL_Rect& rect) = 0;
    [[nodiscard]] virtual TL_Rect GetClientRect() const = 0;
    virtual void StartTimer() = 0;
    virtual void KillTimer() = 0;
    [[nodiscard]] virtual std::unique_ptr<TL_BitmapImplementation> CreateBitmap(TL_PictureId id) = 0;
    // Native controls: the window keeps track of them; the caller owns them.
    [[nodiscard]] virtual std::unique_ptr<TL_ScrollBarImplementation> CreateScrollBar() = 0;
    [[nodiscard]] virtual std::unique_ptr<TL_ButtonImplementation> CreateButton() = 0;
    virtual void InvalidateRect(const TL_Rect& rect) = 0;
    virtual void Update() = 0;
    // Shape 0 is the left-right resize cursor; other shapes change nothing.
    virtual void SetCursor(std::int32_t shape) = 0;
    [[nodiscard]] virtual TL_VisualControl* GetCapture() const = 0;
    virtual void Capture() = 0;
    // Runs a drag of the object, taken over, to its end.
    virtual void StartDrag(std::unique_ptr<TL_DragObject> object) = 0;
    virtual void SetAcceptedTypes(const TL_DragObjectTypes& types) = 0;
    // 1 move, 2 copy, 4 link, combinable.
    virtual void SetDropActions(std::int32_t actions) = 0;
    // The undo step's name of what a drop on this window did, when the drag's own copy, move
    // or link does not name it (bars moved along their tracks change start frames).
    virtual void SetDropLabel(const UT_String& /*label*/) {}
    [[nodiscard]] virtual TL_DDDragObject* GetDragObject() const = 0;
    [[nodiscard]] virtual const DS_PasteOptions& GetDropOptions() const = 0;
    virtual void AddLinkedWindow(TL_BasicWindow* window) = 0;
    // Red, green, blue and a fourth byte, in and out; false (unchanged) when cancelled.
    virtual bool ChooseColor(std::array<std::uint8_t, 4>& colour) = 0;
    // False (unchanged) when cancelled; an accepted value lies in minimum .. maximum.
    virtual bool AskInteger(const UT_String& title, const UT_String& label, std::int32_t minimum,
                            std::int32_t maximum, std::int32_t& value) = 0;
    // Null removes the tip.
    virtual void SetToolTip(const UT_String* text) = 0;
    virtual void ShowContextMenu(std::int32_t x, std::int32_t y) = 0;

private:
    TL_BasicWindow* m_owner = nullptr;
};

// A platform-neutral timeline window over its implementation, which it owns.
class TL_Window {
public:
    TL_Window() = default;
    TL_Window(const TL_Window&) = delete;
    TL_Window& operator=(const TL_Window&) = delete;
    virtual ~TL_Window();

    // Deletes the current implementation unless it is the same one, then keeps the new one.
    virtual void SetImplementation(std::unique_ptr<TL_WindowImplementation> implementation);
    [[nodiscard]] TL_WindowImplementation* GetImplementation() const noexcept { return m_implementation.get(); }
    void Create();

private:
    std::unique_ptr<TL_WindowImplementation> m_implementation;
};

class TL_DockWindow : public TL_Window {
public:
    // Hands the content window's implementation to this window's.
    void SetContent(TL_Window& content);
};

class TL_SplitterWindow : public TL_Window {
public:
    void SetShown(bool shown);
};

// A window that paints itself and receives input. Coordinates are the window's own pixels;
// the capture is what the last left press returned.
class TL_BasicWindow : public TL_Window {
public:
    // Also makes this window the implementation's owner.
    void SetImplementation(std::unique_ptr<TL_WindowImplementation> implementation) override;

    virtual void OnSize() {}
    virtual void Paint(TL_PaintContext& /*context*/, const TL_Rect& /*rect*/) {}
    virtual TL_VisualControl* OnLeftPress(std::int32_t /*x*/, std::int32_t /*y*/, const PL_KeyModifiers& /*modifiers*/) {
        return nullptr;
    }
    virtual void OnRightPress(std::int32_t /*x*/, std::int32_t /*y*/, const PL_KeyModifiers& /*modifiers*/) {}
    // Also called for a drop.
    virtual void OnLeftRelease(std::int32_t /*x*/, std::int32_t /*y*/, const PL_KeyModifiers& /*modifiers*/,
                               TL_VisualControl* /*capture*/) {}
    virtual void OnDoubleClick(std::int32_t /*x*/, std::int32_t /*y*/, const PL_KeyModifiers& /*modifiers*/) {}
    // Also called while a drag moves over the window.
    virtual void OnMouseMove(std::int32_t /*x*/, std::int32_t /*y*/, const PL_KeyModifiers& /*modifiers*/,
                             TL_VisualControl* /*capture*/) {}
    // An auto-repeat tick with the last pointer position.
    virtual void OnTimer(std::int32_t /*x*/, std::int32_t /*y*/, const PL_KeyModifiers& /*modifiers*/,
                         TL_VisualControl* /*capture*/) {}
    virtual void OnDragEnter(std::int32_t /*x*/, std::int32_t /*y*/, const PL_KeyModifiers& /*modifiers*/,
                             TL_VisualControl* /*capture*/) {}
    virtual void OnDragLeave(TL_VisualControl* /*capture*/) {}
    [[nodiscard]] virtual std::int32_t GetWidth() const;
    [[nodiscard]] virtual std::int32_t GetHeight() const;
    // A drag started here ended anywhere but on this window: 1 move, 2 copy, 4 link, 0 none.
    virtual void OnDragFinished(std::int32_t actions) = 0;
    virtual void OnContextMenu(TL_Menu& /*menu*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
    virtual void OnMenuCommand(std::int32_t /*id*/) {}
    virtual void OnMenuClosed() {}

    [[nodiscard]] TL_BasicWindowImplementation* GetBasicImplementation() const noexcept;

    // Forwarded to the implementation.
    void SetClientRect(const TL_Rect& rect);
    [[nodiscard]] TL_Rect GetClientRect() const;
    void StartTimer();
    void KillTimer();
    void InvalidateRect(const TL_Rect& rect);
    // The rectangle from (0, 0) to (GetWidth, GetHeight).
    void Invalidate();
    void Update();
    void SetCursor(std::int32_t shape);
    void Capture();
    void StartDrag(std::unique_ptr<TL_DragObject> object);
    [[nodiscard]] TL_VisualControl* GetCapture() const;
    void SetAcceptedTypes(const TL_DragObjectTypes& types);
    void SetDropActions(std::int32_t actions);
    [[nodiscard]] TL_DDDragObject* GetDragObject() const;
    [[nodiscard]] const DS_PasteOptions& GetDropOptions() const;
    void AddLinkedWindow(TL_BasicWindow* window);
    bool ChooseColor(std::array<std::uint8_t, 4>& colour);
    bool AskInteger(const UT_String& title, const UT_String& label, std::int32_t minimum, std::int32_t maximum,
                    std::int32_t& value);
    void SetToolTip(const UT_String* text);
};
