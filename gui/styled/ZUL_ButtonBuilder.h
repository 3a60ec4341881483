#pragma once
#include "gui/styled/ZUL_WidgetBuilder.h"

// button: a ZUL_Button (a ZUL_SVGButton for `svg` "1") with a caption (`text`), pictures
// (`image`, `active` when checkable, `over`), an optional named action (`action`) it triggers
// and takes its icon, check state and caption from, and an optional slot of the owner (`slot`).
// Builds nothing without `text`, `image` and a known `action`.
class ZUL_ButtonBuilder : public ZUL_WidgetBuilder {
public:
    [[nodiscard]] QWidget* CreateWidget(const QDomNode& node, const QDomElement& element, QWidget* owner,
                                        QWidget* container, const QString& name, ZUL_Style* style) override;
};
