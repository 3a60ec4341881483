// The timeline's layer list: attaching and the observers it keeps, the refresh marks of scene
// changes, the rows rebuilt from the scene (kinds, nesting, timing, exposure runs, what shows),
// the selection restored across a rebuild, and the selection written to and read from the
// current cell.
#include "tests/timeline/LayerListSupport.h"

#include "timeline/TL_LayerKinds.h"

#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/DS_BkgAutoExtention.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace layer_list_tests {

// Counts how often the list is registered and not just whether it is, so joining twice shows up as
// 2.
template <typename Interface, typename Observable>
std::int64_t CountObserver(const Observable& observable, const TL_StrivelLayerList& list) {
    // The observers are stored as pointers to the interface. A base class part can lie at another
    // address than the whole object, so the list is converted to that interface before it is
    // compared.
    const Interface* self = &list;
    return std::count(observable.GetObservers().begin(), observable.GetObservers().end(), self);
}

TEST_F(LayerListTest, TheLimitsOfBarsAndElements) {
    // The default limits. GetMaxElements is virtual, so a derived list can set a lower one.
    EXPECT_EQ(list.GetMaxFrame(), 16000);
    EXPECT_EQ(list.GetMaxElements(), 10000);
}

TEST_F(LayerListTest, AttachingAgainLeavesThePreviousProjectAndJoinsEachBroadcasterOnce) {
    CAnimationSetObj other;
    other.CreateDefaultPalette();
    other.CreateBaseScene(u"Other");
    // The first number belongs to the given project, the second to the one cell that all the
    // attachments share. That is why only the first is checked for the project left behind: the
    // cell is still observed on behalf of the other one.
    const auto counts = [&](const CAnimationSetObj& of) {
        return std::make_pair(CountObserver<AS_DopeSheetObserverInterface>(*of.GetNotifProxy(), list),
                              CountObserver<AS_CellIteratorObserverInterface>(cell, list));
    };
    list.Attach(&project, &cell, false);
    list.Attach(&other, &cell, false);
    EXPECT_EQ(counts(project).first, 0);
    EXPECT_EQ(counts(other), std::make_pair(std::int64_t{1}, std::int64_t{1}));
    // A cell without a project is not observed either: both counts fall to 0 although a cell is
    // passed.
    list.Attach(nullptr, &cell, false);
    EXPECT_EQ(counts(other), std::make_pair(std::int64_t{0}, std::int64_t{0}));
    list.Attach(&other, &cell, false);
    // Attaching the same pair again must not register a second time, or each change would reach
    // the list twice.
    list.Attach(&other, &cell, false);
    EXPECT_EQ(counts(other), std::make_pair(std::int64_t{1}, std::int64_t{1}));
    list.Attach(nullptr, nullptr, false);
    // The broadcasters still talk after the list left them: nobody dangling is called.
    other.GetNotifProxy()->NotifyLevelVisibilityChange(nullptr, AS_DopeSheetUpdateData::kCodeLevelShown,
                                                      other.GetCurrentScene());
    cell.NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
}

// One scene change and what it should leave in the list: either a mark for a full rebuild or a set
// of level ids to refresh. The first fields fill the update data, the last two are the expected
// result.
struct MarkCase {
    const char* what;
    std::int32_t kind;
    std::int32_t code;
    bool withLevel;
    std::vector<std::int32_t> levelIds;
    bool full;
    std::vector<std::int32_t> marked;  // -2 stands for the level's id
};

