/*
 * Checks how a GR_Color gets its colour id, texture matrix and mapped flag from each of its
 * origins: archive bytes of old and current versions, the factories, and colour objects. The
 * stream tests write into a memory file and read the same file back through a second archive.
 * Equality goes through a palette list, since the kind of colour behind an id decides whether the
 * matrix counts. Most expected matrices are spelled out as numbers, the first four being the
 * linear part and the last two the offset.
 */
#include "DrawingTestSupport.h"

#include "color/CM_Color.h"
#include "color/CM_Texture.h"

#include "bitmap/BM_PixelMap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ColorTest : public ::testing::Test {
protected:
    ColorTest() { RegisterDrawingTestTypes(); }

    // A GR_Color read from the given bytes (after the type id) at the version.
    static GR_Color Read(const Bytes& bytes, std::int32_t version) {
        DB_MemFile file;
        DB_Archive writer(&file, true);
        writer.WriteBytes(bytes.data(), bytes.size());
        DB_Archive reader(&file, true);
        // The version is set before Load, which picks the stored form by it.
        reader.SetVersion(version);
        GR_Color color;
        color.Load(reader);
        // No bytes may be left over: a form read too short would otherwise pass unnoticed.
        EXPECT_EQ(file.GetRemaining(), 0U);
        return color;
    }
};

TEST_F(ColorTest, OldColoursTurnTheirGradientLineIntoTheMatrix) {
    struct Case {
        double x0, y0, x1, y1;
        bool mapped;
        GR_Matrix2d matrix;
    };
    // A line of zero length gives an all-zero matrix and an unmapped colour. From (0, 0) to (10,
    // 0) the length 10 becomes the scale. From (1, 2) to (1, 5) the length is 3 and the angle 90
    // degrees, with the start point as offset.
    const Case cases[] = {
        {0, 0, 0, 0, false, GR_Matrix2d(0, 0, 0, 0, 0, 0)},
        {0, 0, 10, 0, true, GR_Matrix2d(10, 0, 0, 10, 0, 0)},
        {1, 2, 1, 5, true, GR_Matrix2d::Scaling(3, 3).Multiply(GR_Matrix2d::Rotation(std::atan2(3.0, 0.0))).Multiply(GR_Matrix2d::Translation({1, 2}))},
    };
    for (const Case& c : cases) {
        for (const std::int32_t version : {30, 31}) {
            const GR_Color color = Read(ByteWriter().F64(c.x0).F64(c.y0).F64(c.x1).F64(c.y1).Id(12, 0).Get(), version);
            EXPECT_EQ(color.IsMapped(), c.mapped);
            EXPECT_EQ(color.GetTextureMatrix(), c.matrix);
            EXPECT_EQ(color.GetColorId(), UT_UniqueId(12));
        }
    }
}

TEST_F(ColorTest, TheCurrentFormRoundTripsAndIsSharedByIndexInOneStream) {
    const GR_Matrix2d m(2, 0.5, -0.5, 2, 7, 8);
    auto color = GR_Color::CreateMapped(UT_UniqueId(0x10000, 3), m);
    DB_MemFile file;
    DB_Archive writer(&file, true);
    ASSERT_TRUE(writer.WriteSharedRef(color.Get()));
    ASSERT_TRUE(writer.WriteSharedRef(color.Get()));
    // 67 bytes for two references. The six doubles of the matrix take 48, so two full copies would
    // need 96 for the matrices alone: the second reference does not repeat the object.
    EXPECT_EQ(file.GetSize(), 2 + 2 + 1 + 48 + 8 + 2 + 4);
    DB_Archive reader(&file, true);
    UT_MaybeOwnedPtr<GR_Color> read = reader.ReadSharedRefOf<GR_Color>(DB_Archive::ForeignRef::kRefuse);
    EXPECT_TRUE(read.Owns());  // brought in by this reference
    // Ownership passes to first, which has to stay alive while second is used, as second merely
    // borrows the same object.
    UT_SharePtr<GR_Color> first(read.Release());
    UT_MaybeOwnedPtr<GR_Color> second = reader.ReadSharedRefOf<GR_Color>(DB_Archive::ForeignRef::kRefuse);
    EXPECT_FALSE(second.Owns());  // met before: borrowed
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_TRUE(first->IsMapped());
    EXPECT_EQ(first->GetTextureMatrix(), m);
    EXPECT_EQ(first->GetColorId(), UT_UniqueId(0x10000, 3));
}

TEST_F(ColorTest, EqualityResolvesTheKindThroughThePaletteList) {
    FakePaletteList palettes;
    palettes.Add(1);                 // solid
    palettes.Add(2, 1);              // linear gradient
    palettes.Add(3, 0, true);        // texture
    const GR_Matrix2d a = GR_Matrix2d::Scaling(2, 2);
    const GR_Matrix2d b = GR_Matrix2d::Rotation(1.0);
    struct Case {
        std::int32_t id1;
        GR_Matrix2d m1;
        std::int32_t id2;
        GR_Matrix2d m2;
        bool equal;
    };
    // For the solid colour 1 the matrices may differ; for gradient 2 and texture 3 they must
    // match. Different ids are unequal even with the same matrix.
    const Case cases[] = {
        {1, a, 1, b, true}, {2, a, 2, b, false}, {2, a, 2, a, true},
        {3, a, 3, b, false}, {3, b, 3, b, true}, {1, a, 2, a, false}, {1, a, 3, a, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id1 << " and " << c.id2);
        EXPECT_EQ(GR_Color(UT_UniqueId(c.id1), c.m1).Equals(GR_Color(UT_UniqueId(c.id2), c.m2), &palettes, 0), c.equal);
    }
}

