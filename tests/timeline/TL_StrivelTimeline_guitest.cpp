// The timeline object over a project of its own: attaching, the current frame and the current
// cell, the playback range in the scene-planning settings, scene changes and the sound it
// plays through a recording player.
#include "tests/timeline/LayerListSupport.h"

#include "timeline/TL_StrivelTimeline.h"
#include "timeline/TL_WindowsQT.h"

#include "commands/SPO_SettingsMgr.h"
#include "commands/SPO_SettingsUpdateData.h"
#include "scene/AS_DopeSheetNotifProxy.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace strivel_timeline_test {

// What the players made during a test did, in order, and how they were asked for.
struct SoundLog {
    // Both kinds of player append to this one list, so the order between them is kept. An entry is
    // the player's kind, a space and the action, such as "frame start 1".
    std::vector<std::string> calls;
    // The tests set this by hand. Starting or moving a player does not change it, so a test
    // decides how far the sound has run.
    float position = -1.0F;  // the frame sound's play position, in seconds
    std::vector<MMX_SceneSoundMode> made;
    // When false, the factory below returns null. It is looked at after throws, so with hasTracks
    // false and throws true the factory still throws.
    bool hasTracks = true;
    bool throws = false;
};

// Holds a reference to the log and writes to it even from its destructor, so the log has to
// outlive every player made with it.
class RecordingPlayer : public MMX_SceneSoundPlayer {
public:
    RecordingPlayer(SoundLog& log, const char* kind) : m_log(log), m_kind(kind) {}
    // The entry shows when the timeline gives a player up. The members are still alive while the
    // destructor body runs, so Record can use them here.
    ~RecordingPlayer() override { Record("deleted"); }
    void Start(std::int32_t frame) override { Record("start " + std::to_string(frame)); }
    void MoveToFrame(std::int32_t frame) override { Record("move " + std::to_string(frame)); }
    float GetPlayPosition() override { return m_log.position; }
    void StartScrub() override { Record("scrub start"); }
    void ScrubFrame(std::int32_t frame) override { Record("scrub " + std::to_string(frame)); }
    void StopScrub() override { Record("scrub stop"); }

private:
    // The kind comes first even where the action repeats the word: StartScrub on a "scrub" player
    // is logged as "scrub scrub start".
    void Record(const std::string& what) { m_log.calls.push_back(m_kind + " " + what); }
    SoundLog& m_log;
    std::string m_kind;
};

// A second observer beside the timeline. It keeps each code it is sent, in order, so an extra
// notification shows up as an extra entry.
class SettingsRecorder : public SPO_SettingsObserverInterface {
public:
    std::vector<std::int32_t> codes;
    void Update(const SPO_SettingsUpdateData& data) override { codes.push_back(data.code); }
};

class StrivelTimelineTest : public LayerListTest {
protected:
    StrivelTimelineTest() {
        // The factory is global and the lambda holds this fixture's address, so the previous
        // factory is kept and put back in the destructor.
        m_previousFactory = MMX_SetSceneSoundPlayerFactory(
            [this](const AS_CellIterator& /*cells*/, std::int32_t frameRate,
                   MMX_SceneSoundMode mode) -> std::unique_ptr<MMX_SceneSoundPlayer> {
                if (sound.throws) throw std::runtime_error("no sound device");
                if (!sound.hasTracks) return nullptr;
                // Modes and rates are noted only when a player is really made. A null result or an
                // exception leaves both lists as they were.
                sound.made.push_back(mode);
                rates.push_back(frameRate);
                return std::make_unique<RecordingPlayer>(sound, mode == MMX_SceneSoundMode::kScrub ? "scrub" : "frame");
            });
        // The timeline starts with no project. Each test attaches it itself, so it can do things
        // before attaching and look at the state on both sides.
        timeline = std::make_unique<TL_StrivelTimeline>(std::make_unique<TL_SplitterWindowQT>(nullptr), 3);
        firstLevel = &Drawing(u"A", 0, "aaaabbbb");
        Drawing(u"B", 2, "cccccc");
        cell.SetScene(scene, scene->GetCompositionOrder());
    }
    // The timeline goes first, because deleting its players still writes to the sound log, and the
    // factory is put back last. The pointer is used without a check, so a test that deletes the
    // timeline has to make a new one before it ends.
    ~StrivelTimelineTest() override {
        timeline->Attach(nullptr, nullptr, nullptr);
        timeline.reset();
        (void)MMX_SetSceneSoundPlayerFactory(m_previousFactory);
    }