TEST_F(LayerListTest, SceneChangesSetTheMarksOfTheirKind) {
    AS_VectorGraphicLevelObj& level = Drawing(u"A", 0, "A");
    Place(std::to_string(level.GetId()) + ":1");
    // Where a change can be tied to certain levels, only these are marked. Without a level, or
    // with -1 among the listed ids, the whole list is. A removed level asks for the full rebuild
    // although the level is known. No row of the table expects both kinds of mark.
    const std::vector<MarkCase> cases{
        {"scene switched", 0, 5, false, {}, true, {}},
        {"scene made current", 9, 5, false, {}, true, {}},
        {"scene about to change", 9, 6, false, {}, true, {}},
        {"one level renamed", 1, 11, true, {}, false, {-2}},
        {"levels listed", 1, 14, false, {7, 8}, false, {7, 8}},
        {"all levels listed", 1, 14, false, {-1}, true, {}},
        {"level removed", 1, 9, true, {}, true, {}},
        {"drawing of a level", 2, 17, true, {}, false, {-2}},
        {"drawing without level", 2, 17, false, {}, true, {}},
        {"visibility", 4, 27, false, {}, true, {}},
        {"transform of a level", 5, 29, true, {}, false, {-2}},
        {"transform without level", 5, 29, false, {}, true, {}},
        {"display settings", 7, 39, false, {}, true, {}},
        {"project settings", 6, 39, false, {}, true, {}},
    };
    for (const MarkCase& mark : cases) {
        SCOPED_TRACE(mark.what);
        // A new list for each case, because marks add up until a rebuild. It is not attached to
        // anything; the change is handed to it directly.
        TL_StrivelLayerList fresh;
        AS_DopeSheetUpdateData data;
        data.kind = mark.kind;
        data.code = mark.code;
        data.object = mark.withLevel ? &level : nullptr;
        data.levelIds = mark.levelIds;
        // One remembered entry is put in first. Without it the map would be empty in each case,
        // and forgetting could not be told from keeping.
        fresh.GetRememberedChildren()[1] = 2;
        fresh.OnSceneChanged(data);
        EXPECT_EQ(fresh.IsFullRebuildMarked(), mark.full);
        std::set<std::int32_t> expected;
        // The level's id is known only at run time, so the -2 of the table is replaced here.
        for (const std::int32_t id : mark.marked) expected.insert(id == -2 ? level.GetId() : id);
        EXPECT_EQ(fresh.GetRefreshSet(), expected);
        // This flag stands for the set of single levels alone. A change that asks for a full
        // rebuild leaves it false.
        EXPECT_EQ(fresh.IsRefreshMarked(), !expected.empty());
        // The scene switch, a removed level and a visibility change forget the remembered children.
        const bool forgets = ((mark.kind == 0 || mark.kind == 9) && mark.code == 5) || (mark.kind == 1 && mark.code == 9) ||
                             (mark.kind == 4 && mark.code == 27);
        // Kind 9 shows the difference: code 5 forgets the children and code 6 keeps them, although
        // both mark a full rebuild.
        EXPECT_EQ(fresh.GetRememberedChildren().empty(), forgets);
    }
    // Changed cells mark the levels of their columns.
    TL_StrivelLayerList fresh;
    AS_DopeSheetUpdateData cells;
    cells.kind = AS_DopeSheetUpdateData::kCellsChanged;
    cells.code = AS_DopeSheetUpdateData::kCodeCellsChanged;
    cells.cells.SetScene(scene, &Order());
    // Column 0 is the only level in the order, so its id is the one that must be marked.
    cells.cells.SelectColumn(1, 0);
    fresh.OnSceneChanged(cells);
    EXPECT_EQ(fresh.GetRefreshSet(), std::set<std::int32_t>{level.GetId()});
    EXPECT_FALSE(fresh.IsFullRebuildMarked());

    // A change at the current cell without a selection (a sound imported there) marks the level
    // of the current column: its row gets its new length.
    TL_StrivelLayerList atCell;
    AS_DopeSheetUpdateData current;
    current.kind = AS_DopeSheetUpdateData::kCellsChanged;
    current.code = AS_DopeSheetUpdateData::kCodeCellsChanged;
    current.cells.SetScene(scene, &Order());
    current.cells.SetCurrentCell(0, 1, 0);
    // Makes sure that there really is no selection, so the mark below can only come from the
    // current cell.
    ASSERT_TRUE(current.cells.IsSelectionEmpty());
    atCell.OnSceneChanged(current);
    EXPECT_EQ(atCell.GetRefreshSet(), std::set<std::int32_t>{level.GetId()});
}

