#include "gui/styled/ZUL_NamedActions.h"

namespace {

std::map<QString, QPointer<QAction>>& namedActions() {
    static std::map<QString, QPointer<QAction>> table;
    return table;
}

ZUL_ActionWidgetRecords& actionWidgets() {
    static ZUL_ActionWidgetRecords records;
    return records;
}

}  // namespace

void ZUL_SetNamedActions(const ZUL_NamedActionTable& table) {
    auto& named = namedActions();
    named.clear();
    for (const auto& [name, action] : table) named.emplace(name, QPointer<QAction>(action));
}

QAction* ZUL_FindNamedAction(const QString& name) {
    if (name.isNull()) return nullptr;
    const auto& named = namedActions();
    const auto found = named.find(name);
    return found == named.end() ? nullptr : found->second.data();
}

void ZUL_RecordActionWidget(const QString& name, QWidget* widget) {
    QAction* action = ZUL_FindNamedAction(name);
    if (action == nullptr) return;
    actionWidgets()[name] = ZUL_ActionWidget{action, widget};
}

void ZUL_TakeActionWidgets(ZUL_ActionWidgetRecords& records) {
    records.clear();
    for (auto& [name, record] : actionWidgets())
        if (!record.action.isNull() && !record.widget.isNull()) records.emplace(name, record);
    actionWidgets().clear();
}

void ZUL_ClearActionWidgets() { actionWidgets().clear(); }
