/*
 * Checks the off-screen pixel world: its formats, filling, resizing, wrapping of a QImage, and the
 * process's notion of a current world. Pixels are examined both as raw row bytes, using the
 * positions from GetPixelLayout, and through the image. Lock and QT_PortSaver change the current
 * world and must put the former one back in reverse order. Invalid input is reported as a
 * QT_Exception, whose code the tests compare.
 */
#include "platform/QT_DummyGWorld.h"
#include "platform/QT_GWorld.h"
#include "platform/QT_PortSaver.h"

#include "platform/QT_Exception.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// The order is top, left, bottom, right: 27 - 20 = 7 and 14 - 10 = 4.
const QT_Rect kRect{10, 20, 14, 27};  // 7 wide, 4 high, origin (20, 10)

// Runs the callable and returns the code it threw, or 0 if it threw nothing. Other exception types
// pass through.
std::int32_t codeOf(auto&& make) {
    try {
        make();
    } catch (const QT_Exception& error) {
        return error.GetCode();
    }
    return 0;
}

}  // namespace

TEST(QT_GWorld, PixelLayoutsFollowTheFormatTable) {
    struct Case {
        std::uint32_t format;
        int bytes, red, green, blue, alpha, bits;
    };
    const Case cases[] = {
        {24, 3, 0, 1, 2, 3, 24},
        {QT_GWorld::kFormatRGBA, 4, 0, 1, 2, 3, 32},
        {32, 4, 1, 2, 3, 0, 32},
        {0, 4, 1, 2, 3, 0, 32},  // 0 is 32
        {QT_GWorld::kFormat24BG, 3, 2, 1, 0, 3, 24},
        {QT_GWorld::kFormatBGRA, 4, 2, 1, 0, 3, 32},
        {QT_GWorld::kFormatABGR, 4, 3, 2, 1, 0, 32},
        {16, 4, -7, -7, -7, -7, 16},  // no table: four bytes, positions unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        QT_GWorld world(kRect, c.format, 0);
        // The -7 marks positions that GetPixelLayout did not write, as expected for format 16.
        int bytes = 0, red = -7, green = -7, blue = -7, alpha = -7;
        world.GetPixelLayout(bytes, red, green, blue, alpha);
        EXPECT_EQ((std::array{bytes, red, green, blue, alpha}), (std::array{c.bytes, c.red, c.green, c.blue, c.alpha}));
        EXPECT_EQ(world.GetPixelSize(), c.bits);
        EXPECT_EQ(world.GetBounds(), kRect);
    }
}

TEST(QT_GWorld, FillPutsEachChannelInItsByte) {
    for (const std::uint32_t format : {24u, 32u, QT_GWorld::kFormatRGBA, QT_GWorld::kFormat24BG, QT_GWorld::kFormatBGRA,
                                       QT_GWorld::kFormatABGR}) {
        SCOPED_TRACE(format);
        QT_GWorld world(kRect, format, 0);
        world.Fill(0x11, 0x22, 0x33);
        int bytes = 0, red = 0, green = 0, blue = 0, alpha = 0;
        world.GetPixelLayout(bytes, red, green, blue, alpha);
        // The first and last of the four rows, each at its seventh and last pixel; with 3 bytes
        // per pixel that is offset 18.
        for (const int row : {0, 3}) {
            const std::uint8_t* last = world.GetRowAddress(row) + 6 * bytes;
            EXPECT_EQ(last[red], 0x11);
            EXPECT_EQ(last[green], 0x22);
            EXPECT_EQ(last[blue], 0x33);
            // In the three-byte formats the alpha position is 3, which lies outside the pixel and
            // must not be read.
            if (bytes == 4) {
                EXPECT_EQ(last[alpha], 0xFF);
            }
        }
        EXPECT_EQ(world.GetRowAddress(4), nullptr);
        EXPECT_EQ(world.GetRowAddress(-1), nullptr);
    }
}

TEST(QT_GWorld, StartsInTheBackgroundColourAndLeavesTheCurrentWorldAlone) {
    QT_GWorld outer(kRect, 24, 0);
    // Makes outer current, so the check below can show that constructing and filling another world
    // does not disturb it.
    const QT_PortSaver saver(&outer);
    // Colour components have 16 bits and the pixel takes the upper 8: 0x8000 becomes 0x80.
    const QT_GWorld world(kRect, 24, 0, QT_RGBColor{0xFFFF, 0x8000, 0x0000});
    EXPECT_EQ(QT_GetCurrentWorld(), &outer);
    EXPECT_EQ(world.GetImage().pixel(0, 0), qRgb(0xFF, 0x80, 0x00));
    const QT_GWorld black(kRect, 24, 0);
    EXPECT_EQ(black.GetImage().pixel(6, 3), qRgb(0, 0, 0));
}

