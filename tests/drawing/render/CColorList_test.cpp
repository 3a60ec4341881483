#include "drawing/render/CColorList.h"

#include "drawing/GR_Bitmap2Vector.h"

#include "color/CM_Color.h"
#include "color/CM_Texture.h"

#include "bitmap/BM_CacheableBitmapBuffer.h"
#include "bitmap/BM_PixelMap.h"

#include <gtest/gtest.h>

#include <memory>

TEST(ColorListTest, NumbersDistinctColoursFromOne) {
    CColorList list;
    CM_Color red(UT_UniqueId(1), UT_String(u"Red"), kGradientSolid, UT_UniqueId(70), true);
    const CM_Color blue(UT_UniqueId(1), UT_String(u"Blue"), kGradientSolid, UT_UniqueId(71), true);
    const CM_Texture grain(UT_UniqueId(1), UT_String(u"Grain"), std::make_unique<BM_PixelMap<BM_PixelBgra32>>(64, 32),
                           false, UT_UniqueId(72));
    EXPECT_EQ(list.TransformColorRecord({&red, UT_UniqueId(1)}), CM_ColorRGBA(1, 0, 0, 255));
    EXPECT_EQ(list.IndexColorOf(&blue), CM_ColorRGBA(2, 0, 0, 255));
    EXPECT_EQ(list.IndexColorOf(&red), CM_ColorRGBA(1, 0, 0, 255));
    EXPECT_EQ(list.IndexColorOf(&grain, GR_Matrix2d(2, 0, 0, 2, 0, 0)), CM_ColorRGBA(3, 0, 0, 255));
    EXPECT_EQ(list.GetColorCount(), 3);

    EXPECT_FALSE(list.GetColor(0));
    EXPECT_FALSE(list.GetColor(4));
    EXPECT_FALSE(list.GetColor(-1));
    ASSERT_TRUE(list.GetColor(2));
    EXPECT_EQ(list.GetColor(2)->GetColorId(), UT_UniqueId(71));
    EXPECT_FALSE(list.GetColor(2)->IsMapped());
    EXPECT_EQ(list.GetColor(3)->GetTextureMatrix(), GR_Matrix2d(2, 0, 0, 2, 0, 0));
    // The list and a caller share the reference.
    const UT_SharePtr<GR_Color> held = list.GetColor(1);
    EXPECT_EQ(held->GetReferenceCount(), 2);

    list.Clear();
    EXPECT_EQ(list.GetColorCount(), 0);
    EXPECT_FALSE(list.GetColor(1));
    EXPECT_EQ(held->GetReferenceCount(), 1);
    EXPECT_EQ(list.IndexColorOf(&blue), CM_ColorRGBA(1, 0, 0, 255));
}

TEST(ColorListTest, IndexColoursReadBackAsTheirNumber) {
    for (std::int32_t n : {1, 255, 256, 65535, 65536, 70000, 16777215}) {
        const CM_ColorRGBA c = CColorList::IndexColor(n);
        EXPECT_EQ(c, CM_ColorRGBA(static_cast<std::uint8_t>(n % 256), static_cast<std::uint8_t>(n / 256 % 256),
                                  static_cast<std::uint8_t>(n / 65536 % 256), 255));
        // Written into a 24-bit (blue, green, red) pixel, the memory bytes give n back.
        const std::uint32_t value = (static_cast<std::uint32_t>(c.b) << 16) | (static_cast<std::uint32_t>(c.g) << 8) | c.r;
        EXPECT_EQ(value, static_cast<std::uint32_t>(n));
    }
}

TEST(ColorListTest, VectoriserTakesSideColoursFromTheList) {
    CColorList list;
    const CM_Color ink(UT_UniqueId(1), UT_String(u"Ink"), kGradientSolid, UT_UniqueId(90), true);
    (void)list.IndexColorOf(&ink);
    BM_PixelMap<BM_Pixel1> image(10, 10);
    {
        UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
        ASSERT_TRUE(image.LockPixels(pin));
        image.GetPixelAddress(0, 0)[5 * image.GetBytesPerRow()] = 0x04;  // pixel (5, 5)
    }
    GR_Bitmap2Vector<BM_Pixel1> vectorizer(&image);
    std::vector<GR_ColoredBezierPath2d*> paths;
    vectorizer.Vectorize(paths, list);
    ASSERT_EQ(paths.size(), 1U);
    std::unique_ptr<GR_ColoredBezierPath2d> path(paths[0]);
    EXPECT_EQ(path->GetSideColor(0), nullptr);
    ASSERT_NE(path->GetSideColor(1), nullptr);
    EXPECT_EQ(path->GetSideColor(1)->GetColorId(), UT_UniqueId(90));
}
