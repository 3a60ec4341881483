#pragma once
#include "platform/UT_IntRect.h"
#include "platform/UT_Point.h"

#include <cstdint>

class QWidget;

// The widget that stands for a window of the system, as the layers below the user interface
// see it; unbound (null) when there is none. Does not own the widget. GUI thread only.
class PL_WindowRef {
public:
    PL_WindowRef() = default;
    explicit PL_WindowRef(QWidget* widget) noexcept : m_widget(widget) {}

    void SetWidget(QWidget* widget) noexcept { m_widget = widget; }
    [[nodiscard]] QWidget* GetWidget() const noexcept { return m_widget; }

    // The widget's rectangle in its own pixels: (0, 0) and (width - 1, height - 1). Nothing is
    // written without a widget.
    void GetClientRect(UT_IntRect& rect) const;
    // The mouse position in the widget's pixels; (0, 0) without a widget.
    [[nodiscard]] UT_Point GetCursorPosition() const;
    // The native window of the widget (made native when it was not); 0 without a widget.
    [[nodiscard]] std::uintptr_t GetWindowHandle() const;

    bool operator==(const PL_WindowRef&) const = default;

private:
    QWidget* m_widget = nullptr;
};
