#include "gui/GUT_IconLoaders.h"

#include "platform/UT_ResourceImages.h"

#include <QtGui/QImage>
#include <QtGui/QPixmap>

namespace {

constexpr std::int32_t kButtonTintMode = 1;  // lightness mapped onto a ramp through the button colour

void addPictures(QIcon& icon, const QImage& image, std::uint32_t buttonColor, QIcon::State state) {
    icon.addPixmap(QPixmap::fromImage(image), QIcon::Active, state);
    QImage tinted = image;
    UT_TintImage(tinted, kButtonTintMode, buttonColor);
    icon.addPixmap(QPixmap::fromImage(tinted), QIcon::Normal, state);
}

}  // namespace

QIcon GUT_LoadIcon(const UT_String& name, std::uint32_t buttonColor) {
    const QImage image = UT_LoadResourceImage(name);
    if (image.isNull()) return {};
    QIcon icon;
    addPictures(icon, image, buttonColor, QIcon::Off);
    return icon;
}

QIcon GUT_LoadCheckableIcon(const UT_String& name, std::uint32_t buttonColor) {
    const QImage image = UT_LoadResourceImage(name);
    if (image.isNull()) return {};
    QImage shadowed = image;
    UT_AddIconShadow(shadowed);
    QIcon icon;
    addPictures(icon, shadowed, buttonColor, QIcon::On);
    addPictures(icon, image, buttonColor, QIcon::Off);
    return icon;
}

QIcon GUT_LoadToggleIcon(const UT_String& name, const UT_String& checkedName, std::uint32_t buttonColor) {
    const QImage image = UT_LoadResourceImage(name);
    if (image.isNull()) return {};
    const QImage checked = UT_LoadResourceImage(checkedName);
    if (checked.isNull()) return {};
    QIcon icon;
    addPictures(icon, image, buttonColor, QIcon::Off);
    addPictures(icon, checked, buttonColor, QIcon::On);
    return icon;
}
