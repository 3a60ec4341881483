#pragma once
#include "timeline/TL_VisualControl.h"
#include "timeline/TL_Window.h"
#include "timeline/TL_WindowsQT.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <string>
#include <vector>

// A basic window that holds top-level controls and hands them painting and input as the
// timeline's views do: a press goes to the first control under the pointer, everything after
// it to every control with the capture the press returned.
class ControlHostWindow : public TL_BasicWindow {
public:
    std::vector<TL_VisualControl*> controls;  // not owned

    void Paint(TL_PaintContext& context, const TL_Rect& rect) override {
        for (TL_VisualControl* control : controls) {
            control->Paint(context, 0, 0, rect.left - control->GetX(), rect.top - control->GetY(),
                           rect.right - rect.left, rect.bottom - rect.top);
        }
    }
    TL_VisualControl* OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override {
        for (TL_VisualControl* control : controls) {
            const std::int32_t cx = x - control->GetX();
            const std::int32_t cy = y - control->GetY();
            if (cx >= 0 && cy >= 0 && cx < control->GetWidth() && cy < control->GetHeight())
                return control->OnLeftPress(cx, cy, modifiers);
        }
        return nullptr;
    }
    void OnLeftRelease(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                       TL_VisualControl* capture) override {
        for (TL_VisualControl* control : controls)
            control->OnLeftRelease(x - control->GetX(), y - control->GetY(), modifiers, capture);
    }
    void OnMouseMove(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                     TL_VisualControl* capture) override {
        for (TL_VisualControl* control : controls)
            control->OnMouseMove(x - control->GetX(), y - control->GetY(), modifiers, capture);
    }
    void OnTimer(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers, TL_VisualControl* capture) override {
        for (TL_VisualControl* control : controls)
            control->OnTimer(x - control->GetX(), y - control->GetY(), modifiers, capture);
    }
    void OnDragFinished(std::int32_t /*actions*/) override {}

    // Gives every control this window.
    void Attach(TL_VisualControl& control) {
        controls.push_back(&control);
        control.SetWindow(this);
    }
    [[nodiscard]] TL_BasicWindowQT* Native() const { return static_cast<TL_BasicWindowQT*>(GetBasicImplementation()); }
    [[nodiscard]] TL_QTWindowWidget* Widget() const { return Native()->GetWindowWidget(); }
};

// One window of a splitter inside a host widget, as the timeline makes its panes.
struct ControlHost {
    QWidget host;
    TL_SplitterWindowQT splitter{nullptr};
    ControlHostWindow window;

    ControlHost() {
        window.SetImplementation(splitter.AddPane());
        splitter.SetParentWidget(&host);
    }
    // The window takes the whole width (a splitter keeps its first pane narrow otherwise).
    void Create(int width, int height) {
        splitter.Create();
        window.Widget()->setFixedWidth(width);
        host.resize(width, height);
        splitter.GetWidget()->resize(width, height);
    }
};

// A control that records what reaches it and whether it held the mouse then; a left press
// inside it takes the mouse.
class RecordingControl : public TL_GenericVisualControl {
public:
    std::vector<std::string> events;
    int paints = 0;

    using TL_GenericVisualControl::TL_GenericVisualControl;

    void Paint(TL_PaintContext& /*context*/, std::int32_t /*originX*/, std::int32_t /*originY*/, std::int32_t /*clipX*/,
               std::int32_t /*clipY*/, std::int32_t /*clipWidth*/, std::int32_t /*clipHeight*/) override {
        ++paints;
    }
    TL_VisualControl* OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& /*modifiers*/) override {
        Record("press", x, y, nullptr);
        return this;
    }
    void OnRightPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& /*modifiers*/) override {
        Record("right", x, y, nullptr);
    }
    void OnLeftRelease(std::int32_t x, std::int32_t y, const PL_KeyModifiers& /*modifiers*/,
                       TL_VisualControl* captured) override {
        Record("release", x, y, captured);
    }
    void OnMouseMove(std::int32_t x, std::int32_t y, const PL_KeyModifiers& /*modifiers*/,
                     TL_VisualControl* captured) override {
        Record("move", x, y, captured);
    }
    void OnTimer(std::int32_t x, std::int32_t y, const PL_KeyModifiers& /*modifiers*/,
                 TL_VisualControl* captured) override {
        Record("timer", x, y, captured);
    }

private:
    void Record(const char* what, std::int32_t x, std::int32_t y, const TL_VisualControl* captured) {
        events.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y) +
                         (captured == this ? " captured" : ""));
    }
};

inline void SendTimelineMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
                              Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}
