/*
 * Turns XML menu definitions into trees of GUT_PopupMenu. UI_LoadMenuDefinition reads the file and
 * has UI_BuildPopupMenu build each top-level menu; that function calls itself for nested ones, and
 * UI_InsertMenu hangs a finished menu into its bar or parent menu. The id given there is kept as a
 * dynamic property of the menu's own action, where UI_MenuEntryId finds it again. Elements for
 * another platform or product are dropped before their tag is looked at, and the first error ends
 * the load with an exception.
 */
#include "gui/UI_MenuDefinition.h"

#include "gui/UI_ActionTable.h"
#include "gui/command/GUT_Action.h"
#include "gui/command/GUT_ActionTarget.h"
#include "gui/command/GUT_PopupMenu.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_StringUtils.h"
#include "platform/UT_XmlReader.h"

#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtXml/QDomDocument>

#include <set>
#include <stdexcept>

namespace {

// Serves both as the request for a chosen id and as the answer "no id", which is why chosen ids
// start at -2.
constexpr int kChooseId = -1;
const char kIdProperty[] = "menuEntryId";

QString Attribute(const QDomElement& element, const char* name) { return element.attribute(QLatin1String(name)); }

QString Localized(const QString& key) { return UT_QStringFromWString(UT_GetLocalizedString(UT_WStringFromQString(key))); }

// An absent or empty id lets the container choose one.
int ItemId(const QString& text) { return text.isEmpty() ? kChooseId : UT_WStringToInt(UT_WStringFromQString(text)); }

bool IsKept(const QDomElement& element) { return UI_IsForThisPlatform(element) && UI_IsForThisProduct(element); }

[[noreturn]] void Fail(const char* text) { throw std::runtime_error(text); }

QDomElement ReadDefinition(const UT_String& path) {
    const UT_String resolved = UT_GetResourcePath(path);
    const QString filePath = UT_QStringFromWString(resolved);
    // The temporary QFile only tests that the file can be read and closes at once; the reader gets
    // the path. This gives an unreadable file an error of its own, apart from malformed XML.
    if (resolved.empty() || !QFile(filePath).open(QIODevice::ReadOnly)) Fail("cannot open menu definition file");
    QDomDocument document;
    QString error;  // names the file; logged by the reader
    if (!UT_XmlReader::ReadFile(filePath, document, error)) Fail("error while parsing menu definition file");
    QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("menu-def"))
        Fail("error while parsing menu definition file, invalid root element");
    // The document owns the nodes; an element keeps it alive.
    return root;
}

}  // namespace

bool UI_IsForThisPlatform(const QDomElement& element) {
    const QString platform = Attribute(element, "platform");
    return platform.isEmpty() || platform == QLatin1String("win32");
}

bool UI_IsForThisProduct(const QDomElement& element) {
    const QString product = Attribute(element, "product");
    return product.isEmpty() || product == QLatin1String("full");
}

int UI_InsertMenu(QWidget* container, QMenu* menu, const QString& title, int id, int index) {
    if (container == nullptr || menu == nullptr) return kChooseId;
    int entryId = id;
    if (entryId == kChooseId) {
        // Entries without the property take no part in the choice. With -2, -3 and 7 in use, the
        // loop below stops at -4. An id passed in by the caller is taken as it is, even if another
        // entry has it.
        std::set<int> used;
        for (const QAction* action : container->actions()) {
            const QVariant present = action->property(kIdProperty);
            if (present.isValid()) used.insert(present.toInt());
        }
        entryId = -2;
        while (used.count(entryId) != 0) --entryId;
    }
    menu->setTitle(title);
    QAction* entry = menu->menuAction();
    entry->setProperty(kIdProperty, entryId);
    const QList<QAction*> present = container->actions();
    // A null action makes insertAction append, which covers negative indexes and those past the
    // end.
    QAction* before = index < 0 || index >= present.size() ? nullptr : present.at(index);
    container->insertAction(before, entry);
    return entryId;
}

