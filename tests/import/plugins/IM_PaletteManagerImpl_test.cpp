#include "tests/color/PaletteListRecorder.h"
#include "tests/commands/CommandTestSupport.h"

#include "import/plugins/IM_FrameworkImpl.h"
#include "import/plugins/IM_MessageHandlerImpl.h"
#include "import/plugins/IM_PaletteManagerImpl.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "color/CM_Texture.h"

#include "bitmap/BM_PixelMap.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace im_palette_manager_test {

// The palette manager on a framework of its own whose current project is the test project.
class PaletteManagerTest : public CommandTest {
protected:
    PaletteManagerTest() {
        m_manager.SetFramework(&m_framework);
        m_framework.SetCurrentProject(project.get());
        List().AddObserver(&m_recorder);
    }
    ~PaletteManagerTest() override { List().RemoveObserver(&m_recorder); }

    [[nodiscard]] CM_PaletteList& List() const { return *m_framework.GetPaletteList(); }
    // A palette made as the user would, outside any import.
    CM_Palette* AddPalette(const UT_String& name) const { return List().CreatePalette(name, u"Style"); }
    // A colour of the kind with the stops' colours at 0 and 1 (one stop: the same twice).
    static CM_Color* AddColor(CM_Palette& palette, std::int32_t kind, CM_ColorRGBA first, CM_ColorRGBA last) {
        const UT_UniqueId version = palette.GetCurrentFlavourVersion();
        auto color = std::make_unique<CM_Color>(version, u"c", kind, UT_UniqueId::New(), true);
        (void)color->AddGradientStop(version, CM_GradientData(0.0, first));
        (void)color->AddGradientStop(version, CM_GradientData(1.0, last));
        CM_Color* raw = color.get();
        palette.AppendColor(std::move(color));
        return raw;
    }
    [[nodiscard]] std::vector<std::uint8_t> ListBytes() const {
        DB_MemFile file;
        DB_Archive archive(&file, true);
        List().Store(archive);
        return {file.GetData(), file.GetData() + file.GetSize()};
    }
    [[nodiscard]] static SDK_GradientRecord Record(std::int32_t kind, std::int32_t count) {
        SDK_GradientRecord record;
        record.kind = kind;
        record.count = count;
        for (int i = 0; i < SDK_GradientRecord::kMaxStops; ++i) {
            record.positions[i] = static_cast<float>(i) / 8.0F;
            record.colors[i][0] = static_cast<std::uint8_t>(10 * i);
            record.colors[i][3] = 255;
        }
        return record;
    }

    IM_PaletteManagerImpl m_manager;
    IM_MessageHandlerImpl m_messages;
    IM_FrameworkImpl m_framework{&m_manager, &m_messages};
    PaletteListRecorder m_recorder;
};

TEST_F(PaletteManagerTest, FindPaletteTakesTheFirstOfItsNameOrMakesOneOnce) {
    CM_Palette* first = AddPalette(u"Twice");
    (void)AddPalette(u"Twice");
    EXPECT_EQ(m_manager.FindPalette("Twice"), first);

    const std::size_t before = List().GetPaletteCount();
    CM_Palette* made = m_manager.FindPalette("Fresh \xC3\xA9");  // UTF-8
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), u"Fresh \u00e9");
    EXPECT_EQ(m_manager.FindPalette("Fresh \xC3\xA9"), made);
    EXPECT_EQ(List().GetPaletteCount(), before + 1);
    EXPECT_EQ(made->GetFlavourName(made->GetCurrentFlavourVersion()),
              UT_GetLocalizedString("IDS_IM_DEFAULT_PALETTE", "IM_Strings"));
    EXPECT_TRUE(m_recorder.seen.empty()) << "nobody is told before the file ends";
    EXPECT_EQ(m_manager.FindPalette(nullptr), nullptr);
}

TEST_F(PaletteManagerTest, CreatePaletteNumbersATakenNameAndEndImportAnnouncesItWithOneUndoStep) {
    (void)AddPalette(u"Taken");
    const std::size_t steps = History().GetUndoCount();
    CM_Palette* made = m_manager.CreatePalette("Taken");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), u"Taken 2");
    const std::uint8_t red[4] = {255, 0, 0, 255};
    ASSERT_NE(m_manager.FindColor(made, red), nullptr);
    EXPECT_EQ(History().GetUndoCount(), steps) << "colours of a new palette go with the palette";
    m_manager.EndImport();
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_IM_REMOVE_PALETTE", "IM_Strings"));
    ASSERT_EQ(m_recorder.codes(), std::vector<std::int32_t>{IM_PaletteManagerImpl::kCodePaletteImported});
    EXPECT_EQ(m_recorder.seen[0].paletteId, made->GetId());
}

