/*
 * Checks the small preview pictures that a shared texture image makes of itself. An image of one
 * colour goes in, and a pixel of the 64-pixel swatch is compared with the same colour blended over
 * white in whole numbers. The swatches are built on demand, kept for later calls and dropped
 * together.
 */
#include "color/CM_ShareTextureData.h"

#include "bitmap/BM_PixelMap.h"

#include "tests/bitmap/BitmapCacheFixture.h"

#include <QtGui/QImage>
#include <QtGui/QPixmap>

#include <gtest/gtest.h>

namespace {

using SwatchTest = BitmapCacheFixture;

// A 2 x 2 image of one RGBA colour.
std::unique_ptr<BM_UncompressedBitmap> plainImage(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    auto map = std::make_unique<BM_PixelMap<BM_PixelRgba32>>(2, 2);
    const std::uint8_t pixel[4] = {r, g, b, a};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) map->SetPixelBytes(x, y, pixel);
    return map;
}

// Each channel c over white: trunc(c * A / 255) + trunc(255 * (255 - A) / 255).
int overWhite(int c, int a) { return c * a / 255 + 255 * (255 - a) / 255; }

}  // namespace

TEST_F(SwatchTest, SwatchesLayTheImageOverWhite) {
    struct Case {
        std::uint8_t r, g, b, a;
    };
    // Alpha 255 leaves the colour as it is and alpha 0 gives white. With alpha 128, red is 200 *
    // 128 / 255 = 100 plus 127, so 227.
    for (const Case c : {Case{200, 100, 50, 255}, Case{200, 100, 50, 0}, Case{200, 100, 50, 128}}) {
        CM_ShareTextureData image(plainImage(c.r, c.g, c.b, c.a));
        const PL_PixmapRef large = image.GetSwatch64();
        ASSERT_TRUE(large.IsSet());
        EXPECT_EQ(large.GetPixmap()->width(), 64);
        const QImage pixels = large.GetPixmap()->toImage();
        // The image has one colour, so any point inside the swatch would do.
        const QColor seen = pixels.pixelColor(40, 17);
        EXPECT_EQ(seen.red(), overWhite(c.r, c.a));
        EXPECT_EQ(seen.green(), overWhite(c.g, c.a));
        EXPECT_EQ(seen.blue(), overWhite(c.b, c.a));
        EXPECT_EQ(seen.alpha(), 255);
    }
}

TEST_F(SwatchTest, AskingForTheLargeSwatchBuildsBothAndClearingDropsThem) {
    CM_ShareTextureData image(plainImage(1, 2, 3, 255));
    const PL_PixmapRef large = image.GetSwatch64();
    const PL_PixmapRef small = image.GetSwatch32();
    ASSERT_TRUE(small.IsSet());
    EXPECT_EQ(small.GetPixmap()->width(), 32);
    EXPECT_EQ(image.GetSwatch64(), large);  // built once, then shared
    image.ClearSwatches();
    // The old swatch is still held here, so its address cannot be used again for the new one.
    EXPECT_NE(image.GetSwatch64(), large);
}

TEST_F(SwatchTest, AnImageWithoutPixelsHasNoSwatches) {
    CM_ShareTextureData image;
    EXPECT_FALSE(image.GetSwatch32().IsSet());
    EXPECT_FALSE(image.GetSwatch64().IsSet());
}
