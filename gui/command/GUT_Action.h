#pragma once
#include "gui/command/GUT_ActionTarget.h"

#include "platform/UT_String.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtGui/QIcon>
#include <QtGui/QKeySequence>

class QAction;
class QWidget;

// One command of the program: binds a QAction (shown in menus, on toolbars and tool buttons,
// reached by its shortcut) to a command slot, optionally on a named target. Validation asks the
// route which object owns the slot and applies that object's enabler to the QAction; only the
// values that differ are written, so an unchanged state causes no change notification.
// Activation validates again and runs the command only when it is enabled. The object name is
// the action id; the QAction is a child of this object. GUI thread only.
class GUT_Action : public QObject {
    Q_OBJECT
public:
    // Joins the key-press validator when the key sequence is not empty.
    GUT_Action(const QString& text, const QKeySequence& key, QObject* parent, const QString& name);
    // A QAction without text or shortcut; joins no validator.
    GUT_Action(QObject* parent, const QString& name);
    ~GUT_Action() override;

    // slot: coded signature ("1paste()"); empty means the action has no command.
    void SetCommand(const GUT_ActionTarget& target, const QByteArray& slot);
    // Plugs the QAction into a menu (validated when about to show), a toolbar or a tool button
    // (validated at idle time); any other widget is left alone. The QAction is then enabled
    // and unchecked until the first validation.
    void AddTo(QWidget* widget);

    void SetShortcut(const QKeySequence& key);
    [[nodiscard]] QKeySequence GetShortcut() const;
    // Set SetCheckable first: the icon's form depends on it. An empty name keeps the icon.
    void SetIcon(const UT_String& iconName, const UT_String& toggleIconName);
    [[nodiscard]] QIcon GetIcon() const;
    [[nodiscard]] const UT_String& GetIconName() const noexcept { return m_iconName; }
    [[nodiscard]] const UT_String& GetToggleIconName() const noexcept { return m_toggleIconName; }

    void SetText(const QString& text);
    [[nodiscard]] QString GetText() const;
    [[nodiscard]] QString GetMenuText() const;
    void SetStatusTip(const QString& tip);
    [[nodiscard]] QString GetStatusTip() const;
    void SetToolTip(const QString& tip);
    [[nodiscard]] QString GetToolTip() const;
    void SetWhatsThis(const QString& text);
    [[nodiscard]] QString GetWhatsThis() const;
    virtual void SetCheckable(bool checkable);
    [[nodiscard]] bool IsCheckable() const;
    [[nodiscard]] bool IsChecked() const;
    [[nodiscard]] bool IsEnabled() const;

    [[nodiscard]] QAction* GetAction() const noexcept { return m_action; }
    [[nodiscard]] const QByteArray& GetSlot() const noexcept { return m_slot; }
    [[nodiscard]] const QByteArray& GetEnabler() const noexcept { return m_enabler; }
    [[nodiscard]] const GUT_ActionTarget& GetTarget() const noexcept { return m_target; }

signals:
    // After the command slot has run.
    void activated();

public slots:
    // Menus call it when about to show (the menu check is applied), validators and direct
    // callers otherwise (the toolbar check is applied).
    void validateAction();
    void activateAction();
    // Stops idle-time validation of this action.
    void toolbarDestroyed(QObject* toolbar);

private:
    void Validate(bool forMenu);

    QAction* m_action = nullptr;  // child of this object
    GUT_ActionTarget m_target;
    QByteArray m_slot;
    QByteArray m_enabler;
    UT_String m_iconName;
    UT_String m_toggleIconName;
};
