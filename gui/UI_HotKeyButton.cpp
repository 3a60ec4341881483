/*
 * Records one key combination by means of the button's checked state. Checking fires toggled,
 * whose slot grabs the keyboard; event() then builds m_key from the first key that is not a
 * modifier and unchecks the button, and the same slot releases the grab. Losing the focus unchecks
 * it too, so the grab follows the checked state on every path.
 */
#include "gui/UI_HotKeyButton.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtGui/QKeyEvent>

namespace {

bool IsModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta || key == Qt::Key_Alt;
}

// Punctuation and digits-row characters whose key code already says that Shift was held
// ("!" is Shift+1 on many layouts), so Shift is not added to them.
bool CarriesShift(int key) {
    // Letters (65 to 90) lie outside the ranges: Shift+A keeps its Shift, while "!" (33) is stored
    // alone.
    return (key >= 33 && key <= 64) || (key >= 91 && key <= 96) || (key >= 123 && key <= 126) ||
           key == Qt::Key_Backtab;
}

}  // namespace

UI_HotKeyButton::UI_HotKeyButton(QWidget* parent, const QString& name) : QPushButton(parent) {
    setObjectName(name);
    setAutoDefault(false);
    setDefault(false);
    setCheckable(true);
    connect(this, &QPushButton::toggled, this, &UI_HotKeyButton::Toggled);
    ShowSequence();
}

void UI_HotKeyButton::SetKeySequence(const QKeySequence& key) {
    m_key = key;
    ShowSequence();
}

void UI_HotKeyButton::ShowSequence() {
    setText(m_key.isEmpty() ? UT_QStringFromWString(UT_GetLocalizedString("None")) : m_key.toString(QKeySequence::NativeText));
}

void UI_HotKeyButton::Toggled(bool checked) {
    if (checked)
        grabKeyboard();
    else
        releaseKeyboard();
}

// Keys are taken here because QWidget::event turns Tab into a focus move before keyPressEvent
// could see it.
bool UI_HotKeyButton::event(QEvent* event) {
    if (!isChecked() || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return QPushButton::event(event);
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int key = keyEvent->key();
    if (IsModifierKey(key)) return QPushButton::event(event);

    // Copied flag by flag, so that others, such as the keypad flag, stay out of the sequence.
    const Qt::KeyboardModifiers held = keyEvent->modifiers();
    Qt::KeyboardModifiers modifiers;
    if (held.testFlag(Qt::ShiftModifier) && !CarriesShift(key)) modifiers |= Qt::ShiftModifier;
    if (held.testFlag(Qt::ControlModifier)) modifiers |= Qt::ControlModifier;
    if (held.testFlag(Qt::AltModifier)) modifiers |= Qt::AltModifier;
    if (held.testFlag(Qt::MetaModifier)) modifiers |= Qt::MetaModifier;
    m_key = QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
    ShowSequence();
    emit valueChanged(&m_key);
    // Comes after the signal, so directly connected slots still find the button checked.
    setChecked(false);
    event->accept();
    return true;
}

void UI_HotKeyButton::focusOutEvent(QFocusEvent*) {
    if (isChecked()) setChecked(false);
}
