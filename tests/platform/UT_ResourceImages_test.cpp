/*
 * Checks the tinting and shadowing of icons in two stages. The first tests feed single colours and
 * small one-colour images to the tint and blend functions, so the expected pixels can be worked
 * out by hand. The IconLoading tests then run the same steps through a resource tree: a picture is
 * loaded, its grey levels are recoloured with the colour pair of a mode, and a shadow picture
 * chosen by size is blended over it.
 */
#include "platform/UT_ResourceImages.h"

#include "platform/GUT_ImageTones.h"
#include "tests/platform/ResourceTestRoot.h"

#include <QBuffer>
#include <QColor>

#include <gtest/gtest.h>

#include <string>

namespace {

std::uint32_t opaqueRgb(int r, int g, int b) { return qRgba(r, g, b, 255); }

QImage filled(int size, QRgb color) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

std::string png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Equal channels keep the grey exact: Qt turns (64, 64, 64) into grey 64, so the mask level in a
// test is the number passed in.
QImage greyMask(int size, int value) {
    QImage mask(size, size, QImage::Format_Grayscale8);
    mask.fill(QColor(value, value, value));
    return mask;
}

}  // namespace

TEST(UT_ResourceImages, TintColoursByMode) {
    struct Case {
        int mode;
        std::uint32_t color;
        std::uint32_t shadow;
        std::uint32_t highlight;
    };
    // In mode 0 the shadow lies half way to white, (200 + 255) / 2 = 227.5 giving 228, and the
    // highlight is half the colour. In mode 1 the shadow is that half, and the highlight channels
    // are 255 - 55 * 1.3 = 183.5 giving 183, 53.5 giving 53, and for blue -76.5, held at 0.
    const Case cases[] = {
        {0, opaqueRgb(200, 100, 0), opaqueRgb(228, 178, 128), opaqueRgb(100, 50, 0)},
        {2, opaqueRgb(200, 100, 0), opaqueRgb(166, 83, 0), opaqueRgb(212, 135, 58)},
        {1, opaqueRgb(200, 100, 0), opaqueRgb(100, 50, 0), opaqueRgb(183, 53, 0)},  // 255 - 155 * 1.3 < 0: held at 0
        {0, qRgba(200, 100, 0, 0), opaqueRgb(228, 178, 128), opaqueRgb(100, 50, 0)},  // the alpha is ignored
    };
    for (const Case& c : cases) {
        const auto colors = UT_GetTintColors(c.mode, c.color);
        ASSERT_TRUE(colors) << c.mode;
        EXPECT_EQ(colors->first, c.shadow) << c.mode;
        EXPECT_EQ(colors->second, c.highlight) << c.mode;
    }
    // An unknown mode gives an empty result, not default colours; this is why mode 7 leaves a
    // picture untinted further down.
    EXPECT_FALSE(UT_GetTintColors(3, opaqueRgb(1, 2, 3)));
    EXPECT_FALSE(UT_GetTintColors(-1, opaqueRgb(1, 2, 3)));
}

TEST(UT_ResourceImages, ColorizeMapsGreyLevelsThroughTheCurve) {
    const std::uint32_t shadow = opaqueRgb(200, 100, 0);
    const std::uint32_t highlight = opaqueRgb(240, 220, 10);
    struct Case {
        QRgb in;
        QRgb out;
    };
    // The curve runs through black, the shadow at 64, the highlight at 191 and white. In the last
    // case the smallest channel, 64, sets the level, and green's excess of 100 becomes 100 * (255
    // - 100) / (255 - 64) = 81, added to the shadow's 100.
    const Case cases[] = {
        {qRgba(0, 0, 0, 77), qRgba(0, 0, 0, 77)},         // black stays, alpha kept
        {qRgb(255, 255, 255), qRgb(255, 255, 255)},
        {qRgb(64, 64, 64), qRgb(200, 100, 0)},             // the shadow level
        {qRgb(191, 191, 191), qRgb(240, 220, 10)},         // the highlight level
        {qRgb(32, 32, 32), qRgb(100, 50, 0)},              // half way to the shadow
        {qRgb(64, 164, 64), qRgb(200, 181, 0)},            // excess 100 scaled into 255 - 100
    };
    for (const Case& c : cases) {
        QImage image = filled(2, c.in);
        GUT_TintThreeTone(image, shadow, highlight);
        EXPECT_EQ(image.pixel(1, 1), c.out) << std::hex << c.in;
    }
    QImage grey(2, 2, QImage::Format_Grayscale8);
    grey.fill(Qt::gray);
    const QImage before = grey;
    GUT_TintThreeTone(grey, shadow, highlight);  // another depth: unchanged
    EXPECT_EQ(grey, before);
}

