#pragma once
#include <QtGui/QIcon>
#include <QtWidgets/QToolButton>

// Tool button of the layout files that lights its icon (the icon's active-mode picture) while
// the mouse is over it, unless it is checked, and shows its stored normal icon when the mouse
// leaves.
class ZUL_ToolButton : public QToolButton {
    Q_OBJECT
public:
    ZUL_ToolButton(QWidget* parent, const QString& name);

    // Stores the icon as the normal icon and shows it.
    void SetIcon(const QIcon& icon);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QIcon m_normalIcon;
};
