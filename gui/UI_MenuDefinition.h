#pragma once
#include "platform/UT_String.h"

#include <map>
#include <utility>

class GUT_PopupMenu;
class QDomElement;
class QMenu;
class QObject;
class QString;
class QWidget;
class UI_ActionTable;

// Menus declared in menu definition files ("menu-def" root; "menu" elements with a "text"
// title key holding "element" items (an action id, or an inline text, slot, accel, target
// and id), nested "menu" elements and "separator"s). Every element of these files and of the
// action definition file may carry "platform" and "product": one whose "platform" is present
// and not "win32", or whose "product" is present and not "full", is skipped with its contents.
// An empty attribute counts as absent. Errors are std::runtime_error with a fixed English
// text; menus built before an error stay with their parents. GUI thread only.

// A top-level menu's title key to its id in the parent (set only when the parent is a menu
// bar or a menu) and the menu built for it.
using UI_MenuMap = std::map<UT_String, std::pair<int, GUT_PopupMenu*>>;

[[nodiscard]] bool UI_IsForThisPlatform(const QDomElement& element);
[[nodiscard]] bool UI_IsForThisProduct(const QDomElement& element);

// Loads the resource file at path. The map, when given, is cleared first, then gets every
// top-level menu by title key (a later menu of the same title replaces the entry). A menu bar
// or menu as parent gets the top-level menus appended under their localised titles; any other
// widget only owns them. With neither parent nor map the file is checked but nothing is built.
void UI_LoadMenuDefinition(const UT_String& path, const UI_ActionTable& table, QObject* parent, UI_MenuMap* map);

// The menu of one "menu" element, its submenus included, owned by parent (may be null).
[[nodiscard]] GUT_PopupMenu* UI_BuildPopupMenu(const UI_ActionTable& table, const QDomElement& menuElement,
                                               QWidget* parent, const UT_String& titleKey);

// Inserts the menu into a menu bar or menu under the title at index (-1 appends). The id is
// kept with the menu's entry; -1 chooses a negative id not in use there. Returns the id.
int UI_InsertMenu(QWidget* container, QMenu* menu, const QString& title, int id, int index = -1);
// The id of an entry of a menu bar or menu (see UI_InsertMenu); -1 for one without an id.
[[nodiscard]] int UI_MenuEntryId(const QWidget* container, const QMenu* menu);