    void AttachAll() { timeline->Attach(&project, &cell, &settings); }
    [[nodiscard]] AS_DopeSheetNotifProxy& Proxy() { return *project.GetNotifProxy(); }
    // The frame is stored before the observers are told, so one that reads the cell while handling
    // the news finds the new frame. The code tells a plain move from a playback step.
    void MoveCell(std::int32_t frame, std::int32_t code) {
        cell.SetCurrentFrame(frame);
        cell.NotifyObservers(nullptr, AS_CellIteratorObserverData{code, -1});
    }
    [[nodiscard]] std::vector<std::int32_t> SelectedRows() {
        TL_Selection selection;
        timeline->GetLayerList().GetSelection(selection);
        // Sorting makes the result ascending whatever order the rows were chosen in, so tests can
        // compare it with a plain list. An empty selection gives an empty vector.
        selection.Sort();
        std::vector<std::int32_t> rows;
        for (std::int32_t row = selection.First(); row != TL_Selection::kNoRow; row = selection.Next())
            rows.push_back(row);
        return rows;
    }

    SoundLog sound;
    std::vector<std::int32_t> rates;
    AS_VectorGraphicLevelObj* firstLevel = nullptr;
    // Declared before the timeline, so it is destroyed after it and the timeline can still leave
    // its observer list.
    SPO_SettingsMgr settings{&project};
    std::unique_ptr<TL_StrivelTimeline> timeline;

private:
    MMX_SceneSoundPlayerFactory m_previousFactory;
};

TEST_F(StrivelTimelineTest, AttachingJoinsTheProjectOnceAndDetachingLeavesNothingBehind) {
    AttachAll();
    EXPECT_TRUE(Proxy().HasObserver(timeline.get()));
    EXPECT_TRUE(cell.HasObserver(timeline.get()));
    EXPECT_TRUE(settings.HasObserver(timeline.get()));
    EXPECT_EQ(timeline->GetProject(), &project);
    EXPECT_GT(timeline->GetLayerList().GetRowCount(), 0);
    // The attached project again: nothing changes, whatever the other two are.
    AS_CellIteratorObservable otherCell;
    SPO_SettingsMgr otherSettings(&project);
    // Attach goes by the project alone: with the same project the new cell and settings are
    // ignored and the first ones stay observed. Passing them has no effect until the timeline has
    // been detached.
    timeline->Attach(&project, &otherCell, &otherSettings);
    EXPECT_FALSE(otherCell.HasObserver(timeline.get()));
    EXPECT_FALSE(otherSettings.HasObserver(timeline.get()));
    EXPECT_EQ(timeline->GetSettings(), &settings);
    // A null project makes the timeline leave all three sources it observed: the project's
    // broadcaster, the cell and the settings.
    timeline->Attach(nullptr, nullptr, nullptr);
    EXPECT_FALSE(Proxy().HasObserver(timeline.get()));
    EXPECT_FALSE(cell.HasObserver(timeline.get()));
    EXPECT_FALSE(settings.HasObserver(timeline.get()));
}

TEST_F(StrivelTimelineTest, AnotherProjectIsJoinedOnlyAfterThePreviousOneIsLeft) {
    AttachAll();
    // The second project, cell and settings are locals that die before the fixture's destructor
    // runs, so the timeline has to be detached from them inside the test.
    CAnimationSetObj second;
    second.CreateDefaultPalette();
    CDopeSheetObj* secondScene = second.CreateBaseScene(u"Scene 2");
    AS_CellIteratorObservable secondCell;
    secondCell.SetScene(secondScene, secondScene->GetCompositionOrder());
    SPO_SettingsMgr secondSettings(&second);
    timeline->Attach(&second, &secondCell, &secondSettings);
    // The cell and the settings of the first project are left too, not only its broadcaster.
    // Otherwise the timeline would react to frames and ranges of a project it no longer shows.
    EXPECT_FALSE(Proxy().HasObserver(timeline.get()));
    EXPECT_FALSE(cell.HasObserver(timeline.get()));
    EXPECT_FALSE(settings.HasObserver(timeline.get()));
    EXPECT_TRUE(second.GetNotifProxy()->HasObserver(timeline.get()));
    // Deleting the timeline leaves the first project's broadcaster with nobody to call: under
    // the address sanitizer a dangling observer would fail here.
    timeline->Attach(nullptr, nullptr, nullptr);
    timeline.reset();
    // One broadcast from each of the three sources the timeline first observed, sent after it has
    // been deleted.
    Proxy().NotifySceneChange(nullptr, AS_DopeSheetUpdateData::kCodeSceneMadeCurrent, scene);
    MoveCell(3, AS_CellIteratorObserverData::kMoved);
    settings.Notify(nullptr, SPO_SettingsUpdateData{SPO_SettingsUpdateData::kCodePlaybackStart});
    // The fixture's destructor calls Attach through this pointer, so it must not be null when the
    // test ends.
    timeline = std::make_unique<TL_StrivelTimeline>(std::make_unique<TL_SplitterWindowQT>(nullptr), 3);
}

