#pragma once
#include <QtUiTools/QUiLoader>

#include <functional>

// The loader of dialog forms: a form that names one of the program's own widget classes gets
// an instance of that class, every "QLineEdit" becomes a GUT_LineEdit, and the old group,
// frame, list, text and stack classes the forms still name become their present Qt classes
// (a "Q3ButtonGroup" is a QGroupBox whose buttons join a QButtonGroup). Other names go to
// QUiLoader. Libraries above this one add their classes with RegisterCreator. One loader per
// form, destroyed after loading; it holds no state of its own.
class UI_WidgetFactory : public QUiLoader {
    Q_OBJECT

public:
    // Makes the widget under the parent; the creator names it itself.
    using Creator = std::function<QWidget*(QWidget* parent, const QString& name)>;

    UI_WidgetFactory() = default;

    QWidget* createWidget(const QString& className, QWidget* parent = nullptr, const QString& name = QString()) override;

    // A class name of the program's own that forms may use. A name already known keeps its
    // first creator. GUI thread only.
    static void RegisterCreator(const QString& className, Creator creator);

    // Loads the form at the path under the resources folder as a widget under the parent;
    // nullptr when the form is missing or unreadable.
    static QWidget* LoadResourceForm(const char* resourcePath, QWidget* parent);
    // The same when the form's top widget is a Panel; any other widget is deleted.
    template <class Panel>
    static Panel* LoadResourceFormAs(const char* resourcePath, QWidget* parent) {
        QWidget* loaded = LoadResourceForm(resourcePath, parent);
        auto* panel = qobject_cast<Panel*>(loaded);
        if (panel == nullptr) delete loaded;
        return panel;
    }
};
