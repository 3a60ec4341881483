#include "timeline/TL_PopupMenuQT.h"

#include "timeline/TL_Menu.h"

#include "gui/UI_ActionTable.h"
#include "gui/command/GUT_Action.h"
#include "platform/UT_QtString.h"

#include <QtCore/QDebug>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

TL_PopupMenuQT::TL_PopupMenuQT(QWidget* parent, const UI_ActionTable* table, CommandCallback onCommand)
    : m_parent(parent), m_table(table), m_onCommand(std::move(onCommand)) {}

// Submenus first: a submenu popup is not a child of the popup that shows it.
TL_PopupMenuQT::~TL_PopupMenuQT() {
    while (!m_popups.empty()) m_popups.pop_back();
}

QMenu* TL_PopupMenuQT::Build(const TL_Menu& menu) {
    if (!m_popups.empty()) return m_popups.front().get();
    // Owned here alone, not by the parent widget, which may go first.
    m_popups.push_back(std::make_unique<QMenu>());
    QMenu* popup = m_popups.front().get();
    Fill(*popup, menu);
    return popup;
}

QMenu* TL_PopupMenuQT::GetPopup() const { return m_popups.empty() ? nullptr : m_popups.front().get(); }

void TL_PopupMenuQT::Fill(QMenu& popup, const TL_Menu& menu) {
    for (std::int32_t index = 0; index < menu.GetItemCount(); ++index) {
        const TL_MenuItem* item = menu.GetItem(index);
        if (item == nullptr) continue;
        if (const auto* simple = dynamic_cast<const TL_SimpleMenuItem*>(item)) {
            QAction* entry = nullptr;
            if (simple->GetActionName().empty()) {
                const QString text = simple->GetText().empty() ? QString::fromLatin1(GetMissingText())
                                                                : UT_QStringFromWString(simple->GetText());
                entry = popup.addAction(text);
                const std::int32_t id = simple->GetId();
                entry->setData(id);
                // Each entry reports itself: the menus' own triggered signal would also reach
                // every enclosing popup and report the id again.
                QObject::connect(entry, &QAction::triggered, entry, [this, id] {
                    if (m_onCommand) m_onCommand(id);
                });
            } else {
                const QString name = UT_QStringFromWString(simple->GetActionName());
                GUT_Action* action = m_table != nullptr ? m_table->FindAction(name) : nullptr;
                if (action == nullptr) {
                    // A defect of the menu's description; the rest of the menu still shows.
                    qWarning().noquote() << QStringLiteral("Menu element with undefined action \"%1\"").arg(name);
                    continue;
                }
                action->AddTo(&popup);
                entry = popup.actions().isEmpty() ? nullptr : popup.actions().back();
            }
            if (entry == nullptr) continue;
            // An application action keeps its own checkable state (it also serves the main
            // menus); its enabler sets the check and the state again when the popup shows.
            if (simple->GetActionName().empty()) entry->setCheckable(true);
            if (entry->isCheckable()) entry->setChecked(simple->IsChecked());
            entry->setEnabled(!simple->IsDisabled());
        } else if (const auto* submenu = dynamic_cast<const TL_Menu*>(item)) {
            m_popups.push_back(std::make_unique<QMenu>(UT_QStringFromWString(submenu->GetTitle())));
            QMenu* child = m_popups.back().get();
            Fill(*child, *submenu);
            QAction* entry = popup.addMenu(child);
            entry->setEnabled(!submenu->IsDisabled());
        } else if (dynamic_cast<const TL_MenuSeparator*>(item) != nullptr) {
            popup.addSeparator();
        }
    }
}
