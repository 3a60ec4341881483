/*
 * Builds menu items that carry a command slot and an optional named target, keyed by item id.
 * InsertItem stores the command beside its QAction, validateMenu refreshes the items through the
 * command route as the menu opens, and activateAction sends the chosen one along the same route.
 */
#include "gui/command/GUT_PopupMenu.h"

#include "gui/command/GUT_CommandRoute.h"
#include "gui/command/GUT_SlotInvocation.h"
#include "gui/command/detail/reportCommandFailure.h"

#include "platform/GUT_CmdUI.h"
#include "platform/UT_QtString.h"

#include <QtGui/QAction>
#include <QtGui/QKeySequence>

#include <exception>

namespace {
constexpr int kChooseId = -1;  // the menu picks the id
}

GUT_PopupMenu::GUT_PopupMenu(QWidget* parent, const QString& name) : QMenu(parent) {
    setObjectName(name);
    connect(this, &QMenu::aboutToShow, this, &GUT_PopupMenu::validateMenu);
}

GUT_PopupMenu::~GUT_PopupMenu() = default;

int GUT_PopupMenu::MakeItemId() {
    while (m_items.count(m_nextOwnId) != 0) --m_nextOwnId;
    return m_nextOwnId--;
}

void GUT_PopupMenu::InsertItem(const QString& text, const GUT_ActionTarget& target, const QByteArray& slot,
                               const QKeySequence& key, int index, int id) {
    QString label = text;
    // QMenu shows what follows the tab in its shortcut column; this is label text only and binds
    // no key.
    if (!key.isEmpty()) label += QLatin1Char('\t') + key.toString(QKeySequence::NativeText);
    const int itemId = id == kChooseId ? MakeItemId() : id;

    auto* action = new QAction(label, this);  // owned by the menu
    action->setData(itemId);
    const QList<QAction*> present = actions();
    // With three items, index 1 inserts before the second, while 3 or more appends.
    QAction* before = index < 0 || index >= present.size() ? nullptr : present.at(index);  // -1 appends
    insertAction(before, action);
    // The lambda keeps the id and not the item, so the command is looked up in m_items at each
    // trigger.
    connect(action, &QAction::triggered, this, [this, itemId] { activateAction(itemId); });

    m_items.try_emplace(itemId, ItemCommand{target, slot, GUT_DeriveEnablerName(slot), action});
}

QAction* GUT_PopupMenu::FindItem(int id) const {
    const auto found = m_items.find(id);
    return found != m_items.end() ? found->second.action.data() : nullptr;
}

void GUT_PopupMenu::validateMenu() {
    for (auto& [id, item] : m_items) {
        // Each item starts from a fresh record, so one whose target cannot be resolved or whose
        // command has no owner is shown disabled.
        GUT_CmdUI ui;
        try {
            if (item.target.Resolve())
                GUT_RouteEnabler(item.target.GetNamedTarget(), item.slot.constData(), item.enabler.constData(), &ui);
        } catch (const std::exception& failure) {
            reportValidationFailure(failure);
            // Drops whatever the enabler wrote before it threw, and the loop goes on with the
            // other items.
            ui = GUT_CmdUI();
        }
        QAction* action = item.action.data();
        if (action == nullptr) continue;
        if (ui.enabled != action->isEnabled()) action->setEnabled(ui.enabled);
        if (ui.menuCheck != action->isChecked()) {
            // An action has to be checkable before it can show a check mark.
            action->setCheckable(true);
            action->setChecked(ui.menuCheck);
        }
        const QString text = UT_QStringFromWString(ui.text);
        if (!text.isEmpty() && text != action->text()) action->setText(text);
    }
}

void GUT_PopupMenu::activateAction(int id) {
    const auto found = m_items.find(id);
    if (found == m_items.end() || !found->second.target.Resolve()) return;
    try {
        // The route is walked anew here, so the owner is the one found at activation, not one
        // remembered from validateMenu.
        GUT_RouteCommand(found->second.target.GetNamedTarget(), found->second.slot.constData());
    } catch (const std::exception& failure) {
        reportCommandFailure(failure);
    }
}

QMenu* GUT_FindSubMenu(QWidget* menu, const QByteArray& title) {
    if (menu == nullptr) return nullptr;
    const QString wanted = QString::fromUtf8(title);
    for (QObject* child : menu->children()) {
        auto* submenu = qobject_cast<QMenu*>(child);
        if (submenu == nullptr) continue;
        if (submenu->title() == wanted) return submenu;
        // The search goes depth first: a match nested in an earlier submenu wins over a later
        // direct child.
        if (QMenu* found = GUT_FindSubMenu(submenu, title)) return found;
    }
    return nullptr;
}
