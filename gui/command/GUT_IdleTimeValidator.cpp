#include "gui/command/GUT_IdleTimeValidator.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

namespace {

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
    return validator;
}

GUT_IdleTimeValidator::GUT_IdleTimeValidator() {
    if (QCoreApplication* application = QCoreApplication::instance()) application->installEventFilter(this);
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

bool GUT_IdleTimeValidator::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (MaySchedule() && !isIgnoredEvent(event->type())) Schedule();
    return false;
}

bool GUT_IdleTimeValidator::MaySchedule() const {
    return !m_pending && QApplication::activePopupWidget() == nullptr;
}

void GUT_IdleTimeValidator::Schedule() {
    m_pending = true;
    QTimer::singleShot(0, this, &GUT_IdleTimeValidator::OnValidate);
}
