// The polyline tool under the drawing tool manager: chains of clicks and drags committed one
// segment at a time, snapping and joining into strokes, anchor deletion, cursors and the tool
// state that undo steps carry.
#include "tests/tools/drawing/ShapeToolTestSupport.h"

#include "tools/drawing/DT_PolylineTool.h"
#include "tools/framework/DT_DrawingToolOptions.h"

#include "tests/support/TestFolder.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_Registry.h"

#include <gtest/gtest.h>

namespace {

// Feeds pointer and key events to the drawing tool manager and compares what the polyline tool
// keeps with what it commits. The first click of a chain just sets its start; a later click or
// drag commits one segment as a stroke and an undo step. The tests therefore look at three things
// side by side: the tool's own paths, the strokes in the drawing at position 0, and the undo
// history. Helpers write the tool's state to bytes and read it back, since undo steps carry that
// state. Snapping to strokes is off unless a test turns it on.
class PolylineToolTest : public ShapeToolTest {
protected:
    static constexpr std::int32_t kPolylineTool = ToInt(DT_ToolId::kPolyline);

    PolylineToolTest() {
        // The redirection comes before the manager is made and the option is set, because setting
        // the snapping option writes a preference.
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, m_folder.Path() / "settings");
        MakeWith(kPolylineTool);
        manager->GetOptions()->SetSnapToContour(false);
    }
    ~PolylineToolTest() override {
        // The manager is destroyed before the settings folder is given back, so that it never
        // works on the user's real settings.
        manager.reset();
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    }

    // The cast yields null for another kind of tool, so the polyline tool must be current, as the
    // constructor leaves it.
    [[nodiscard]] DT_PolylineTool& Tool() const { return *dynamic_cast<DT_PolylineTool*>(manager->GetCurrentTool()); }
    void Click(UT_Point point, std::uint32_t modifiers = 0) {
        // The modifiers are given twice, with the events and as the keyboard state that the test
        // manager reports, so that both sources agree during the click. They are cleared
        // afterwards because later calls share the manager.
        manager->keys = modifiers;
        (void)Press(point, modifiers);
        (void)Release(point, modifiers);
        manager->keys = 0;
    }
    // Press on the point, drag by the offset, release there.
    void PressDrag(UT_Point point, UT_Point offset) {
        // The second argument is a distance, not a position: a press at (120, 120) with offset
        // (30, 10) is released at (150, 130).
        const UT_Point to{point.x + offset.x, point.y + offset.y};
        (void)Press(point);
        (void)DragThrough({to});
        (void)Release(to);
    }
    [[nodiscard]] GR_Layer* TopLayer() const {
        GR_VectorDrawingObj& drawing = *DrawingAt(0);
        // Layers are numbered from the bottom, so the last index is the top one. The drawing must
        // exist and have a layer.
        return drawing.GetLayerAt(drawing.GetLayerCount() - 1);
    }
    [[nodiscard]] std::vector<std::uint8_t> ToolState() const {
        DB_MemFile file;
        {
            // The inner block ends the archive's life before the file's bytes are taken.
            DB_Archive archive(&file, true);
            EXPECT_TRUE(Tool().WriteSelection(archive));
        }
        return {file.GetData(), file.GetData() + file.GetSize()};
    }
    // Two kinds of refusal stay apart here: a state that belongs to another drawing gives false,
    // while damaged bytes throw, and the exception passes through to the caller.
    [[nodiscard]] bool ReadToolState(const std::vector<std::uint8_t>& bytes) const {
        DB_MemFile file;
        {
            DB_Archive out(&file, true);
            out.WriteBytes(bytes.data(), bytes.size());
        }
        // Writing left the position at the end of the file; reading has to start at its beginning.
        file.Rewind();
        DB_Archive archive(&file, true);
        return Tool().ReadSelection(archive);
    }
    void SetPenThickness(std::int32_t size) {
        // The style is changed in a copy and set back whole, so its other properties stay as they
        // were.
        CPenStyle pen = VectorContext().GetPenStyle();
        pen.SetSizes(size, size);
        VectorContext().SetPenStyle(pen);
    }
    static void ExpectNear(GR_Point2d actual, GR_Point2d expected) {
        // Stored points are rounded, so a difference of up to two storage steps counts as equal.
        EXPECT_NEAR(actual.x, expected.x, 2 * kStoredStep);
        EXPECT_NEAR(actual.y, expected.y, 2 * kStoredStep);
    }