TEST_F(PaletteManagerTest, EndImportDropsAnEmptyNewPaletteWithoutAWordOrAnUndoStep) {
    const std::vector<std::uint8_t> before = ListBytes();
    const std::size_t steps = History().GetUndoCount();
    ASSERT_NE(m_manager.CreatePalette("Empty"), nullptr);
    m_manager.EndImport();
    EXPECT_EQ(ListBytes(), before);
    EXPECT_EQ(History().GetUndoCount(), steps);
    EXPECT_TRUE(m_recorder.seen.empty());
}

TEST_F(PaletteManagerTest, FindColorReusesOnlyAnEqualSolidOfAnExistingPalette) {
    CM_Palette* palette = AddPalette(u"Old");
    CM_Color* solid = AddColor(*palette, CM_Color::kSolid, {10, 20, 30, 255}, {10, 20, 30, 255});
    (void)AddColor(*palette, CM_Color::kLinear, {1, 2, 3, 255}, {9, 9, 9, 255});
    ASSERT_EQ(m_manager.FindPalette("Old"), palette);
    const std::size_t steps = History().GetUndoCount();

    const std::uint8_t equal[4] = {10, 20, 30, 255};
    EXPECT_EQ(m_manager.FindColor(palette, equal), solid);
    EXPECT_EQ(History().GetUndoCount(), steps);
    const std::uint8_t otherAlpha[4] = {10, 20, 30, 254};  // no tolerance
    EXPECT_NE(m_manager.FindColor(palette, otherAlpha), solid);
    EXPECT_EQ(History().GetUndoCount(), steps + 1);

    const std::uint8_t gradientStop[4] = {1, 2, 3, 255};
    CM_BaseColorObj* made = m_manager.FindColor(palette, gradientStop);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), u"Color");
    EXPECT_EQ(palette->GetColor(palette->GetColorCount() - 1), made);
    EXPECT_EQ(static_cast<CM_Color*>(made)->GetColorValue(palette->GetCurrentFlavourVersion()),
              CM_ColorRGBA(1, 2, 3, 255));
    EXPECT_EQ(History().GetUndoCount(), steps + 2);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_IM_REMOVE_COLOR", "IM_Strings"));
    const std::size_t colours = palette->GetColorCount();
    EXPECT_EQ(m_manager.FindColor(palette, gradientStop), made);
    EXPECT_EQ(palette->GetColorCount(), colours) << "one colour for one value";
}

TEST_F(PaletteManagerTest, GradientsAreSharedByEqualRecordsPerPaletteAndRefusedWhenMalformed) {
    CM_Palette* a = m_manager.CreatePalette("A");
    CM_Palette* b = m_manager.CreatePalette("B");
    const SDK_GradientRecord radial = Record(0, 3);
    CM_BaseColorObj* first = m_manager.FindGradient(a, &radial);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), u"Gradient");
    SDK_GradientRecord equal = radial;
    equal.colors[5][1] = 99;  // beyond the count: not compared
    EXPECT_EQ(m_manager.FindGradient(a, &equal), first);
    EXPECT_EQ(a->GetColorCount(), 1U);
    EXPECT_NE(m_manager.FindGradient(b, &radial), first);

    const auto& gradient = static_cast<const CM_Color&>(*first);
    EXPECT_EQ(gradient.GetGradientType(), CM_Color::kRadial);
    ASSERT_EQ(gradient.GetGradientStops(a->GetCurrentFlavourVersion()).size(), 3U);
    EXPECT_DOUBLE_EQ(gradient.GetGradientStops(a->GetCurrentFlavourVersion())[1].position, 0.125);
    const SDK_GradientRecord linear = Record(7, 8);
    const auto* made = static_cast<const CM_Color*>(m_manager.CreateGradient(a, &linear));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGradientType(), CM_Color::kLinear);

    SDK_GradientRecord bad = Record(1, 0);
    EXPECT_EQ(m_manager.FindGradient(a, &bad), nullptr);
    bad.count = 9;
    EXPECT_EQ(m_manager.CreateGradient(a, &bad), nullptr);
    bad = Record(1, 2);
    bad.positions[1] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(m_manager.FindGradient(a, &bad), nullptr);
    EXPECT_EQ(m_manager.FindGradient(a, nullptr), nullptr);
    EXPECT_EQ(a->GetColorCount(), 2U);
}

