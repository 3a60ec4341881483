#pragma once
#include "gui/command/GUT_ActionTarget.h"

#include <QtCore/QByteArray>
#include <QtCore/QPointer>
#include <QtWidgets/QMenu>

#include <map>

class QAction;
class QKeySequence;

// A menu whose plain items, each known by an integer id, carry a command slot and an optional
// named target, and are validated and routed as GUT_Action objects are. Items use the menu
// check value. The id is kept in each item's QAction data. GUI thread only.
class GUT_PopupMenu : public QMenu {
    Q_OBJECT
public:
    GUT_PopupMenu(QWidget* parent, const QString& name);
    ~GUT_PopupMenu() override;

    // Inserts an item labelled with the text, followed by a tab and the key sequence's text when
    // there is one (the item gets no real shortcut). index -1 appends; id -1 lets the menu choose
    // a negative id of its own. An id already used keeps its first command.
    void InsertItem(const QString& text, const GUT_ActionTarget& target, const QByteArray& slot,
                    const QKeySequence& key, int index, int id);
    // The first item inserted under the id, or null.
    [[nodiscard]] QAction* FindItem(int id) const;

private slots:
    void validateMenu();
    void activateAction(int id);

private:
    struct ItemCommand {
        GUT_ActionTarget target;
        QByteArray slot;
        QByteArray enabler;
        QPointer<QAction> action;
    };

    [[nodiscard]] int MakeItemId();

    std::map<int, ItemCommand> m_items;
    int m_nextOwnId = -2;  // ids the menu chooses run downwards from here, clear of the loader's
};

// The first menu below the widget (a menu or a menu bar), at any depth, depth first in child
// order, whose title equals the text exactly; null when none does or the widget is null.
[[nodiscard]] QMenu* GUT_FindSubMenu(QWidget* menu, const QByteArray& title);