    TestFolder m_folder;  // the preferences the snapping option writes
};

TEST_F(PolylineToolTest, ThreeClicksAndAClickOnTheLastAnchorCommitTwoStraightStrokesInOneLayer) {
    (void)AddLine(Model({0, 200}), Model({10, 210}));
    History().Clear();
    GR_VectorDrawingObj& drawing = *DrawingAt(0);
    const int layers = drawing.GetLayerCount();
    std::vector<std::vector<std::uint8_t>> states{BytesOf(drawing)};
    for (const UT_Point p : {UT_Point{20, 20}, UT_Point{120, 20}, UT_Point{120, 100}}) {
        Click(p);
        // The bytes are kept just after clicks that added a path. The path counts after the three
        // clicks are 0, 1 and 2, so the first click adds nothing and the list ends with three
        // entries: before, after one segment, after two.
        if (Tool().GetPaths().size() + 1 > states.size()) states.push_back(BytesOf(drawing));
    }
    Click({121, 101});  // on the last anchor: the chain ends
    EXPECT_EQ(Tool().GetState(), DT_PolylineTool::State::kIdle);

    // The existing line's layer is left alone: the first segment makes a new layer and the second
    // joins it.
    ASSERT_EQ(drawing.GetLayerCount(), layers + 1);
    GR_Layer* layer = TopLayer();
    EXPECT_EQ(layer->GetAttribute(), DT_PolylineTool::kPolylineLayerCode);
    ASSERT_EQ(layer->GetStrokeCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(layer->GetStroke(i)->GetPath().GetPointCount(), 2);
        EXPECT_EQ(layer->GetStroke(i)->GetPath().GetSegmentDegree(0), 1U);
    }
    // Four clicks give two steps, as neither the first click nor the one that ends the chain
    // changes the drawing.
    ASSERT_EQ(History().GetUndoCount(), 2U);
    EXPECT_EQ(History().GetUndoLabel(), Text("IDS_DT_POLYLINE_TOOL"));
    // Each commit undoes and redoes to the drawing's bytes.
    ASSERT_EQ(states.size(), 3U);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(BytesOf(drawing), states[1]);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(BytesOf(drawing), states[0]);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(BytesOf(drawing), states[1]);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(BytesOf(drawing), states[2]);
}

TEST_F(PolylineToolTest, ADragOnTheSecondAnchorMirrorsTheEnteringHandleAndSmallDragsChangeNothing) {
    // A drag of 2 pixels is a click: the segment stays straight.
    Click({20, 20});
    PressDrag({120, 20}, {2, 2});
    ASSERT_NE(TopStroke(), nullptr);
    EXPECT_EQ(TopStroke()->GetPath().GetSegmentDegree(0), 1U);
    ExpectNear(TopStroke()->GetPath().GetLastPoint(), Model({120, 20}));

    PressDrag({120, 120}, {30, 10});
    // The reference points into the tool's own list, so no click may add or remove paths before
    // its last use below.
    const GR_BezierPath2d& path = Tool().GetPaths().back().path;
    ASSERT_EQ(path.GetSegmentDegree(0), 3U);
    ExpectNear(path.GetPoint(1), Model({120, 20}));   // the corner before it has no handle
    // The drag of (+30, +10) from (120, 120) puts the leaving handle at (150, 130) and its mirror
    // image at 120 - 30 = 90, 120 - 10 = 110.
    ExpectNear(path.GetPoint(2), Model({90, 110}));   // P2: the drag mirrored about P3
    ExpectNear(Tool().GetCurrentSegment().GetControlPoint(1), Model({150, 130}));  // next P1 follows the drag
}

