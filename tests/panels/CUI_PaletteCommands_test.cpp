/*
 * Runs the palette undo commands against a real palette list and checks the resulting data and the
 * notifications. A test changes the palette directly, gives the history the opposite command, then
 * calls Undo and Redo. Executing a command applies it and returns its inverse, or null when there
 * was nothing to do. A command that restores old data must be given that data before the change
 * overwrites it. Some commands replace the palette object, so tests keep its id and look the
 * pointer up again afterwards.
 */
#include "tests/color/PaletteListRecorder.h"
#include "tests/panels/PaletteTestSupport.h"

#include "panels/palette/CUI_AddColorCommand.h"
#include "panels/palette/CUI_AddPaletteCommand.h"
#include "panels/palette/CUI_ClonePaletteCommand.h"
#include "panels/palette/CUI_DragColorCommand.h"
#include "panels/palette/CUI_EditColorCommand.h"
#include "panels/palette/CUI_EditFavoriteColorCommand.h"
#include "panels/palette/CUI_RemoveColorCommand.h"
#include "panels/palette/CUI_RemovePaletteCommand.h"
#include "panels/palette/CUI_RenameFlavourCommand.h"
#include "panels/palette/CUI_RenamePaletteCommand.h"
#include "panels/palette/CUI_TintPaletteCommand.h"
#include "panels/palette/CUI_TintOperations.h"
#include "panels/palette/CUI_TypeChangePaletteCommand.h"

#include "color/CM_FavoriteColorBase.h"
#include "color/CM_PaletteList.h"

#include "platform/UT_CommandHistory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr std::int32_t kScene = 1;
constexpr std::int32_t kOtherScene = 2;

}  // namespace

// A list with one palette "Skin" of two styles and five colours, seen by a recorder.
class CUI_PaletteCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CM_RegisterColorTypes();
        m_list.OnSceneAdded(kScene);
        m_list.OnSceneAdded(kOtherScene);
        m_palette = m_list.CreatePalette(u"Skin", u"Day");
        m_pid = m_palette->GetId();
        // Entries are named "a" to "e" with red values 0, 10, 20, 30 and 40, so an index can be
        // told from its red value alone: entry 2 is {20, 0, 0, 255}.
        for (int i = 0; i < 5; ++i)
            AddSolid(*m_palette, UT_String(1, static_cast<char16_t>(u'a' + i)), {static_cast<std::uint8_t>(10 * i), 0, 0, 255});
        m_palette->DuplicateFlavour(u"Night");
        // DuplicateFlavour leaves the new style current, so "Day" has to be selected again for the
        // tests to start at index 0.
        m_palette->SetCurrentFlavourIndex(0);
        m_list.AddPaletteToSceneFlavours(*m_palette);
        // Attached last, so the recording starts empty once the starting state is complete.
        m_list.AddObserver(&m_recorder);
    }
    // The recorder is declared after the list and is therefore destroyed before it; detaching here
    // keeps the list from holding a pointer to a dead observer.
    void TearDown() override { m_list.RemoveObserver(&m_recorder); }

    [[nodiscard]] UT_UniqueId Pid() const { return m_pid; }
    [[nodiscard]] std::vector<UT_UniqueId> ColorIds() const {
        std::vector<UT_UniqueId> ids;
        for (std::size_t i = 0; i < m_palette->GetColorCount(); ++i) ids.push_back(m_palette->GetColor(i)->GetId());
        return ids;
    }
    // The cast to a reference throws std::bad_cast if the entry is of another type, so a wrong
    // entry ends the test instead of yielding a null pointer.
    [[nodiscard]] CM_Color& ColorAt(std::size_t i) const { return dynamic_cast<CM_Color&>(*m_palette->GetColor(i)); }
    // Index 0 is "Day" and 1 is "Night". The result refers into the palette's own style list, so
    // copy the id if it must outlive a change to that list or to the palette object.
    [[nodiscard]] const UT_UniqueId& Style(std::size_t i) const { return m_palette->GetFlavours()[i].version; }

    CM_PaletteList m_list{true};
    CM_Palette* m_palette = nullptr;  // found again after a command replaced it
    // Stays valid when a command swaps the palette object, which is why the tests search by it.
    UT_UniqueId m_pid;
    // Declared after the list, so the recorded commands, which hold a pointer to the list, are
    // destroyed first.
    UT_CommandHistory m_history;
    PaletteListRecorder m_recorder;
};


