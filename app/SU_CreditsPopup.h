#pragma once
#include <QtCore/QRect>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

class QTimer;

// The credits of the about box: the credits picture scrolls upward through a window of the
// background picture every 25 ms, can be dragged with the mouse and keeps the speed of the
// last drag when released. Leaving either edge it comes back in from the other side.
class SU_CreditsPopup : public QWidget {
    Q_OBJECT

public:
    static constexpr int kTickMilliseconds = 25;

    explicit SU_CreditsPopup(QWidget* aboutBox);

    // Restarts from below the window at speed 1 and shows the popup centred over the about box.
    void StartScrolling();

    [[nodiscard]] int GetScrollOffset() const { return m_scrollOffset; }
    [[nodiscard]] int GetScrollSpeed() const { return m_scrollSpeed; }
    [[nodiscard]] bool IsDragging() const { return m_dragging; }
    [[nodiscard]] const QRect& GetClipRect() const { return m_clipRect; }
    [[nodiscard]] const QPixmap& GetCredits() const { return m_credits; }
    [[nodiscard]] QTimer* GetTimer() const { return m_timer; }

public slots:
    void OnTimer();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Brings a picture that has left the window back in from the other side.
    void Wrap();
    // Places the popup's centre on the centre of the window of its parent.
    void CentreOverOwner();

    QPixmap m_credits;
    QPixmap m_background;
    QRect m_clipRect;
    QTimer* m_timer = nullptr;  // a child of this widget
    int m_scrollOffset = 0;
    int m_scrollSpeed = 1;
    int m_lastMouseY = 0;
    bool m_dragging = false;
};