TEST_F(PolylineToolTest, HandleFollowTestAllowsFiveDegreesOfSlack) {
    struct Case {
        GR_Point2d oldLeaving, drag, entering;
        bool follows;
    };
    // After a first case where all directions agree, the entering handles turn about 2.9, 11.3,
    // 11.3 and 26.6 degrees from the old direction. The two that turn towards the drag are
    // accepted, even at 26.6 degrees; the two that turn away from it are not.
    for (const Case& c : {Case{{1, 0}, {1, 0}, {1, 0}, true}, Case{{1, 0}, {0, 1}, {1, 0.05}, true},
                          Case{{1, 0}, {0, 1}, {1, -0.2}, false}, Case{{1, 0}, {0, -1}, {1, 0.2}, false},
                          Case{{1, 0}, {0, -1}, {1, -0.5}, true}})
        EXPECT_EQ(DT_PolylineTool::HandleFollowsDrag(c.oldLeaving, c.drag, c.entering), c.follows)
            << c.drag.x << "," << c.drag.y << " " << c.entering.x << "," << c.entering.y;
}

TEST_F(PolylineToolTest, APenChangeBetweenSegmentsPutsTheNextSegmentInANewLayerAbove) {
    GR_VectorDrawingObj& drawing = *DrawingAt(0);
    Click({20, 20});
    Click({120, 20});
    // Counted after the first segment has made its layer, so the difference below comes from the
    // pen change alone.
    const int layers = drawing.GetLayerCount();
    SetPenThickness(9);
    Click({120, 100});
    ASSERT_EQ(drawing.GetLayerCount(), layers + 1);
    EXPECT_EQ(TopLayer()->GetStrokeCount(), 1);
    EXPECT_EQ(TopLayer()->GetAttribute(), DT_PolylineTool::kPolylineLayerCode);
}

TEST_F(PolylineToolTest, AnEndSnappedNearAStrokeSplitsItAndUndoingThatCommitRestoresItWhole) {
    manager->GetOptions()->SetSnapToContour(true);
    (void)AddLine(Model({100, 0}), Model({100, 200}));
    History().Clear();
    GR_VectorDrawingObj& drawing = *DrawingAt(0);
    const std::vector<std::uint8_t> before = BytesOf(drawing);
    Click({20, 50});
    Click({97, 50});  // 3 px from the stroke: the end lands on it
    // The line runs from y = 0 to y = 200 at x = 100, so the junction at (100, 50) leaves pieces
    // of 50 and 150. The new segment lies in another layer and does not enter this count.
    EXPECT_EQ(drawing.GetLayerAt(0)->GetStrokeCount(), 2);  // split at the junction
    ExpectNear(TopStroke()->GetPath().GetLastPoint(), Model({100, 50}));
    // The cut and the new segment form a single step; otherwise one undo would leave the line in
    // two pieces.
    ASSERT_EQ(History().GetUndoCount(), 1U);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(BytesOf(drawing), before);
    EXPECT_EQ(drawing.GetLayerAt(0)->GetStrokeCount(), 1);
}

TEST_F(PolylineToolTest, AChainStartedAndEndedNearAStrokeSplitsItOnceAtEachJunction) {
    manager->GetOptions()->SetSnapToContour(true);
    (void)AddLine(Model({100, 0}), Model({100, 200}));
    GR_VectorDrawingObj& drawing = *DrawingAt(0);
    Click({97, 30});
    Click({40, 60});
    // The start was pulled from (97, 30) to (100, 30), and by the first commit the line is cut
    // there, once.
    EXPECT_EQ(drawing.GetLayerAt(0)->GetStrokeCount(), 2);
    ExpectNear(Tool().GetPaths().front().path.GetFirstPoint(), Model({100, 30}));
    const std::vector<std::uint8_t> once = BytesOf(drawing);
    Click({98, 120});
    EXPECT_EQ(drawing.GetLayerAt(0)->GetStrokeCount(), 3);
    // Undo takes back the second junction alone. The cut at the start belongs to the earlier
    // commit and must survive, which the comparison with the bytes taken after that commit shows.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(BytesOf(drawing), once);
}