TEST_F(CUI_PaletteCommandsTest, AddingAColourUndoesAndRedoesWithItsIdAndName) {
    CM_Color& added = AddSolid(*m_palette, u"new", {1, 2, 3, 255});
    const UT_UniqueId id = added.GetId();
    // The recorded command is the opposite of what was done: an addition is undone by a removal.
    // Undo executes it, and the command it returns becomes the redo step.
    m_history.Record(std::make_unique<CUI_RemoveColorCommand>(&m_list, Pid(), id, kScene), u"Add colour");

    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(m_palette->FindColor(id), nullptr);  // the command erases the entry itself
    EXPECT_EQ(m_palette->GetColorCount(), 5u);
    ASSERT_TRUE(m_history.Redo());
    ASSERT_EQ(m_palette->GetColorCount(), 6u);
    EXPECT_EQ(m_palette->GetColor(5)->GetId(), id);
    EXPECT_EQ(m_palette->GetColor(5)->GetName(), u"new");
    EXPECT_EQ(ColorAt(5).GetColorValue(Style(1)), (CM_ColorRGBA{1, 2, 3, 255}));
    // The direct AddSolid call left no trace in the recorder; the two codes come from the undo and
    // the redo.
    EXPECT_EQ(m_recorder.codes(), (std::vector<std::int32_t>{CM_PaletteListData::kColorRemoved, CM_PaletteListData::kColorsAdded}));
}

TEST_F(CUI_PaletteCommandsTest, RemovingTheThirdOfFiveAndUndoingPutsItBackAtIndexTwoWithEveryStyle) {
    // Gives "Night" a value of its own. While both styles held the same red 20, an undo that
    // restored one style and copied it to the other would go unnoticed.
    ColorAt(2).SetVersion(Style(1), SolidStops({7, 7, 7, 255}));
    const std::vector<UT_UniqueId> before = ColorIds();
    // Must be built while the entry is still in the palette, because the command takes both the
    // colour and its position, 2, from there. After EraseColor the reference would be dangling.
    auto undo = std::make_unique<CUI_AddColorCommand>(&m_list, Pid(), *m_palette->GetColor(2), kScene);
    EXPECT_EQ(undo->GetPosition(), 2);
    m_palette->EraseColor(2);
    m_history.Record(std::move(undo), u"Delete colour");

    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(ColorIds(), before);
    EXPECT_EQ(ColorAt(2).GetColorValue(Style(0)), (CM_ColorRGBA{20, 0, 0, 255}));
    EXPECT_EQ(ColorAt(2).GetColorValue(Style(1)), (CM_ColorRGBA{7, 7, 7, 255}));
    ASSERT_TRUE(m_history.Redo());
    EXPECT_EQ(m_palette->GetColorCount(), 4u);
    EXPECT_EQ(m_palette->FindColor(before[2]), nullptr);
}

TEST_F(CUI_PaletteCommandsTest, ADraggedEntryLandsAtItsTargetAndUndoBringsItBack) {
    const std::vector<UT_UniqueId> before = ColorIds();
    // The order goes from a b c d e to a e b c d.
    m_palette->MoveColor(4, 1);  // what the colour list does on a drop
    auto command = CUI_DragColorCommand::ForDrop(&m_list, Pid(), 4, 1, kScene);
    ASSERT_NE(command, nullptr);
    m_history.Record(std::move(command), u"Move colour");
    EXPECT_EQ(ColorIds()[1], before[4]);

    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(ColorIds(), before);
    // One move gives one notification, and its position is 4, the place the entry went back to.
    ASSERT_EQ(m_recorder.seen.size(), 1u);
    EXPECT_EQ(m_recorder.seen[0].code, CM_PaletteListData::kColorMoved);
    EXPECT_EQ(m_recorder.seen[0].position, 4);
    ASSERT_TRUE(m_history.Redo());
    EXPECT_EQ(ColorIds()[1], before[4]);

    // A drop onto its own place or just below it moves nothing and records nothing.
    EXPECT_EQ(CUI_DragColorCommand::ForDrop(&m_list, Pid(), 2, 2, kScene), nullptr);
    // A target means the gap before that index. Gap 3 lies directly under entry 2, so the entry
    // would stay where it is.
    EXPECT_EQ(CUI_DragColorCommand::ForDrop(&m_list, Pid(), 2, 3, kScene), nullptr);
    // Downward: the entry at 0 dropped before 3 lands at 2.
    const std::vector<UT_UniqueId> start = ColorIds();
    // The order is a e b c d after the redo above. Taking out a shifts e and b up by one, so the
    // result is e b a c d, and the way back runs from index 2 to 0.
    m_palette->MoveColor(0, 3);
    m_history.Record(CUI_DragColorCommand::ForDrop(&m_list, Pid(), 0, 3, kScene), u"Move colour");
    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(ColorIds(), start);
}

