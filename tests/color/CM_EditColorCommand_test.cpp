/*
 * Checks that a CM_EditColorCommand brings a colour back to the state it had when the command was
 * built, and that Execute hands back a command for the opposite step. The order in the tests
 * matters: the command is built first, then the colour is changed directly through its own
 * methods, then Execute runs. The fixture provides the list, a palette and a gradient, and its
 * recorder logs what the list tells its observers, so a test can also see whether a step was
 * announced.
 */
#include "ColorTestSupport.h"

#include "color/CM_Color.h"
#include "color/CM_EditColorCommand.h"
#include "color/CM_PaletteList.h"
#include "color/CM_PaletteListObserverInterface.h"
#include "color/CM_Texture.h"

#include "bitmap/BM_PixelMap.h"

#include "PaletteListRecorder.h"

#include <gtest/gtest.h>

namespace {

// One palette of two flavours holding a two-stop gradient in both; scene 1 reads flavour A.
struct EditFixture : ::testing::Test {
    CM_PaletteList list{true};
    CM_Palette* palette = nullptr;
    CM_Color* color = nullptr;
    UT_UniqueId a, b;
    PaletteListRecorder recorder;

    EditFixture() {
        CM_RegisterColorTypes();
        list.OnSceneAdded(1);
        palette = list.CreatePalette(u"P", u"A");
        palette->DuplicateFlavour(u"B");
        palette->SetCurrentFlavourIndex(0);
        a = palette->GetFlavours()[0].version;
        b = palette->GetFlavours()[1].version;
        auto owned = std::make_unique<CM_Color>(a, u"before", CM_Color::kLinear, UT_UniqueId::New(), false);
        owned->AddGradientStop(a, {0.0, kGreen});
        owned->AddGradientStop(a, {1.0, kBlue});
        owned->AddGradientStop(b, {0.0, kBlue});
        owned->AddGradientStop(b, {1.0, kGreen});
        color = owned.get();
        palette->AppendColor(std::move(owned));
        list.SetSceneFlavour(1, palette->GetId(), a);
        // Added last, so that set-up leaves no entries in recorder.seen and the tests can count
        // from zero.
        list.AddObserver(&recorder);
    }
    // The recorder is declared after the list and is destroyed before it, so it has to be
    // unregistered while both still exist.
    ~EditFixture() override { list.RemoveObserver(&recorder); }

    std::vector<CM_GradientData> stops(const UT_UniqueId& version) const {
        const auto span = color->GetGradientStops(version);
        return {span.begin(), span.end()};
    }
};

TEST_F(EditFixture, UndoRestoresOnlyTheScenesFlavourAndTheNameThenRedoReappliesThem) {
    const auto beforeA = stops(a);
    CM_EditColorCommand undo(&list, *color, 1);
    EXPECT_EQ(undo.GetSize(), static_cast<std::uint32_t>(undo.GetStream().GetSize()) + 24u);

    // The edit: both flavours change and the colour is renamed.
    color->RemoveGradientStop(a, color->GetGradientStops(a)[1].key);
    color->AddGradientStop(a, {0.5, kRed});
    color->AddGradientStop(b, {0.5, kRed});
    color->SetName(u"after");
    const auto editedA = stops(a);
    const auto editedB = stops(b);
    // Undo puts old stops back but must not turn the key counter back with them, or a stop added
    // later could get a key that was already given out.
    const std::int32_t keys = color->GetKeyCounter();

    auto redo = undo.Execute();
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(stops(a), beforeA);
    EXPECT_EQ(stops(b), editedB);  // the other flavour keeps its current stops
    EXPECT_EQ(color->GetName(), u"before");
    EXPECT_GE(color->GetKeyCounter(), keys);
    // The direct edits above reach no observer; Execute does, so the count is 1 after the undo and
    // 2 after the redo.
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0].code, CM_PaletteListData::kColorEdited);
    EXPECT_EQ(recorder.seen[0].colorId, color->GetId());
    EXPECT_EQ(recorder.seen[0].paletteId, palette->GetId());

    const std::int32_t keysAfterUndo = color->GetKeyCounter();
    auto again = redo->Execute();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(stops(a), editedA);
    EXPECT_EQ(color->GetName(), u"after");
    EXPECT_GE(color->GetKeyCounter(), keysAfterUndo);
    EXPECT_EQ(recorder.seen.size(), 2u);
}

