/*
 * Checks how icons, cursors and style sheets are loaded from a resource folder, mostly with
 * one-colour squares that the fixture paints at chosen sizes. The preferred icon size is fixed at
 * 48, which decides whether a .small picture is looked for, so the sizes in a test are part of
 * what it checks. A test writes its pictures, calls a loader and compares the sizes or pixels the
 * icon offers. The last tests pass text with image tags through the style sheet functions.
 */
#include "gui/GUT_IconLoaders.h"

#include "platform/PR_PrefsGUI.h"
#include "platform/UT_QtString.h"
#include "platform/UT_StringUtils.h"
#include "platform/UT_ResourceFolders.h"
#include "tests/platform/ResourceTestRoot.h"

#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtGui/QPixmap>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr std::uint32_t kGrey = 0xFFC0C0C0;

// A program folder of its own with the preferred icon size 48 and the built-in theme.
class IconLoaders : public ::testing::Test {
protected:
    IconLoaders() {
        // Reset here and again in the destructor, so the size is set on a fresh instance and 48
        // does not carry over into other tests.
        PR_PrefsGUI::ResetInstance();
        PR_PrefsGUI::Instance().SetIconSize(48);
        // The shadow masks are copied from the program's resources, since the fixture's own folder
        // starts without them and the checked look of checkable icons is drawn with them.
        const std::filesystem::path shipped =
            (std::filesystem::path(PV_TEST_DATA_DIR) / "../../../resources/Resources").lexically_normal();
        for (const char* mask : {"shadow24x24.png", "shadow32x32.png"})
            root.Write(mask, ReadBytes(shipped / mask));
    }
    ~IconLoaders() override { PR_PrefsGUI::ResetInstance(); }

    // One opaque colour all over, so a tint or shadow shows up as a difference from it. A failed
    // assertion leaves this function, not the calling test.
    void Picture(const std::string& name, int size, QColor colour = QColor(200, 100, 50)) const {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(colour);
        const std::filesystem::path path = root.Folder().Path() / "Resources" / name;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(image.save(QString::fromStdString(path.string())));
    }
    // A file that cannot be opened gives an empty string instead of an error.
    static std::string ReadBytes(const std::filesystem::path& file) {
        QFile in(QString::fromStdString(file.string()));
        return in.open(QIODevice::ReadOnly) ? in.readAll().toStdString() : std::string();
    }
    // The ratio 1.0 keeps the result at the size asked for on screens of any density. QImage's
    // comparison also looks at the format, so all results are brought to the same one.
    static QImage Shown(const QIcon& icon, int size, QIcon::Mode mode, QIcon::State state) {
        return icon.pixmap(QSize(size, size), 1.0, mode, state).toImage().convertToFormat(QImage::Format_ARGB32);
    }
    [[nodiscard]] QString ResourcePath(const char* name) const {
        return UT_QStringFromWString(root.Resources() + u"/" + UT_WStringFromCString(name));
    }

    ResourceTestRoot root;
};

TEST_F(IconLoaders, APictureOfThePreferredSizeTakesItsSmallVariant) {
    Picture("cut.png", 48);
    Picture("cut.small.png", 24);
    Picture("wide.png", 32);
    Picture("wide.small.png", 16);  // never looked for: 32 is not the preferred size
    const QIcon cut = GUT_LoadIcon(u"cut.png", kGrey);
    // The comparison includes the order: the full size first, then the small variant.
    EXPECT_EQ(cut.availableSizes(), (QList<QSize>{QSize(48, 48), QSize(24, 24)}));
    const QIcon wide = GUT_LoadIcon(u"wide.png", kGrey);
    EXPECT_EQ(wide.availableSizes(), (QList<QSize>{QSize(32, 32)}));
    EXPECT_TRUE(GUT_LoadIcon(u"no-such-picture.png", kGrey).isNull());
}

// The mark goes before a dot of the file name only; in v1.2/save the dot belongs to the folder, so
// the mark goes at the end.
TEST_F(IconLoaders, SmallNamesPutTheMarkBeforeTheLastDot) {
    EXPECT_EQ(GUT_SmallPictureName(u"save.png"), u"save.small.png");
    EXPECT_EQ(GUT_SmallPictureName(u"icons/v1.2/save.png"), u"icons/v1.2/save.small.png");
    EXPECT_EQ(GUT_SmallPictureName(u"v1.2/save"), u"v1.2/save.small");
}

TEST_F(IconLoaders, TheNormalModeIsTintedEvenForWhiteOrBlackButtons) {
    Picture("mark.png", 24);
    // White and black are the ends of the range, and even there the Normal look must differ from
    // the Active one, which shows the picture untouched.
    for (const std::uint32_t colour : {0xFFFFFFFFu, 0xFF000000u, kGrey}) {
        const QIcon icon = GUT_LoadIcon(u"mark.png", colour);
        EXPECT_NE(Shown(icon, 24, QIcon::Normal, QIcon::Off), Shown(icon, 24, QIcon::Active, QIcon::Off)) << colour;
        QImage plain(24, 24, QImage::Format_ARGB32);
        // The colour Picture uses by default, so the Active look must equal the picture as
        // written.
        plain.fill(QColor(200, 100, 50));
        EXPECT_EQ(Shown(icon, 24, QIcon::Active, QIcon::Off), plain);
    }
}

