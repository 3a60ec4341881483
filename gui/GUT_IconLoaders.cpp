#include "gui/GUT_IconLoaders.h"

#include "platform/PR_PrefsGUI.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_ResourceImages.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtGui/QPixmap>

namespace {

constexpr std::int32_t kButtonTintMode = 1;  // lightness mapped onto a ramp through the button colour
constexpr char16_t kCursorFolder[] = u"cursors/win32/";
const QString kSmallMarker = QStringLiteral(".small");
const QString kImageOpen = QStringLiteral("<image>");
const QString kImageClose = QStringLiteral("</image>");

bool HasPreferredSize(const QImage& image) {
    const std::int32_t size = PR_PrefsGUI::Instance().GetIconSize();
    return image.width() == size && image.height() == size;
}

// The free icon theme that stands in for pictures the theme folder lacks: the first of
// breeze and Adwaita that is installed, the other as fallback. Chosen once per run.
void UseFreeIconTheme() {
    static const bool chosen = [] {
        // Platforms without a desktop theme (offscreen, minimal) search no system folder.
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& folder : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                               QStringLiteral("icons"), QStandardPaths::LocateDirectory))
            if (!paths.contains(folder)) paths.append(folder);
        QIcon::setThemeSearchPaths(paths);
        const auto installed = [](const QString& theme) {
            for (const QString& root : QIcon::themeSearchPaths())
                if (QFileInfo::exists(QDir(root).filePath(theme + QStringLiteral("/index.theme")))) return true;
            return false;
        };
        const QString breeze = QStringLiteral("breeze");
        const QString adwaita = QStringLiteral("Adwaita");
        QIcon::setThemeName(installed(breeze) || !installed(adwaita) ? breeze : adwaita);
        QIcon::setFallbackThemeName(adwaita);
        return true;
    }();
    (void)chosen;
}

// The picture of a freedesktop icon name, at the preferred size (half of it for a ".small"
// name), scaled to exactly that size when the theme has it only in another one.
QImage ThemePicture(const UT_String& name) {
    QString stem = QFileInfo(UT_QStringFromWString(name)).fileName();
    const qsizetype dot = stem.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) stem.truncate(dot);
    int size = PR_PrefsGUI::Instance().GetIconSize();
    if (stem.endsWith(kSmallMarker)) {
        stem.chop(kSmallMarker.size());
        size /= 2;
    }
    if (stem.isEmpty() || size <= 0) return {};
    UseFreeIconTheme();
    const QIcon icon = QIcon::fromTheme(stem);
    if (icon.isNull()) return {};
    QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
    if (image.isNull()) return {};
    if (image.width() != size || image.height() != size)
        image = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage As32Bit(const QImage& image) {
    // Tinting and the shadow work on 32-bit pictures.
    if (image.isNull() || image.format() == QImage::Format_ARGB32) return image;
    return image.convertToFormat(QImage::Format_ARGB32);
}

// A picture and whether the icon theme gave it.
struct Picture {
    QImage image;
    bool fromTheme = false;
};

Picture LoadPicture(const UT_String& name) {
    if (name.empty()) return {};
    const QImage own = UT_LoadResourceImage(PR_PrefsGUI::Instance().GetIconFolder() + name);
    if (!own.isNull()) return {As32Bit(own), false};
    return {As32Bit(ThemePicture(name)), true};
}

// The small variant of a picture of the preferred size, from where the picture came (a
// picture of the theme folder is never paired with one of the icon theme); null for a
// picture of any other size.
QImage SmallVariant(const UT_String& name, const Picture& picture) {
    if (!HasPreferredSize(picture.image)) return {};
    const UT_String small = GUT_SmallPictureName(name);
    if (picture.fromTheme) return As32Bit(ThemePicture(small));
    return As32Bit(UT_LoadResourceImage(PR_PrefsGUI::Instance().GetIconFolder() + small));
}

QImage Shadowed(QImage image) {
    UT_AddIconShadow(image);
    return image;
}

}  // namespace

