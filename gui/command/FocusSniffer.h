#pragma once
#include <QtCore/QObject>
#include <QtCore/QPointer>

class QWidget;

// Remembers the widget that last received the keyboard focus, where the command route starts.
// An event filter on the application that sees every object's events and consumes none. Focus
// given for a popup and focus on menu bars and menus are ignored, so opening a menu leaves the
// tracked widget in place; a hidden widget that takes the focus, the tracked widget losing the
// focus (not to a popup), being hidden or being destroyed clear it. One instance, a child of the
// application, made by GUT_InstallFocusSniffer.
class FocusSniffer : public QObject {
    Q_OBJECT
public:
    explicit FocusSniffer(QObject* parent);

    [[nodiscard]] QWidget* GetFocusWidget() const noexcept { return m_focus.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void focusWidgetDestroyed(QObject* widget);

private:
    void FocusIn(QWidget* widget);
    void Track(QWidget* widget);
    void Forget();

    QPointer<QWidget> m_focus;
};

// Creates the single focus sniffer (later calls do nothing). Needs the application object.
void GUT_InstallFocusSniffer();
// The tracked widget, or null when there is none or no sniffer is installed.
[[nodiscard]] QWidget* GUT_GetFocusWidget();
