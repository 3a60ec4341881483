/*
 * Tests the palette that an import fills with its colours. Creating an IM_ColorPalette adds a
 * palette to the scene's list without telling observers; colours are then added as RGB, CMYK,
 * gradients or textures, and AnnouncePalette notifies the list once. A recorder attached to the
 * list collects the notification codes, so the tests can check both the content and the moment at
 * which observers hear of it.
 */
#include "tests/color/PaletteListRecorder.h"
#include "tests/commands/CommandTestSupport.h"

#include "import/IM_ColorPalette.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"

#include "bitmap/BM_PixelMap.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"

#include <gtest/gtest.h>

namespace im_color_palette_test {

class ColorPaletteTest : public CommandTest {
protected:
    // The recorder is a member and the list keeps only its address. The destructor's body runs
    // before members are destroyed, so the recorder is taken off the list while it still exists.
    ColorPaletteTest() { List().AddObserver(&m_recorder); }
    ~ColorPaletteTest() override { List().RemoveObserver(&m_recorder); }

    [[nodiscard]] CM_PaletteList& List() const { return *Scene(1).GetPaletteList(); }
    [[nodiscard]] std::unique_ptr<IM_ColorPalette> Make(const UT_String& name = u"Import") const {
        return std::make_unique<IM_ColorPalette>(name, &List(), &History());
    }
    // An unknown id gives "?", so a failed lookup shows up as a wrong name in the comparison and
    // not as a crash.
    [[nodiscard]] static UT_String NameOf(const IM_ColorPalette& palette, const UT_UniqueId& id) {
        const CM_BaseColorObj* color = palette.GetPalette()->FindColor(id);
        return color != nullptr ? color->GetName() : UT_String(u"?");
    }

    PaletteListRecorder m_recorder;
};

TEST_F(ColorPaletteTest, ATakenNameIsNumberedAndTheFlavourNamedDefault) {
    (void)List().CreatePalette(u"Import", u"Style");
    const auto palette = Make();
    ASSERT_NE(palette->GetPalette(), nullptr);
    EXPECT_EQ(palette->GetPalette()->GetName(), u"Import 2");
    const CM_Palette& made = *palette->GetPalette();
    EXPECT_EQ(made.GetFlavourName(made.GetCurrentFlavourVersion()),
              UT_GetLocalizedString("IDS_IM_DEFAULT_PALETTE", "IM_Strings"));
    // Neither creating a palette nor renaming it to a free name has notified anyone yet. Observers
    // hear of the new palette through AnnouncePalette, when it has colours.
    EXPECT_TRUE(m_recorder.seen.empty());
}

TEST_F(ColorPaletteTest, ColoursAreNamedByNumber) {
    const auto palette = Make();
    const CM_ColorRGBA grey{9, 9, 9, 255};
    ASSERT_TRUE(palette->AddColor(u"", nullptr, &grey));
    EXPECT_EQ(NameOf(*palette, palette->GetLastColorId()), u"1");
    ASSERT_TRUE(palette->AddColor(u"named", nullptr, &grey));
    EXPECT_EQ(NameOf(*palette, palette->GetLastColorId()), u"named");
    // Without a CMYK and without an RGB value there is nothing to store, so the call fails.
    EXPECT_FALSE(palette->AddColor(u"", nullptr, nullptr));

    const auto other = Make(u"Other");
    UT_UniqueId id;
    std::vector<UT_String> names;
    for (int i = 0; i < 3; ++i) {
        // The number behind the names rises by two for each solid colour, and the texture below
        // continues the same count with 8. A change to the counter therefore shifts the names of
        // both kinds.
        ASSERT_NE(other->AddSolidColor(grey, id), nullptr);
        names.push_back(NameOf(*other, id));
    }
    EXPECT_EQ(names, (std::vector<UT_String>{u"2", u"4", u"6"}));
    EXPECT_TRUE(other->GetEntries().empty()) << "solid colours of the bitmap import are never matched";
    ASSERT_NE(other->AddTextureColor(std::make_unique<BM_PixelMap<BM_PixelRgba32>>(1, 1), id), nullptr);
    EXPECT_EQ(NameOf(*other, id), u"8");
}

TEST_F(ColorPaletteTest, RgbMatchesAConvertedCmykColourButCmykNeverMatchesRgbOnly) {
    const auto palette = Make();
    const IM_CMYK cyan(255, 0, 0, 0);
    ASSERT_TRUE(palette->AddColor(u"", &cyan, nullptr));
    const CM_ColorRGBA converted{0, 255, 255, 255};
    // Cyan (255, 0, 0, 0) converts to (0, 255, 255), and the entry is found under that RGB value
    // as well as under its CMYK value. Both searches must return the same colour object, or one
    // ink would end up as two colours.
    EXPECT_TRUE(palette->HasRgbaColor(converted));
    EXPECT_NE(palette->FindRgbaColor(&converted), nullptr);
    EXPECT_EQ(palette->FindRgbaColor(&converted), palette->FindCmykColor(&cyan));

    const CM_ColorRGBA red{255, 0, 0, 255};
    ASSERT_TRUE(palette->AddColor(u"", nullptr, &red));
    EXPECT_FALSE(palette->HasCmykColor(IM_CMYK(0, 255, 255, 0))) << "converts to red, but red came as RGB";
    // Differs from the stored cyan by one step of black. CMYK values are compared channel by
    // channel, so this is no match.
    EXPECT_FALSE(palette->HasCmykColor(IM_CMYK(255, 0, 0, 1)));
    EXPECT_EQ(palette->FindCmykColor(nullptr), nullptr);
    EXPECT_EQ(palette->GetPalette()->GetColorCount(), 2U);
}

TEST_F(ColorPaletteTest, GradientsMakeAColourForEveryUseAndKeepEightStops) {
    const auto palette = Make();
    IM_GradientDefinition definition;
    definition.kind = CM_Color::kRadial;
    for (int i = 0; i < 10; ++i)
        definition.stops.emplace_back(i / 10.0, CM_ColorRGBA(static_cast<std::uint8_t>(i), 0, 0, 255));
    palette->AddGradientDefinition(u"G", definition);
    ASSERT_TRUE(palette->HasGradient(u"G"));
    // Ten stops go in and eight are kept. The cut is made when the definition is added, so a
    // lookup already returns the shortened list.
    EXPECT_EQ(palette->FindGradientDefinition(u"G")->stops.size(), 8U);

    UT_SharePtr<GR_Color> first;
    UT_SharePtr<GR_Color> second;
    ASSERT_TRUE(palette->AddGradientColor(GR_Matrix2d(), u"G", first));
    ASSERT_TRUE(palette->AddGradientColor(GR_Matrix2d(), u"G", second));
    // Both calls use the same definition and the same matrix, and still each makes a palette
    // colour of its own.
    EXPECT_NE(first->GetColorId(), second->GetColorId());
    EXPECT_TRUE(first->IsMapped());
    const auto* gradient = static_cast<const CM_Color*>(palette->GetPalette()->FindColor(second->GetColorId()));
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->GetGradientType(), CM_Color::kRadial);

