#pragma once
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtGui/QAction>
#include <QtWidgets/QWidget>

#include <map>

// The two process-wide tables that tie widgets of layout files to the application's actions:
// the named-action table (action name -> action, installed once at start-up, so that an element
// can name its action in an `action` attribute), and the action-widget records that the
// builders fill while a layout is built (action name -> the action and the last widget built for
// it), which the application's view takes afterwards to enrol each widget in its action's
// validation. Neither table owns what it points to; both hold guarded pointers, so an action or
// widget destroyed in between is never handed out. GUI thread only.

using ZUL_NamedActionTable = std::map<QString, QAction*>;

struct ZUL_ActionWidget {
    QPointer<QAction> action;
    QPointer<QWidget> widget;
};
using ZUL_ActionWidgetRecords = std::map<QString, ZUL_ActionWidget>;

// Replaces the whole table with a copy of the given one.
void ZUL_SetNamedActions(const ZUL_NamedActionTable& table);
// None for a null name, a name not in the table, or an action destroyed since.
[[nodiscard]] QAction* ZUL_FindNamedAction(const QString& name);
// Records (that action, widget) under the name when the name is in the table; a later widget
// for the same name replaces the earlier record.
void ZUL_RecordActionWidget(const QString& name, QWidget* widget);
// Replaces the caller's map with every record whose action and widget still exist, and empties
// the records.
void ZUL_TakeActionWidgets(ZUL_ActionWidgetRecords& records);
void ZUL_ClearActionWidgets();