TEST_F(ColorTest, FactoriesAndFillPlacements) {
    const GR_Color base(UT_UniqueId(5), GR_Matrix2d::Scaling(2, 2));
    auto moved = GR_Color::CreateTransformed(&base, GR_Matrix2d::Translation({1, 0}));
    EXPECT_EQ(moved->GetReferenceCount(), 1);
    EXPECT_EQ(moved->GetColorId(), UT_UniqueId(5));
    // The offset is 1 and not 2: the translation acts after the base's scaling by 2.
    EXPECT_EQ(moved->GetTextureMatrix(), GR_Matrix2d(2, 0, 0, 2, 1, 0));
    // Without a base the result has no colour id but still counts as mapped, unlike a
    // default-built GR_Color.
    auto none = GR_Color::CreateTransformed(nullptr, GR_Matrix2d::Translation({1, 0}));
    EXPECT_EQ(none->GetColorId(), GR_Color::NoColorId());
    EXPECT_TRUE(none->IsMapped());
    EXPECT_FALSE(GR_Color::CreateFromId(UT_UniqueId(5))->IsMapped());
    EXPECT_FALSE(GR_Color().IsMapped());
    EXPECT_EQ(GR_Color().GetColorId(), UT_UniqueId(-1));

    // The box is 4 wide and 8 high with its centre at (4, 8). Argument 2 gives half the width and
    // half the height around the centre; argument 1 gives the width as scale on both axes,
    // starting at the middle of the left side, (2, 8).
    const GR_BoundingBox box(2, 4, 6, 12);
    EXPECT_EQ(GR_MakeDefaultFillMatrix(box, 2), GR_Matrix2d(2, 0, 0, 4, 4, 8));
    EXPECT_EQ(GR_MakeDefaultFillMatrix(box, 1), GR_Matrix2d(4, 0, 0, 4, 2, 8));
    EXPECT_EQ(GR_ColorClampChannel(-3.0F), 0);
    // Fractions are cut off, not rounded: 12.9 becomes 12.
    EXPECT_EQ(GR_ColorClampChannel(12.9F), 12);
    EXPECT_EQ(GR_ColorClampChannel(300.0F), 255);
}

TEST(ColorFromColorObjectTest, TakesTheIdAndMapsTexturesByTheirFirstVersion) {
    // The cast gives the null pointer a type, so that the constructor taking a colour object is
    // chosen.
    const GR_Color none(static_cast<const CM_BaseColorObj*>(nullptr));
    EXPECT_EQ(none.GetColorId(), UT_UniqueId(-1));
    EXPECT_TRUE(none.GetTextureMatrix().IsIdentity());
    EXPECT_FALSE(none.IsMapped());

    const CM_Color solid(UT_UniqueId(3), UT_String(u"Red"), kGradientSolid, UT_UniqueId(77), true);
    const GR_Color fromSolid(&solid);
    // The id comes from the last id passed to the colour object, 77, and not from the first, 3.
    EXPECT_EQ(fromSolid.GetColorId(), UT_UniqueId(77));
    EXPECT_TRUE(fromSolid.GetTextureMatrix().IsIdentity());
    EXPECT_FALSE(fromSolid.IsMapped());

    // Two versions: the lowest one decides the scale.
    CM_Texture texture(UT_UniqueId(5), UT_String(u"Grain"), std::make_unique<BM_PixelMap<BM_PixelBgra32>>(64, 32),
                       false, UT_UniqueId(88));
    texture.SetVersion(UT_UniqueId(9), CM_TextureData(std::make_unique<BM_PixelMap<BM_PixelBgra32>>(8, 8), false));
    const UT_SharePtr<GR_Color> mapped = GR_Color::NewColorRef(&texture);
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->GetReferenceCount(), 1);
    EXPECT_EQ(mapped->GetColorId(), UT_UniqueId(88));
    EXPECT_TRUE(mapped->IsMapped());
    // Ten times the 64 by 32 pixel size. At the same factor the 8 by 8 version would have given 80
    // and 80.
    EXPECT_EQ(mapped->GetTextureMatrix(), GR_Matrix2d(640.0, 0.0, 0.0, 320.0, 0.0, 0.0));
}

TEST(ColorFromColorObjectTest, TextureWithoutPixelsIsNotMapped) {
    CM_Texture texture(UT_UniqueId(5), UT_String(u"Grain"), std::make_unique<BM_PixelMap<BM_PixelBgra32>>(64, 32),
                       false, UT_UniqueId(88));
    texture.SetVersion(UT_UniqueId(1), CM_TextureData());  // lowest version, no pixel map
    // The id is taken over even when there is no pixel size to derive a scale from; the matrix
    // then stays the identity.
    const GR_Color noPixels(&texture);
    EXPECT_EQ(noPixels.GetColorId(), UT_UniqueId(88));
    EXPECT_FALSE(noPixels.IsMapped());
    EXPECT_TRUE(noPixels.GetTextureMatrix().IsIdentity());

    // A texture with no versions at all must give the same unmapped result.
    texture.ClearVersions();
    const GR_Color noVersions(&texture);
    EXPECT_EQ(noVersions.GetColorId(), UT_UniqueId(88));
    EXPECT_FALSE(noVersions.IsMapped());
}

}  // namespace
