#pragma once
#include "gui/styled/ZUL_View.h"

class UI_ActionTable;

// The view that loads the application's layout files: after the layout is built, every widget
// it bound to an action id joins that action's idle-time validation, so layout buttons are
// enabled, disabled and checked as menu items are; when the widget goes, the action leaves
// the validation. Ids the application's action table lacks are built and never validated.
// The application installs its action table once; without one nothing is bound. GUI thread only.
class RUX_ViewParser : public ZUL_View {
public:
    RUX_ViewParser(QWidget* owner, QWidget* container);

    // Loads the layout and binds the action widgets of this layout only; the result is the
    // base load's.
    [[nodiscard]] bool Load(const QString& path) override;

    // The table in which layout action ids are looked up (null: none). Not owned.
    static void SetActionTable(const UI_ActionTable* table);
    [[nodiscard]] static const UI_ActionTable* GetActionTable();
};