TEST_F(LayerListTest, ARebuildWithoutMarksChangesNothing) {
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "AA");
    AS_VectorGraphicLevelObj& b = Drawing(u"B", 0, "BB");
    Place(std::to_string(a.GetId()) + ":1 " + std::to_string(b.GetId()) + ":1");
    AttachAndBuild();
    ASSERT_EQ(ShownNames(), "A B");
    // Kept to find out later whether a rebuild reuses the row object or makes another.
    TL_Layer* first = list.GetLayer(0);
    list.SetSelection(TL_Selection(1));
    a.SetName(u"Renamed");
    // The scene has now a new name and the cell another selection than the rows show. Neither may
    // get into the list while nothing is marked.
    cell.SelectColumn(1, Order().FindLevelIndex(a.GetId()));
    list.Rebuild(false);
    EXPECT_EQ(list.GetLayer(0), first);
    EXPECT_EQ(ShownNames(), "A B");
    EXPECT_TRUE(list.GetRowSelection().ContainsRow(1));
    EXPECT_FALSE(list.GetRowSelection().ContainsRow(0));
    // Once marked, the same row is updated in place and the selection is read from the cell.
    list.MarkLevelForRefresh(a.GetId());
    // One mark is enough for both: the rebuild brings the name up to date and also reads the whole
    // selection again, which moves from row 1 to row 0.
    list.Rebuild(false);
    // The same object as before, so a pointer to a row outlives the refresh of its level.
    EXPECT_EQ(list.GetLayer(0), first);
    EXPECT_EQ(ShownNames(), "Renamed B");
    EXPECT_TRUE(list.GetRowSelection().ContainsRow(0));
    EXPECT_FALSE(list.GetRowSelection().ContainsRow(1));
}

TEST_F(LayerListTest, ExposureRunsFollowTheDrawingsAndEmptyCells) {
    // Each letter is one frame of a drawing and the dot an empty cell, starting at frame 4: A on 4
    // and 5, B on 6, nothing on 7, C on 8.
    AS_VectorGraphicLevelObj& level = Drawing(u"A", 4, "AAB.C");
    Place(std::to_string(level.GetId()) + ":1");
    AttachAndBuild();
    ASSERT_EQ(list.GetLayerCount(), 1);
    const TL_Track& track = list.GetLayer(0)->GetTrack();
    // Each run is a start and a count. A change of drawing begins another run, and so does the
    // first drawing after an empty cell; the gap itself has no run.
    EXPECT_EQ(track.GetRuns(), (std::vector<TL_Track::Run>{{4, 2}, {6, 1}, {8, 1}}));
    EXPECT_EQ(track.GetStart(), 4);
    // Counted from the first to the last exposed frame, 4 to 8, with the empty frame 7 included.
    EXPECT_EQ(track.GetLength(), 5);
    EXPECT_NE(dynamic_cast<TL_ElementLayer*>(list.GetLayer(0)), nullptr);
}

TEST_F(LayerListTest, APegAnimatedBeforeTheFirstExposureStartsTheTrack) {
    AS_VectorGraphicLevelObj& level = Drawing(u"A", 10, "AAAA");
    // The cast goes through the peg part of the drawing, so the start of its animation moves to 3
    // while the exposures remain at 10.
    static_cast<AS_PegLevelBase&>(level).SetStartFrame(3);
    level.SetPassLength(5);
    Place(std::to_string(level.GetId()) + ":1");
    AttachAndBuild();
    const TL_Track& track = list.GetLayer(0)->GetTrack();
    EXPECT_EQ(track.GetStart(), 3);
    // The track covers the peg and the drawing together. The peg runs over frames 3 to 7 and the
    // drawing over 10 to 13, so the track goes from 3 to 13, which is 11 frames. The element
    // values below keep the drawing's own part apart.
    EXPECT_EQ(track.GetLength(), 11);
    EXPECT_EQ(track.GetElementStart(), 10);
    EXPECT_EQ(track.GetElementLength(), 4);
    // Peg marks from the peg's start to the end of the track.
    EXPECT_NE(track.GetSymbol(0), nullptr);
    // Symbols are indexed from the track's start: the last index, 10, is frame 3 + 10 = 13.
    EXPECT_NE(track.GetSymbol(10), nullptr);
}