TEST_F(PaletteManagerTest, CreateTextureTakesThePixelsRowByRow) {
    CM_Palette* palette = m_manager.CreatePalette("T");
    const std::uint8_t pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    auto* texture = dynamic_cast<CM_Texture*>(m_manager.CreateTexture(palette, 2, 1, pixels, 0x100));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetName(), u"Texture");
    const UT_UniqueId version = palette->GetCurrentFlavourVersion();
    EXPECT_FALSE(texture->IsTiled(version)) << "only the low byte of the flag counts";
    auto* map = dynamic_cast<BM_PixelMap<BM_PixelRgba32>*>(texture->GetBitmap(version));
    ASSERT_NE(map, nullptr);
    const std::uint8_t* first = map->GetConstPixelAddress(0, 0);
    const std::uint8_t* second = map->GetConstPixelAddress(1, 0);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(first, first + 4), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(std::vector<std::uint8_t>(second, second + 4), (std::vector<std::uint8_t>{5, 6, 7, 8}));
    EXPECT_NE(m_manager.CreateTexture(palette, 2, 1, pixels, 0), texture) << "textures are never reused";

    for (const auto& [w, h] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{-2, 3}, std::pair{0x10000, 0x10000}})
        EXPECT_EQ(m_manager.CreateTexture(palette, w, h, pixels, 0), nullptr) << w << " x " << h;
    EXPECT_EQ(palette->GetColorCount(), 2U);
}

TEST_F(PaletteManagerTest, HandlesNotHandedOutDuringTheFileAreRefused) {
    CM_Palette* outsider = AddPalette(u"Outsider");
    const std::uint8_t rgba[4] = {1, 1, 1, 255};
    const SDK_GradientRecord record = Record(0, 1);
    const std::vector<std::uint8_t> before = ListBytes();
    EXPECT_EQ(m_manager.FindColor(outsider, rgba), nullptr);
    EXPECT_EQ(m_manager.CreateGradient(outsider, &record), nullptr);

    CM_Palette* kept = m_manager.FindPalette("Outsider");
    ASSERT_EQ(kept, outsider);
    CM_Palette* dropped = m_manager.CreatePalette("Dropped");
    m_manager.EndImport();  // "Dropped" stayed empty and is gone
    EXPECT_EQ(m_manager.FindColor(kept, rgba), nullptr) << "a handle of an earlier file";
    EXPECT_EQ(m_manager.CreateColor(dropped, rgba), nullptr) << "a removed palette";
    EXPECT_EQ(m_manager.CreateTexture(dropped, 1, 1, rgba, 0), nullptr);
    EXPECT_EQ(ListBytes(), before);
}

TEST_F(PaletteManagerTest, UndoOfAnImportRemovesEverythingItAdded) {
    CM_Palette* old = AddPalette(u"Old");
    (void)AddColor(*old, CM_Color::kSolid, {10, 20, 30, 255}, {10, 20, 30, 255});
    const std::vector<std::uint8_t> before = ListBytes();

    History().BeginGroup();
    CM_Palette* found = m_manager.FindPalette("Old");
    const std::uint8_t known[4] = {10, 20, 30, 255};
    const std::uint8_t fresh[4] = {40, 50, 60, 255};
    (void)m_manager.FindColor(found, known);
    (void)m_manager.FindColor(found, fresh);
    const SDK_GradientRecord record = Record(1, 2);
    (void)m_manager.FindGradient(found, &record);
    (void)m_manager.CreateTexture(found, 1, 1, fresh, 1);
    CM_Palette* made = m_manager.FindPalette("Made");
    (void)m_manager.FindColor(made, fresh);
    (void)m_manager.CreatePalette("Left empty");
    m_manager.EndImport();
    History().EndGroup(u"Import");

    EXPECT_EQ(found->GetColorCount(), 4U);
    EXPECT_NE(List().FindPaletteByName(u"Made"), nullptr);
    EXPECT_EQ(List().FindPaletteByName(u"Left empty"), nullptr);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(ListBytes(), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(old->GetColorCount(), 4U);
    EXPECT_NE(List().FindPaletteByName(u"Made"), nullptr);
}

}  // namespace im_palette_manager_test