TEST_F(PolylineToolTest, AnEndOnTheToolsOwnCurveAnchorsItThereAndCommitsTheWholePolylineAgain) {
    manager->GetOptions()->SetSnapToContour(true);
    Click({20, 20});
    Click({120, 20});
    Click({120, 100});
    const std::size_t steps = History().GetUndoCount();
    Click({70, 23});  // 3 px from the first segment
    // The first segment is rewritten with an extra anchor and a new one is added, yet the user
    // gets a single new step.
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(History().GetUndoLabel(), Text("IDS_DT_POLYLINE_TOOL"));
    const GR_BezierPath2d& first = Tool().GetPaths().front().path;
    // The straight segment from (20, 20) to (120, 20) had its two ends; the click at (70, 23)
    // lands on it at (70, 20) and adds the one in between.
    ASSERT_EQ(first.GetAnchorCount(), 3);
    ExpectNear(first.GetPoint(static_cast<int>(first.GetAnchorIndex(1))), Model({70, 20}));
    // Compared exactly, unlike the positions: the new end and the new anchor must be the same
    // point, not just close.
    EXPECT_EQ(Tool().GetPaths().back().path.GetLastPoint(), first.GetPoint(static_cast<int>(first.GetAnchorIndex(1))));
    EXPECT_EQ(TopLayer()->GetStrokeCount(), 3);
}

TEST_F(PolylineToolTest, AltHeldFromThePressKeepsTheEnteringHandleWhileTheLeavingOneFollows) {
    Click({20, 20});
    manager->keys = kAltHeld;
    (void)Press({120, 20}, kAltHeld);
    (void)DragThrough({{130, 30}}, kAltHeld);
    (void)DragThrough({{120, 40}}, kAltHeld);
    (void)Release({120, 40}, kAltHeld);
    manager->keys = 0;
    const GR_BezierPath2d& path = Tool().GetPaths().back().path;
    ASSERT_EQ(path.GetSegmentDegree(0), 3U);
    // The step to (130, 30) mirrors to (110, 10), which stays. Had the entering handle gone on
    // following, the step to (120, 40) would have moved it to (120, 0).
    ExpectNear(path.GetPoint(2), Model({110, 10}));  // the mirror of the first step only
    ExpectNear(Tool().GetCurrentSegment().GetControlPoint(1), Model({120, 40}));
}

TEST_F(PolylineToolTest, ADragShowsTheSegmentAsAnOverlayAndTheViewDrawsThePolylinesMarkers) {
    RecordingListView listView;
    manager->SetCanvasView(&listView);
    Click({20, 20});
    (void)Press({120, 20});
    // Cleared after the press so that the frame counted below can only come from the drag.
    listView.canvas.Clear();
    (void)DragThrough({{140, 40}});
    EXPECT_GT(listView.canvas.Count("EndFrame"), 0U);
    listView.canvas.Clear();
    (void)DragThrough({{141, 41}});  // within the drag threshold of the last point: no change
    (void)Release({141, 41});
    ASSERT_EQ(Tool().GetPaths().size(), 1U);

    listView.canvas.Clear();
    Tool().DrawFeedback(listView.ops);
    EXPECT_FALSE(listView.canvas.GetCalls().empty());
    // The view is a local of this test and dies before the manager, so it has to be detached
    // first.
    manager->SetCanvasView(nullptr);
}

TEST_F(PolylineToolTest, TheToolTakesPartInNoEditCommandAndNotInLockedDrawings) {
    EXPECT_TRUE(Tool().Supports(0));
    // The loop tries the bits 1, 2, 4, 8, 16 and 32 one at a time; a mask of zero asks for nothing
    // and is accepted above.
    for (std::uint32_t bit = 1; bit <= 32; bit <<= 1) EXPECT_FALSE(Tool().Supports(bit));
    EXPECT_FALSE(Tool().WorksOnLockedDrawing());
}

