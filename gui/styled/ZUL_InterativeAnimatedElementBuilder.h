#pragma once
#include "gui/styled/ZUL_WidgetBuilder.h"

// animatedElement: a ZUL_InterativeAnimatedElement playing the state movies found next to
// `image` with the caption `text`, optionally tied to a named `action`, a `url` and a `slot`
// of the owner. Builds nothing without `text` and `image`.
class ZUL_InterativeAnimatedElementBuilder : public ZUL_WidgetBuilder {
public:
    [[nodiscard]] QWidget* CreateWidget(const QDomNode& node, const QDomElement& element, QWidget* owner,
                                        QWidget* container, const QString& name, ZUL_Style* style) override;
};
