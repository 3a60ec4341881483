/*
 * Checks the image recolouring functions pixel by pixel against values worked out by hand. Small
 * images go through tinting, shadow masking and recolouring to a reference, and the results are
 * compared exactly, alpha included. The last tests cover input that has to come back unchanged.
 */
#include "platform/GUT_ImageTones.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

constexpr std::uint32_t rgb(int r, int g, int b) { return qRgb(r, g, b); }

// A 3 by 1 image: the first pixel is the reference of the recolouring, the others the probes.
QImage row(QRgb first, QRgb second = qRgb(0, 0, 0), QRgb third = qRgb(255, 255, 255)) {
    // This format keeps colour unmultiplied by alpha, so a pixel with alpha 33 reads back with its
    // exact colour.
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, first);
    image.setPixel(1, 0, second);
    image.setPixel(2, 0, third);
    return image;
}

// Runs the operation on a whole row but reports only the first pixel; the other two are the
// default black and white.
QRgb tinted(const std::function<void(QImage&)>& operation, QRgb pixel) {
    QImage image = row(pixel);
    operation(image);
    return image.pixel(0, 0);
}

}  // namespace

TEST(GUT_ImageTones, ToneMappingTable) {
    // A is (64, 0, 0) and B is (255, 128, 0). The expected values treat each channel by itself: in
    // the two-tone case pure red takes B's 255 for red and A's 0 for green. Mid grey gives 64 +
    // 191 * 128 / 255 = 159.9 for red, rounded to 160, and 128 * 128 / 255 = 64.25 for green,
    // rounded to 64.
    const auto three = [](QImage& image) { GUT_TintThreeTone(image, rgb(64, 0, 0), rgb(255, 128, 0)); };
    const auto two = [](QImage& image) { GUT_TintTwoTone(image, rgb(64, 0, 0), rgb(255, 128, 0)); };
    struct Case {
        const char* what;
        std::function<void(QImage&)> operation;
        QRgb in;
        QRgb out;
    };
    const Case cases[] = {
        {"three: the dark level gives A", three, qRgb(64, 64, 64), qRgb(64, 0, 0)},
        {"three: the light level gives B", three, qRgb(191, 191, 191), qRgb(255, 128, 0)},
        {"three: black stays", three, qRgb(0, 0, 0), qRgb(0, 0, 0)},
        {"three: white stays", three, qRgb(255, 255, 255), qRgb(255, 255, 255)},
        {"three: pure red stays red", three, qRgb(255, 0, 0), qRgb(255, 0, 0)},
        {"three: alpha kept", three, qRgba(64, 64, 64, 33), qRgba(64, 0, 0, 33)},
        {"two: black gives A", two, qRgb(0, 0, 0), qRgb(64, 0, 0)},
        {"two: white gives B", two, qRgb(255, 255, 255), qRgb(255, 128, 0)},
        {"two: mid grey, step rounded", two, qRgb(128, 128, 128), qRgb(160, 64, 0)},  // 64 + 95.9, 64.25
        {"two: pure red keeps full red", two, qRgb(255, 0, 0), qRgb(255, 0, 0)},
        {"two: alpha kept", two, qRgba(0, 0, 0, 7), qRgba(64, 0, 0, 7)},
    };
    for (const Case& c : cases) EXPECT_EQ(tinted(c.operation, c.in), c.out) << c.what;
}

TEST(GUT_ImageTones, HardLightEnds) {
    // At the ends of the second argument the base no longer matters: 0 gives 0 and 255 gives 255.
    for (int base : {0, 1, 100, 254, 255}) {
        EXPECT_EQ(GUT_HardLightChannel(static_cast<std::uint8_t>(base), 0), 0) << base;
        EXPECT_EQ(GUT_HardLightChannel(static_cast<std::uint8_t>(base), 255), 255) << base;
    }
    QImage image = row(qRgba(10, 20, 30, 40));
    // Qt shares the pixels until one of the images is written to, so this copy keeps the old
    // state.
    const QImage before = image;
    QImage mask(4, 1, QImage::Format_Grayscale8);  // another width
    mask.fill(0);
    // A mask of zeros would blacken the pixels if it were applied, so an unchanged image shows
    // that the mismatched width was refused.
    GUT_ApplyShadowMask(image, mask);
    EXPECT_EQ(image, before);
    QImage fitting(3, 1, QImage::Format_Grayscale8);
    fitting.fill(255);
    GUT_ApplyShadowMask(image, fitting);
    EXPECT_EQ(image.pixel(0, 0), qRgba(255, 255, 255, 40));
}

