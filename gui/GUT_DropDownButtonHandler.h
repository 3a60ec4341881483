#pragma once
#include <QtCore/QObject>
#include <QtCore/QString>

#include <map>
#include <memory>

class GUT_DropDownButtonHandler;
class QAction;
class QMenu;
class QToolButton;
class QWidget;

// Relays the signals of the menus attached under one id to their handler, with the id in front.
class SignalCatcher : public QObject {
    Q_OBJECT
public:
    SignalCatcher(GUT_DropDownButtonHandler* handler, int id);

public slots:
    void PopulateDropDownMenu(QWidget* menu);
    void OnDropDownMenuActivated(int itemId);

private:
    GUT_DropDownButtonHandler* m_handler;
    int m_id;
};

// Base of the handlers that fill a menu each time it is about to show, from what is installed,
// and act on the item chosen. Any number of menus (or tool buttons with a drop-down menu) are
// tied to one handler, each under an integer id; several menus may share an id. An item is
// known by the integer id kept in its QAction's data; items without one are not reported.
// GUI thread only.
class GUT_DropDownButtonHandler {
public:
    GUT_DropDownButtonHandler();
    virtual ~GUT_DropDownButtonHandler();
    GUT_DropDownButtonHandler(const GUT_DropDownButtonHandler&) = delete;
    GUT_DropDownButtonHandler& operator=(const GUT_DropDownButtonHandler&) = delete;

    // Fills the menu each time it is about to show and reports its chosen items (also those
    // of its submenus) under the id. A null menu is ignored.
    void Attach(int id, QMenu* menu);
    // Gives a button without a menu one of its own, makes it a text-only menu button without
    // focus that opens the menu when pressed, and attaches that menu.
    void AttachButton(int id, QToolButton* button);

    virtual void PopulateDropDownMenu(int id, QWidget* menu) = 0;
    virtual void OnDropDownMenuActivated(int id, int itemId) = 0;

protected:
    // Appends an item with the text and the id.
    static QAction* AddMenuItem(QMenu* menu, const QString& text, int itemId);

private:
    std::map<int, std::unique_ptr<SignalCatcher>> m_relays;
};
