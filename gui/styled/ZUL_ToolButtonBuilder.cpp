/*
 * Builds a tool button from a layout element: the named pictures are gathered into one QIcon,
 * which goes to the button through SetIcon and, where there is one, to the named action.
 */
#include "gui/styled/ZUL_ToolButtonBuilder.h"

#include "gui/styled/ZUL_BaseFolder.h"
#include "gui/styled/ZUL_Localizer.h"
#include "gui/styled/ZUL_NamedActions.h"
#include "gui/styled/ZUL_ToolButton.h"

#include <QtGui/QAction>

QWidget* ZUL_ToolButtonBuilder::CreateWidget(const QDomNode&, const QDomElement& element, QWidget* owner,
                                             QWidget* container, const QString& name, ZUL_Style* style) {
    const QString actionName = ZUL_Attribute(element, "action");
    QAction* action = ZUL_FindNamedAction(actionName);
    const QString text = ZUL_Localizer::Instance()->LocalizeText(ZUL_Attribute(element, "text"));
    const QString image = ZUL_Localizer::Instance()->LocalizeFileName(ZUL_Attribute(element, "image"));
    // Checked before anything is created, so that returning none leaves no stray child in the
    // container.
    if (text.isNull() && image.isNull() && action == nullptr) return nullptr;

    auto* button = new ZUL_ToolButton(container, name);
    ApplyCommonAttributes(button, element);
    ApplyStyle(button, style);
    button->setAutoRepeat(ZUL_IsTrue(element, "autorepeat"));

    const QString active = ZUL_Attribute(element, "active");
    const QString over = ZUL_Attribute(element, "over");
    QIcon icon;
    if (!image.isNull()) icon.addPixmap(QPixmap(ZUL_ResolveFileName(image)), QIcon::Normal, QIcon::Off);
    if (!active.isNull()) icon.addPixmap(QPixmap(ZUL_ResolveFileName(active)), QIcon::Normal, QIcon::On);
    if (!over.isNull()) {
        const QPixmap overPicture(ZUL_ResolveFileName(over));
        icon.addPixmap(overPicture, QIcon::Active, QIcon::Off);
        icon.addPixmap(overPicture, QIcon::Active, QIcon::On);
    }
    button->SetIcon(icon);

    if (action != nullptr) {
        // setDefaultAction copies the action's icon onto the button, so the action has to carry
        // the element's pictures or they would be replaced.
        const bool hasPictures = !image.isNull() || !active.isNull() || !over.isNull();
        if (hasPictures) action->setIcon(icon);
        button->setDefaultAction(action);
        // Without pictures of its own the button shows the action's icon, also after the mouse leaves.
        if (!hasPictures) button->SetIcon(action->icon());
        ZUL_RecordActionWidget(actionName, button);
    }
    // Comes after ApplyCommonAttributes so that fixed sizes count: fixedwidth 24 and fixedheight
    // 20 give a 24 by 20 icon area.
    button->setIconSize(button->size());
    const QString slot = ZUL_Attribute(element, "slot");
    // The "1" is the prefix the SLOT macro adds, so the attribute holds a full signature such as
    // open(), matched at run time.
    if (!slot.isNull() && owner != nullptr)
        QObject::connect(button, SIGNAL(clicked()), owner, QByteArray("1") + slot.toLatin1());
    return button;
}
