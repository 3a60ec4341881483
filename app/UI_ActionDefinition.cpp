/*
 * Builds the program's actions from an XML file in three nested steps: the file loader finds the
 * mode, the mode loader translates the category's text, and the category loader creates and
 * registers the actions. The table and the parent object are handed down unchanged. Each step
 * filters an element before checking it, and a failed check throws out through all the steps.
 */
#include "app/UI_ActionDefinition.h"

#include "gui/UI_ActionTable.h"
#include "gui/UI_MenuDefinition.h"
#include "gui/command/GUT_Action.h"
#include "gui/command/GUT_ActionTarget.h"

#include "platform/UT_Config.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_XmlReader.h"

#include <QtCore/QFile>
#include <QtGui/QKeySequence>
#include <QtXml/QDomDocument>

#include <array>
#include <stdexcept>

namespace {

constexpr std::int32_t kActionHelpFlag = 2;  // configuration: what's-this and tool tips from the help table
constexpr char kHelpTable[] = "UI_HelpStringsPC";
constexpr char kCategoryTable[] = "UI_Strings";

struct ModeId {
    const char* id;
    std::int32_t mode;
};
// The ids are compared exactly, case included; an id not listed here stops the load.
constexpr std::array<ModeId, 4> kModes{{
    {"global", UI_ActionTable::kGlobalMode},
    {"drawing-mode", UI_ActionTable::kDrawingMode},
    {"sceneplanning-mode", UI_ActionTable::kScenePlanningMode},
    {"other", UI_ActionTable::kOtherMode},
}};

// Since it never returns, the code after a check can rely on what was checked, as
// UI_LoadActionDefinition does when it uses found.
[[noreturn]] void Fail(const char* text) { throw std::runtime_error(text); }

QString Attribute(const QDomElement& element, const char* name) { return element.attribute(QLatin1String(name)); }

// Asked before RequireName at every level, so an element meant for another platform or product is
// skipped whole, whatever its name, attributes or content.
bool IsKept(const QDomElement& element) { return UI_IsForThisPlatform(element) && UI_IsForThisProduct(element); }

QString Lookup(const QString& key, const char* table = nullptr) {
    return UT_QStringFromWString(UT_GetLocalizedString(UT_WStringFromQString(key), table));
}

// Without a configuration the help texts are on.
bool HelpTextsWanted() {
    const UT_Config* config = UT_Config::Instance();
    return config == nullptr || config->GetFlag(kActionHelpFlag);
}

void RequireName(const QDomElement& element, const char* name) {
    if (element.tagName() != QLatin1String(name)) Fail("error while parsing action definition file, invalid element");
}

}  // namespace

void UI_LoadActionDefinition(const UT_String& path, UI_ActionTable& table, QObject* parent) {
    const UT_String resolved = UT_GetResourcePath(path);
    const QString filePath = UT_QStringFromWString(resolved);
    // Opening is only a test, to tell a file that cannot be opened from one that cannot be parsed.
    // The temporary QFile closes again at the end of this condition, before the reader opens the
    // file.
    if (resolved.empty() || !QFile(filePath).open(QIODevice::ReadOnly)) Fail("cannot open action definition file");
    QDomDocument document;
    QString error;  // names the file; logged by the reader
    if (!UT_XmlReader::ReadFile(filePath, document, error)) Fail("error while parsing action definition file");
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("action-def"))
        Fail("error while parsing action definition file, invalid root element");

    // Only elements are visited; comments and text between them are passed over.
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (!IsKept(child)) continue;
        RequireName(child, "mode");
        const QString id = Attribute(child, "id");
        if (id.isEmpty()) Fail("error while parsing action definition file, mode with no id");
        const ModeId* found = nullptr;
        for (const ModeId& mode : kModes)
            if (id == QLatin1String(mode.id)) found = &mode;
        if (found == nullptr) Fail("error while parsing action definition file, mode with invalid id");
        UI_LoadActionMode(table, parent, found->mode, child);
    }
}

void UI_LoadActionMode(UI_ActionTable& table, QObject* parent, std::int32_t mode, const QDomElement& modeElement) {
    for (QDomElement child = modeElement.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (!IsKept(child)) continue;
        RequireName(child, "category");
        const QString text = Attribute(child, "text");
        if (text.isEmpty()) Fail("error while parsing action definition file, category with no text");
        // The category is translated here, so the table receives the text to display and not the
        // key from the file.
        UI_LoadActionCategory(table, parent, mode, Lookup(text, kCategoryTable), child);
    }
}

void UI_LoadActionCategory(UI_ActionTable& table, QObject* parent, std::int32_t mode, const QString& category,
                           const QDomElement& categoryElement) {
    // Read once for each category, so all its actions follow the same setting.
    const bool helpTexts = HelpTextsWanted();
    for (QDomElement child = categoryElement.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (!IsKept(child)) continue;
        RequireName(child, "action");
        const QString id = Attribute(child, "id");
        const QString slot = Attribute(child, "slot");
        const QString textKey = Attribute(child, "text");
        QString accel = Attribute(child, "accel");
        const QString target = Attribute(child, "target");
        const QString icon = Attribute(child, "icon");
        const QString iconToggle = Attribute(child, "iconToggle");
        const QString toggle = Attribute(child, "toggle");
        const QString whatsThis = Attribute(child, "whatsthis");
        const QString shortDesc = Attribute(child, "short-desc");
        const QString longDesc = Attribute(child, "long-desc");
        // The three required attributes are checked before the action is created, so a failure
        // here leaves no half-filled action behind under parent.
        if (id.isEmpty()) Fail("action with no id");
        if (slot.isEmpty()) Fail("action with no slot");
        if (textKey.isEmpty()) Fail("action with no text");

        // A lone comma separates sequences in the key-sequence text; doubled it is the comma key.
        if (accel == QLatin1String(",")) accel = QStringLiteral(",,");
        const QString text = Lookup(textKey);
        auto* action = new GUT_Action(text, QKeySequence(accel), parent, id);  // owned by parent
        // Only the exact text "true" makes the action checkable; "1", "TRUE" or a missing
        // attribute does not.
        action->SetCheckable(toggle == QLatin1String("true"));
        action->SetIcon(UT_WStringFromQString(icon), UT_WStringFromQString(iconToggle));
        // An action gets what's-this text and a tool tip only if the file names a key and the
        // configuration wants help texts.
        if (!whatsThis.isEmpty() && helpTexts) action->SetWhatsThis(Lookup(whatsThis, kHelpTable));
        if (!shortDesc.isEmpty() && helpTexts) action->SetToolTip(Lookup(shortDesc, kHelpTable));
        // The status tip and the description do not depend on the help flag. Without a "long-desc"
        // the status tip is not set and the table gets an empty description.
        QString description;
        if (!longDesc.isEmpty()) {
            description = Lookup(longDesc, kHelpTable);
            action->SetStatusTip(description);
            // A key the help table lacks comes back as itself: the action's text says more.
            if (description == longDesc) description = text;
        }
        // Qt's SLOT macro puts the same "1" before a method's signature, so the file has to give
        // the slot with its parentheses: "onCut()" becomes "1onCut()".
        action->SetCommand(GUT_ActionTarget(target.toUtf8()), QByteArray("1") + slot.toUtf8());
        table.AddAction(id, mode, category, description, action);
    }
}
