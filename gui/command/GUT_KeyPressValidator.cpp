/*
 * Narrows the inherited event filter to key presses and shortcuts, and leaves scheduling and the
 * pass itself to the base class.
 */
#include "gui/command/GUT_KeyPressValidator.h"

#include <QtCore/QEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>

static_assert(QEvent::KeyPress == 6 && QEvent::Shortcut == 117);

GUT_KeyPressValidator* GUT_KeyPressValidator::Instance() {
    static GUT_KeyPressValidator* const validator = new GUT_KeyPressValidator;  // kept until the process ends
    return validator;
}

bool GUT_KeyPressValidator::eventFilter(QObject* watched, QEvent* event) {
    if (!MaySchedule()) return false;
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::Shortcut) return false;
    if (qobject_cast<QLineEdit*>(watched) != nullptr || QWidget::keyboardGrabber() != nullptr) return false;
    Schedule();
    // False lets the event travel on; the pass is only queued, so it runs after this filter
    // returns.
    return false;
}