TEST_F(PolylineToolTest, ShiftClickOnAnInnerAnchorMergesItsSegmentsAsOneStep) {
    GR_VectorDrawingObj& drawing = *DrawingAt(0);
    Click({20, 20});
    Click({120, 20});
    Click({120, 100});
    // One pixel beside the last anchor, this click ends the chain. The finished paths stay with
    // the tool, so the Shift-click that follows can still edit them.
    Click({121, 99});
    ASSERT_EQ(History().GetUndoCount(), 2U);
    ASSERT_EQ(TopLayer()->GetStrokeCount(), 2);
    const int layers = drawing.GetLayerCount();

    Click({120, 20}, kShiftHeld);
    EXPECT_EQ(History().GetUndoCount(), 3U);
    EXPECT_EQ(History().GetUndoLabel(), Text("IDS_DT_POLYLINE_TOOL"));
    ASSERT_EQ(drawing.GetLayerCount(), layers);
    // Without the anchor at (120, 20) the two segments become one stroke from (20, 20) to (120,
    // 100), in the layer they already had.
    ASSERT_EQ(TopLayer()->GetStrokeCount(), 1);
    const GR_BezierPath2d& merged = TopLayer()->GetStroke(0)->GetPath();
    EXPECT_EQ(merged.GetAnchorCount(), 2);
    ExpectNear(merged.GetFirstPoint(), Model({20, 20}));
    ExpectNear(merged.GetLastPoint(), Model({120, 100}));
    ASSERT_EQ(Tool().GetPaths().size(), 1U);

    // One undo brings both segments back.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(TopLayer()->GetStrokeCount(), 2);
}

TEST_F(PolylineToolTest, AfterEscapeEarlierChainsAreNoLongerEditable) {
    Click({20, 20});
    Click({120, 20});
    Click({120, 100});
    EXPECT_FALSE(KeyDown(Qt::Key_Escape));
    // Escape drops the paths and the accumulated command, unlike a click on the last anchor, which
    // keeps them for editing. The committed strokes and their undo steps are untouched.
    EXPECT_TRUE(Tool().GetPaths().empty());
    EXPECT_EQ(Tool().GetAccumulatedCommand(), nullptr);
    const std::size_t steps = History().GetUndoCount();
    Click({120, 20}, kShiftHeld);  // starts a new chain instead of deleting
    EXPECT_EQ(History().GetUndoCount(), steps);
    // With no paths left to hit, the click is an ordinary first click, which commits nothing and
    // waits for the next one.
    EXPECT_EQ(Tool().GetState(), DT_PolylineTool::State::kWaiting);
}

TEST_F(PolylineToolTest, ADoubleClickFinishesThePolylineAndAsksForARepaintWithoutItsPreview) {
    RecordingListView listView;
    int repaints = 0;
    listView.list.Attach([&repaints] { ++repaints; }, &listView.canvas);
    manager->SetCanvasView(&listView);
    Click({20, 20});
    Click({120, 20});
    // A double-click as the canvas view passes it on: a click, then the second press as a
    // double-click (the view keeps its release to itself).
    Click({120, 100});
    ASSERT_EQ(Tool().GetPaths().size(), 2U);
    // The clicks above may have asked for repaints too; from here on the count belongs to the
    // double-click.
    repaints = 0;
    const UT_Point at{120, 100};
    const float pressure = 1.0F;
    (void)manager->OnPointerEvent(DT_ToolManager::kDoubleClick, PL_KeyModifiers::FromBits(0), &at, &pressure, 1,
                                  PL_WindowRef());
    EXPECT_EQ(Tool().GetState(), DT_PolylineTool::State::kIdle);
    EXPECT_TRUE(Tool().GetPaths().empty());
    EXPECT_GT(repaints, 0) << "the view keeps showing the finished polyline's preview";
    // Its two segments stay in the drawing, one undo step each.
    EXPECT_EQ(TopLayer()->GetStrokeCount(), 2);
    EXPECT_EQ(History().GetUndoCount(), 2U);
    // The preview is gone: nothing of the tool is drawn.
    listView.canvas.Clear();
    Tool().DrawFeedback(listView.ops);
    EXPECT_TRUE(listView.canvas.GetCalls().empty());
    manager->SetCanvasView(nullptr);
}

