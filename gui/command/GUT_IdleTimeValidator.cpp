#include "gui/command/GUT_IdleTimeValidator.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QMetaObject>
#include <QtWidgets/QApplication>

namespace {

// The filters are defined by these event numbers.
static_assert(QEvent::MouseMove == 5 && QEvent::Paint == 12 && QEvent::ChildRemoved == 71);
static_assert(QEvent::TabletMove == 87 && QEvent::TabletPress == 92 && QEvent::User == 1000);

// Events that happen too often, or that validation itself would cause, to be worth a pass.
[[nodiscard]] bool isIgnoredEvent(QEvent::Type type) noexcept {
    switch (type) {
    case QEvent::MouseMove:
    case QEvent::Paint:
    case QEvent::ChildRemoved:
    case QEvent::TabletMove:
    case QEvent::TabletPress:
        return true;
    default:
        return type >= QEvent::User;
    }
}

}  // namespace

GUT_IdleTimeValidator* GUT_IdleTimeValidator::Instance() {
    static GUT_IdleTimeValidator* const validator = new GUT_IdleTimeValidator;  // kept until the process ends
    validator->AttachToApplication();
    return validator;
}

GUT_IdleTimeValidator::GUT_IdleTimeValidator() { AttachToApplication(); }

void GUT_IdleTimeValidator::AttachToApplication() {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || application == m_application) return;
    // The queued pass of an earlier application object went with it.
    m_application = application;
    m_pending = false;
    application->installEventFilter(this);
}

void GUT_IdleTimeValidator::Join(QObject* receiver, const char* slot) {
    if (receiver == nullptr || slot == nullptr) return;
    disconnect(this, SIGNAL(validate()), receiver, slot);
    connect(this, SIGNAL(validate()), receiver, slot);
}

void GUT_IdleTimeValidator::Leave(QObject* receiver, const char* slot) {
    if (receiver == nullptr || slot == nullptr) return;
    disconnect(this, SIGNAL(validate()), receiver, slot);
}

void GUT_IdleTimeValidator::OnValidate() {
    emit validate();
    m_pending = false;
}

bool GUT_IdleTimeValidator::eventFilter(QObject* watched, QEvent* event) {
    if (watched != this && MaySchedule() && !isIgnoredEvent(event->type())) Schedule();
    return false;
}

bool GUT_IdleTimeValidator::MaySchedule() const {
    return !m_pending && QApplication::activePopupWidget() == nullptr;
}

// The pass is a call queued to this object (what a zero-delay single shot is), so the filter
// can tell its delivery from the application's events: a shot left over from a direct
// OnValidate() arrives while nothing is pending and would otherwise schedule the next shot,
// and that one the next, for as long as the program runs.
void GUT_IdleTimeValidator::Schedule() {
    m_pending = true;
    QMetaObject::invokeMethod(this, &GUT_IdleTimeValidator::OnValidate, Qt::QueuedConnection);
}