int UI_MenuEntryId(const QWidget* container, const QMenu* menu) {
    // The property stays on the action wherever the menu is, so membership is checked first;
    // otherwise an id given in another container would be returned.
    if (container == nullptr || menu == nullptr || !container->actions().contains(menu->menuAction())) return kChooseId;
    const QVariant id = menu->menuAction()->property(kIdProperty);
    return id.isValid() ? id.toInt() : kChooseId;
}

GUT_PopupMenu* UI_BuildPopupMenu(const UI_ActionTable& table, const QDomElement& menuElement, QWidget* parent,
                                 const UT_String& titleKey) {
    // The menu gets the untranslated key here; its visible title is set by UI_InsertMenu.
    auto* menu = new GUT_PopupMenu(parent, UT_QStringFromWString(titleKey));
    for (QDomElement child = menuElement.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (!IsKept(child)) continue;
        const QString name = child.tagName();
        if (name == QLatin1String("element")) {
            const QString actionId = Attribute(child, "action");
            // An action id settles the entry: the inline text, slot, target, accel and id are then
            // not read.
            if (!actionId.isEmpty()) {
                GUT_Action* action = table.FindAction(actionId);
                if (action == nullptr)
                    throw std::runtime_error("menu element with undefined action \"" + actionId.toStdString() + "\"");
                action->AddTo(menu);
                continue;
            }
            const QString text = Attribute(child, "text");
            const QString slot = Attribute(child, "slot");
            const int id = ItemId(Attribute(child, "id"));
            if (slot.isEmpty()) Fail("action with no slot");
            if (text.isEmpty()) Fail("action with no text");
            // Qt's SLOT() macro puts a "1" before the method signature. The same prefix is added
            // by hand here, so the attribute holds the bare signature, for example "open()".
            menu->InsertItem(Localized(text), GUT_ActionTarget(Attribute(child, "target").toUtf8()),
                             QByteArray("1") + slot.toUtf8(), QKeySequence(Attribute(child, "accel")), -1, id);
        } else if (name == QLatin1String("menu")) {
            const QString text = Attribute(child, "text");
            const int id = ItemId(Attribute(child, "id"));
            if (text.isEmpty()) Fail("menu with no text");
            GUT_PopupMenu* submenu = UI_BuildPopupMenu(table, child, menu, UT_WStringFromQString(text));
            UI_InsertMenu(menu, submenu, Localized(text), id);
        } else if (name == QLatin1String("separator")) {
            menu->addSeparator();
        } else {
            Fail("error while parsing menu definition file, invalid element");
        }
    }
    return menu;
}

void UI_LoadMenuDefinition(const UT_String& path, const UI_ActionTable& table, QObject* parent, UI_MenuMap* map) {
    // Cleared before the file is read, so a failed load leaves no pointers from an earlier load
    // behind.
    if (map != nullptr) map->clear();
    const QDomElement root = ReadDefinition(path);
    // A menu bar or menu is a QWidget as well, so it also becomes the owner. A parent that is no
    // widget leaves all three pointers null, and the menus are then built without an owner.
    auto* parentWidget = qobject_cast<QWidget*>(parent);
    auto* menuBar = qobject_cast<QMenuBar*>(parent);
    auto* parentMenu = qobject_cast<QMenu*>(parent);
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (!IsKept(child)) continue;
        if (child.tagName() != QLatin1String("menu")) Fail("error while parsing menu definition file, invalid element");
        // Placed after the tag check, so a run without parent and map still rejects wrong
        // top-level elements, but looks at neither titles nor nested elements.
        if (parent == nullptr && map == nullptr) continue;
        const QString text = Attribute(child, "text");
        if (text.isEmpty()) Fail("menu with no text");
        const UT_String titleKey = UT_WStringFromQString(text);
        GUT_PopupMenu* menu = UI_BuildPopupMenu(table, child, parentWidget, titleKey);
        // Stays -1 when the menu is not inserted. In a bar whose entries have no ids yet, the
        // first menu gets -2 and the next -3.
        int id = kChooseId;
        if (menuBar != nullptr)
            id = UI_InsertMenu(menuBar, menu, Localized(text), kChooseId);
        else if (parentMenu != nullptr)
            id = UI_InsertMenu(parentMenu, menu, Localized(text), kChooseId);
        if (map != nullptr) (*map)[titleKey] = {id, menu};
    }
}
