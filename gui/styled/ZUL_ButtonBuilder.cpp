/*
 * Builds a button from a layout element in layers: common attributes and style first, then what a
 * named action supplies, then the element's own image or caption, which replace the action's.
 * Clicks are connected last to the action and the owner's slot, where given. File names are
 * resolved against the base folder in force during the build.
 */
#include "gui/styled/ZUL_ButtonBuilder.h"

#include "gui/styled/ZUL_BaseFolder.h"
#include "gui/styled/ZUL_Localizer.h"
#include "gui/styled/ZUL_NamedActions.h"
#include "gui/styled/ZUL_SVGButton.h"

#include <QtGui/QAction>

namespace {

// The button shows the picture in place of its caption's picture; a null picture shows none.
void showPicture(ZUL_Button* button, const QPixmap& picture) {
    button->setIcon(QIcon(picture));
    // Qt would otherwise scale a larger picture down to the style's default icon size.
    if (!picture.isNull()) button->setIconSize(picture.size());
}

QPixmap loadPicture(const QString& fileName) {
    return fileName.isEmpty() ? QPixmap() : QPixmap(ZUL_ResolveFileName(fileName));
}

}  // namespace

QWidget* ZUL_ButtonBuilder::CreateWidget(const QDomNode&, const QDomElement& element, QWidget* owner,
                                         QWidget* container, const QString& name, ZUL_Style* style) {
    const QString actionName = ZUL_Attribute(element, "action");
    QAction* action = ZUL_FindNamedAction(actionName);
    const QString text = ZUL_Localizer::Instance()->LocalizeText(ZUL_Attribute(element, "text"));
    const QString image = ZUL_Localizer::Instance()->LocalizeFileName(ZUL_Attribute(element, "image"));
    // An unknown action name counts as no action, so a button with a text or an image is still
    // built.
    if (text.isNull() && image.isNull() && action == nullptr) return nullptr;

    ZUL_Button* button = element.attribute(QStringLiteral("svg")) == QLatin1String("1")
                             ? new ZUL_SVGButton(container, name)
                             : new ZUL_Button(container, name);
    ApplyCommonAttributes(button, element);
    ApplyStyle(button, style);
    const bool checkable = ZUL_IsTrue(element, "toggle") || (action != nullptr && action->isCheckable());
    button->setCheckable(checkable);
    button->setAutoRepeat(ZUL_IsTrue(element, "autorepeat"));

    if (action != nullptr) {
        ZUL_RecordActionWidget(actionName, button);
        button->setIcon(action->icon());
        if (!button->icon().isNull()) {
            // The button's size at this moment fixes the size at which the action's icon is
            // rendered.
            const QSize size = button->size();
            const QPixmap normal = button->icon().pixmap(size, QIcon::Normal, QIcon::Off);
            showPicture(button, normal);
            button->SetNormalPicture(normal);
            button->SetOnPicture(action->icon().pixmap(size, QIcon::Active, QIcon::On));
        } else {
            // The ampersands that mark mnemonics in menu texts are dropped from the caption.
            button->setText(action->text().remove(QLatin1Char('&')));
        }
        QObject::connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
    }

    QPixmap picture;
    if (!image.isNull()) {
        // A file that can't be loaded gives a null picture: the icon from the action is cleared
        // here, and the caption below takes its place if there is a text.
        picture = loadPicture(image);
        button->SetNormalPicture(picture);
        const QString active = ZUL_Attribute(element, "active");
        if (checkable && !active.isNull()) {
            button->SetOnPicture(loadPicture(active));
            QObject::connect(button, &QAbstractButton::toggled, button, &ZUL_Button::toggled);
        }
        const QString over = ZUL_Attribute(element, "over");
        if (!over.isNull()) button->SetOverPicture(loadPicture(over));
        showPicture(button, picture);
        button->setText(QString());
    }
    // Text is skipped only when the element's own image loaded; next to an action's icon it is
    // still shown.
    if (picture.isNull() && !text.isNull()) {
        ApplyFontAttributes(button, element);
        button->setText(text);
    }
    const QString slot = ZUL_Attribute(element, "slot");
    // The attribute must hold a full signature with parentheses, and the "1" in front gives it the
    // form the SLOT macro produces. With an action as well, the action's connection was made first
    // and so runs first.
    if (!slot.isNull() && owner != nullptr)
        QObject::connect(button, SIGNAL(clicked()), owner, QByteArray("1") + slot.toLatin1());
    return button;
}