TEST_F(StrivelTimelineTest, ATimelineDeletedWhileAttachedLeavesNoObserver) {
    // Counted before attaching and compared afterwards, so the check covers whatever observers
    // attaching adds to the broadcaster, not just the timeline itself.
    const std::size_t before = Proxy().GetObserverCount();
    AttachAll();
    // No Attach with nulls comes first here, so the timeline's destructor has to do the leaving by
    // itself.
    timeline.reset();
    EXPECT_EQ(Proxy().GetObserverCount(), before);
    Proxy().NotifySceneChange(nullptr, AS_DopeSheetUpdateData::kCodeSceneMadeCurrent, scene);
    MoveCell(2, AS_CellIteratorObserverData::kMoved);
    settings.Notify(nullptr, SPO_SettingsUpdateData{SPO_SettingsUpdateData::kCodePlaybackEnd});
    timeline = std::make_unique<TL_StrivelTimeline>(std::make_unique<TL_SplitterWindowQT>(nullptr), 3);
}

TEST_F(StrivelTimelineTest, TheCurrentFrameMovesTheCurrentCellAndTellsTheOthers) {
    AttachAll();
    // Added after attaching, so the list holds only the news that the calls below cause.
    CellNewsRecorder news;
    cell.AddObserver(&news);
    // The frame the cell already has: nothing is sent.
    timeline->SetCurrentFrame(cell.GetCurrentFrame(), true);
    EXPECT_TRUE(news.news.empty());
    // A selection of cells collapses to the current cell: code 1.
    cell.SelectRange(1, 0, 0, 5, 1);
    timeline->SetCurrentFrame(4, true);
    EXPECT_EQ(cell.GetCurrentFrame(), 4);
    EXPECT_TRUE(cell.IsSingleCell());
    ASSERT_EQ(news.news.size(), 1U);
    EXPECT_EQ(news.news[0].first, AS_CellIteratorObserverData::kMoved);
    EXPECT_EQ(timeline->GetTracksView().GetCurrentFrame(), 4);
    // Whole columns stay selected: code 0.
    cell.SelectColumns({{1, 0}, {1, 1}});
    ASSERT_TRUE(cell.IsWholeColumnMode());
    // Remembered to show that the move to frame 6 changes the current frame only and leaves the
    // extent of the selected columns alone.
    const std::int32_t lastSelected = cell.GetSelectionLastFrame();
    timeline->SetCurrentFrame(6, true);
    EXPECT_EQ(cell.GetCurrentFrame(), 6);
    EXPECT_TRUE(cell.IsWholeColumnMode());
    EXPECT_EQ(cell.GetSelectionLastFrame(), lastSelected);
    ASSERT_EQ(news.news.size(), 2U);
    EXPECT_EQ(news.news[1].first, AS_CellIteratorObserverData::kRefresh);
    // Others moving the cell move the views' marks.
    MoveCell(2, AS_CellIteratorObserverData::kMoved);
    EXPECT_EQ(timeline->GetTracksView().GetCurrentFrame(), 2);
    // A playback step moves the mark in the tracks view just as an ordinary move does, though it
    // comes with another code.
    MoveCell(3, AS_CellIteratorObserverData::kPlaybackAdvanced);
    EXPECT_EQ(timeline->GetTracksView().GetCurrentFrame(), 3);
    // The recorder is a local and the cell outlives it, so it has to be removed before the test
    // returns.
    cell.RemoveObserver(&news);
}