TEST_F(LayerListTest, ACollapsedRowHidesItsDeeperRowsAndHiddenParametersHideTheirSubtrees) {
    AS_PegLevelObj& top = Peg(u"Top", 0, 10);
    AS_PegLevelObj& mid = Peg(u"Mid", 0, 10);
    AS_VectorGraphicLevelObj& leaf = Drawing(u"Leaf", 0, "AA");
    AS_VectorGraphicLevelObj& next = Drawing(u"Next", 0, "AA");
    AS_EffectLevel& effect = Effect(u"Fx");
    AS_ParamGroupLevel& first = Parameters(u"P1");
    AS_VectorGraphicLevelObj& under = Drawing(u"Under", 0, "A");
    AS_ParamGroupLevel& second = Parameters(u"P2");
    const auto id = [](const AS_DopeSheetLevelObj& level) { return std::to_string(level.GetId()); };
    // The depths give two trees and a row between them: Top holds Mid, which holds Leaf; Next
    // stands alone; Fx holds P1 and P2, with Under below P1.
    Place(id(top) + ":1 " + id(mid) + ":2 " + id(leaf) + ":3 " + id(next) + ":1 " + id(effect) + ":1 " + id(first) +
          ":2 " + id(under) + ":3 " + id(second) + ":2");
    AttachAndBuild();
    // The effect's row shows its kind before the name, so "Clipping: Fx" is a single row and eight
    // rows are listed here.
    EXPECT_EQ(ShownNames(), "Top Mid Leaf Next Clipping: Fx P1 Under P2");
    EXPECT_EQ(list.GetLayerCount(), 8);

    list.CollapseRow(1);  // Mid
    // Rows below Mid disappear until one of its own depth or less follows. That is Next, which
    // therefore stays.
    EXPECT_EQ(ShownNames(), "Top Mid Next Clipping: Fx P1 Under P2");
    // The collapse also reaches the scene's order, where the flag of the hidden leaf's entry is
    // now off.
    EXPECT_FALSE(Order().IsLayerListFlagAt(Order().FindLevelIndex(leaf.GetId())));
    list.CollapseRow(0);  // Top
    EXPECT_EQ(ShownNames(), "Top Next Clipping: Fx P1 Under P2");
    list.ExpandRow(0);
    // Opening Top does not open Mid, which was collapsed on its own, so Leaf is still missing.
    EXPECT_EQ(ShownNames(), "Top Mid Next Clipping: Fx P1 Under P2");

    Order().SetEffectParametersShownAt(Order().FindLevelIndex(effect.GetId()), false);
    RebuildAll();
    // Both parameter groups go, and Under goes with P1 because it is nested in it, though it is a
    // drawing and not a parameter group.
    EXPECT_EQ(ShownNames(), "Top Mid Next Clipping: Fx");
    // Four rows are shown, but all eight still exist. Row numbers therefore count hidden rows too,
    // and RowOf finds them.
    EXPECT_EQ(list.GetLayerCount(), 8);
    EXPECT_FALSE(static_cast<TL_EffectLayer*>(list.GetLayer(RowOf(effect)))->GetParametersShown());
}

TEST_F(LayerListTest, SelectedOnlyLeavesTheOtherRowsInactiveUntilCleared) {
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "A");
    AS_VectorGraphicLevelObj& b = Drawing(u"B", 0, "B");
    Place(std::to_string(a.GetId()) + ":1 " + std::to_string(b.GetId()) + ":1");
    AttachAndBuild();
    list.ApplySelection(TL_Selection(RowOf(b)));
    list.SetSelectedOnly(true);
    EXPECT_TRUE(list.IsFullRebuildMarked());  // the list heard the visibility change
    // Switching the mode only leaves a mark. The rows are checked after the rebuild that acts on
    // it, and the same goes for switching it off.
    list.Rebuild(true);
    EXPECT_TRUE(list.GetLayer(RowOf(a))->IsInactive());
    EXPECT_FALSE(list.GetLayer(RowOf(b))->IsInactive());
    list.SetSelectedOnly(false);
    list.Rebuild(true);
    EXPECT_FALSE(list.GetLayer(RowOf(a))->IsInactive());
}