TEST_F(CUI_PaletteCommandsTest, ADuplicatedStyleUndoesAndRedoesThroughItsCodes) {
    // Built before the change, as every creator does: undo makes "Day" current again.
    auto undo = std::make_unique<CUI_RemovePaletteCommand>(&m_list, Pid(), true, kScene);
    m_palette->DuplicateFlavour(u"Copy");
    const UT_UniqueId added = m_palette->GetCurrentFlavourVersion();
    // A value found in this style alone, so the redo check below can tell restored colours from a
    // fresh copy of "Day".
    ColorAt(0).SetVersion(added, SolidStops({9, 9, 9, 255}));
    m_list.SetSceneFlavour(kScene, Pid(), added);
    m_history.Record(std::move(undo), u"Duplicate style");

    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(m_palette->GetFlavours().size(), 2u);
    EXPECT_EQ(m_palette->GetCurrentFlavourIndex(), 0);
    // The scene pointed at the style that has just been removed, so the undo has to move it back
    // to "Day" as well.
    EXPECT_EQ(m_list.GetSceneFlavours().at(kScene).at(Pid()), Style(0));
    EXPECT_EQ(m_recorder.codes(), (std::vector<std::int32_t>{CM_PaletteListData::kFlavourRemoved}));

    ASSERT_TRUE(m_history.Redo());
    // The redo swaps the whole palette object, announced by kPaletteAboutToGo and
    // kPaletteRestored. The old pointer is dead from here on and has to be looked up by id.
    m_palette = m_list.FindPalette(Pid());
    ASSERT_NE(m_palette, nullptr);
    ASSERT_EQ(m_palette->GetFlavours().size(), 3u);
    EXPECT_EQ(m_palette->GetFlavours()[2].name, u"Copy");
    EXPECT_EQ(m_palette->GetCurrentFlavourVersion(), added);
    EXPECT_EQ(ColorAt(0).GetColorValue(added), (CM_ColorRGBA{9, 9, 9, 255}));
    EXPECT_EQ(m_list.GetSceneFlavours().at(kScene).at(Pid()), added);
    EXPECT_EQ(m_recorder.codes(), (std::vector<std::int32_t>{CM_PaletteListData::kFlavourRemoved,
                                                             CM_PaletteListData::kPaletteAboutToGo,
                                                             CM_PaletteListData::kPaletteRestored}));
    // Undo again: one style fewer and "Day" current, as before.
    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(m_list.FindPalette(Pid())->GetFlavours().size(), 2u);
    EXPECT_EQ(m_list.FindPalette(Pid())->GetCurrentFlavourIndex(), 0);
}