TEST_F(StrivelTimelineTest, ThePlaybackRangeLivesInTheSettingsWithoutEchoes) {
    AttachAll();
    SettingsRecorder others;
    settings.AddObserver(&others);
    // Made in the scene-planning views: the timeline follows and says nothing back.
    settings.SetCustomPlaybackRange(2, 9);
    settings.Notify(nullptr, SPO_SettingsUpdateData{SPO_SettingsUpdateData::kCodePlaybackStart});
    settings.Notify(nullptr, SPO_SettingsUpdateData{SPO_SettingsUpdateData::kCodePlaybackEnd});
    EXPECT_EQ(timeline->GetTracksView().GetPlaybackStart(), 2);
    EXPECT_EQ(timeline->GetTracksView().GetPlaybackEnd(), 9);
    // These are just the two notifications sent by the test. If the timeline answered them with
    // its own, the list would hold more than 6 and 7.
    EXPECT_EQ(others.codes, (std::vector<std::int32_t>{6, 7}));
    // Made in the timeline: stored and told to the others, 6, 7 and 8.
    others.codes.clear();
    // The range is still 2 to 9, so setting the start to 3 and then the end to 7 never puts the
    // start behind the end on the way.
    timeline->SetPlaybackStartFrame(3, true);
    timeline->SetPlaybackEndFrame(7, true);
    EXPECT_EQ(settings.GetPlaybackStartFrame(), 3);
    EXPECT_EQ(settings.GetPlaybackEndFrame(), 7);
    timeline->SetCustomPlaybackRange(false, true);
    EXPECT_FALSE(settings.IsCustomPlaybackRange());
    EXPECT_EQ(others.codes, (std::vector<std::int32_t>{6, 7, 8}));
    // The same values again tell nobody.
    timeline->SetCustomPlaybackRange(false, true);
    timeline->RefreshPlaybackRange(true);
    // The count stays at the three codes from before: neither the repeated mode nor a refresh of
    // an unchanged range sends anything.
    EXPECT_EQ(others.codes.size(), 3U);
    settings.RemoveObserver(&others);
}

// A row chosen alone, as a click on its name chooses it, makes its level the current one,
// whichever level was current before.
TEST_F(StrivelTimelineTest, ARowChosenAloneMakesItsLevelCurrent) {
    AttachAll();
    TL_StrivelLayerList& rows = timeline->GetLayerList();
    // With two columns, 1 - column is always the other one: column 0 is current and the level of
    // column 1 is chosen, then the reverse. This shows the result does not depend on the
    // direction.
    for (const std::int32_t column : {0, 1}) {
        cell.SetCurrentCell(0, AS_CellIterator::kGlobalViewKind, column);
        AS_DopeSheetLevelObj* other = scene->GetCompositionOrder()->GetLevelAt(1 - column);
        // The level's id leads to its row, the row to its layer, and the layer to the position
        // that is selected.
        rows.SelectRowAlone(rows.GetRowPosition(rows.GetLayer(rows.FindRowOfLevel(other->GetId()))));
        EXPECT_EQ(cell.GetCurrentLevel(), other) << column;
    }
}

TEST_F(StrivelTimelineTest, ASceneRecordWithCode6ChangesNothing) {
    AttachAll();
    // A row is selected first so that a handler that emptied or rebuilt the selection would be
    // noticed.
    timeline->GetLayerList().SelectRowAlone(1);
    CellNewsRecorder news;
    cell.AddObserver(&news);
    AS_DopeSheetUpdateData data;
    data.kind = AS_DopeSheetUpdateData::kSceneChanged;
    data.code = AS_DopeSheetUpdateData::kCodeBeforeSceneMadeCurrent;
    data.scene = scene;
    // The record goes straight to the timeline instead of through the project's broadcaster, so no
    // other observer can change the state being checked.
    timeline->Update(data);
    EXPECT_EQ(SelectedRows(), std::vector<std::int32_t>{1});
    EXPECT_FALSE(timeline->GetLayerList().IsRefreshMarked());
    EXPECT_TRUE(news.news.empty());
    cell.RemoveObserver(&news);
}