TEST_F(IconLoaders, ACheckableIconShadowsItsCheckedLookAt24And32PixelsOnly) {
    Picture("small.png", 24);
    Picture("large.png", 32);
    Picture("odd.png", 40);
    for (const auto& [name, size, shadowed] : {std::tuple{u"small.png", 24, true}, std::tuple{u"large.png", 32, true},
                                               std::tuple{u"odd.png", 40, false}}) {
        const QIcon icon = GUT_LoadCheckableIcon(name, kGrey);
        ASSERT_FALSE(icon.isNull());
        // Both images use the same mode, so a tint cannot cause the difference and only the shadow
        // can. At 40 pixels there is no mask, and checked and unchecked look alike.
        const bool differs = Shown(icon, size, QIcon::Active, QIcon::On) != Shown(icon, size, QIcon::Active, QIcon::Off);
        EXPECT_EQ(differs, shadowed) << size;
    }
}

TEST_F(IconLoaders, AToggleIconNeedsBothPictures) {
    Picture("lock.png", 48);
    Picture("lock.small.png", 24);
    Picture("unlock.png", 48, QColor(20, 180, 20));
    const QIcon toggle = GUT_LoadToggleIcon(u"lock.png", u"unlock.png", kGrey);
    // Each picture looks for its own small variant: lock has one and offers 48 and 24, unlock has
    // none and offers 48 alone.
    EXPECT_EQ(toggle.availableSizes(QIcon::Active, QIcon::Off), (QList<QSize>{QSize(48, 48), QSize(24, 24)}));
    EXPECT_EQ(toggle.availableSizes(QIcon::Active, QIcon::On), (QList<QSize>{QSize(48, 48)}));
    EXPECT_EQ(Shown(toggle, 48, QIcon::Active, QIcon::On).pixelColor(5, 5), QColor(20, 180, 20));
    // If either picture is missing the whole icon is null, so no icon appears with just one of its
    // two states.
    EXPECT_TRUE(GUT_LoadToggleIcon(u"lock.png", u"missing.png", kGrey).isNull());
    EXPECT_TRUE(GUT_LoadToggleIcon(u"missing.png", u"unlock.png", kGrey).isNull());
}

// The test needs an icon theme on the machine. The theme is asked for the preferred size of 48 and
// for the small size of 24, with no .small file involved.
TEST_F(IconLoaders, APictureTheFolderLacksComesFromTheIconThemeAtBothSizes) {
    const QIcon icon = GUT_LoadIcon(u"edit-cut.png", kGrey);
    ASSERT_FALSE(icon.isNull()) << "no free icon theme with edit-cut is installed";
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(48, 48), QSize(24, 24)}));
    EXPECT_TRUE(GUT_LoadIconPicture(u"no-such-freedesktop-name.png").isNull());
}

TEST_F(IconLoaders, CursorsComeFromTheCursorFolderWithTheirHotSpot) {
    Picture("cursors/win32/pick_col.png", 32);
    const QCursor cursor = GUT_LoadCursor(u"pick_col.png", 7, 23);
    EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32));
    EXPECT_EQ(cursor.hotSpot(), QPoint(7, 23));
    // A missing picture still gives a cursor, but one without a pixmap.
    EXPECT_TRUE(GUT_LoadCursor(u"missing.png", 1, 1).pixmap().isNull());
}

TEST_F(IconLoaders, ImageTagsBecomeResourcePathsAndTheRestStays) {
    Picture("x.png", 8);
    Picture("y.png", 8);
    const QString x = ResourcePath("x.png");
    const QString y = ResourcePath("y.png");
    EXPECT_EQ(GUT_ExpandStyleSheetImages(QStringLiteral("a { image: url(<image>x.png</image>); }\nb <image>y.png</image>")),
              QStringLiteral("a { image: url(") + x + QStringLiteral("); }\nb ") + y);
    EXPECT_EQ(GUT_ExpandStyleSheetImages(QStringLiteral("<image>x.png</image><image>y.png</image>")), x + y);
    // Names no resource has stay as they are; a shorter text must not hide the next tag.
    EXPECT_EQ(GUT_ExpandStyleSheetImages(QStringLiteral("<image>a</image><image>b</image>!")), QStringLiteral("ab!"));
    // A tag that is never closed stays as text, while the complete tag before it is replaced.
    EXPECT_EQ(GUT_ExpandStyleSheetImages(QStringLiteral("<image>x.png</image> <image>y.png")),
              x + QStringLiteral(" <image>y.png"));
    // An end tag ahead of the start tag does not make a pair.
    EXPECT_EQ(GUT_ExpandStyleSheetImages(QStringLiteral("</image> plain <image>")), QStringLiteral("</image> plain <image>"));
}

TEST_F(IconLoaders, TheStyleSheetIsLatin1UpToTheFirstZeroByte) {
    EXPECT_EQ(GUT_LoadStyleSheet(), QString());  // no file
    const char bytes[] = "A\xe9 <image>x.png</image>\0tail";
    // sizeof also counts the literal's closing zero, hence the minus one. The length has to be
    // passed: built from the pointer alone, the string would stop at the inner zero and the tail
    // would never reach the file.
    root.Write("Styles/qstyle.qss", std::string(bytes, sizeof bytes - 1));
    Picture("x.png", 8);
    // The first call above ran before the sheet and the picture existed, so what was cached about
    // the folder is dropped.
    UT_ResetResourceFolderCaches();
    EXPECT_EQ(GUT_LoadStyleSheet(), QStringLiteral("A\u00e9 ") + ResourcePath("x.png"));
}

}  // namespace
