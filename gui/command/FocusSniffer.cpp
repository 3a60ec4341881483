#include "gui/command/FocusSniffer.h"

#include "platform/UT_Assert.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QFocusEvent>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QWidget>

namespace {

QPointer<FocusSniffer>& installedSniffer() {
    static QPointer<FocusSniffer> sniffer;
    return sniffer;
}

[[nodiscard]] bool isPopupReason(const QEvent* event) {
    return static_cast<const QFocusEvent*>(event)->reason() == Qt::PopupFocusReason;
}

}  // namespace

FocusSniffer::FocusSniffer(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("FocusSniffer"));
}

bool FocusSniffer::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        if (auto* widget = qobject_cast<QWidget*>(watched); widget != nullptr && !isPopupReason(event))
            FocusIn(widget);
        break;
    case QEvent::FocusOut:
        if (watched == m_focus && !isPopupReason(event)) Forget();
        break;
    case QEvent::Hide:
        if (watched == m_focus) Forget();
        break;
    default:
        break;
    }
    return false;
}

void FocusSniffer::FocusIn(QWidget* widget) {
    if (qobject_cast<QMenuBar*>(widget) != nullptr || qobject_cast<QMenu*>(widget) != nullptr) return;
    if (widget == m_focus) return;
    if (!widget->isVisible()) {
        Forget();
        return;
    }
    Track(widget);
}

void FocusSniffer::Track(QWidget* widget) {
    Forget();
    m_focus = widget;
    connect(widget, &QObject::destroyed, this, &FocusSniffer::focusWidgetDestroyed);
}

void FocusSniffer::Forget() {
    if (m_focus != nullptr) disconnect(m_focus, &QObject::destroyed, this, &FocusSniffer::focusWidgetDestroyed);
    m_focus = nullptr;
}

void FocusSniffer::focusWidgetDestroyed(QObject* /*widget*/) {
    m_focus = nullptr;
}

void GUT_InstallFocusSniffer() {
    QCoreApplication* application = QCoreApplication::instance();
    if (!UT_ASSERT_MSG(application != nullptr, "the focus sniffer needs the application")) return;
    if (installedSniffer() != nullptr) return;
    auto* sniffer = new FocusSniffer(application);  // owned by the application
    application->installEventFilter(sniffer);
    installedSniffer() = sniffer;
}

QWidget* GUT_GetFocusWidget() {
    const FocusSniffer* sniffer = installedSniffer().data();
    return sniffer != nullptr ? sniffer->GetFocusWidget() : nullptr;
}