TEST_F(StrivelTimelineTest, RemovingALevelKeepsTheSelectionAndASceneSwitchEmptiesIt) {
    // Playback sound is off at first, and without it no scrub player would be made, so it is
    // switched on before the scene is attached.
    timeline->ToggleSoundPlayback();
    AttachAll();
    AS_VectorGraphicLevelObj& extra = Drawing(u"C", 0, "dd");
    Proxy().NotifyLevelsChange(nullptr, AS_DopeSheetUpdateData::kCodeLevelsAdded, scene, {extra.GetId()}, {});
    const std::int32_t rows = timeline->GetLayerList().GetRowCount();
    const std::int32_t kept = timeline->GetLayerList().FindRowOfLevel(firstLevel->GetId());
    ASSERT_GE(kept, 0);
    timeline->GetLayerList().SelectRowAlone(kept);
    ASSERT_EQ(SelectedRows(), std::vector<std::int32_t>{kept});
    // Players made so far are forgotten. What is listed afterwards comes from the removal alone.
    sound.made.clear();
    // Read while the level still exists. After RemoveLevel the reference to the level is not used
    // again.
    const std::int32_t extraId = extra.GetId();
    scene->RemoveLevel(extraId, true);
    Proxy().NotifyLevelChange(nullptr, AS_DopeSheetUpdateData::kCodeLevelRemoved, scene, nullptr);
    EXPECT_EQ(timeline->GetLayerList().GetRowCount(), rows - 1);
    // The same element stays selected in its new row.
    const std::int32_t moved = timeline->GetLayerList().FindRowOfLevel(firstLevel->GetId());
    // The selected element's row number changes once the extra level is gone, so a selection kept
    // by number would now point at another row. It has to follow the element.
    EXPECT_NE(moved, kept);
    EXPECT_EQ(SelectedRows(), std::vector<std::int32_t>{moved});
    // The scrub player is made again from the scene's tracks.
    EXPECT_EQ(sound.made, std::vector<MMX_SceneSoundMode>{MMX_SceneSoundMode::kScrub});
    // A scene made current: the application puts the current cell into it with nothing selected.
    cell.SetScene(scene, scene->GetCompositionOrder());
    cell.ClearSelection();
    Proxy().NotifySceneChange(nullptr, AS_DopeSheetUpdateData::kCodeSceneMadeCurrent, scene);
    EXPECT_TRUE(SelectedRows().empty());
    // It is the same scene again, so the rows are the same in number and only the selection is
    // lost.
    EXPECT_EQ(timeline->GetLayerList().GetRowCount(), rows - 1);
}

TEST_F(StrivelTimelineTest, ThePlaybackSoundStartsAtTheNextFrameAndSeeksOnlyOnJumps) {
    AttachAll();
    // Sound playback off: no player at all.
    timeline->PrepareFrameSound();
    EXPECT_TRUE(sound.made.empty());
    EXPECT_EQ(timeline->GetFrameSoundPlayer(), nullptr);
    EXPECT_TRUE(timeline->ToggleSoundPlayback());
    timeline->PrepareFrameSound();
    ASSERT_NE(timeline->GetFrameSoundPlayer(), nullptr);
    // Preparing makes the player but does not start it. It waits, pending, for the first playback
    // step, which decides the frame it starts at.
    EXPECT_TRUE(timeline->IsFrameSoundPending());
    EXPECT_EQ(rates, std::vector<std::int32_t>{project.GetFrameRate()});
    // Step 1 starts the sound at frame 1. Steps 2 and 3 each follow the frame before, so nothing
    // is sent. Step 0 breaks the sequence and gives "move 0", and the following 1 is in sequence
    // again. The reported position stays at -1 throughout.
    MoveCell(1, AS_CellIteratorObserverData::kPlaybackAdvanced);
    MoveCell(2, AS_CellIteratorObserverData::kPlaybackAdvanced);
    MoveCell(3, AS_CellIteratorObserverData::kPlaybackAdvanced);
    MoveCell(0, AS_CellIteratorObserverData::kPlaybackAdvanced);  // the loop comes round
    MoveCell(1, AS_CellIteratorObserverData::kPlaybackAdvanced);
    timeline->ReleaseFrameSound();
    EXPECT_EQ(timeline->GetFrameSoundPlayer(), nullptr);
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"frame start 1", "frame move 0", "frame deleted"}));
}