TEST_F(LayerListTest, FrameSpansLeaveOutPegsAndHiddenRowsAndCellSelectionsStopAtTheirRows) {
    // The spans used below: the peg covers frames 0 to 39, A 3 to 6, B 5 to 10 and the hidden H 0
    // to 19.
    AS_PegLevelObj& peg = Peg(u"Peg", 0, 40);
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 3, "AAAA");
    AS_VectorGraphicLevelObj& b = Drawing(u"B", 5, "BBBBBB");
    AS_VectorGraphicLevelObj& hidden = Drawing(u"H", 0, "HHHHHHHHHHHHHHHHHHHH");
    Place(std::to_string(peg.GetId()) + ":1 " + std::to_string(a.GetId()) + ":2 " + std::to_string(b.GetId()) +
          ":2 " + std::to_string(hidden.GetId()) + ":1");
    Order().SetVisibleAt(Order().FindLevelIndex(hidden.GetId()), false);
    AttachAndBuild();
    // Both the peg and H begin at 0. The answer 3 shows that neither of them is counted.
    EXPECT_EQ(list.GetFirstFrame(), 3);
    EXPECT_EQ(list.GetFrameCount(false), 8);  // frames 3 .. 10
    // Unlike the two values above, the end includes the peg. It is one past the last frame, 39.
    EXPECT_EQ(list.GetEndFrame(false), 40);   // the peg is shown
    EXPECT_TRUE(list.HasHiddenRows());

    // Both corners are given backwards, from row 2 at frame 7 to row 1 at frame 4. The selection
    // is put in order: rows 1 and 2, frames 4 to 7.
    list.SelectCells(2, 7, 1, 4);
    TL_Selection selection;
    list.GetSelection(selection);
    EXPECT_EQ(selection.GetCount(), 2);
    // Find moves the selection to a row, and GetCells then reads the cells of that row, so the two
    // calls belong together.
    ASSERT_TRUE(selection.Find(1));
    // The cells are a start and a count, so frames 4 to 7 are 4 and 4.
    EXPECT_EQ(selection.GetCells(), TL_CellsSelection(4, 4));
    EXPECT_EQ(list.GetSelectionFrameSpan(), 4);
    // Selected rows that are shown carry their own highlight; once the peg is collapsed they
    // count for it.
    EXPECT_FALSE(list.IsDescendantSelected(0));
    EXPECT_FALSE(list.IsDescendantSelected(1));
    list.CollapseRow(0);
    // Selects the collapsed peg itself. Its child A is added by row number below, which works
    // because a hidden row keeps its number.
    list.SelectCells(0, 7, 0, 4);
    TL_Selection rows = list.GetRowSelection();
    rows.AddRow(RowOf(a));
    list.ApplySelection(rows);
    // A has no visible row to highlight now, so the peg reports it instead.
    EXPECT_TRUE(list.IsDescendantSelected(0));
    list.SetSelection(TL_Selection());
    EXPECT_EQ(list.GetSelectionFrameSpan(), 0);
}

TEST_F(LayerListTest, TheSceneSelectorListsTheScenesAndMakesOneCurrent) {
    CDopeSheetObj* second = AddTestScene(project, u"Second");
    // Makes the first scene current, so the index starts at a known 0 whatever adding the second
    // scene did.
    project.SetCurrentScene(scene, CAnimationSetObj::kProjectSceneKind);
    AttachAndBuild();
    ASSERT_EQ(list.GetSceneCount(), 2);
    EXPECT_EQ(list.GetSceneName(1), u"Second");
    // One past the last scene: the name is empty, and the call does not fail.
    EXPECT_TRUE(list.GetSceneName(2).empty());
    EXPECT_EQ(list.GetCurrentSceneIndex(), 0);
    list.SetCurrentScene(1);
    EXPECT_EQ(project.GetCurrentScene(), second);
    EXPECT_EQ(list.GetCurrentSceneIndex(), 1);
    list.SetCurrentScene(5);  // no such scene: nothing changes
    EXPECT_EQ(project.GetCurrentScene(), second);
}

TEST_F(LayerListTest, BackgroundsOfTheAutoExtensionAreNoRows) {
    AS_VectorGraphicLevelObj& background = Drawing(u"Bkg", 0, "A");
    AS_VectorGraphicLevelObj& level = Drawing(u"A", 0, "A");
    Place(std::to_string(background.GetId()) + ":1 " + std::to_string(level.GetId()) + ":1");
    DS_BkgAutoExtention& extension = DS_BkgAutoExtention::GetInstance();
    // The extension is one shared instance that outlasts this test, so its levels are kept and put
    // back.
    const std::vector<DS_BkgAutoExtention::LevelKey> saved = extension.GetBackgroundLevels();
    // A background is identified by the number of its scene together with its level id, so both
    // have to match.
    extension.SetBackgroundLevels({{scene->GetNumber(), background.GetId()}});
    AttachAndBuild();
    // Restored before the checks, so a failed one can't leave the setting to later tests. The rows
    // are built by now and do not change with it.
    extension.SetBackgroundLevels(saved);
    EXPECT_EQ(ShownNames(), "A");
    // -1 means that there is no row at all, unlike a hidden row, which still has a number.
    EXPECT_EQ(RowOf(background), -1);
}

