#pragma once
#include <QtCore/QEvent>
#include <QtCore/QPoint>
#include <QtCore/QPointF>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cstdlib>
#include <vector>

// Mouse events on a canvas widget as the window system gives them: every move carries the
// buttons held, every event the modifiers held. Points are in the widget's coordinates.
class CanvasPointer {
public:
    explicit CanvasPointer(QWidget* canvas) : m_canvas(canvas) {}

    void Press(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
    }
    void Move(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, modifiers);
    }
    void Release(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
    }
    void Hover(QPoint at) { Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier); }
    // Presses at the first point, moves through the others in steps of at most kStepPixels;
    // the release is left to the caller, which times it.
    void PressAndMove(const std::vector<QPoint>& path, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Press(path.front(), modifiers);
        for (std::size_t i = 1; i < path.size(); ++i) {
            const QPoint from = path[i - 1];
            const QPoint to = path[i];
            const int distance = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
            const int steps = std::max(1, (distance + kStepPixels - 1) / kStepPixels);
            for (int s = 1; s <= steps; ++s) Move(from + (to - from) * s / steps, modifiers);
        }
    }
    // The same after the pointer came over the first point with no button held, as a hand
    // moving the mouse there does.
    void HoverPressAndMove(const std::vector<QPoint>& path, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Hover(path.front());
        PressAndMove(path, modifiers);
    }
    void Click(QPoint at) {
        Press(at);
        Release(at);
    }

private:
    // A hand's drag reports a move at least every few pixels.
    static constexpr int kStepPixels = 8;

    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers) {
        QMouseEvent event(type, QPointF(at), QPointF(m_canvas->mapToGlobal(at)), button, buttons, modifiers);
        QApplication::sendEvent(m_canvas, &event);
    }

    QWidget* m_canvas;
};