TEST_F(PolylineToolTest, CursorsTellWhatAClickWouldDo) {
    (void)AddLine(Model({300, 0}), Model({300, 200}));
    Click({20, 20});
    EXPECT_EQ(Tool().GetCursorId({21, 21}), DT_PolylineTool::kCloseChainCursor);  // the last anchor
    // The last anchor moves on to (120, 20). The one at (20, 20), which would have ended the chain
    // a moment ago, is an ordinary anchor from now on.
    Click({120, 20});
    EXPECT_EQ(Tool().GetCursorId({120, 21}), DT_PolylineTool::kCloseChainCursor);
    EXPECT_EQ(Tool().GetCursorId({20, 20}), DT_PolylineTool::kOnAnchorCursor);
    // No key event is sent: the cursor is worked out from the keyboard state at the time of the
    // question.
    manager->keys = kShiftHeld;
    EXPECT_EQ(Tool().GetCursorId({20, 20}), DT_PolylineTool::kDeleteAnchorCursor);
    manager->keys = 0;
    EXPECT_EQ(Tool().GetCursorId({70, 23}), DT_PolylineTool::kSnapCursor);   // near its own curve
    EXPECT_EQ(Tool().GetCursorId({297, 50}), DT_PolylineTool::kSnapCursor);  // near another stroke
    EXPECT_EQ(Tool().GetCursorId({200, 100}), DT_PolylineTool::kPlainCursor);
    (void)Press({200, 100});
    EXPECT_EQ(Tool().GetCursorId({200, 100}), DT_PolylineTool::kDraggingCursor);
    (void)Release({200, 100});
}

TEST_F(PolylineToolTest, TheAccumulatedCommandStaysOneFlatGroup) {
    // A new pen for every segment: each commit adds a layer of its own.
    for (int i = 0; i < 5; ++i) {
        // Thicknesses 2 to 6 go with five clicks, so the four segments between them all differ in
        // style.
        SetPenThickness(2 + i);
        Click({20 + 40 * i, 20 + 30 * (i % 2)});
    }
    const auto* group = dynamic_cast<const UT_ComplexCommand*>(Tool().GetAccumulatedCommand());
    ASSERT_NE(group, nullptr);
    // One entry for each of the four commits. The loop below makes sure that none of them is
    // itself a group, which would show nesting that deepens with the chain.
    EXPECT_EQ(group->GetCount(), 4U);
    for (std::size_t i = 0; i < group->GetCount(); ++i)
        EXPECT_EQ(dynamic_cast<UT_ComplexCommand*>(group->GetCommand(i)), nullptr);

    // Taking the whole polyline back and writing it again still works from the flat group: the
    // anchor between two styles ends both one-segment paths there.
    GR_VectorDrawingObj& drawing = *DrawingAt(0);
    const int layers = drawing.GetLayerCount();
    Click({60, 50}, kShiftHeld);
    EXPECT_EQ(Tool().GetPaths().size(), 2U);
    // The anchor at (60, 50) joins the first two segments. They differ in pen and cannot merge, so
    // both go, and with them the layer each had to itself; the other two segments stay.
    EXPECT_EQ(drawing.GetLayerCount(), layers - 2);
}

TEST_F(PolylineToolTest, SegmentsAddedToTheChainsLayerAreNotCopiedAgainIntoTheAccumulatedCommand) {
    // Six clicks make five segments with one pen, all in one layer.
    for (int i = 0; i < 6; ++i) Click({20 + 40 * i, 20 + 30 * (i % 2)});
    // The first commit made the layer; taking that back removes every later segment with it.
    EXPECT_EQ(dynamic_cast<const UT_ComplexCommand*>(Tool().GetAccumulatedCommand()), nullptr);
    ASSERT_NE(Tool().GetAccumulatedCommand(), nullptr);
    GR_VectorDrawingObj& drawing = *DrawingAt(0);
    const std::vector<std::uint8_t> before = BytesOf(drawing);
    Click({20, 20}, kShiftHeld);  // the first anchor: the first segment goes
    // Removing an end anchor leaves nothing to merge: its segment disappears and four of the five
    // strokes remain.
    EXPECT_EQ(TopLayer()->GetStrokeCount(), 4);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(BytesOf(drawing), before);
}

