#include "render/views/Jyx_AcceleratorHandler.h"

#include "render/views/JyxAppServices.h"

#include "gui/GUT_LineEdit.h"
#include "gui/RUX_ViewParser.h"
#include "gui/UI_ActionTable.h"
#include "gui/command/GUT_Action.h"
#include "gui/command/GUT_KeyPressValidator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextEdit>

Jyx_AcceleratorHandler::Jyx_AcceleratorHandler(void* application, QObject* filtered)
    : QObject(filtered), m_application(application) {
    setObjectName(QStringLiteral("Accelerator Handler"));
    if (filtered != nullptr) filtered->installEventFilter(this);
}

QString Jyx_AcceleratorHandler::BuildSequenceText(PL_KeyModifiers modifiers, int key) {
    QString text;
    const auto add = [&text](const QString& part) {
        if (!text.isEmpty()) text += QLatin1Char('+');
        text += part;
    };
    if (modifiers.IsControlDown()) add(QStringLiteral("Ctrl"));
    if (modifiers.IsAltDown()) add(QStringLiteral("Alt"));
    if (modifiers.IsShiftDown()) add(QStringLiteral("Shift"));
    add(QKeySequence(key).toString(QKeySequence::PortableText));
    return text;
}

PL_KeyModifiers Jyx_AcceleratorHandler::ReadModifiers() const { return PL_KeyModifiers(true); }

QWidget* Jyx_AcceleratorHandler::FocusWidget() const { return QApplication::focusWidget(); }

bool Jyx_AcceleratorHandler::IsKeyboardTaken() const {
    if (g_AppCommandInterface->IsToolTextEditing()) return true;
    QWidget* focus = FocusWidget();
    if (qobject_cast<QLineEdit*>(focus) != nullptr || qobject_cast<QSpinBox*>(focus) != nullptr ||
        qobject_cast<QTextEdit*>(focus) != nullptr)
        return true;
    if (QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr) return true;
    return g_AppCommandInterface->AreShortcutsBlocked();
}

bool Jyx_AcceleratorHandler::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event == nullptr || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta || key == Qt::Key_Alt) return false;
    const QKeySequence sequence(BuildSequenceText(ReadModifiers(), key), QKeySequence::PortableText);
    const UI_ActionTable* table = RUX_ViewParser::GetActionTable();
    if (event->type() == QEvent::ShortcutOverride) {
        if (table == nullptr || QApplication::activeModalWidget() != nullptr ||
            QApplication::activePopupWidget() != nullptr || !IsKeyboardTaken())
            return false;
        // Undo and Redo that the field has nothing of its own for are the Edit menu's: its
        // shortcut fires, with the enabled state the project's history gives it now (typing
        // into the field validated nothing).
        if (GUT_LeavesUndoKeyToMenu(FocusWidget(), *static_cast<QKeyEvent*>(event))) {
            GUT_KeyPressValidator::Instance()->OnValidate();
            return false;
        }
        // The actions' own shortcuts (those of the menu bar) would fire past a text field
        // for keys the field does not claim: a key of the table goes to the field then.
        if (table->FindByShortcut(sequence) == nullptr) return false;
        event->accept();
        return true;
    }
    if (IsKeyboardTaken()) return false;
    if (table == nullptr) return false;
    GUT_KeyPressValidator::Instance()->OnValidate();  // the enabled state a shortcut meets is current
    const UI_ActionTableEntry* entry = table->FindByShortcut(sequence);
    if (entry == nullptr || entry->action == nullptr) return false;
    entry->action->activateAction();
    return true;
}
