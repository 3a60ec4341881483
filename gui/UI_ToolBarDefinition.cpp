#include "gui/UI_ToolBarDefinition.h"

#include "gui/GUT_ToolBar.h"
#include "gui/UI_ActionTable.h"
#include "gui/UI_MenuDefinition.h"
#include "gui/command/GUT_Action.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_XmlReader.h"

#include <QtCore/QFile>
#include <QtWidgets/QMainWindow>
#include <QtXml/QDomDocument>

#include <stdexcept>
#include <string>

// Named: the library is built in unity files beside the menu definition's own helpers.
namespace toolbar_definition {

QString Attribute(const QDomElement& element, const char* name) { return element.attribute(QLatin1String(name)); }

bool IsKept(const QDomElement& element) { return UI_IsForThisPlatform(element) && UI_IsForThisProduct(element); }

[[noreturn]] void Fail(const char* text) { throw std::runtime_error(text); }

QString Localized(const QString& key) { return UT_QStringFromWString(UT_GetLocalizedString(UT_WStringFromQString(key))); }

// Checks every item of the element; adds them to the toolbar when there is one.
void FillToolBar(const UI_ActionTable& table, const QDomElement& toolBarElement, GUT_ToolBar* toolBar) {
    for (QDomElement child = toolBarElement.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (!IsKept(child)) continue;
        const QString name = child.tagName();
        if (name == QLatin1String("element")) {
            const QString actionId = Attribute(child, "action");
            if (actionId.isEmpty()) Fail("toolbar element with no action");
            GUT_Action* action = table.FindAction(actionId);
            if (action == nullptr)
                throw std::runtime_error("toolbar element with undefined action \"" + actionId.toStdString() + "\"");
            if (toolBar != nullptr) action->AddTo(toolBar);
        } else if (name == QLatin1String("separator")) {
            if (toolBar != nullptr) toolBar->addSeparator();
        } else {
            Fail("error while parsing toolbar definition file, invalid element");
        }
    }
}

void Load(const UT_String& path, const UI_ActionTable& table, QMainWindow* window) {
    const UT_String resolved = UT_GetResourcePath(path);
    const QString filePath = UT_QStringFromWString(resolved);
    if (resolved.empty() || !QFile(filePath).open(QIODevice::ReadOnly)) Fail("cannot open toolbar definition file");
    QDomDocument document;
    QString error;  // names the file; logged by the reader
    if (!UT_XmlReader::ReadFile(filePath, document, error)) Fail("error while parsing toolbar definition file");
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("toolbar-def"))
        Fail("error while parsing toolbar definition file, invalid root element");

    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (!IsKept(child)) continue;
        if (child.tagName() != QLatin1String("toolbar"))
            Fail("error while parsing toolbar definition file, invalid element");
        const QString name = Attribute(child, "name");
        const QString text = Attribute(child, "text");
        if (name.isEmpty()) Fail("toolbar with no name");
        if (text.isEmpty()) Fail("toolbar with no text");
        GUT_ToolBar* toolBar = nullptr;
        if (window != nullptr && window->findChild<GUT_ToolBar*>(name, Qt::FindDirectChildrenOnly) == nullptr)
            toolBar = new GUT_ToolBar(Localized(text), window, name);  // owned by the window
        FillToolBar(table, child, toolBar);
    }
}

}  // namespace toolbar_definition

void UI_LoadToolBarDefinition(const UT_String& path, const UI_ActionTable& table, QMainWindow* window) {
    toolbar_definition::Load(path, table, window);
}