TEST_F(PolylineToolTest, ATwelveSegmentChainReadsBackToTheSameChainAndTheSameNextCommit) {
    for (int i = 0; i <= 12; ++i) Click({20 + 30 * i, 20 + 40 * (i % 2)});
    ASSERT_EQ(Tool().GetPaths().size(), 12U);
    const std::vector<std::uint8_t> state = ToolState();
    const std::vector<DT_PolylineTool::PolylinePath> paths = Tool().GetPaths();

    // Emptying the tool first proves that the chain compared below comes from the bytes and not
    // from what the tool still held.
    Tool().Reset();
    ASSERT_TRUE(ReadToolState(state));
    // Writing the state again must give identical bytes, which also covers parts that the path
    // comparison does not look at.
    EXPECT_EQ(ToolState(), state);
    ASSERT_EQ(Tool().GetPaths().size(), paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(Tool().GetPaths()[i].path, paths[i].path);

    // The next commit after reading back is the one the original would have made.
    GR_VectorDrawingObj& drawing = *DrawingAt(0);
    const int layers = drawing.GetLayerCount();
    Click({420, 60});
    // The click continues from the last anchor that was read back and finds the chain's layer
    // again, so the thirteenth stroke joins the other twelve instead of opening a layer.
    EXPECT_EQ(drawing.GetLayerCount(), layers);
    EXPECT_EQ(TopLayer()->GetStrokeCount(), 13);
    Click({20, 20}, kShiftHeld);  // the whole polyline, read back, can be written again
    EXPECT_EQ(TopLayer()->GetStrokeCount(), 12);
}

TEST_F(PolylineToolTest, AStateOfAnotherCellResetsTheToolAndDamagedStateIsRefused) {
    Click({20, 20});
    Click({120, 20});
    std::vector<std::uint8_t> state = ToolState();
    // Flipping bits with a nonzero mask changes the id whatever its value was.
    state[8] ^= 0x5;  // the drawing id of the key
    EXPECT_FALSE(ReadToolState(state));
    EXPECT_TRUE(Tool().GetPaths().empty());
    EXPECT_EQ(Tool().GetState(), DT_PolylineTool::State::kIdle);

    Click({20, 20});
    Click({120, 20});
    std::vector<std::uint8_t> cut = ToolState();
    // Both damaged versions start from the same good state, copied now because the first failed
    // read empties the tool.
    std::vector<std::uint8_t> badState = cut;
    cut.resize(cut.size() - 6);
    EXPECT_ANY_THROW((void)ReadToolState(cut));
    // A read that fails halfway must not leave part of a chain behind.
    EXPECT_TRUE(Tool().GetPaths().empty());
    badState[badState.size() - 8] = 9;  // a state the tool does not have
    EXPECT_ANY_THROW((void)ReadToolState(badState));
    EXPECT_TRUE(Tool().GetPaths().empty());
}

TEST_F(PolylineToolTest, EachCommitsUndoStepWeighsTheToolStateItCarries) {
    manager->SetActive(true);
    for (int i = 0; i <= 20; ++i) Click({10 + 15 * i, 20 + 40 * (i % 2)});
    // The size of the tool's state after 20 segments is the yardstick. The next commit must raise
    // the history's byte total by at least that much; a smaller rise would mean that the carried
    // state is not counted.
    const std::unique_ptr<DB_MemFile> snapshot = DT_SaveToolState(manager.get());
    ASSERT_NE(snapshot, nullptr);
    const std::uint64_t before = History().GetByteTotal();
    Click({330, 60});
    EXPECT_GE(History().GetByteTotal() - before, snapshot->GetSize());
    manager->SetActive(false);
}

TEST_F(PolylineToolTest, TheStoredStateGrowsLinearlyWithTheSegments) {
    std::vector<std::size_t> sizes;
    for (int i = 0; i <= 50; ++i) {
        Click({10 + 7 * i, 20 + 40 * (i % 2)});
        // The samples fall after 10, 30 and 50 segments, so both differences cover 20 segments and
        // their ratio is 1 for linear growth. Quadratic growth would give (2500 - 900) / (900 -
        // 100) = 2.
        if (i == 10 || i == 30 || i == 50) sizes.push_back(ToolState().size());
    }
    ASSERT_EQ(sizes.size(), 3U);
    const double first = static_cast<double>(sizes[1] - sizes[0]);
    const double second = static_cast<double>(sizes[2] - sizes[1]);
    EXPECT_NEAR(second / first, 1.0, 0.1);
}

}  // namespace
