/*
 * Checks how RecoverColors brings the colours a drawing carries, in a table keyed by colour id,
 * into the project's list. An id the list does not hold is added to the palette the reference
 * names, or to a palette for recovered colours; an id it holds is left alone unless updating is
 * switched on. In these tests one call leaves at most one undo step, and none on a list that is
 * not live. RecoverColors also empties the references in the table, so a table serves for one
 * call.
 */
#include "ColorTestSupport.h"

#include "color/CM_Color.h"
#include "color/CM_PaletteList.h"
#include "color/CM_PaletteListObserverInterface.h"
#include "color/CM_Texture.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"

#include "PaletteListRecorder.h"

#include <gtest/gtest.h>

namespace {

UT_String text(const char* key) { return UT_GetLocalizedString(key, "CM_Strings"); }

// A project list of one palette "Mine" (flavours A, B) holding one green colour; scene 1 reads A.
struct RecoveryFixture : ::testing::Test {
    CM_PaletteList list{true};
    UT_CommandHistory history;
    PaletteListRecorder recorder;
    CM_Palette* mine = nullptr;
    CM_Color* green = nullptr;
    UT_UniqueId a, b;

    RecoveryFixture() {
        CM_RegisterColorTypes();
        list.OnSceneAdded(1);
        list.SetCommandHistory(&history);
        mine = list.CreatePalette(u"Mine", u"A");
        mine->DuplicateFlavour(u"B");
        mine->SetCurrentFlavourIndex(0);
        a = mine->GetFlavours()[0].version;
        b = mine->GetFlavours()[1].version;
        auto color = std::make_unique<CM_Color>(a, u"green", CM_Color::kSolid, UT_UniqueId::New(), false);
        color->AddGradientStop(a, {0.0, kGreen});
        green = color.get();
        mine->AppendColor(std::move(color));
        list.SetSceneFlavour(1, mine->GetId(), a);
        list.AddObserver(&recorder);
    }
    ~RecoveryFixture() override { list.RemoveObserver(&recorder); }