TEST(QT_GWorld, BadRectanglesAndFormatsThrowTheirCodes) {
    // Zero height; the next rectangle ends above its own top, 4 against 5. Both give -50, while an
    // unknown format gives -157.
    EXPECT_EQ(codeOf([] { const QT_GWorld world(QT_Rect{0, 0, 0, 5}, 32, 0); }), -50);
    EXPECT_EQ(codeOf([] { const QT_GWorld world(QT_Rect{5, 5, 4, 9}, 32, 0); }), -50);
    EXPECT_EQ(codeOf([] { const QT_GWorld world(kRect, 8, 0); }), -157);
    // The braces matter: with parentheses this would declare a function instead of creating a
    // world.
    EXPECT_EQ(codeOf([] { const QT_GWorld world{QImage()}; }), -50);
}

TEST(QT_GWorld, UpdateKeepsTheSharedPixelsAndReportsAReallocation) {
    QT_GWorld world(QT_Rect{0, 0, 4, 4}, 24, 0);
    world.Fill(1, 2, 3);
    EXPECT_EQ(world.Update(QT_Rect{5, 5, 9, 9}, 24, 0), 0);  // same size: the origin moves only
    EXPECT_EQ(world.GetBounds(), (QT_Rect{5, 5, 9, 9}));
    // 6 high and 8 wide, hence QSize(8, 6) below. Pixel (3, 3) lies in the old 4 by 4 area and
    // keeps its colour, while (5, 5) is new and black.
    EXPECT_EQ(world.Update(QT_Rect{0, 0, 6, 8}, 24, 0), QT_GWorld::kPixelsReallocated);
    EXPECT_EQ(world.GetImage().size(), QSize(8, 6));
    EXPECT_EQ(world.GetImage().pixel(3, 3), qRgb(1, 2, 3));
    EXPECT_EQ(world.GetImage().pixel(5, 5), qRgb(0, 0, 0));
    EXPECT_EQ(codeOf([&] { world.Update(QT_Rect{0, 0, 6, 8}, 12345, 0); }), -157);
    EXPECT_EQ(world.GetImage().size(), QSize(8, 6));  // a refused update changes nothing
}

TEST(QT_GWorld, LockMakesTheWorldCurrentUntilUnlock) {
    QT_GWorld first(kRect, 32, 0);
    QT_GWorld second(kRect, 32, 0);
    // Precondition: a world left current by another test would spoil the checks for nullptr below.
    ASSERT_EQ(QT_GetCurrentWorld(), nullptr);
    {
        const QT_PortSaver saver(&first);
        // Lock remembers the world current at that moment, here first, and Unlock returns to it.
        // The end of the block then restores nullptr.
        ASSERT_TRUE(second.Lock());
        EXPECT_EQ(QT_GetCurrentWorld(), &second);
        second.Unlock();
        EXPECT_EQ(QT_GetCurrentWorld(), &first);
    }
    EXPECT_EQ(QT_GetCurrentWorld(), nullptr);
    {
        // Current and locked from construction until the end of the block, with an image of a
        // single pixel.
        const QT_DummyGWorld dummy;
        EXPECT_EQ(QT_GetCurrentWorld(), &dummy);
        EXPECT_TRUE(dummy.IsLocked());
        EXPECT_EQ(dummy.GetImage().size(), QSize(1, 1));
    }
    EXPECT_EQ(QT_GetCurrentWorld(), nullptr);
}

TEST(QT_GWorld, WrapsAnImageWithItsFormatAndSize) {
    QImage image(5, 3, QImage::Format_RGB888);
    image.fill(qRgb(9, 8, 7));
    QT_GWorld world(image);
    EXPECT_EQ(world.GetPixelFormat(), 24u);
    EXPECT_EQ(world.GetBounds(), (QT_Rect{0, 0, 3, 5}));
    // RGB888 keeps red first, so the first byte of the last row is the 9 of the fill colour.
    EXPECT_EQ(world.GetRowAddress(2)[0], 9);
    // A greyscale image has no matching pixel format here and is converted to the four-byte BGRA
    // form.
    const QImage grey(2, 2, QImage::Format_Grayscale8);
    const QT_GWorld converted(grey);
    EXPECT_EQ(converted.GetPixelFormat(), QT_GWorld::kFormatBGRA);
}
