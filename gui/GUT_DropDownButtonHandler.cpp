/*
 * Ties menus to the virtual methods of a derived handler. Attach finds or makes the relay of an id
 * and connects the menu's signals to it; the relay then calls the handler with that id.
 * AttachButton prepares a tool button and its menu before doing the same.
 */
#include "gui/GUT_DropDownButtonHandler.h"

#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

SignalCatcher::SignalCatcher(GUT_DropDownButtonHandler* handler, int id) : m_handler(handler), m_id(id) {}

void SignalCatcher::PopulateDropDownMenu(QWidget* menu) { m_handler->PopulateDropDownMenu(m_id, menu); }

void SignalCatcher::OnDropDownMenuActivated(int itemId) { m_handler->OnDropDownMenuActivated(m_id, itemId); }

GUT_DropDownButtonHandler::GUT_DropDownButtonHandler() = default;

GUT_DropDownButtonHandler::~GUT_DropDownButtonHandler() = default;

void GUT_DropDownButtonHandler::Attach(int id, QMenu* menu) {
    if (menu == nullptr) return;
    // The lookup inserts an empty slot for a new id; menus that share an id share its relay.
    std::unique_ptr<SignalCatcher>& relay = m_relays[id];
    if (!relay) relay = std::make_unique<SignalCatcher>(this, id);
    SignalCatcher* catcher = relay.get();
    const QPointer<QMenu> guarded(menu);
    // The relay is the context: the connections end with the handler.
    QObject::connect(menu, &QMenu::aboutToShow, catcher, [catcher, guarded] {
        if (guarded) catcher->PopulateDropDownMenu(guarded.data());
    });
    QObject::connect(menu, &QMenu::triggered, catcher, [catcher](QAction* action) {
        // The flag decides, not the number, so an item whose id is 0 is reported while one without
        // data is not.
        bool isId = false;
        const int itemId = action != nullptr ? action->data().toInt(&isId) : 0;
        if (isId) catcher->OnDropDownMenuActivated(itemId);
    });
}

void GUT_DropDownButtonHandler::AttachButton(int id, QToolButton* button) {
    if (button == nullptr) return;
    // The button is the menu's parent because setMenu does not take ownership.
    if (button->menu() == nullptr) button->setMenu(new QMenu(button));
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFocusPolicy(Qt::NoFocus);
    button->setProperty("DONT_OVERWRITE_STYLE", true);
    // The popup mode alone opens the menu only from the arrow part; this opens it from the rest of
    // the button too.
    QObject::connect(button, &QToolButton::pressed, button, &QToolButton::showMenu, Qt::UniqueConnection);
    Attach(id, button->menu());
}

QAction* GUT_DropDownButtonHandler::AddMenuItem(QMenu* menu, const QString& text, int itemId) {
    QAction* item = menu->addAction(text);
    item->setData(itemId);
    return item;
}
