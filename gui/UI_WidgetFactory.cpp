#include "gui/UI_WidgetFactory.h"

#include "gui/FUI_FontTabDlg.h"
#include "gui/GUT_LineEdit.h"
#include "gui/GUT_SpinBox.h"
#include "gui/UI_ColorLabel.h"
#include "gui/UI_DragListBox.h"
#include "gui/UI_HotKeyButton.h"
#include "gui/UI_OKCancelButtons.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_StringUtils.h"

#include <QtCore/QFile>

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTextEdit>

#include <map>

namespace {

// Marks the group boxes made for "Q3ButtonGroup": their buttons join the box's button group.
constexpr char kButtonGroupProperty[] = "pvButtonGroup";

template <class Widget>
QWidget* Make(QWidget* parent, const QString& name) {
    auto* widget = new Widget(parent);  // owned by the parent, or by the loader's caller
    widget->setObjectName(name);
    return widget;
}

QWidget* MakeButtonGroupBox(QWidget* parent, const QString& name) {
    auto* box = new QGroupBox(parent);  // owned as above
    box->setObjectName(name);
    new QButtonGroup(box);  // owned by the box
    box->setProperty(kButtonGroupProperty, true);
    return box;
}

QWidget* MakePlainComboBox(QWidget* parent, const QString& name) {
    QWidget* combo = Make<QComboBox>(parent, name);
    static_cast<QComboBox*>(combo)->setEditable(false);
    return combo;
}


const std::map<QString, UI_WidgetFactory::Creator>& BuiltInCreators() {
    static const std::map<QString, UI_WidgetFactory::Creator> kCreators = {
        {QStringLiteral("UI_OKCancelButtons"),
         [](QWidget* parent, const QString& name) -> QWidget* { return new UI_OKCancelButtons(parent, name); }},
        {QStringLiteral("UI_HotKeyButton"),
         [](QWidget* parent, const QString& name) -> QWidget* { return new UI_HotKeyButton(parent, name); }},
        {QStringLiteral("UI_DragListBox"),
         [](QWidget* parent, const QString& name) -> QWidget* { return new UI_DragListBox(parent, name); }},
        {QStringLiteral("UI_ColorLabel"),
         [](QWidget* parent, const QString& name) -> QWidget* { return new UI_ColorLabel(parent, name); }},
        // The panel keeps the object name of its own.
        {QStringLiteral("FUI_FontTabDlg"),
         [](QWidget* parent, const QString& /*name*/) -> QWidget* { return new FUI_FontTabDlg(parent); }},
        {QStringLiteral("GUT_SpinBox"), Make<GUT_SpinBox>},
        {QStringLiteral("RUComboBox"), MakePlainComboBox},
        {QStringLiteral("Q3ButtonGroup"), MakeButtonGroupBox},
        {QStringLiteral("Q3GroupBox"), Make<QGroupBox>},
        {QStringLiteral("Q3Frame"), Make<QFrame>},
        {QStringLiteral("Q3TextEdit"), Make<QTextEdit>},
        {QStringLiteral("Q3ListBox"), Make<QListWidget>},
        {QStringLiteral("Q3WidgetStack"), Make<QStackedWidget>},
        {QStringLiteral("QLineEdit"),
         [](QWidget* parent, const QString& name) -> QWidget* { return new GUT_LineEdit(parent, name); }},
    };
    return kCreators;
}

std::map<QString, UI_WidgetFactory::Creator>& RegisteredCreators() {
    static std::map<QString, UI_WidgetFactory::Creator> creators;
    return creators;
}

// A button made inside a "Q3ButtonGroup" box joins its group, numbered in form order; the
// group stays exclusive only while all its buttons are radio buttons.
void JoinButtonGroup(QWidget* widget, QWidget* parent) {
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (button == nullptr || parent == nullptr || !parent->property(kButtonGroupProperty).toBool()) return;
    auto* group = parent->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly);
    if (group == nullptr) return;
    if (qobject_cast<QRadioButton*>(button) == nullptr) group->setExclusive(false);
    group->addButton(button, static_cast<int>(group->buttons().size()));
}

}  // namespace

QWidget* UI_WidgetFactory::createWidget(const QString& className, QWidget* parent, const QString& name) {
    QWidget* widget = nullptr;
    const auto& builtIn = BuiltInCreators();
    if (const auto found = builtIn.find(className); found != builtIn.end()) {
        widget = found->second(parent, name);
    } else if (const auto registered = RegisteredCreators().find(className); registered != RegisteredCreators().end()) {
        widget = registered->second(parent, name);
    } else {
        widget = QUiLoader::createWidget(className, parent, name);
    }
    JoinButtonGroup(widget, parent);
    return widget;
}

void UI_WidgetFactory::RegisterCreator(const QString& className, Creator creator) {
    if (!creator || BuiltInCreators().count(className) != 0) return;
    RegisteredCreators().emplace(className, std::move(creator));
}

QWidget* UI_WidgetFactory::LoadResourceForm(const char* resourcePath, QWidget* parent) {
    const UT_String path = UT_GetResourcePath(UT_WStringFromCString(resourcePath));
    QFile file(UT_QStringFromWString(path));
    if (path.empty() || !file.open(QIODevice::ReadOnly)) return nullptr;
    UI_WidgetFactory factory;
    return factory.load(&file, parent);
}
