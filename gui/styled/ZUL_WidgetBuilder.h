#pragma once
#include <QtCore/QString>
#include <QtXml/QDomElement>
#include <QtXml/QDomNode>

#include <memory>

class QAbstractScrollArea;
class QWidget;
class ZUL_Style;

// Turns one element of a layout file into one widget. Builders keep no state, so one instance
// per element name serves every layout; the process-wide registry (names compared exactly, the
// first registration of a name wins) owns them until the program ends. GUI thread only.
//
// The arguments every build passes on: the element's node; the owner, which receives the slot
// connections the layout names; the container, which becomes the new widget's parent.
class ZUL_WidgetBuilder {
public:
    ZUL_WidgetBuilder() = default;
    virtual ~ZUL_WidgetBuilder();
    ZUL_WidgetBuilder(const ZUL_WidgetBuilder&) = delete;
    ZUL_WidgetBuilder& operator=(const ZUL_WidgetBuilder&) = delete;

    // Reads `name` and `style`, then calls CreateWidget. The style object lives on as a child of
    // the widget that takes it (ApplyStyle); one that no widget takes is deleted here.
    [[nodiscard]] virtual QWidget* Build(const QDomNode& node, QWidget* owner, QWidget* container);
    // The builder's own step; style may be none. Returns none, having created nothing, when the
    // element cannot be built.
    [[nodiscard]] virtual QWidget* CreateWidget(const QDomNode& node, const QDomElement& element, QWidget* owner,
                                                QWidget* container, const QString& name, ZUL_Style* style) = 0;

    // Registers the standard builders (those already registered stay).
    static void RegisterBuilders();
    static void RegisterBuilder(const QString& elementName, std::unique_ptr<ZUL_WidgetBuilder> builder);
    // The widget of one node: a comment builds the next sibling instead; an element nobody
    // registered, or any other node, builds nothing.
    [[nodiscard]] static QWidget* BuildElement(const QDomNode& node, QWidget* owner, QWidget* container);

    // Steps shared by every builder.
    static void ApplyCommonAttributes(QWidget* widget, const QDomElement& element);
    // The widget takes the style and owns it from then on; nothing happens when either is missing.
    static void ApplyStyle(QWidget* widget, ZUL_Style* style);
    static void ApplyFontAttributes(QWidget* widget, const QDomElement& element);
    static void ApplyScrollBarAttributes(QAbstractScrollArea* view, const QDomElement& element);
    // The grid of a frame or button group: its one `layout` child parsed into the widget (an
    // empty grid without children), then `margin`.
    static void BuildGrid(QWidget* widget, const QDomElement& element, QWidget* owner, const ZUL_Style* style);
};

// Attribute readers shared by the framework's builders and layouts: a number that is not one
// reads as 0, flags compare with "true" (or "false") exactly, or with its translation.
[[nodiscard]] int ZUL_IntAttribute(const QDomElement& element, const char* name, int defaultValue);
[[nodiscard]] bool ZUL_IsTrue(const QDomElement& element, const char* name);
[[nodiscard]] bool ZUL_IsFalse(const QDomElement& element, const char* name);
[[nodiscard]] bool ZUL_IsTrueText(const QString& value);
[[nodiscard]] bool ZUL_IsFalseText(const QString& value);
// Looks up the translations of "true" and "false" the flags also accept (once at start-up;
// again after a translator is installed).
void ZUL_TranslateBoolTexts();
// The attribute's value, or a null text when the element does not carry it.
[[nodiscard]] QString ZUL_Attribute(const QDomElement& element, const char* name);