TEST_F(LayerListTest, AfterADeleteTheOtherSelectedRowsStaySelected) {
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "A");
    AS_VectorGraphicLevelObj& b = Drawing(u"B", 2, "BB");
    AS_VectorGraphicLevelObj& c = Drawing(u"C", 0, "C");
    Place(std::to_string(a.GetId()) + ":1 " + std::to_string(b.GetId()) + ":1 " + std::to_string(c.GetId()) + ":1");
    AttachAndBuild();
    TL_Selection selection;
    selection.AddRow(0);
    // Only the middle row carries cells, frame 2 alone, so the test can tell whether cells move
    // along with their row.
    selection.AddRow(1, TL_CellsSelection(2, 1));
    selection.AddRow(2);
    selection.SetCurrentRow(1);
    list.SetSelection(selection);
    // Taking A out of the order moves B from row 1 to 0 and C from 2 to 1. A selection restored by
    // its old numbers would have rows 0, 1 and 2, so it has to follow the levels.
    Order().RemoveLevelEntry(a.GetId());
    RebuildAll(true);
    EXPECT_EQ(ShownNames(), "B C");
    const TL_Selection& kept = list.GetRowSelection();
    EXPECT_EQ(kept.GetCount(), 2);
    EXPECT_TRUE(kept.ContainsRow(RowOf(b)));
    EXPECT_TRUE(kept.ContainsRow(RowOf(c)));
    // The current row was 1 and is now 0, still on B.
    EXPECT_EQ(kept.GetCurrentRow(), RowOf(b));
    // kept is a const reference and Find changes the position inside the selection, so the lookup
    // is done on a copy.
    TL_Selection walk = kept;
    ASSERT_TRUE(walk.Find(RowOf(b)));
    EXPECT_EQ(walk.GetCells(), TL_CellsSelection(2, 1));
    EXPECT_TRUE(list.GetLayer(RowOf(b))->IsSelected());
    // The current cell follows, by rows.
    EXPECT_TRUE(cell.IsLevelSelected(b.GetId()));
    EXPECT_TRUE(cell.IsLevelSelected(c.GetId()));
    EXPECT_FALSE(cell.IsLevelSelected(a.GetId()));
}

TEST_F(LayerListTest, AttachClearsTheCurrentCellSelectionAndADrivingListCommitsIt) {
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "AAA");
    Place(std::to_string(a.GetId()) + ":1");
    // Records what the cell tells its observers from here on. The recorder is local and the cell
    // is not, so it must be removed before the test ends.
    CellNewsRecorder news(&list);
    cell.AddObserver(&news);
    cell.SelectColumn(1, 0);
    list.Attach(&project, &cell, false);
    EXPECT_TRUE(cell.IsSelectionEmpty());
    // With false as the last argument the selection is cleared without a word to the observers.
    // Selecting the column has caused no news either.
    EXPECT_TRUE(news.news.empty());
    // The first attachment emptied the selection, so there must be a new one for the second to
    // clear.
    cell.SelectColumn(1, 0);
    list.Attach(&project, &cell, true);
    EXPECT_TRUE(cell.IsSelectionEmpty());
    // With true the same clearing is announced, first by code 1 and then by code 0. The list is
    // the full record, so nothing was sent before or between.
    EXPECT_EQ(news.news, (std::vector<std::pair<std::int32_t, bool>>{{1, false}, {0, true}}));
    cell.RemoveObserver(&news);
}

TEST_F(LayerListTest, CommitSelectionTellsTheCellMovedThenRefreshesWhileBroadcasting) {
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "AAA");
    AS_VectorGraphicLevelObj& b = Drawing(u"B", 0, "BBB");
    Place(std::to_string(a.GetId()) + ":1 " + std::to_string(b.GetId()) + ":1");
    AttachAndBuild();
    CellNewsRecorder news(&list);
    cell.AddObserver(&news);
    TL_Selection selection;
    // Start 1 and count 2, which the cell gives back as first frame 1 and last frame 2.
    selection.AddRow(1, TL_CellsSelection(1, 2));
    list.SetSelection(selection);
    list.CommitSelection();
    // The record holds just the two notices of the commit, so setting the selection in the list
    // alone did not tell the cell.
    EXPECT_EQ(news.news, (std::vector<std::pair<std::int32_t, bool>>{{1, false}, {0, true}}));
    // The flag is lowered again once the notices are out; left on, the list would still count as
    // the sender of later news.
    EXPECT_FALSE(list.IsBroadcasting());
    EXPECT_TRUE(cell.IsLevelSelected(b.GetId()));
    EXPECT_EQ(cell.GetSelectionFirstFrame(), 1);
    EXPECT_EQ(cell.GetSelectionLastFrame(), 2);
    // The row has cells of its own, so the cell gets a frame range and not whole columns.
    EXPECT_FALSE(cell.IsWholeColumnMode());
    cell.RemoveObserver(&news);
}

