#pragma once
#include "platform/PL_KeyModifiers.h"

#include <QObject>
#include <QString>

class QKeyEvent;
class QWidget;

// Makes the shortcuts of the application's action table work wherever the keyboard focus is,
// unless the focus is in a text field (which keeps the table's keys, but for Undo and Redo
// when it has nothing of its own to take back), a modal widget or popup is up, the
// application blocks shortcuts or a tool is typing. An event filter on the application: it
// sees every key press first, builds the key sequence from the live state of Control, Alt and
// Shift (never Meta) and the key, and triggers the first action of the table that has that
// shortcut.
class Jyx_AcceleratorHandler : public QObject {
    Q_OBJECT
public:
    // Made a child of the filtered object and installed as its event filter. The further
    // pointer is the application's; the filter does not use it.
    Jyx_AcceleratorHandler(void* application, QObject* filtered);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The portable key-sequence text of the key under the modifiers: "Ctrl", "Alt", "Shift",
    // then the key's name, joined by "+".
    [[nodiscard]] static QString BuildSequenceText(PL_KeyModifiers modifiers, int key);
    [[nodiscard]] void* GetApplication() const noexcept { return m_application; }

protected:
    // The keyboard's modifiers now and the widget with the focus; tests give their own.
    [[nodiscard]] virtual PL_KeyModifiers ReadModifiers() const;
    [[nodiscard]] virtual QWidget* FocusWidget() const;

private:
    [[nodiscard]] bool IsKeyboardTaken() const;

    void* m_application = nullptr;
};