TEST(GUT_ImageTones, ColorizeToReferenceMovesThePixelAtTheOrigin) {
    // Level 100 below the target's 116: the reference becomes 0.6 of the target.
    QImage darker = row(qRgb(100, 100, 100), qRgba(200, 50, 255, 9));
    // The level is the channel average: (200 + 100 + 50) / 3 gives 116. The reference channels go
    // from 100 to 120, 60 and 30. Other pixels follow per channel: a value below the reference
    // scales towards 0, so green 50 becomes 50 * 60 / 100 = 30, and one above it scales towards
    // 255.
    GUT_ColorizeToReference(darker, rgb(200, 100, 50));
    EXPECT_EQ(darker.pixel(0, 0), qRgb(120, 60, 30));
    EXPECT_EQ(darker.pixel(1, 0), qRgba(207, 30, 255, 9));  // 255 - 55 * 135 / 155 = 207.1
    EXPECT_EQ(darker.pixel(2, 0), qRgb(255, 255, 255));
    // Level 200 above the target's 50: the reference becomes 255 - 0.6 (255 - target).
    QImage lighter = row(qRgb(200, 200, 200), qRgb(0, 0, 0));
    // Red becomes 255 - 0.6 * 155 = 162, green 255 - 0.6 * 205 = 132 and blue 255 - 0.6 * 255 =
    // 102. Black stays, since scaling 0 gives 0.
    GUT_ColorizeToReference(lighter, rgb(100, 50, 0));
    EXPECT_EQ(lighter.pixel(0, 0), qRgb(162, 132, 102));
    EXPECT_EQ(lighter.pixel(1, 0), qRgb(0, 0, 0));
}

TEST(GUT_ImageTones, ColorizeToReferenceLeavesWhatWouldDivideByZero) {
    struct Case {
        const char* what;
        QRgb reference;
        std::uint32_t target;
    };
    const Case unchanged[] = {
        {"black target", qRgb(100, 100, 100), rgb(0, 0, 0)},
        {"white target", qRgb(100, 100, 100), rgb(255, 255, 255)},
        {"black reference", qRgb(0, 0, 0), rgb(200, 100, 50)},
        {"white reference", qRgb(255, 255, 255), rgb(200, 100, 50)},
    };
    // Values below the reference are divided by it and values above by 255 minus it, so a
    // reference of 0 or 255 leaves one of the two divisors at zero.
    for (const Case& c : unchanged) {
        QImage image = row(c.reference, qRgb(90, 120, 150));
        const QImage before = image;
        GUT_ColorizeToReference(image, c.target);
        EXPECT_EQ(image, before) << c.what;
    }
    // A reference channel of 0 keeps that channel; the others move.
    QImage image = row(qRgb(0, 150, 150), qRgb(77, 20, 20));
    // Only red has a zero reference here, so one channel is skipped without giving up the whole
    // image.
    GUT_ColorizeToReference(image, rgb(200, 100, 50));
    EXPECT_EQ(qRed(image.pixel(1, 0)), 77);
    EXPECT_NE(qGreen(image.pixel(1, 0)), 20);
}

TEST(GUT_ImageTones, NullImagesAndOtherDepthsStayUntouched) {
    const std::function<void(QImage&)> operations[] = {
        [](QImage& i) { GUT_TintThreeTone(i, rgb(64, 0, 0), rgb(255, 128, 0)); },
        [](QImage& i) { GUT_TintTwoTone(i, rgb(64, 0, 0), rgb(255, 128, 0)); },
        [](QImage& i) { GUT_ColorizeToReference(i, rgb(200, 100, 50)); },
        [](QImage& i) {
            // The mask takes the image's own size, so a size mismatch cannot be the reason the
            // image stays unchanged.
            QImage mask(i.size(), QImage::Format_Grayscale8);
            mask.fill(0);
            GUT_ApplyShadowMask(i, mask);
        },
    };
    // Each operation gets a null image, an 8-bit one and a 16-bit one.
    for (std::size_t n = 0; n < std::size(operations); ++n) {
        QImage none;
        operations[n](none);
        EXPECT_TRUE(none.isNull()) << n;
        QImage grey(2, 2, QImage::Format_Grayscale8);
        grey.fill(100);
        const QImage greyBefore = grey;
        operations[n](grey);
        EXPECT_EQ(grey, greyBefore) << n;
        QImage rgb16(2, 2, QImage::Format_RGB16);
        rgb16.fill(QColor(100, 100, 100));
        const QImage rgb16Before = rgb16;
        operations[n](rgb16);
        EXPECT_EQ(rgb16, rgb16Before) << n;
    }
}
