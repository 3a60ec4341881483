#include "gui/RUX_ViewParser.h"

#include "gui/UI_ActionTable.h"
#include "gui/command/GUT_Action.h"
#include "gui/command/GUT_IdleTimeValidator.h"
#include "gui/styled/ZUL_NamedActions.h"

namespace {
const UI_ActionTable*& installedTable() {
    static const UI_ActionTable* table = nullptr;
    return table;
}
}  // namespace

RUX_ViewParser::RUX_ViewParser(QWidget* owner, QWidget* container) : ZUL_View(owner, container) {}

bool RUX_ViewParser::Load(const QString& path) {
    // The records of an earlier layout must not be bound again with this one.
    ZUL_ClearActionWidgets();
    const bool loaded = ZUL_View::Load(path);
    ZUL_ActionWidgetRecords records;
    ZUL_TakeActionWidgets(records);
    const UI_ActionTable* table = installedTable();
    if (table == nullptr) return loaded;
    for (const auto& [id, record] : records) {
        GUT_Action* action = table->FindAction(id);
        if (action == nullptr || record.widget.isNull()) continue;
        GUT_IdleTimeValidator::Instance()->Join(action, SLOT(validateAction()));
        QObject::connect(record.widget.data(), SIGNAL(destroyed(QObject*)), action, SLOT(toolbarDestroyed(QObject*)));
    }
    return loaded;
}

void RUX_ViewParser::SetActionTable(const UI_ActionTable* table) { installedTable() = table; }

const UI_ActionTable* RUX_ViewParser::GetActionTable() { return installedTable(); }