TEST(UT_ResourceImages, ShadowMaskIsAHardLightBlend) {
    // Mask levels below the middle, 127.5, darken and those above it lighten; 127 keeps 100
    // because 100 * 127 / 127.5 = 99.6 rounds back.
    EXPECT_EQ(GUT_HardLightChannel(100, 0), 0);
    EXPECT_EQ(GUT_HardLightChannel(100, 127), 100);
    EXPECT_EQ(GUT_HardLightChannel(100, 255), 255);
    EXPECT_EQ(GUT_HardLightChannel(100, 200), 188);  // 255 - 155 * 55 / 127.5 = 188.14
    EXPECT_EQ(GUT_HardLightChannel(100, 64), 50);    // 100 * 64 / 127.5 = 50.2

    QImage image = filled(4, qRgba(100, 200, 100, 90));
    GUT_ApplyShadowMask(image, greyMask(4, 64));
    EXPECT_EQ(image.pixel(3, 3), qRgba(50, 100, 50, 90));
    QImage other = filled(4, qRgb(100, 100, 100));
    GUT_ApplyShadowMask(other, greyMask(5, 0));  // sizes differ: unchanged
    EXPECT_EQ(other.pixel(0, 0), qRgb(100, 100, 100));
}

// Icons in a resource tree with the two shadow pictures: a dark one for 24 by 24, a light
// one for 32 by 32.
class IconLoading : public ::testing::Test {
protected:
    void SetUp() override {
        root.Write("shadow24x24.png", png(greyMask(24, 0)));
        root.Write("shadow32x32.png", png(greyMask(32, 255)));
        root.Write("icons/i16.png", png(filled(16, qRgb(64, 64, 64))));
        root.Write("icons/i24.png", png(filled(24, qRgb(64, 64, 64))));
        root.Write("icons/i32.png", png(filled(32, qRgb(64, 64, 64))));
        root.Write("icons/broken.png", "not a picture");
    }
    ResourceTestRoot root;
};

TEST_F(IconLoading, TintedAndShadowedBySize) {
    const std::uint32_t orange = opaqueRgb(200, 100, 0);
    const QRgb tinted = qRgb(228, 178, 128);  // mode 0: grey 64 becomes the shadow colour
    EXPECT_EQ(UT_LoadResourceImageTinted(u"icons/i16.png", 0, orange).pixel(0, 0), tinted);
    EXPECT_EQ(UT_LoadResourceImageTintedShadowed(u"icons/i16.png", 0, orange).pixel(0, 0), tinted);  // no shadow
    // The black mask of 24 takes each channel to 0 and the white one of 32 to 255, so the pixel
    // tells which shadow was used.
    EXPECT_EQ(UT_LoadResourceImageTintedShadowed(u"icons/i24.png", 0, orange).pixel(5, 5), qRgb(0, 0, 0));
    EXPECT_EQ(UT_LoadResourceImageTintedShadowed(u"icons/i32.png", 0, orange).pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(UT_LoadResourceImageTinted(u"icons/i16.png", 7, orange).pixel(0, 0), qRgb(64, 64, 64));
}

TEST_F(IconLoading, MissingOrUnreadablePicturesGiveNullImages) {
    EXPECT_TRUE(UT_LoadResourceImage(u"icons/none.png").isNull());
    // Only the letter case differs from i16.png, so names are matched by case.
    EXPECT_TRUE(UT_LoadResourceImage(u"icons/I16.png").isNull());
    EXPECT_TRUE(UT_LoadResourceImageTintedShadowed(u"icons/broken.png", 0, 0).isNull());
    QImage null;
    UT_TintImage(null, 0, 0);
    UT_AddIconShadow(null);
    EXPECT_TRUE(null.isNull());
}