    static CM_ColorReference carried(const UT_String& palette, const UT_UniqueId& id, CM_ColorRGBA value,
                                     const UT_String& name = u"c") {
        // The carried colour has a version id that no project flavour uses, so recovery has to
        // move the value to a flavour version of the list.
        const UT_UniqueId version = UT_UniqueId::New();
        auto* color = new CM_Color(version, name, CM_Color::kSolid, id, true);
        color->AddGradientStop(version, {0.0, value});
        return CM_ColorReference(palette, color, version, u"");
    }
    CM_ColorRGBA valueOf(const UT_UniqueId& id) const {
        const CM_FoundColor found = list.FindColor(1, id);
        return static_cast<const CM_Color*>(found.color)->GetColorValue(found.version);
    }
    // Goes with valueOf: a lookup of an unknown id returns NoColor, whose value is also kRed, so a
    // red value alone does not show that a colour was recovered.
    bool holds(const UT_UniqueId& id) const { return list.FindPaletteOfColor(id) != nullptr; }
};

TEST_F(RecoveryFixture, ADeletedColourComesBackUnderItsIdInTheRecoveredPaletteAndOneUndoRemovesIt) {
    const UT_UniqueId lost = UT_UniqueId::New();
    CM_PaletteList::ColorTable table;
    // The table key is the lost id, while the carried colour is NoColor with id -1. The recovered
    // colour has to take its id from the key and its name from the label for deleted colours.
    table.emplace(lost, carried(u"", UT_UniqueId(-1), kRed, u"NoColor"));
    list.RecoverColors(table, 1);
    EXPECT_EQ(table.at(lost).GetColor(), nullptr);

    CM_Palette* recovered = list.FindPaletteByName(text("IDS_CM_RECOVERED"));
    ASSERT_NE(recovered, nullptr);
    ASSERT_EQ(recovered->GetFlavours().size(), 1u);
    EXPECT_EQ(recovered->GetFlavours()[0].name, text("IDS_CM_RECOVERED"));
    ASSERT_EQ(recovered->GetColorCount(), 1u);
    EXPECT_EQ(recovered->GetColor(0)->GetId(), lost);
    EXPECT_EQ(recovered->GetColor(0)->GetName(), text("IDS_CM_DELETED_COLOR"));
    EXPECT_EQ(valueOf(lost), kRed);
    ASSERT_EQ(history.GetUndoCount(), 1u);
    EXPECT_EQ(history.GetUndoLabel(), text("IDS_CM_COLOR_RECOVERT"));
    ASSERT_FALSE(recorder.seen.empty());
    EXPECT_EQ(recorder.seen.back().code, CM_PaletteListData::kColorsAdded);

    history.Undo();
    EXPECT_FALSE(holds(lost));
    // The undo also takes away the palette that the recovery had to create, so the count is back
    // to 1.
    EXPECT_EQ(list.FindPaletteByName(text("IDS_CM_RECOVERED")), nullptr);
    EXPECT_EQ(list.GetPaletteCount(), 1u);
    history.Redo();
    EXPECT_TRUE(holds(lost));
}

TEST_F(RecoveryFixture, AColourFromAnotherProjectJoinsThePaletteOfItsNameWithItsIdNameAndValue) {
    const UT_UniqueId foreign = UT_UniqueId::New();
    CM_PaletteList::ColorTable table;
    table.emplace(foreign, carried(u"Mine", foreign, kBlue, u"sky"));
    list.RecoverColors(table, 1);
    ASSERT_EQ(mine->GetColorCount(), 2u);
    EXPECT_EQ(mine->GetColor(1)->GetId(), foreign);
    EXPECT_EQ(mine->GetColor(1)->GetName(), u"sky");
    EXPECT_EQ(valueOf(foreign), kBlue);
    history.Undo();
    EXPECT_EQ(mine->GetColorCount(), 1u);  // the user's palette stays
}

TEST_F(RecoveryFixture, ExistingColoursAreUntouchedWithoutTheUpdateFlag) {
    CM_PaletteList::ColorTable table;
    table.emplace(green->GetId(), carried(u"Mine", green->GetId(), kRed));
    list.RecoverColors(table, 1);
    EXPECT_EQ(valueOf(green->GetId()), kGreen);
    EXPECT_EQ(history.GetUndoCount(), 0u);
    EXPECT_TRUE(recorder.seen.empty());
    // The reference is emptied even though nothing was taken from it.
    EXPECT_EQ(table.at(green->GetId()).GetColor(), nullptr);
}

TEST_F(RecoveryFixture, TheUpdateFlagChangesOnlyTheScenesFlavourAndOneUndoRestoresIt) {
    // B is given green explicitly, so the check below can show that the update to red stays in A,
    // the flavour scene 1 reads.
    green->AddGradientStop(b, {0.0, kGreen});
    list.SetUpdateExistingColors(true);
    CM_PaletteList::ColorTable table;
    table.emplace(green->GetId(), carried(u"Mine", green->GetId(), kRed));
    list.RecoverColors(table, 1);
    EXPECT_EQ(green->GetColorValue(a), kRed);
    EXPECT_EQ(green->GetColorValue(b), kGreen);
    ASSERT_EQ(recorder.seen.size(), 1u);
    // An update of an existing colour is announced with the same code as an added one.
    EXPECT_EQ(recorder.seen[0].code, CM_PaletteListData::kColorsAdded);
    EXPECT_EQ(recorder.seen[0].paletteId, mine->GetId());
    ASSERT_EQ(history.GetUndoCount(), 1u);
    history.Undo();
    EXPECT_EQ(green->GetColorValue(a), kGreen);
}

TEST_F(RecoveryFixture, ATextureWhereTheProjectHasAColourChangesNothingYetRecordsAStep) {
    list.SetUpdateExistingColors(true);
    const UT_UniqueId version = UT_UniqueId::New();
    // The texture carries the id of the green colour, so the lookup succeeds but the kinds differ
    // and the value cannot be taken over. The step is recorded all the same.
    auto* texture = new CM_Texture(version, u"t", nullptr, false, green->GetId());
    CM_PaletteList::ColorTable table;
    table.emplace(green->GetId(), CM_ColorReference(u"Mine", texture, version, u""));
    list.RecoverColors(table, 1);
    EXPECT_EQ(valueOf(green->GetId()), kGreen);
    EXPECT_EQ(history.GetUndoCount(), 1u);
}

TEST(CM_PaletteListRecovery, AListThatIsNotLiveRecoversAlikeAndRecordsNothing) {
    CM_RegisterColorTypes();
    CM_PaletteList list(false);
    UT_CommandHistory history;
    list.SetCommandHistory(&history);
    list.OnSceneAdded(1);
    const UT_UniqueId lost = UT_UniqueId::New();
    CM_PaletteList::ColorTable table;
    table.emplace(lost, RecoveryFixture::carried(u"", lost, kRed));
    list.RecoverColors(table, 1);
    EXPECT_NE(list.FindPaletteOfColor(lost), nullptr);
    EXPECT_EQ(history.GetUndoCount(), 0u);
}

TEST_F(RecoveryFixture, ADeletedColourIsStoredAsNoColorAndComesBackWhenTheRecordIsReadAgain) {
    const UT_UniqueId id = green->GetId();
    mine->RemoveColor(id);
    CM_ColorReference saved;
    // With the colour gone, the lookup fills the record with NoColor, and FindPaletteOfColor gives
    // null, which leaves the palette name empty.
    list.FindColor(saved, 1, id);
    list.DescribePalette(saved, list.FindPaletteOfColor(id));
    ASSERT_NE(saved.GetColor(), nullptr);
    EXPECT_EQ(static_cast<const CM_BaseColorObj*>(saved.GetColor())->GetId(), UT_UniqueId(-1));
    EXPECT_TRUE(saved.GetPaletteName().empty());

    DB_MemFile file;
    DB_Archive writer(&file, true);
    saved.Store(writer);
    file.Rewind();
    DB_Archive reader(&file, true);
    CM_PaletteList::ColorTable table;
    // Only the key still knows the original id; the record just written holds -1.
    table[id].Load(reader);
    list.RecoverColors(table, 1);
    ASSERT_TRUE(holds(id));
    EXPECT_EQ(list.FindPaletteOfColor(id)->GetName(), text("IDS_CM_RECOVERED"));
    // The colour returns red, the value of NoColor, and not its former green, because the record
    // no longer held the green.
    EXPECT_EQ(valueOf(id), kRed);

    // The special colours are never written into a drawing's table.
    for (const std::int32_t special : {-1, 1, 2}) {
        // Asking for a special id directly leaves the record empty, unlike the missing id above,
        // which was recorded as NoColor.
        CM_ColorReference record;
        list.FindColor(record, 1, UT_UniqueId(special));
        EXPECT_EQ(record.GetColor(), nullptr);
    }
}

}  // namespace
