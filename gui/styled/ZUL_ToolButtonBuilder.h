#pragma once
#include "gui/styled/ZUL_WidgetBuilder.h"

// toolbutton: a ZUL_ToolButton whose icon is made of `image` (normal, off), `active` (normal,
// on) and `over` (active mode, both states); with a named `action` the button takes it as its
// default action and the action takes the icon. Builds nothing without `text`, `image` and a
// known `action`.
class ZUL_ToolButtonBuilder : public ZUL_WidgetBuilder {
public:
    [[nodiscard]] QWidget* CreateWidget(const QDomNode& node, const QDomElement& element, QWidget* owner,
                                        QWidget* container, const QString& name, ZUL_Style* style) override;
};
