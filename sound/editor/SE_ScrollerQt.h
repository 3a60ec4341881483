#pragma once
#include "sound/editor/SE_ScrollerInterf.h"

#include <QtWidgets/QWidget>

#include <cstdint>
#include <memory>

class QScrollBar;

// The widget that hosts one tree of sound-editor views as a horizontally scrolled strip, 128
// pixels high: it paints the tree through a kept picture, turns mouse, focus, enable, show,
// hide and resize events into view calls, drives the 10 ms pulse of the views that follow the
// mouse, and keeps a paired horizontal scroll bar in step. Owns its root view and with it the
// whole tree. Dialog forms create it by the class name "SE_ScrollerQt". GUI thread only.
class SE_ScrollerQt : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 128;

    explicit SE_ScrollerQt(QWidget* parent = nullptr, const QString& name = QString());
    ~SE_ScrollerQt() override;

    // The scroll bar stays the caller's, who connects its valueChanged to OnHScroll.
    void SetScrollBar(QScrollBar* scrollBar) noexcept { m_root.SetScrollBar(scrollBar); }
    void InstallContentView(std::unique_ptr<SE_View> view) { m_root.InstallContentView(std::move(view)); }
    [[nodiscard]] SE_ScrollerInterf& GetScrollerInterf() noexcept { return m_root; }

    // Lets dialog forms name the class (UI_WidgetFactory).
    static void RegisterFormClass();

public slots:
    void OnHScroll(int value);
    void Pulse();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    SE_ScrollerInterf m_root;
};