UT_String GUT_SmallPictureName(const UT_String& name) {
    const std::size_t dot = name.rfind(u'.');
    const std::size_t slash = name.find_last_of(u"/\\");
    if (dot == UT_String::npos || (slash != UT_String::npos && dot < slash)) return name + u".small";
    return name.substr(0, dot) + u".small" + name.substr(dot);
}

QImage GUT_LoadIconPicture(const UT_String& name) { return LoadPicture(name).image; }

bool GUT_AddIconPixmaps(QIcon& icon, const QImage& image, std::uint32_t buttonColor, QIcon::State state) {
    const bool preferred = HasPreferredSize(image);
    icon.addPixmap(QPixmap::fromImage(image), QIcon::Active, state);
    QImage tinted = image;
    UT_TintImage(tinted, kButtonTintMode, buttonColor);
    icon.addPixmap(QPixmap::fromImage(tinted), QIcon::Normal, state);
    return preferred;
}

QIcon GUT_LoadIcon(const UT_String& name, std::uint32_t buttonColor) {
    const Picture picture = LoadPicture(name);
    if (picture.image.isNull()) return {};
    QIcon icon;
    GUT_AddIconPixmaps(icon, picture.image, buttonColor, QIcon::Off);
    const QImage small = SmallVariant(name, picture);
    if (!small.isNull()) GUT_AddIconPixmaps(icon, small, buttonColor, QIcon::Off);
    return icon;
}

QIcon GUT_LoadCheckableIcon(const UT_String& name, std::uint32_t buttonColor) {
    const Picture picture = LoadPicture(name);
    if (picture.image.isNull()) return {};
    QIcon icon;
    GUT_AddIconPixmaps(icon, Shadowed(picture.image), buttonColor, QIcon::On);
    GUT_AddIconPixmaps(icon, picture.image, buttonColor, QIcon::Off);
    const QImage small = SmallVariant(name, picture);
    if (!small.isNull()) {
        GUT_AddIconPixmaps(icon, Shadowed(small), buttonColor, QIcon::On);
        GUT_AddIconPixmaps(icon, small, buttonColor, QIcon::Off);
    }
    return icon;
}

QIcon GUT_LoadToggleIcon(const UT_String& name, const UT_String& checkedName, std::uint32_t buttonColor) {
    const Picture picture = LoadPicture(name);
    if (picture.image.isNull()) return {};
    const Picture checked = LoadPicture(checkedName);
    if (checked.image.isNull()) return {};
    QIcon icon;
    GUT_AddIconPixmaps(icon, picture.image, buttonColor, QIcon::Off);
    GUT_AddIconPixmaps(icon, checked.image, buttonColor, QIcon::On);
    const QImage small = SmallVariant(name, picture);
    if (!small.isNull()) GUT_AddIconPixmaps(icon, small, buttonColor, QIcon::Off);
    const QImage smallChecked = SmallVariant(checkedName, checked);
    if (!smallChecked.isNull()) GUT_AddIconPixmaps(icon, smallChecked, buttonColor, QIcon::On);
    return icon;
}

QCursor GUT_LoadCursor(const UT_String& name, int hotX, int hotY) {
    return QCursor(UT_LoadResourcePixmap(kCursorFolder + name), hotX, hotY);
}

QString GUT_ExpandStyleSheetImages(QString text) {
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(kImageOpen, from);
        if (open < 0) break;
        const qsizetype nameStart = open + kImageOpen.size();
        const qsizetype close = text.indexOf(kImageClose, nameStart);
        if (close < 0) break;
        const UT_String name = UT_WStringFromQString(text.mid(nameStart, close - nameStart));
        const UT_String resolved = UT_GetResourcePath(name);
        const QString path = UT_QStringFromWString(resolved.empty() ? name : resolved);
        text.replace(open, close + kImageClose.size() - open, path);
        // Go on after the inserted path: an offset taken before the replacement would point
        // elsewhere once the tag has been replaced by a text of another length.
        from = open + path.size();
    }
    return text;
}

QString GUT_LoadStyleSheet() {
    QFile file(UT_QStringFromWString(PR_PrefsGUI::Instance().GetStyleSheetPath()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = file.readAll();
    file.close();
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0) bytes.truncate(zero);
    return GUT_ExpandStyleSheetImages(QString::fromLatin1(bytes));
}