TEST_F(CUI_PaletteCommandsTest, UndoingAPaletteDeletionGivesEachSceneItsStyleBack) {
    // A second palette makes the position testable: it moves up to index 0 when "Skin" goes, and
    // the undo has to put "Skin" back in front of it.
    CM_Palette* other = m_list.CreatePalette(u"Other", u"Plain");
    // The two scenes use different styles, so a restore that gave both the same one would fail.
    m_list.SetSceneFlavour(kScene, Pid(), Style(0));
    m_list.SetSceneFlavour(kOtherScene, Pid(), Style(1));
    const UT_UniqueId id = Pid();
    const std::vector<UT_UniqueId> colors = ColorIds();
    // Built before RemovePalette, while the palette and the scenes' style choices can still be
    // read from the list.
    m_history.Record(std::make_unique<CUI_AddPaletteCommand>(&m_list, id, kScene), u"Delete palette");
    m_list.RemovePalette(id);
    ASSERT_EQ(m_list.GetPalette(0), other);

    ASSERT_TRUE(m_history.Undo());
    m_palette = m_list.GetPalette(0);
    EXPECT_EQ(m_palette->GetId(), id);
    EXPECT_EQ(ColorIds(), colors);
    EXPECT_EQ(m_list.GetSceneFlavours().at(kScene).at(id), Style(0));
    EXPECT_EQ(m_list.GetSceneFlavours().at(kOtherScene).at(id), Style(1));
    EXPECT_EQ(m_recorder.codes(), (std::vector<std::int32_t>{CM_PaletteListData::kPaletteAdded}));
    ASSERT_TRUE(m_history.Redo());
    EXPECT_EQ(m_list.FindPalette(id), nullptr);
    EXPECT_EQ(m_recorder.codes().back(), CM_PaletteListData::kPaletteRemoved);
}

TEST_F(CUI_PaletteCommandsTest, UndoingATintRestoresTheCurrentStyleOnly) {
    // The copy holds the colours from before the tint. It serves twice: as the source the offset
    // is computed from, and as the state the undo command puts back.
    auto copy = CopyThroughArchive(*m_palette);
    CUI_TintParameters tint;
    tint.redOffset = 100;
    CUI_ApplyTintOffset(*m_palette, *copy, tint);
    m_history.Record(std::make_unique<CUI_TintPaletteCommand>(&m_list, Pid(), *copy, kScene), u"Offset style");
    ColorAt(1).SetVersion(Style(1), SolidStops({5, 5, 5, 255}));  // the other style changes meanwhile
    // Entry 1 starts with red 10, and the offset of 100 makes it 110.
    EXPECT_EQ(ColorAt(1).GetColorValue(Style(0)), (CM_ColorRGBA{110, 0, 0, 255}));

    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(ColorAt(1).GetColorValue(Style(0)), (CM_ColorRGBA{10, 0, 0, 255}));
    // The change made to "Night" after recording survives, although the copy still holds its older
    // value. Putting back the whole copy would have lost it.
    EXPECT_EQ(ColorAt(1).GetColorValue(Style(1)), (CM_ColorRGBA{5, 5, 5, 255}));
    ASSERT_TRUE(m_history.Redo());
    EXPECT_EQ(ColorAt(1).GetColorValue(Style(0)), (CM_ColorRGBA{110, 0, 0, 255}));
    EXPECT_EQ(ColorAt(1).GetColorValue(Style(1)), (CM_ColorRGBA{5, 5, 5, 255}));
    EXPECT_EQ(m_recorder.codes(), (std::vector<std::int32_t>{13, 13}));
}

namespace {

// The activation callback receives just a scene number, so these variables carry the recorder in
// and the results out. The test has to set them before it installs the callback.
std::vector<std::int32_t> g_activated;
PaletteListRecorder* g_activationRecorder = nullptr;
std::size_t g_notificationsAtActivation = 0;

void recordActivation(std::int32_t scene) {
    g_activated.push_back(scene);
    // Counts the notifications sent so far at the moment of activation; 0 shows that the scene was
    // switched before the undo announced anything.
    g_notificationsAtActivation = g_activationRecorder->seen.size();
}

}  // namespace

TEST_F(CUI_PaletteCommandsTest, UndoAfterASceneSwitchMakesTheEditsSceneCurrentFirst) {
    g_activated.clear();
    g_activationRecorder = &m_recorder;
    UT_Command::InstallSceneActivator(&recordActivation);
    // Built before SetName, so the command still finds the old name "Skin". It belongs to the
    // other scene, which the undo therefore has to activate.
    m_history.Record(std::make_unique<CUI_RenamePaletteCommand>(&m_list, Pid(), kOtherScene), u"Rename palette");
    m_palette->SetName(u"Renamed");
    ASSERT_TRUE(m_history.Undo());
    // Taken out again because the callback reaches the recorder through a raw pointer, and that
    // recorder ends with this test.
    UT_Command::InstallSceneActivator(nullptr);

    EXPECT_EQ(g_activated, (std::vector<std::int32_t>{kOtherScene}));
    EXPECT_EQ(g_notificationsAtActivation, 0u);
    EXPECT_EQ(m_palette->GetName(), u"Skin");
    EXPECT_EQ(m_recorder.codes(), (std::vector<std::int32_t>{CM_PaletteListData::kPaletteRenamed}));
}

