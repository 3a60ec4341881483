/*
 * Moves one vertical offset, the top edge of the credits picture in widget coordinates, and paints
 * the picture there through a clipped column. The timer and the mouse both write that offset;
 * painting only reads it. A press takes it away from the timer until the release, after which the
 * timer goes on with the speed the last move left. The timer starts in the constructor and also
 * runs while the popup is hidden, so StartScrolling sets the starting position afresh.
 */
#include "app/SU_CreditsPopup.h"

#include "platform/UT_Config.h"
#include "platform/UT_ResourceImages.h"

#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPalette>

#include <cstdint>

namespace {

constexpr std::int32_t kMarginNumber = 12;  // configuration: top and bottom margin of the window
constexpr char16_t kCreditsPicture[] = u"jyx_credits.png";
constexpr char16_t kBackgroundPicture[] = u"CreditsBG.png";

}  // namespace

SU_CreditsPopup::SU_CreditsPopup(QWidget* aboutBox) : QWidget(aboutBox, Qt::Popup) {
    m_credits = UT_LoadResourcePixmap(kCreditsPicture);
    m_background = UT_LoadResourcePixmap(kBackgroundPicture);
    setFixedSize(m_background.width(), m_background.height());
    const UT_Config* config = UT_Config::Instance();
    const int margin = config != nullptr ? config->GetInt(kMarginNumber) : 0;
    // A column as wide as the credits, centred, with the margin cut off above and below. With a
    // 400 x 300 background, credits 200 wide and a margin of 20 it starts at x = 200 - 100 = 100,
    // y = 20 and is 260 high.
    m_clipRect = QRect(m_background.width() / 2 - m_credits.width() / 2, margin, m_credits.width(),
                       m_background.height() - 2 * margin);
    if (!m_background.isNull()) {
        QPalette colours = palette();
        // The corner's colour shows wherever the picture does not reach.
        colours.setBrush(QPalette::All, QPalette::Window, QBrush(m_background.toImage().pixelColor(0, 0), m_background));
        setPalette(colours);
        // paintEvent draws the credits alone; the background picture reaches the screen through
        // the palette's Window brush.
        setAutoFillBackground(true);
    }
    m_scrollOffset = height();
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &SU_CreditsPopup::OnTimer);
    m_timer->start(kTickMilliseconds);
}

void SU_CreditsPopup::StartScrolling() {
    // A drag still marked as open would keep OnTimer from moving the picture.
    m_dragging = false;
    m_scrollSpeed = 1;
    m_scrollOffset = height();
    CentreOverOwner();
    show();
}

void SU_CreditsPopup::CentreOverOwner() {
    const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    if (owner == nullptr) return;
    // A window's frame geometry is in screen coordinates, as a popup's position is.
    const QPoint centre = owner->isVisible() ? owner->frameGeometry().center()
                                             : owner->mapToGlobal(owner->rect().center());
    // move takes the top left corner, hence half the size is subtracted: centre (500, 400) and a
    // 400 x 300 popup give (300, 250).
    move(centre - QPoint(width() / 2, height() / 2));
}

// Keeps the offset between minus the picture's height and the window's height. In a 300 high
// window with credits 1000 high, -1001 becomes 300 and 301 becomes -1000. The picture is out of
// sight at both limits, so the jump does not show.
void SU_CreditsPopup::Wrap() {
    if (m_scrollOffset < -m_credits.height()) m_scrollOffset = height();
    if (m_scrollOffset > height()) m_scrollOffset = -m_credits.height();
}

void SU_CreditsPopup::OnTimer() {
    if (m_dragging) return;
    // A tick either wraps or moves, so a step may overshoot a limit until the next tick brings it
    // back.
    if (m_scrollOffset < -m_credits.height()) m_scrollOffset = height();
    else if (m_scrollOffset > height()) m_scrollOffset = -m_credits.height();
    else m_scrollOffset -= m_scrollSpeed;
    update();
}

void SU_CreditsPopup::paintEvent(QPaintEvent* /*event*/) {
    if (m_credits.isNull()) return;
    QPainter painter(this);
    painter.setClipRect(m_clipRect);
    painter.drawPixmap(m_clipRect.left(), m_scrollOffset, m_credits);
}

void SU_CreditsPopup::mousePressEvent(QMouseEvent* event) {
    m_dragging = true;
    m_lastMouseY = event->position().toPoint().y();
    // Pressing drops a fast scroll to one pixel a tick but keeps its direction: -7 becomes -1, and
    // 0 becomes 1.
    m_scrollSpeed = m_scrollSpeed < 0 ? -1 : 1;
    QWidget::mousePressEvent(event);
}

void SU_CreditsPopup::mouseMoveEvent(QMouseEvent* event) {
    const int y = event->position().toPoint().y();
    const int moved = y - m_lastMouseY;
    m_scrollOffset += moved;
    // Negated because OnTimer subtracts the speed. Moving down 5 pixels gives -5, so after the
    // release each tick adds 5 and the picture goes on downward. Each move overwrites the speed,
    // so a last move without vertical change leaves the picture standing.
    m_scrollSpeed = -moved;
    Wrap();
    m_lastMouseY = y;
    QWidget::mouseMoveEvent(event);
    update();
}

void SU_CreditsPopup::mouseReleaseEvent(QMouseEvent* event) {
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}
