#include "gui/command/GUT_Action.h"

#include "gui/command/GUT_CommandRoute.h"
#include "gui/command/GUT_IdleTimeValidator.h"
#include "gui/command/GUT_KeyPressValidator.h"
#include "gui/command/GUT_SlotInvocation.h"
#include "gui/command/detail/reportCommandFailure.h"
#include "gui/GUT_IconLoaders.h"

#include "platform/GUT_CmdUI.h"
#include "platform/UT_QtString.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include <exception>

namespace {
constexpr const char* kValidateSlot = "1validateAction()";  // coded, as SLOT writes it
}

GUT_Action::GUT_Action(const QString& text, const QKeySequence& key, QObject* parent, const QString& name)
    : QObject(parent), m_action(new QAction(text, this)) {
    setObjectName(name);
    m_action->setObjectName(name);
    m_action->setShortcut(key);
    connect(m_action, &QAction::triggered, this, &GUT_Action::activateAction);
    if (!key.isEmpty()) GUT_KeyPressValidator::Instance()->Join(this, kValidateSlot);
}

GUT_Action::GUT_Action(QObject* parent, const QString& name) : QObject(parent), m_action(new QAction(this)) {
    setObjectName(name);
    m_action->setObjectName(name);
    connect(m_action, &QAction::triggered, this, &GUT_Action::activateAction);
}

GUT_Action::~GUT_Action() = default;

void GUT_Action::SetCommand(const GUT_ActionTarget& target, const QByteArray& slot) {
    m_target = target;
    m_slot = slot;
    m_enabler = GUT_DeriveEnablerName(slot);
}

void GUT_Action::AddTo(QWidget* widget) {
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
        menu->addAction(m_action);
        connect(menu, &QMenu::aboutToShow, this, &GUT_Action::validateAction, Qt::UniqueConnection);
    } else if (qobject_cast<QToolBar*>(widget) != nullptr || qobject_cast<QToolButton*>(widget) != nullptr) {
        if (auto* button = qobject_cast<QToolButton*>(widget))
            button->setDefaultAction(m_action);
        else
            widget->addAction(m_action);
        GUT_IdleTimeValidator::Instance()->Join(this, kValidateSlot);
        connect(widget, &QObject::destroyed, this, &GUT_Action::toolbarDestroyed, Qt::UniqueConnection);
    }
    m_action->setEnabled(true);
    m_action->setChecked(false);
}

void GUT_Action::SetShortcut(const QKeySequence& key) {
    m_action->setShortcut(key);
    if (!key.isEmpty())
        GUT_KeyPressValidator::Instance()->Join(this, kValidateSlot);
    else
        GUT_KeyPressValidator::Instance()->Leave(this, kValidateSlot);
}

QKeySequence GUT_Action::GetShortcut() const {
    return m_action->shortcut();
}

void GUT_Action::SetIcon(const UT_String& iconName, const UT_String& toggleIconName) {
    m_iconName = iconName;
    m_toggleIconName = toggleIconName;
    if (iconName.empty()) return;
    const std::uint32_t buttonColor = QGuiApplication::palette().color(QPalette::Button).rgb();
    if (m_action->isCheckable() && !toggleIconName.empty())
        m_action->setIcon(GUT_LoadToggleIcon(iconName, toggleIconName, buttonColor));
    else if (m_action->isCheckable())
        m_action->setIcon(GUT_LoadCheckableIcon(iconName, buttonColor));
    else
        m_action->setIcon(GUT_LoadIcon(iconName, buttonColor));
}

QIcon GUT_Action::GetIcon() const {
    return m_action->icon();
}

void GUT_Action::SetText(const QString& text) {
    m_action->setText(text);
}

QString GUT_Action::GetText() const {
    return m_action->text();
}

QString GUT_Action::GetMenuText() const {
    return m_action->text();
}

void GUT_Action::SetStatusTip(const QString& tip) {
    m_action->setStatusTip(tip);
}

QString GUT_Action::GetStatusTip() const {
    return m_action->statusTip();
}

void GUT_Action::SetToolTip(const QString& tip) {
    m_action->setToolTip(tip);
}

QString GUT_Action::GetToolTip() const {
    return m_action->toolTip();
}

void GUT_Action::SetWhatsThis(const QString& text) {
    m_action->setWhatsThis(text);
}

QString GUT_Action::GetWhatsThis() const {
    return m_action->whatsThis();
}

void GUT_Action::SetCheckable(bool checkable) {
    m_action->setCheckable(checkable);
}

bool GUT_Action::IsCheckable() const {
    return m_action->isCheckable();
}

bool GUT_Action::IsChecked() const {
    return m_action->isChecked();
}

bool GUT_Action::IsEnabled() const {
    return m_action->isEnabled();
}

void GUT_Action::validateAction() {
    Validate(qobject_cast<QMenu*>(sender()) != nullptr);
}

void GUT_Action::Validate(bool forMenu) {
    if (m_slot.isEmpty()) return;
    GUT_CmdUI ui;
    try {
        if (m_target.Resolve()) GUT_RouteEnabler(m_target.GetNamedTarget(), m_slot.constData(), m_enabler.constData(), &ui);
    } catch (const std::exception& failure) {
        reportValidationFailure(failure);
        ui = GUT_CmdUI();
    }
    if (ui.enabled != m_action->isEnabled()) m_action->setEnabled(ui.enabled);
    const bool checked = forMenu ? ui.menuCheck : ui.check;
    if (checked != m_action->isChecked()) {
        m_action->setCheckable(true);
        m_action->setChecked(checked);
    }
    const QString text = UT_QStringFromWString(ui.text);
    if (!text.isEmpty() && text != m_action->text()) m_action->setText(text);
}

void GUT_Action::activateAction() {
    if (m_slot.isEmpty() || !m_target.Resolve()) return;
    Validate(false);
    if (!m_action->isEnabled()) return;
    const QPointer<GUT_Action> self(this);  // a command may rebuild the menus and delete this action
    try {
        GUT_RouteCommand(m_target.GetNamedTarget(), m_slot.constData());
    } catch (const std::exception& failure) {
        reportCommandFailure(failure);
        return;
    }
    if (self != nullptr) emit activated();
}

void GUT_Action::toolbarDestroyed(QObject* /*toolbar*/) {
    GUT_IdleTimeValidator::Instance()->Leave(this, kValidateSlot);
}
