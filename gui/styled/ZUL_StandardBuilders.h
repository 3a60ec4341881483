#pragma once
#include "gui/styled/ZUL_WidgetBuilder.h"

// The builders of the standard layout elements, one per element name; each is stateless and
// CreateWidget follows the attribute order of its element.

// frame: a ZUL_QFrame holding one grid (`margin`).
class ZUL_FrameBuilder : public ZUL_WidgetBuilder {
public:
    [[nodiscard]] QWidget* CreateWidget(const QDomNode& node, const QDomElement& element, QWidget* owner,
                                        QWidget* container, const QString& name, ZUL_Style* style) override;
};

// buttongroup: a ZUL_QButtonGroup holding one grid, exclusive unless `exclusive` is "false".
class ZUL_ButtonGroupBuilder : public ZUL_WidgetBuilder {
public:
    [[nodiscard]] QWidget* CreateWidget(const QDomNode& node, const QDomElement& element, QWidget* owner,
                                        QWidget* container, const QString& name, ZUL_Style* style) override;
};

// image: a label showing the picture `src`; nothing without `src`.
class ZUL_ImageBuilder : public ZUL_WidgetBuilder {
public:
    [[nodiscard]] QWidget* CreateWidget(const QDomNode& node, const QDomElement& element, QWidget* owner,
                                        QWidget* container, const QString& name, ZUL_Style* style) override;
};

// text: a label showing `value`.
class ZUL_TextBuilder : public ZUL_WidgetBuilder {
public:
    [[nodiscard]] QWidget* CreateWidget(const QDomNode& node, const QDomElement& element, QWidget* owner,
                                        QWidget* container, const QString& name, ZUL_Style* style) override;
};

// listview: an empty tree view.
class ZUL_ListViewBuilder : public ZUL_WidgetBuilder {
public:
    [[nodiscard]] QWidget* CreateWidget(const QDomNode& node, const QDomElement& element, QWidget* owner,
                                        QWidget* container, const QString& name, ZUL_Style* style) override;
};

// listbox: an empty ZUL_QListBox.
class ZUL_ListBoxBuilder : public ZUL_WidgetBuilder {
public:
    [[nodiscard]] QWidget* CreateWidget(const QDomNode& node, const QDomElement& element, QWidget* owner,
                                        QWidget* container, const QString& name, ZUL_Style* style) override;
};

// stack: a stacked widget with one page per child element.
class ZUL_StackBuilder : public ZUL_WidgetBuilder {
public:
    [[nodiscard]] QWidget* CreateWidget(const QDomNode& node, const QDomElement& element, QWidget* owner,
                                        QWidget* container, const QString& name, ZUL_Style* style) override;
};

// splitter: a splitter the user drags, one pane per child element, side by side
// (`orientation` "hor", the default) or one above the other ("ver"). A `layout` child becomes a
// plain frame holding that grid; any other child is built by its own builder. A pane's
// `stretch` (0 when absent) is its share of the splitter's growth; its `handletip` names the
// handle before it (tooltip and accessible name). Panes never collapse.
class ZUL_SplitterBuilder : public ZUL_WidgetBuilder {
public:
    [[nodiscard]] QWidget* CreateWidget(const QDomNode& node, const QDomElement& element, QWidget* owner,
                                        QWidget* container, const QString& name, ZUL_Style* style) override;
};

// tabbar: a tab bar with one tab per `tab` child; `slot` of the owner follows the current tab.
class ZUL_TabbarBuilder : public ZUL_WidgetBuilder {
public:
    [[nodiscard]] QWidget* CreateWidget(const QDomNode& node, const QDomElement& element, QWidget* owner,
                                        QWidget* container, const QString& name, ZUL_Style* style) override;
};

// slider: a slider (`orientation` "hor", `min`, `max`, `pos`, `step`, `tickInterval`, `pageStep`).
class ZUL_SliderBuilder : public ZUL_WidgetBuilder {
public:
    [[nodiscard]] QWidget* CreateWidget(const QDomNode& node, const QDomElement& element, QWidget* owner,
                                        QWidget* container, const QString& name, ZUL_Style* style) override;
};

// combobox: an empty ZUL_ComboBox.
class ZUL_ComboBoxBuilder : public ZUL_WidgetBuilder {
public:
    [[nodiscard]] QWidget* CreateWidget(const QDomNode& node, const QDomElement& element, QWidget* owner,
                                        QWidget* container, const QString& name, ZUL_Style* style) override;
};

// lineedit: a ZUL_LineEdit (`align`, `maxlength`).
class ZUL_LineEditBuilder : public ZUL_WidgetBuilder {
public:
    [[nodiscard]] QWidget* CreateWidget(const QDomNode& node, const QDomElement& element, QWidget* owner,
                                        QWidget* container, const QString& name, ZUL_Style* style) override;
};