    palette->AddGradientDefinition(u"Empty", IM_GradientDefinition{});
    // The output starts with a known value, which shows that a failed call leaves it alone. Both a
    // definition without stops and an unknown name fail, and neither adds a colour, so the count
    // below stays at two.
    UT_SharePtr<GR_Color> untouched = first;
    EXPECT_FALSE(palette->AddGradientColor(GR_Matrix2d(), u"Empty", untouched));
    EXPECT_FALSE(palette->AddGradientColor(GR_Matrix2d(), u"Missing", untouched));
    EXPECT_EQ(untouched, first);
    EXPECT_EQ(palette->GetPalette()->GetColorCount(), 2U);
}

TEST_F(ColorPaletteTest, AnnouncesOnceAndAnEmptyPaletteGoesWithTheObject) {
    auto palette = Make();
    // An announcement is refused while the palette is empty, but this does not use it up: after
    // the first colour it succeeds, and from then on it is refused again.
    EXPECT_FALSE(palette->AnnouncePalette()) << "empty";
    const CM_ColorRGBA grey{9, 9, 9, 255};
    ASSERT_TRUE(palette->AddColor(u"", nullptr, &grey));
    EXPECT_TRUE(palette->AnnouncePalette());
    EXPECT_FALSE(palette->AnnouncePalette());
    EXPECT_EQ(m_recorder.codes(), std::vector<std::int32_t>{IM_ColorPalette::kCodePaletteImported});

    m_recorder.seen.clear();
    const std::size_t palettes = List().GetPaletteCount();
    auto empty = Make(u"Empty");
    ASSERT_EQ(List().GetPaletteCount(), palettes + 1);
    // Destroying the object removes a palette that has no colours, with one notification before
    // the removal and one after it. The recorder was cleared above so that just these two codes
    // are seen.
    empty.reset();
    EXPECT_EQ(List().GetPaletteCount(), palettes);
    EXPECT_EQ(m_recorder.codes(), (std::vector<std::int32_t>{IM_ColorPalette::kCodePaletteRemoving,
                                                             IM_ColorPalette::kCodePaletteRemoved}));
    palette.reset();
    EXPECT_EQ(List().GetPaletteCount(), palettes) << "a palette with colours stays";
}

}  // namespace im_color_palette_test