TEST_F(CUI_PaletteCommandsTest, EachCommandSendsItsOwnCodesOnce) {
    const UT_UniqueId first = m_palette->GetColor(0)->GetId();
    // An rvalue parameter lets the calls below pass temporary commands. The returned inverse is
    // dropped unless a test line keeps it.
    const auto run = [](UT_Command&& command) { return command.Execute(); };

    // Moves entry 1 in front of entry 0. The id in first was read earlier, so it still names the
    // same colour, now at index 1.
    EXPECT_NE(run(CUI_DragColorCommand(&m_list, Pid(), 1, 0, kScene)), nullptr);
    EXPECT_NE(run(CUI_EditColorCommand(&m_list, Pid(), m_list.FindColor(kScene, first), kScene)), nullptr);
    // The inverse is kept and run after the palette has been replaced, which works because a
    // command finds its palette by id.
    std::unique_ptr<UT_Command> putBack = run(CUI_RemoveColorCommand(&m_list, Pid(), first, kScene));
    ASSERT_NE(putBack, nullptr);
    EXPECT_NE(run(CUI_RenamePaletteCommand(&m_list, Pid(), kScene)), nullptr);
    EXPECT_NE(run(CUI_ClonePaletteCommand(&m_list, Pid(), kScene)), nullptr);
    m_palette = m_list.FindPalette(Pid());
    EXPECT_NE(putBack->Execute(), nullptr);
    std::unique_ptr<UT_Command> restore = run(CUI_RemovePaletteCommand(&m_list, Pid(), false, kScene));
    ASSERT_NE(restore, nullptr);
    EXPECT_NE(restore->Execute(), nullptr);
    m_palette = m_list.FindPalette(Pid());
    EXPECT_NE(run(CUI_RenameFlavourCommand(&m_list, Pid(), kScene)), nullptr);
    // Needs a palette with more than one style, since removing the last one is refused with null.
    EXPECT_NE(run(CUI_RemovePaletteCommand(&m_list, Pid(), true, kScene)), nullptr);
    EXPECT_NE(run(CUI_TypeChangePaletteCommand(&m_list, Pid(), kScene)), nullptr);
    EXPECT_NE(run(CUI_TintPaletteCommand(&m_list, Pid(), *m_palette, kScene)), nullptr);

    std::vector<std::int32_t> codes = m_recorder.codes();
    std::sort(codes.begin(), codes.end());
    // Twelve executions yield these thirteen codes. Sorting takes the order out of the comparison,
    // while a code sent twice or left out still fails it.
    EXPECT_EQ(codes, (std::vector<std::int32_t>{0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    for (const CM_PaletteListData& data : m_recorder.seen) EXPECT_EQ(data.paletteId, Pid());
}

TEST_F(CUI_PaletteCommandsTest, StyleCommandsPutBackTheStyleAndItsName) {
    m_history.Record(std::make_unique<CUI_RenameFlavourCommand>(&m_list, Pid(), kScene), u"Rename style");
    m_palette->SetCurrentFlavourName(u"Dawn");
    // Recorded after the rename and before the switch to "Night", so it captures index 0 and the
    // scene's choice of "Day".
    m_history.Record(std::make_unique<CUI_TypeChangePaletteCommand>(&m_list, Pid(), kScene), u"Style change");
    m_palette->SetCurrentFlavourIndex(1);
    m_list.SetSceneFlavour(kScene, Pid(), Style(1));

    // Undo goes backwards through the history: first the switch of style, then the rename. The
    // redo steps below run in the original order.
    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(m_palette->GetCurrentFlavourIndex(), 0);
    EXPECT_EQ(m_list.GetSceneFlavours().at(kScene).at(Pid()), Style(0));
    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(m_palette->GetFlavours()[0].name, u"Day");
    ASSERT_TRUE(m_history.Redo());
    EXPECT_EQ(m_palette->GetFlavours()[0].name, u"Dawn");
    ASSERT_TRUE(m_history.Redo());
    EXPECT_EQ(m_palette->GetCurrentFlavourIndex(), 1);
}

TEST_F(CUI_PaletteCommandsTest, ACommandWhosePaletteOrEntryIsGoneDoesNothing) {
    // A fresh id that matches neither a palette nor an entry.
    const UT_UniqueId gone = UT_UniqueId::New();
    CM_Palette snapshot(u"x", u"y");
    std::vector<std::unique_ptr<UT_Command>> commands;
    commands.push_back(std::make_unique<CUI_RemoveColorCommand>(&m_list, gone, ColorIds()[0], kScene));
    // Here the palette exists and just the entry is missing, unlike the line above.
    commands.push_back(std::make_unique<CUI_RemoveColorCommand>(&m_list, Pid(), gone, kScene));
    commands.push_back(std::make_unique<CUI_AddColorCommand>(&m_list, gone, *m_palette->GetColor(0), kScene));
    commands.push_back(std::make_unique<CUI_AddColorCommand>(&m_list, Pid(), *m_palette->GetColor(0), kScene));  // held already
    commands.push_back(std::make_unique<CUI_EditColorCommand>(&m_list, gone, m_list.FindColor(kScene, ColorIds()[0]), kScene));
    // Index 9 lies outside the five entries.
    commands.push_back(std::make_unique<CUI_DragColorCommand>(&m_list, Pid(), 9, 0, kScene));
    commands.push_back(std::make_unique<CUI_TintPaletteCommand>(&m_list, gone, snapshot, kScene));
    commands.push_back(std::make_unique<CUI_AddPaletteCommand>(&m_list, Pid(), kScene));  // in the list already
    for (const bool style : {false, true}) commands.push_back(std::make_unique<CUI_RemovePaletteCommand>(&m_list, gone, style, kScene));
    commands.push_back(std::make_unique<CUI_ClonePaletteCommand>(&m_list, gone, kScene));
    commands.push_back(std::make_unique<CUI_RenamePaletteCommand>(&m_list, gone, kScene));
    commands.push_back(std::make_unique<CUI_RenameFlavourCommand>(&m_list, gone, kScene));
    commands.push_back(std::make_unique<CUI_TypeChangePaletteCommand>(&m_list, gone, kScene));
    const std::vector<UT_UniqueId> before = ColorIds();
    // Null tells the history that there is nothing to reverse. The checks below add that a refused
    // command neither changes the entries nor notifies observers.
    for (const auto& command : commands) EXPECT_EQ(command->Execute(), nullptr);
    EXPECT_EQ(ColorIds(), before);
    EXPECT_TRUE(m_recorder.seen.empty());

    // A palette with one style keeps it.
    CM_Palette* single = m_list.CreatePalette(u"Single", u"Only");
    EXPECT_EQ(CUI_RemovePaletteCommand(&m_list, single->GetId(), true, kScene).Execute(), nullptr);
    EXPECT_EQ(single->GetFlavours().size(), 1u);
}

namespace {

// Keeps the colour in memory and counts ValueChanged calls, so a test can see that the command
// both sets the value and announces it.
struct FakePot final : CM_FavoriteColorBase {
    CM_ColorRGBA value{1, 1, 1, 255};
    int changes = 0;
    void SetValue(const CM_ColorRGBA& v) override { value = v; }
    [[nodiscard]] CM_ColorRGBA GetValue() const override { return value; }
    void ValueChanged() override { ++changes; }
};

}  // namespace

TEST(CUI_EditFavoriteColorCommand, SetsTheValueAndReturnsTheOneItReplaced) {
    FakePot pot;
    CUI_EditFavoriteColorCommand edit(&pot, {200, 100, 0, 255});
    std::unique_ptr<UT_Command> undo = edit.Execute();
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(pot.value, (CM_ColorRGBA{200, 100, 0, 255}));
    EXPECT_EQ(pot.changes, 1);
    // Running the undo puts back {1, 1, 1, 255}, the starting value, and again returns a command,
    // so the edit can be redone.
    EXPECT_NE(undo->Execute(), nullptr);
    EXPECT_EQ(pot.value, (CM_ColorRGBA{1, 1, 1, 255}));
    // Without a target there is nothing to set, and the result is null as for the palette
    // commands.
    EXPECT_EQ(CUI_EditFavoriteColorCommand(nullptr, {}).Execute(), nullptr);
}
