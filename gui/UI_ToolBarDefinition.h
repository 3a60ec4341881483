#pragma once
#include "platform/UT_String.h"

class QMainWindow;
class UI_ActionTable;

// Toolbars declared in a toolbar definition file ("toolbar-def" root; "toolbar" elements with
// a "name" (the toolbar's object name, under which it is also a command target) and a "text"
// title key of the default string table, holding "element" items that name an action of the
// table by "action", and "separator"s). The "platform" and "product" filters of the menu
// definition files apply at every level. Each toolbar becomes a GUT_ToolBar of the window, in
// file order, its buttons the table's actions (so their commands, enablers and checks are the
// menus' ones). A window that already has a toolbar of that name keeps it and gets no second
// one, its items checked all the same; without a window the file is only checked. Errors are
// std::runtime_error with a fixed English text; toolbars built before an error stay with the
// window. GUI thread only.
void UI_LoadToolBarDefinition(const UT_String& path, const UI_ActionTable& table, QMainWindow* window);
