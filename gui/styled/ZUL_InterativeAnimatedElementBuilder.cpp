#include "gui/styled/ZUL_InterativeAnimatedElementBuilder.h"

#include "gui/styled/ZUL_BaseFolder.h"
#include "gui/styled/ZUL_InterativeAnimatedElement.h"
#include "gui/styled/ZUL_Localizer.h"
#include "gui/styled/ZUL_NamedActions.h"

#include <QtGui/QAction>
#include <QtWidgets/QLabel>

namespace {
// Playback speed when the element names none: the files' own pace.
constexpr int kDefaultSpeedPercent = 100;
}  // namespace

QWidget* ZUL_InterativeAnimatedElementBuilder::CreateWidget(const QDomNode&, const QDomElement& element,
                                                            QWidget* owner, QWidget* container, const QString& name,
                                                            ZUL_Style* style) {
    const QString text = ZUL_Localizer::Instance()->LocalizeText(ZUL_Attribute(element, "text"));
    const QString image = ZUL_Localizer::Instance()->LocalizeFileName(ZUL_Attribute(element, "image"));
    if (text.isNull() && image.isNull()) return nullptr;

    auto* animated = new ZUL_InterativeAnimatedElement(container, name);
    ApplyCommonAttributes(animated, element);
    ApplyStyle(animated, style);

    const bool cacheNothing = ZUL_IsTrue(element, "DisabledCacheMovie");
    const int speed = ZUL_IntAttribute(element, "SpeedPercentage", kDefaultSpeedPercent);
    const bool transformCaptions = ZUL_IsTrue(element, "EnabledTextImageTransformation");
    const QString actionName = ZUL_Attribute(element, "action");
    QAction* action = ZUL_FindNamedAction(actionName);
    const bool checkable = ZUL_IsTrue(element, "toggle") || (action != nullptr && action->isCheckable());

    animated->setBaseImagePath(ZUL_ResolveFileName(image), !cacheNothing, speed, transformCaptions);
    animated->setCheckable(checkable);
    animated->setAutoRepeat(ZUL_IsTrue(element, "autorepeat"));
    animated->SetButtonBehaviour(ZUL_IsTrue(element, "IsButton"));
    animated->SetLabelVisible(ZUL_IsTrue(element, "ShowLabel"));
    animated->SetUseTextImage(ZUL_IsTrue(element, "UseTextImage"));
    animated->SetLabelText(text);
    animated->SetScaledContent(ZUL_IsTrue(element, "ScaledContent"));

    if (action != nullptr) {
        animated->setDefaultAction(action);
        ZUL_RecordActionWidget(actionName, animated);
    }
    if (animated->isCheckable())
        QObject::connect(animated, &QAbstractButton::toggled, animated, &ZUL_InterativeAnimatedElement::OnToggle);
    animated->setIconSize(animated->size());
    animated->SetUrl(ZUL_Attribute(element, "url"));
    QObject::connect(animated, &QAbstractButton::clicked, animated, &ZUL_InterativeAnimatedElement::OnClicked);
    const QString slot = ZUL_Attribute(element, "slot");
    if (!slot.isNull() && owner != nullptr)
        QObject::connect(animated, SIGNAL(clicked()), owner, QByteArray("1") + slot.toLatin1());
    return animated;
}