TEST_F(EditFixture, AnIdThatNoLongerResolvesChangesNothingAndNoColorKeepsItsValue) {
    CM_EditColorCommand undo(&list, *color, 1);
    const UT_UniqueId id = color->GetId();
    palette->RemoveColor(id);
    color = nullptr;
    auto inverse = undo.Execute();
    ASSERT_NE(inverse, nullptr);
    // An unknown id yields the shared NoColor entry instead of null, so a command that wrote to
    // whatever it found would turn NoColor into the green-to-blue gradient named "before".
    const CM_FoundColor none = list.FindColor(1, id);
    EXPECT_EQ(none.color->GetName(), u"NoColor");
    EXPECT_EQ(static_cast<const CM_Color*>(none.color)->GetColorValue(none.version), kRed);
    EXPECT_TRUE(recorder.seen.empty());
    EXPECT_NE(inverse->Execute(), nullptr);
}

TEST_F(EditFixture, ASpecialColourChangesWithoutANotification) {
    auto* eraser = const_cast<CM_Color*>(list.GetSpecialColor(UT_UniqueId(1)));
    ASSERT_NE(eraser, nullptr);
    const CM_FoundColor found = list.FindColor(1, UT_UniqueId(1));
    const CM_ColorRGBA before = eraser->GetColorValue(found.version);
    CM_EditColorCommand undo(&list, *eraser, 1);
    // The replacement starts as a copy of the existing stop, so its key still names the stop to
    // replace and only the colour differs.
    eraser->ReplaceGradientStop(found.version, [&] {
        CM_GradientData stop = eraser->GetGradientStops(found.version)[0];
        stop.color = kBlue;
        return stop;
    }());
    // Without a visible change here the equality after the undo would prove nothing.
    ASSERT_NE(eraser->GetColorValue(found.version), before);
    auto redo = undo.Execute();
    EXPECT_EQ(eraser->GetColorValue(found.version), before);
    EXPECT_TRUE(recorder.seen.empty());
}

TEST_F(EditFixture, UndoOfATextureEditRestoresTheImageAndTileFlagOfEveryVersion) {
    auto owned = std::make_unique<CM_Texture>(a, u"t", std::make_unique<BM_PixelMap<BM_PixelRgba32>>(3, 2), false);
    CM_Texture* texture = owned.get();
    palette->AppendColor(std::move(owned));  // the value in both flavours
    ASSERT_NE(texture->GetBitmap(b), nullptr);
    CM_EditColorCommand undo(&list, *texture, 1);

    const UT_UniqueId other = UT_UniqueId::New();
    CM_Texture replacement(other, u"r", std::make_unique<BM_PixelMap<BM_PixelRgba32>>(5, 5), true);
    // The replacement holds its image under `other` alone, so that one version is copied into both
    // A and B; the widths 3 and 5 then tell old from new.
    for (const UT_UniqueId& version : {a, b}) texture->CopyVersionFrom(version, other, replacement);
    ASSERT_EQ(texture->GetBitmap(b)->GetWidth(), 5);

    auto redo = undo.Execute();
    for (const UT_UniqueId& version : {a, b}) {
        ASSERT_NE(texture->GetBitmap(version), nullptr);
        EXPECT_EQ(texture->GetBitmap(version)->GetWidth(), 3);
        EXPECT_FALSE(texture->IsTiled(version));
    }
    auto again = redo->Execute();
    EXPECT_EQ(texture->GetBitmap(a)->GetWidth(), 5);
    EXPECT_TRUE(texture->IsTiled(b));
}

}  // namespace