TEST_F(LayerListTest, SelectionToTheCurrentCellByRowsAndByElements) {
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 2, "AAA");
    AS_VectorGraphicLevelObj& b = Drawing(u"B", 0, "BB");
    Place(std::to_string(a.GetId()) + ":1 " + std::to_string(b.GetId()) + ":1");
    AttachAndBuild();
    // Frame 7 lies behind both drawings, A on 2 to 4 and B on 0 to 1, so a range that starts at 7
    // can only come from the current frame.
    cell.SetCurrentFrame(7);
    // A first row without cells, outside element mode: the current frame of every column,
    // whole-column mode.
    TL_Selection rows;
    rows.AddRow(1);
    // Row 1 was added first and without cells; this one has frames 2 and 3. The calls below differ
    // only in how they treat this same mixture.
    rows.AddRow(0, TL_CellsSelection(2, 2));
    list.SelectionToCurrentCell(rows, cell, false, true, false);
    EXPECT_TRUE(cell.IsLevelSelected(a.GetId()));
    EXPECT_TRUE(cell.IsLevelSelected(b.GetId()));
    // One frame at the current position. The cells of the other row are not used.
    EXPECT_EQ(cell.GetSelection().GetRange(0), (AS_FrameRange{7, 1}));
    EXPECT_TRUE(cell.IsWholeColumnMode());
    // In element mode the rows' tracks give the range; the last row had cells.
    list.SelectionToCurrentCell(rows, cell, true, true, false);
    // B has no cells, so its track gives frames 0 and 1; A adds its cells 2 and 3. Together that
    // is 0 to 3, a start of 0 and a count of 4. A's whole track would have made it 5.
    EXPECT_EQ(cell.GetSelection().GetRange(0), (AS_FrameRange{0, 4}));
    EXPECT_FALSE(cell.IsWholeColumnMode());
    list.SelectionToCurrentCell(rows, cell, true, true, true);
    EXPECT_EQ(cell.GetSelection().GetRange(0).start, 0);
    // An empty selection clears the cell's.
    list.SelectionToCurrentCell(TL_Selection(), cell, false, true, false);
    // Calling with an empty selection is thus a way to clear the cell, and not a call without
    // effect.
    EXPECT_TRUE(cell.IsSelectionEmpty());
}

TEST_F(LayerListTest, SelectionFromTheCurrentCellAndMotionPathPointsEmptyIt) {
    AS_PegLevelObj& peg = Peg(u"Peg", 0, 10);
    AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "AAAA");
    Place(std::to_string(peg.GetId()) + ":1 " + std::to_string(a.GetId()) + ":2");
    AttachAndBuild();
    cell.SelectRange(1, 1, ColumnOf(a).index, 2, ColumnOf(a).index);
    list.SelectionFromCurrentCell();
    TL_Selection selection = list.GetRowSelection();
    ASSERT_TRUE(selection.Find(RowOf(a)));
    // Frames 1 to 2 of A's column become a start of 1 and a count of 2 in A's row.
    EXPECT_EQ(selection.GetCells(), TL_CellsSelection(1, 2));

    for (const bool picked : {false, true}) {
        SCOPED_TRACE(picked ? "picked in the canvas" : "selected point");
        // Each pass first gives the list a selected row again. Otherwise the empty result at its
        // end would prove nothing.
        cell.SelectColumn(1, ColumnOf(a).index);
        list.SelectionFromCurrentCell();
        ASSERT_EQ(list.GetRowSelection().GetCount(), 1);
        if (picked) (void)cell.PickPathPoint(peg, 0);
        else (void)cell.SelectPathPoint(peg, 0);
        // The two ways leave different kinds in the cell, which confirms that each pass reached
        // its own state. In both the list must end without a selected row.
        ASSERT_EQ(cell.GetSelectedKinds(), picked ? 256 : 128);
        list.SelectionFromCurrentCell();
        EXPECT_EQ(list.GetRowSelection().GetCount(), 0);
    }
}

// One call of CollectSelectedElements. The numbers in selected and expected are indexes into
// levels: 0 the peg, 1 and 2 its children, 3 the drawing after it.
struct CollectCase {
    const char* what;
    bool collapsed;
    std::vector<int> selected;  // 0 peg, 1 and 2 its children
    bool hiddenChildren;
    bool useCurrentCell;
    bool topmostOnly;
    std::vector<int> expected;
};

