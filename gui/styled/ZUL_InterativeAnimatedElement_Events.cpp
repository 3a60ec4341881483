#include "gui/styled/ZUL_InterativeAnimatedElement.h"

#include "gui/styled/ZUL_Animation.h"
#include "gui/styled/ZUL_StripBracketHints.h"

#include <QtCore/QUrl>
#include <QtGui/QAction>
#include <QtGui/QActionEvent>
#include <QtGui/QDesktopServices>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>

#include <algorithm>

namespace {
constexpr unsigned kMousePress = ZUL_InterativeAnimatedElement::kJustPressed;  // the state shown for a fresh press
}  // namespace

void ZUL_InterativeAnimatedElement::OnClicked(bool) {
    if (!m_url.isEmpty()) QDesktopServices::openUrl(QUrl(m_url));
}

void ZUL_InterativeAnimatedElement::mousePressEvent(QMouseEvent* event) {
    if (!m_isButton || event->button() != Qt::LeftButton) {
        event->accept();  // swallowed: no click, no toggle
        return;
    }
    m_stateFlags |= kMouseDown;
    m_transientFlags |= kJustPressed;
    ChangeCurrentAnimation(SelectState());
    QToolButton::mousePressEvent(event);
}

void ZUL_InterativeAnimatedElement::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_isButton || event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    m_stateFlags &= ~kMouseDown;
    m_transientFlags |= kJustReleased;
    // The press movie finishes its loop before the release is shown.
    if (m_currentMovie != nullptr && m_currentMovie == GetStateMovie(kMousePress))
        ReselectCurrentMovieOnNextLoop();
    else
        ChangeCurrentAnimation(SelectState());
    QToolButton::mouseReleaseEvent(event);
}

void ZUL_InterativeAnimatedElement::enterEvent(QEnterEvent* event) {
    if (m_isButton) {
        m_stateFlags |= kMouseOver;
        RequestReselection();
    }
    QToolButton::enterEvent(event);
}

void ZUL_InterativeAnimatedElement::leaveEvent(QEvent* event) {
    if (m_isButton) {
        m_stateFlags &= ~kMouseOver;
        // The over movie finishes its loop before the element changes state.
        if (m_currentMovie != nullptr) m_currentMovie->ReplaceAtLoopEnd();
    }
    QToolButton::leaveEvent(event);
}

void ZUL_InterativeAnimatedElement::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        m_stateFlags = isEnabled() ? m_stateFlags & ~kDisabled : m_stateFlags | kDisabled;
        RequestReselection();
    }
    QToolButton::changeEvent(event);
}

void ZUL_InterativeAnimatedElement::showEvent(QShowEvent* event) {
    if (!event->spontaneous() && m_currentMovie != nullptr && !m_currentMovie->IsRunning()) m_currentMovie->start();
    QToolButton::showEvent(event);
}

void ZUL_InterativeAnimatedElement::hideEvent(QHideEvent* event) {
    if (!event->spontaneous() && m_currentMovie != nullptr && m_currentMovie->IsRunning()) m_currentMovie->stop();
    QToolButton::hideEvent(event);
}

void ZUL_InterativeAnimatedElement::actionEvent(QActionEvent* event) {
    QToolButton::actionEvent(event);
    if (event->type() == QEvent::ActionRemoved || event->action() == nullptr) return;
    if (!m_useTextImage && m_labelText.isEmpty())
        m_textLabel->setText(ZUL_StripBracketHints(event->action()->iconText()));
}

void ZUL_InterativeAnimatedElement::paintEvent(QPaintEvent*) {}

QSize ZUL_InterativeAnimatedElement::sizeHint() const {
    return layout() != nullptr ? layout()->sizeHint() : QToolButton::sizeHint();
}

QSize ZUL_InterativeAnimatedElement::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    const QSize picture = m_pictureLabel->sizeHint();
    const QSize text = m_textLabel->sizeHint();
    return {margins.left() + margins.right() + std::max(picture.width(), text.width()),
            margins.top() + margins.bottom() + picture.height() + text.height()};
}
