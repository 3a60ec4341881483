#pragma once
#include "platform/UT_IntRect.h"
#include "platform/UT_Point.h"

#include <QtCore/QPoint>
#include <QtCore/QRect>

#include <cstddef>
#include <cstdint>

class QPaintDevice;
class QWidget;

// The widget that stands for a window of the system, as the layers below the user interface
// see it; unbound (null) when there is none. Does not own the widget. GUI thread only.
// The widget is reached through a few functions made where it is bound, from the widget's own
// type, so this layer itself needs no widget library.
class PL_WindowRef {
public:
    PL_WindowRef() = default;
    template <class Widget>
    explicit PL_WindowRef(Widget* widget) noexcept {
        SetWidget(widget);
    }

    template <class Widget>
    void SetWidget(Widget* widget) noexcept {
        m_widget = widget;
        m_access = widget ? &kAccessOf<Widget> : nullptr;
    }
    void SetWidget(std::nullptr_t) noexcept {
        m_widget = nullptr;
        m_access = nullptr;
    }
    [[nodiscard]] QWidget* GetWidget() const noexcept { return m_widget; }

    // The widget's rectangle in its own pixels: (0, 0) and (width - 1, height - 1). Nothing is
    // written without a widget.
    void GetClientRect(UT_IntRect& rect) const;
    // The mouse position in the widget's pixels; (0, 0) without a widget.
    [[nodiscard]] UT_Point GetCursorPosition() const;
    // The native window of the widget (made native when it was not); 0 without a widget.
    [[nodiscard]] std::uintptr_t GetWindowHandle() const;
    // The widget as a device to paint on; null without a widget.
    [[nodiscard]] QPaintDevice* GetPaintDevice() const;

    bool operator==(const PL_WindowRef& other) const noexcept { return m_widget == other.m_widget; }

private:
    struct Access {
        QRect (*rect)(const QWidget*);
        QPoint (*mapFromGlobal)(const QWidget*, QPoint);
        std::uintptr_t (*windowHandle)(const QWidget*);
        QPaintDevice* (*paintDevice)(QWidget*);
    };
    template <class Widget>
    static constexpr Access kAccessOf = {
        [](const QWidget* widget) { return static_cast<const Widget*>(widget)->rect(); },
        [](const QWidget* widget, QPoint global) { return static_cast<const Widget*>(widget)->mapFromGlobal(global); },
        [](const QWidget* widget) { return static_cast<std::uintptr_t>(static_cast<const Widget*>(widget)->winId()); },
        [](QWidget* widget) -> QPaintDevice* { return static_cast<Widget*>(widget); },
    };

    QWidget* m_widget = nullptr;
    const Access* m_access = nullptr;  // set with m_widget
};
