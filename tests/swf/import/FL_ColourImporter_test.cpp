#include "swf/import/FL_ColourImporter.h"

#include "swf/import/FL_FlashImport.h"

#include "swf/flaMovie.h"
#include "swf/flaStyle.h"

#include "tests/commands/CommandTestSupport.h"

#include "drawing/GR_Color.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"

#include "platform/UT_LocalizedString.h"

#include <gtest/gtest.h>

namespace fl_colour_importer_test {

[[nodiscard]] flaStyle solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    flaStyle style;
    style.kind = flaStyle::kSolid;
    style.color[0] = r;
    style.color[1] = g;
    style.color[2] = b;
    style.color[3] = a;
    return style;
}

class FL_ColourImporterTest : public CommandTest {
protected:
    FL_ColourImporterTest() { movie.SetSize(640, 480); }

    [[nodiscard]] const CM_Palette* Palette(const UT_UniqueId& id) const {
        return Scene(1).GetPaletteList()->FindPalette(id);
    }

    flaMovie movie;
    VS_Matrix4 geometry = FL_FlashImport::MakeImportMatrix(4.0 / 3.0);
};

TEST_F(FL_ColourImporterTest, EqualFillsShareOneColourOfTheImportPalette) {
    FL_ColourImporter colours(movie, Scene(1).GetPaletteList(), u"blue", 1);
    const flaStyle first = solid(0, 0, 255, 255);
    const flaStyle second = solid(0, 0, 255, 255);
    const UT_SharePtr<GR_Color> a = colours.GetStyleColor(&first, geometry);
    colours.EndShape();
    const UT_SharePtr<GR_Color> b = colours.GetStyleColor(&second, geometry);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetColorId(), b->GetColorId());
    EXPECT_FALSE(a->IsMapped());
    std::vector<UT_UniqueId> palettes;
    std::vector<UT_UniqueId> created;
    colours.Finish(palettes, created);
    ASSERT_EQ(palettes.size(), 1u);
    const CM_Palette* palette = Palette(palettes[0]);
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(palette->GetColorCount(), 1u);
    EXPECT_EQ(palette->GetColor(0)->GetName(), u"0");
    EXPECT_EQ(palette->GetFlavourName(palette->GetCurrentFlavourVersion()),
              UT_GetLocalizedString("IDS_FL_NORMAL_STYLE", "FL_Strings"));
    EXPECT_TRUE(created.empty());
}

TEST_F(FL_ColourImporterTest, GradientRecordsBecomeStopsAndTheirReferencesAMapping) {
    FL_ColourImporter colours(movie, Scene(1).GetPaletteList(), u"ramp", 1);
    flaStyle linear;
    linear.kind = flaStyle::kLinear;
    linear.gradient.count = 3;
    const std::uint8_t ratios[3] = {0, 128, 255};
    for (int r = 0; r < 3; ++r) {
        linear.gradient.ratios[r] = ratios[r];
        linear.gradient.colors[r][0] = static_cast<std::uint8_t>(100 * r);
        linear.gradient.colors[r][3] = 255;
    }
    flaStyle radial = linear;
    radial.kind = flaStyle::kRadial;
    const UT_SharePtr<GR_Color> a = colours.GetStyleColor(&linear, geometry);
    const UT_SharePtr<GR_Color> b = colours.GetStyleColor(&radial, geometry);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a->GetColorId(), b->GetColorId());  // equal records of another kind: another colour
    EXPECT_TRUE(a->IsMapped());
    EXPECT_NE(a->GetTextureMatrix().Determinant(), 0.0);
    std::vector<UT_UniqueId> palettes;
    std::vector<UT_UniqueId> created;
    colours.Finish(palettes, created);
    ASSERT_EQ(palettes.size(), 1u);
    const CM_Palette* palette = Palette(palettes[0]);
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(palette->GetColorCount(), 2u);
    const auto* colour = dynamic_cast<const CM_Color*>(palette->GetColor(0));
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->GetGradientType(), CM_Color::kLinear);
    const auto stops = colour->GetGradientStops(palette->GetCurrentFlavourVersion());
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_DOUBLE_EQ(stops[0].position, 0.0);
    EXPECT_DOUBLE_EQ(stops[1].position, 128.0 / 255.0);
    EXPECT_DOUBLE_EQ(stops[2].position, 1.0);
    const auto* second = dynamic_cast<const CM_Color*>(palette->GetColor(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetGradientType(), CM_Color::kRadial);
}

TEST_F(FL_ColourImporterTest, ASingularFillMatrixStillGivesAxesThatSpanThePlane) {
    for (const flaMatrix& fill : {flaMatrix(1.0f, 1.0f, 2.0f, 2.0f, 0.1f, 0.2f), flaMatrix(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f),
                                  flaMatrix(0.0f, 0.0f, 0.0f, 0.0f, 0.3f, 0.0f), flaMatrix(1.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f)}) {
        flaStyle style;
        style.kind = flaStyle::kLinear;
        style.matrix = fill;
        const GR_Matrix2d singular = GR_Matrix2d(fill.a, fill.b, fill.c, fill.d, fill.tx, fill.ty);
        ASSERT_EQ(singular.Determinant(), 0.0);
        const GR_Matrix2d mapping = FL_ColourImporter::GradientMapping(style, 640.0, geometry);
        SCOPED_TRACE(testing::Message() << fill.a << " " << fill.b << " " << fill.c << " " << fill.d);
        EXPECT_NE(mapping.Determinant(), 0.0);
    }
    // A regular fill maps the gradient square's centre to the fill's translation.
    flaStyle style;
    style.kind = flaStyle::kRadial;
    style.matrix = flaMatrix(1.0f, 0.0f, 0.0f, 1.0f, 0.25f, 0.0f);
    const GR_Matrix2d mapping = FL_ColourImporter::GradientMapping(style, 640.0, geometry);
    EXPECT_NEAR(mapping.GetTx(), 0.25 * geometry.At(0, 0), 1e-3);
}

TEST_F(FL_ColourImporterTest, AStyleOfAnUnknownKindGetsNoColourAndNoPaletteIsKept) {
    FL_ColourImporter colours(movie, Scene(1).GetPaletteList(), u"odd", 1);
    flaStyle odd = solid(1, 2, 3, 255);
    odd.kind = 7;
    EXPECT_EQ(colours.GetStyleColor(&odd, geometry), nullptr);
    const std::size_t before = Scene(1).GetPaletteList()->GetPaletteCount();
    std::vector<UT_UniqueId> palettes;
    std::vector<UT_UniqueId> created;
    colours.Finish(palettes, created);
    EXPECT_TRUE(palettes.empty());
    EXPECT_EQ(Scene(1).GetPaletteList()->GetPaletteCount(), before);
}

}  // namespace fl_colour_importer_test