TEST_F(LayerListTest, CollectingTheSelectedElementsOfAPegWithTwoChildren) {
    AS_PegLevelObj& peg = Peg(u"Peg", 0, 10);
    AS_VectorGraphicLevelObj& left = Drawing(u"L", 0, "A");
    AS_VectorGraphicLevelObj& right = Drawing(u"R", 0, "A");
    AS_VectorGraphicLevelObj& other = Drawing(u"O", 0, "A");
    Place(std::to_string(peg.GetId()) + ":1 " + std::to_string(left.GetId()) + ":2 " + std::to_string(right.GetId()) +
          ":2 " + std::to_string(other.GetId()) + ":1");
    const std::vector<const AS_DopeSheetLevelObj*> levels{&peg, &left, &right, &other};
    // A collapsed peg stands for its children too, even when hidden children are not asked for. If
    // a child is selected with it, collecting ends at the last selected row: with 0 and 1
    // selected, child 2 is left out. An expanded peg brings only itself.
    const std::vector<CollectCase> cases{
        {"expanded peg alone", false, {0}, false, false, false, {0}},
        {"collapsed peg brings its children", true, {0}, false, false, false, {0, 1, 2}},
        {"collapsed peg with hidden children asked", true, {0}, true, false, false, {0, 1, 2}},
        {"a child and the next top row", false, {2, 3}, false, false, false, {2, 3}},
        {"topmost only drops the children", false, {0, 2}, false, false, true, {0}},
        {"collapsed, up to the last selected row", true, {0, 1}, false, false, false, {0, 1}},
        {"nothing selected, current cell", false, {}, false, true, false, {2}},
        {"nothing selected, no fallback", false, {}, false, false, false, {}},
    };
    for (const CollectCase& test : cases) {
        SCOPED_TRACE(test.what);
        // Set in both directions, because the cases share one scene and the state of the case
        // before would carry over.
        Order().SetExpandedAt(Order().FindLevelIndex(peg.GetId()), !test.collapsed);
        AttachAndBuild();
        // The current cell sits on the second child in each case. Only the case with nothing
        // selected and the fallback switched on may return it, as index 2.
        cell.SetCurrentCell(0, 1, ColumnOf(right).index);
        TL_Selection selection;
        for (const int index : test.selected) selection.AddRow(RowOf(*levels[static_cast<std::size_t>(index)]));
        list.ApplySelection(selection);
        std::vector<AS_ViewPosition> out;
        // The return value tells whether anything was collected, so it has to agree with the list
        // being non-empty.
        EXPECT_EQ(list.CollectSelectedElements(out, test.hiddenChildren, test.useCurrentCell, test.topmostOnly),
                  !test.expected.empty());
        std::vector<AS_ViewPosition> expected;
        for (const int index : test.expected) expected.push_back(ColumnOf(*levels[static_cast<std::size_t>(index)]));
        EXPECT_EQ(out, expected);
    }
    // A selected peg hidden inside a collapsed parent: its own children are hidden too and come
    // only when asked for.
    AS_PegLevelObj& outer = Peg(u"Outer", 0, 10);
    // A new order in which the peg of the cases moves one level down, below Outer, and its
    // children go to depth 3.
    Place(std::to_string(outer.GetId()) + ":1 " + std::to_string(peg.GetId()) + ":2 " + std::to_string(left.GetId()) +
          ":3 " + std::to_string(right.GetId()) + ":3");
    Order().SetExpandedAt(0, false);
    AttachAndBuild();
    // The peg has no visible row now, but RowOf still finds its number, so it can be selected.
    list.ApplySelection(TL_Selection(RowOf(peg)));
    std::vector<AS_ViewPosition> out;
    ASSERT_TRUE(list.CollectSelectedElements(out, false, false, false));
    EXPECT_EQ(out, std::vector<AS_ViewPosition>{ColumnOf(peg)});
    ASSERT_TRUE(list.CollectSelectedElements(out, true, false, false));
    // out still held the peg when it was passed in again. It appears once here, so a call starts
    // with an empty list and does not append to the old one.
    EXPECT_EQ(out, (std::vector<AS_ViewPosition>{ColumnOf(peg), ColumnOf(left), ColumnOf(right)}));
}

}  // namespace layer_list_tests