TEST_F(StrivelTimelineTest, PlaybackThatSkipsToWhereTheSoundIsHeardLeavesTheSoundPlaying) {
    AttachAll();
    EXPECT_TRUE(timeline->ToggleSoundPlayback());
    timeline->PrepareFrameSound();
    ASSERT_NE(timeline->GetFrameSoundPlayer(), nullptr);
    EXPECT_FALSE(timeline->GetFrameSoundPosition().has_value()) << "not started";
    MoveCell(1, AS_CellIteratorObserverData::kPlaybackAdvanced);
    const double rate = project.GetFrameRate();
    // The player reports seconds while the timeline compares frames, so 4.5 frames are divided by
    // the frame rate here and come back as 4.5 below, within the rounding of a float.
    sound.position = static_cast<float>(4.5 / rate);
    ASSERT_TRUE(timeline->GetFrameSoundPosition().has_value());
    EXPECT_NEAR(*timeline->GetFrameSoundPosition(), 4.5, 1e-3);
    // The frame jumps from 1 to 4, but the sound is heard at 4.5, so it is already where the
    // picture went and no seek is sent.
    MoveCell(4, AS_CellIteratorObserverData::kPlaybackAdvanced);  // frames 2 and 3 skipped
    sound.position = static_cast<float>(6.2 / rate);
    // The sound is at 6.2 and the picture at 7, a gap of 0.8 of a frame, which is left alone.
    MoveCell(7, AS_CellIteratorObserverData::kPlaybackAdvanced);  // a frame ahead
    sound.position = static_cast<float>(9.0 / rate);
    MoveCell(6, AS_CellIteratorObserverData::kPlaybackAdvanced);  // announced after a slow redraw: the sound is past it
    // The sound still reports frame 9. The step to 6 was 3 frames behind it and was tolerated,
    // while this one is 8 frames behind and gives the only seek, "frame move 1".
    MoveCell(1, AS_CellIteratorObserverData::kPlaybackAdvanced);  // a jump back of more than half a second
    timeline->ReleaseFrameSound();
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"frame start 1", "frame move 1", "frame deleted"}));
}

TEST_F(StrivelTimelineTest, ScrubbingSoundsEachFrameOfTheSelectorDrag) {
    AttachAll();
    // Sound playback off: the drag is silent.
    timeline->StartScrubSound();
    EXPECT_EQ(timeline->GetScrubPlayer(), nullptr);
    // Stopping a scrub that never started has to be harmless, because the end of a drag does not
    // know whether sound was on.
    timeline->StopScrubSound();
    timeline->ToggleSoundPlayback();
    // Scrubbing off: silent too.
    EXPECT_FALSE(timeline->ToggleSoundScrubbing());
    timeline->StartScrubSound();
    EXPECT_EQ(timeline->GetScrubPlayer(), nullptr);
    EXPECT_TRUE(timeline->ToggleSoundScrubbing());
    TL_TimelineRuler& ruler = timeline->GetTracksView().GetRuler();
    // The drag is played through the ruler's own notifications, so the test covers the path from
    // the ruler to the timeline to the player. The beginning also sounds the frame the cell is on,
    // here 0.
    ruler.Notify(TL_NotifyCode::DragBegin);
    // The ruler is moved with false and the Tracking notification is sent by hand, so each step of
    // the drag is heard once.
    ruler.SetCurrentFrame(2, false);
    ruler.Notify(TL_NotifyCode::Tracking);
    ruler.SetCurrentFrame(3, false);
    ruler.Notify(TL_NotifyCode::Tracking);
    ruler.Notify(TL_NotifyCode::DragEnd);
    EXPECT_EQ(cell.GetCurrentFrame(), 3);
    // The log was never cleared, so this exact list also shows that the two silent attempts above
    // reached no player, and that no player was deleted.
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"scrub scrub start", "scrub scrub 0", "scrub scrub 2",
                                                     "scrub scrub 3", "scrub scrub stop"}));
    // The player stays for the next drag.
    EXPECT_NE(timeline->GetScrubPlayer(), nullptr);
    EXPECT_FALSE(timeline->IsScrubbingActive());
}

TEST_F(StrivelTimelineTest, ASceneWithoutSoundOrWithoutADeviceStaysSilent) {
    AttachAll();
    // With playback sound off no player would be asked for, and the two failures below would not
    // be exercised.
    timeline->ToggleSoundPlayback();
    // Two ways to get no player: first the factory returns null, then it throws. The timeline must
    // end in the same silent state both times, with the exception kept inside.
    for (const bool throws : {false, true}) {
        sound.hasTracks = false;
        sound.throws = throws;
        timeline->PrepareFrameSound();
        EXPECT_EQ(timeline->GetFrameSoundPlayer(), nullptr) << throws;
        EXPECT_FALSE(timeline->IsFrameSoundPending()) << throws;
        timeline->StartScrubSound();
        EXPECT_EQ(timeline->GetScrubPlayer(), nullptr) << throws;
        EXPECT_FALSE(timeline->IsScrubbingActive()) << throws;
        // A playback step, a stop and a release all have to cope with there being no player.
        MoveCell(2, AS_CellIteratorObserverData::kPlaybackAdvanced);
        timeline->StopScrubSound();
        timeline->ReleaseFrameSound();
    }
    // A player made and dropped would at least have logged "deleted", so an empty log means none
    // ever existed.
    EXPECT_TRUE(sound.calls.empty());
}

}  // namespace strivel_timeline_test
