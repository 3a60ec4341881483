/*
 * Runs the command that puts colours back into the palette list when a drawing refers to them and
 * the list lacks them. Executing a command performs it and returns its inverse, so each test walks
 * a chain of recovery, undo, redo and undo again. The colours belong to the fixture while the
 * references point at them, and the list is asked by colour id whether it holds them. A recorder
 * observes the list and shows which events an undo sends.
 */
#include "ColorTestSupport.h"

#include "color/CM_Color.h"
#include "color/CM_PaletteList.h"
#include "color/CM_PaletteListObserverInterface.h"
#include "color/CM_RecoverColors.h"

#include "PaletteListRecorder.h"

#include <gtest/gtest.h>

namespace {

struct RecoverFixture : ::testing::Test {
    CM_PaletteList list{true};
    PaletteListRecorder recorder;
    // Keeps the colours alive, because a reference is built from a plain pointer to one.
    std::vector<std::unique_ptr<CM_Color>> owned;

    RecoverFixture() {
        CM_RegisterColorTypes();
        list.OnSceneAdded(1);
        list.AddObserver(&recorder);
    }
    // The recorder is taken off the list before the two members are destroyed.
    ~RecoverFixture() override { list.RemoveObserver(&recorder); }

    // A colour the list lacks, as a drawing's reference names it.
    CM_ColorReference reference(const UT_String& palette, CM_ColorRGBA value) {
        // A new version each time, so the value comes under an id that no flavour in the list has.
        const UT_UniqueId version = UT_UniqueId::New();
        auto color = std::make_unique<CM_Color>(version, u"c", CM_Color::kSolid, UT_UniqueId::New(), false);
        color->AddGradientStop(version, {0.0, value});
        // Moving the owning pointer into the vector afterwards does not move the colour itself, so
        // the pointer given here stays valid.
        CM_ColorReference record(palette, color.get(), version, u"");
        owned.push_back(std::move(color));
        return record;
    }
    // Searches by id, so a copy of the colour under the same id counts as held. The palette and
    // the index are filled in by the call and not used.
    [[nodiscard]] bool holds(const CM_ColorReference& record) const {
        CM_Palette* palette = nullptr;
        std::int32_t index = -1;
        return list.FindColorPosition(static_cast<const CM_BaseColorObj*>(record.GetColor())->GetId(), palette, index);
    }
};

TEST_F(RecoverFixture, UndoRemovesTheColoursAndTheCreatedPaletteAndRedoRecreatesItWithTheSameId) {
    // Both references name the same palette, so one palette has to be created for the two.
    const std::vector<CM_ColorReference> refs = {reference(u"Lost", kRed), reference(u"Lost", kBlue)};
    CM_RecoverColors put(refs, nullptr, 0, &list, 1);
    // The size reported is that of the recorded stream plus a fixed 24 bytes.
    EXPECT_EQ(put.GetSize(), static_cast<std::uint32_t>(put.GetStream().GetSize()) + 24u);
    auto undo = put.Execute();  // performs the recovery
    ASSERT_EQ(list.GetPaletteCount(), 1u);
    const UT_UniqueId paletteId = list.GetPalette(0)->GetId();
    EXPECT_EQ(list.GetPalette(0)->GetName(), u"Lost");
    EXPECT_TRUE(holds(refs[0]) && holds(refs[1]));
    // Drops the events of the recovery, so that what follows is due to the undo alone.
    recorder.seen.clear();

    auto redo = undo->Execute();
    EXPECT_EQ(list.GetPaletteCount(), 0u);
    EXPECT_FALSE(holds(refs[0]) || holds(refs[1]));
    // The palette goes as a whole, with one event before and one after, and no event of its own
    // for the colours.
    ASSERT_EQ(recorder.codes(), (std::vector<std::int32_t>{CM_PaletteListData::kPaletteAboutToGo,
                                                           CM_PaletteListData::kPaletteRemoved}));
    EXPECT_EQ(recorder.seen[0].paletteId, paletteId);
    EXPECT_EQ(recorder.seen[1].paletteId, paletteId);

    auto undoAgain = redo->Execute();
    ASSERT_EQ(list.GetPaletteCount(), 1u);
    // The redo restores the old id, so whatever names the palette by id still finds it.
    EXPECT_EQ(list.GetPalette(0)->GetId(), paletteId);
    EXPECT_EQ(list.GetPalette(0)->GetColorCount(), 2u);
    EXPECT_TRUE(holds(refs[0]) && holds(refs[1]));
    // And the palette made for the colours still goes on the next undo.
    auto last = undoAgain->Execute();
    EXPECT_EQ(list.GetPaletteCount(), 0u);
}

TEST_F(RecoverFixture, UndoInAPaletteThatKeepsOtherColoursRemovesOnlyTheRecoveredOne) {
    CM_Palette* mine = list.CreatePalette(u"Mine", u"A");
    const CM_ColorReference other = reference(u"Mine", kBlue);
    // The palette takes over the colour, and the null pointer left in the vector is removed. The
    // reference called other now points at a colour that the palette owns.
    mine->AppendColor(std::move(owned.back()));
    owned.pop_back();
    const std::vector<CM_ColorReference> refs = {reference(u"Mine", kRed)};
    // The command is a temporary that is gone after this line, so the undo must hold what it needs
    // by itself.
    auto undo = CM_RecoverColors(refs, nullptr, 0, &list, 1).Execute();
    EXPECT_EQ(mine->GetColorCount(), 2u);
    recorder.seen.clear();
    auto redo = undo->Execute();
    EXPECT_EQ(list.GetPaletteCount(), 1u);
    EXPECT_EQ(mine->GetColorCount(), 1u);
    EXPECT_TRUE(holds(other));
    // Taking a colour out of a palette that stays is reported with the kColorsAdded code too, and
    // no event about the palette itself is sent.
    ASSERT_EQ(recorder.codes(), (std::vector<std::int32_t>{CM_PaletteListData::kColorsAdded}));
    EXPECT_EQ(recorder.seen[0].paletteId, mine->GetId());
}

// Undo used to delete every palette the take-out left empty, a user's empty palette among them.
TEST_F(RecoverFixture, UndoKeepsAPaletteThatWasThereEmptyBeforeAndRedoFillsItAgain) {
    CM_Palette* mine = list.CreatePalette(u"Mine", u"A");
    const UT_UniqueId mineId = mine->GetId();
    const std::vector<CM_ColorReference> refs = {reference(u"Mine", kRed)};
    auto undo = CM_RecoverColors(refs, nullptr, 0, &list, 1).Execute();
    EXPECT_EQ(mine->GetColorCount(), 1u);
    auto redo = undo->Execute();
    ASSERT_EQ(list.GetPaletteCount(), 1u);
    EXPECT_EQ(list.GetPalette(0)->GetId(), mineId);
    // Read through the pointer from before the recovery: the palette was kept, not deleted and
    // made again under its id.
    EXPECT_EQ(mine->GetColorCount(), 0u);
    auto undoAgain = redo->Execute();
    ASSERT_EQ(list.GetPaletteCount(), 1u);
    EXPECT_EQ(mine->GetColorCount(), 1u);
    EXPECT_TRUE(holds(refs[0]));
    // That the palette was there beforehand must survive the redo, or this second undo would
    // delete it.
    undoAgain->Execute();
    EXPECT_EQ(list.GetPaletteCount(), 1u);
}

TEST_F(RecoverFixture, AnEmptyPaletteNameFindsOrCreatesAPaletteWithAnEmptyName) {
    const std::vector<CM_ColorReference> first = {reference(u"", kRed)};
    auto undo = CM_RecoverColors(first, nullptr, 0, &list, 1).Execute();
    ASSERT_EQ(list.GetPaletteCount(), 1u);
    EXPECT_EQ(list.GetPalette(0)->GetName(), u"");
    const std::vector<CM_ColorReference> second = {reference(u"", kBlue)};
    auto undo2 = CM_RecoverColors(second, nullptr, 0, &list, 1).Execute();
    // The second recovery has to find the palette that the first one made, so the count stays at 1
    // and both colours are in it.
    ASSERT_EQ(list.GetPaletteCount(), 1u);
    EXPECT_EQ(list.GetPalette(0)->GetColorCount(), 2u);
}

}  // namespace
