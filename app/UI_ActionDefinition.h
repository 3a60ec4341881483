#pragma once
#include "platform/UT_String.h"

#include <cstdint>

class QDomElement;
class QObject;
class QString;
class UI_ActionTable;

// The action definition file: "action-def" holds "mode" elements (id "global",
// "drawing-mode", "sceneplanning-mode" or "other"), each holding "category" elements (a
// "text" key of the table "UI_Strings"), each holding "action" elements with "id", "slot"
// and "text" (a key of the default table) and optional "accel", "target", "icon",
// "iconToggle", "toggle", "whatsthis", "short-desc" and "long-desc" (keys of the table
// "UI_HelpStringsPC"). The "platform" and "product" filters of the menu definition files
// apply at every level. Every action becomes a GUT_Action, child of parent, entered in the
// table under its id (a later action of the same id replaces the entry). Errors are
// std::runtime_error with a fixed English text; actions entered before an error stay.
// GUI thread only.
void UI_LoadActionDefinition(const UT_String& path, UI_ActionTable& table, QObject* parent);

// The two inner levels of the loader.
void UI_LoadActionMode(UI_ActionTable& table, QObject* parent, std::int32_t mode, const QDomElement& modeElement);
void UI_LoadActionCategory(UI_ActionTable& table, QObject* parent, std::int32_t mode, const QString& category,
                           const QDomElement& categoryElement);
