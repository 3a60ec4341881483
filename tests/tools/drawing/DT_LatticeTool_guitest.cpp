// The lattice tool under the drawing tool manager on a view with a picking canvas: selecting,
// deforming through the lattice's handles as undo steps, repeated drags over the same source
// strokes, and the tool state the undo machinery keeps.
#include "tests/tools/framework/PickingViewTestSupport.h"

#include "tools/framework/DT_LatticeTool.h"
#include "tools/framework/DT_ToolId.h"

#include "tools/drawing/DT_DrawingTools.h"

#include "drawing/GR_VectorStroke.h"
#include "platform/UT_LocalizedString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Sends press, drag and release events straight to the tool manager, with a picking view in place
// of a window, and compares the tool's selection, lattice and cursor with the strokes in the
// drawing. Model points become pixels through the view's own conversion, so the tests can aim at
// handles and lines. SetUp must open the view before the manager takes its address, and TearDown
// must drop the manager while the view is still alive. Results are checked as bytes, as undo
// counts or as anchors mapped through the current manipulator.
class LatticeToolTest : public ManagerTest {
protected:
    // The drawing tools install the undo step of drawing edits.
    LatticeToolTest() { DT_InstallDrawingTools(); }
    void SetUp() override {
        // The skip also leaves SetUp, so the manager stays null and the test body does not run.
        // TearDown still runs, where resetting a null pointer does nothing.
        if (!pickingView.Open(*project, Scene().GetNumber())) GTEST_SKIP() << "no OpenGL context";
        manager = std::make_unique<KeyboardManager>(project.get());
        manager->SetCanvasView(&pickingView);
        manager->SetCurrentTool(ToInt(DT_ToolId::kPerspective));
    }
    // The manager is inherited and would outlive pickingView, a member of this class, while
    // holding its address. It is released here, before the members are destroyed.
    void TearDown() override { manager.reset(); }

    // The cast is dereferenced unchecked, so the lattice tool must be current whenever a test
    // calls this.
    DT_LatticeTool& Tool() { return *dynamic_cast<DT_LatticeTool*>(manager->GetCurrentTool()); }
    UT_Point Screen(GR_Point2d p) {
        const GR_ScreenPixel s = pickingView.ops.WorldToScreenPixel(p);
        return {s.x, s.y};
    }
    // Sends one point with full pressure. The manager gets pointers to the parameter and to a
    // local, valid only during the call. In the modifiers the tests use 1 for Shift and 4 for Alt.
    bool Event(std::int32_t kind, UT_Point point, std::uint32_t modifiers = 0) {
        const float pressure = 1.0F;
        return manager->OnPointerEvent(kind, PL_KeyModifiers::FromBits(modifiers), &point, &pressure, 1,
                                       PL_WindowRef());
    }
    // Four events: the press, a drag to the halfway point, a drag to the end and a release on that
    // same end. A 20 pixel move therefore passes through 10.
    void DragPixels(UT_Point from, UT_Point to, std::uint32_t modifiers = 0) {
        (void)Event(DT_ToolManager::kPress, from, modifiers);
        (void)Event(DT_ToolManager::kDrag, {(from.x + to.x) / 2, (from.y + to.y) / 2}, modifiers);
        (void)Event(DT_ToolManager::kDrag, to, modifiers);
        (void)Event(DT_ToolManager::kRelease, to, modifiers);
    }
    // Every anchor of every stroke of the drawing, in layer and stroke order.
    std::vector<GR_Point2d> Anchors() {
        std::vector<GR_Point2d> points;
        GR_VectorDrawingObj& drawing = *DrawingAt(0);
        for (int i = 0; i < drawing.GetLayerCount(); ++i) {
            const GR_Layer* layer = drawing.GetLayerAt(i);
            for (int s = 0; s < layer->GetStrokeCount(); ++s) {
                const GR_VectorStroke* stroke = layer->GetStroke(s);
                // Strokes whose line style has kind 0 are left out, so two drawn lines of two
                // points give exactly four anchors, the number the size checks rely on.
                if (stroke->GetLineStyle().GetKind() == 0) continue;
                const GR_BezierPath2d& path = stroke->GetPath();
                for (int p = 0; p < path.GetPointCount(); ++p) points.push_back(path.GetPoint(p));
            }
        }
        return points;
    }
    // AddLine may leave steps of its own, so the tests compare this with an earlier count and not
    // with a fixed number.
    std::size_t Steps() const { return History().GetUndoCount(); }

    PickingView pickingView;
};

TEST_F(LatticeToolTest, ASecondDragDeformsTheSourceStrokesAgainAndOneUndoTakesItBack) {
    (void)AddLine({40, 40}, {120, 40});
    (void)AddLine({40, 100}, {120, 100});
    ASSERT_TRUE(Tool().SelectAll());
    const std::vector<GR_Point2d> lattice = Tool().GetManipulator().GetLattice();
    ASSERT_EQ(lattice.size(), 4U);
    const std::vector<std::uint8_t> source = BytesOf(*DrawingAt(0));
    const std::size_t steps = Steps();

    // Corner 2 (bottom-right on the screen) twice: 20 pixels, then 40 from where it was set.
    const UT_Point corner = Screen(lattice[2]);
    DragPixels(corner, {corner.x + 20, corner.y});
    ASSERT_EQ(Steps(), steps + 1);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_DT_LATICE_TOOL", "DT_Strings"));
    EXPECT_FALSE(Tool().GetSelection().IsEmpty());
    const std::vector<std::uint8_t> firstApply = BytesOf(*DrawingAt(0));
    EXPECT_NE(firstApply, source);

    // The handle is no longer where it was at the start, so its position is read from the lattice
    // again before the second press.
    const UT_Point moved = Screen(Tool().GetManipulator().GetLattice()[2]);
    DragPixels(moved, {moved.x + 20, moved.y});
    ASSERT_EQ(Steps(), steps + 2);
    // The result is the source through the whole move, not the first result moved again.
    const std::vector<GR_Point2d> anchors = Anchors();
    const DT_SelectableLatticeManipulator& m = Tool().GetManipulator();
    const std::vector<GR_Point2d> sourcePoints = {{40, 40}, {120, 40}, {40, 100}, {120, 100}};
    ASSERT_EQ(anchors.size(), sourcePoints.size());
    for (const GR_Point2d p : sourcePoints) {
        // MapPoint now holds the whole move of both drags. Applied to the untouched source points
        // it must give the anchors in the drawing exactly; had the second drag deformed the first
        // result, they would differ. The search ignores the order of the strokes.
        const GR_Point2d expected = m.MapPoint(p);
        EXPECT_NE(std::find(anchors.begin(), anchors.end(), expected), anchors.end()) << p.x << ", " << p.y;
    }

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(BytesOf(*DrawingAt(0)), firstApply);
    // The undo gave the tool back its state before the second drag: a new drag again
    // replaces the first apply's strokes by the source's, deformed once.
    const UT_Point again = Screen(Tool().GetManipulator().GetLattice()[2]);
    DragPixels(again, {again.x, again.y + 15});
    // The undo brought the count down to steps + 1, so this third drag makes it steps + 2 again.
    ASSERT_EQ(Steps(), steps + 2);
    const std::vector<GR_Point2d> redone = Anchors();
    ASSERT_EQ(redone.size(), sourcePoints.size());
    for (const GR_Point2d p : sourcePoints)
        EXPECT_NE(std::find(redone.begin(), redone.end(), Tool().GetManipulator().MapPoint(p)), redone.end());
    // Two undos unwind what is left: first the third drag, back to the first result, then the
    // first drag, back to the source bytes.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(BytesOf(*DrawingAt(0)), firstApply);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(BytesOf(*DrawingAt(0)), source);
}

TEST_F(LatticeToolTest, ShiftClickingTheOnlySelectedObjectEmptiesTheSelectionAndTheLattice) {
    // A quarter along the line: far from every handle of the lattice around it.
    (void)AddLine({40, 60}, {140, 90});
    // A quarter of the line's extent (100, 30) is (25, 7.5), which added to (40, 60) gives (65,
    // 67.5).
    const UT_Point onLine = Screen({65, 67.5});
    (void)Event(DT_ToolManager::kPress, onLine);
    (void)Event(DT_ToolManager::kRelease, onLine);
    ASSERT_FALSE(Tool().GetSelection().IsEmpty());
    EXPECT_EQ(Tool().GetManipulator().GetLattice().size(), 4U);
    (void)Event(DT_ToolManager::kPress, onLine, 1);
    (void)Event(DT_ToolManager::kRelease, onLine, 1);
    // The lattice must go with the last selected object, or its handles would stay around nothing.
    EXPECT_TRUE(Tool().GetSelection().IsEmpty());
    EXPECT_TRUE(Tool().GetManipulator().GetLattice().empty());
}

TEST_F(LatticeToolTest, ShiftSnapsTheDragToFifteenDegreesAndAltSpreadsAnEdge) {
    (void)AddLine({40, 40}, {120, 40});
    (void)AddLine({40, 100}, {120, 100});
    ASSERT_TRUE(Tool().SelectAll());
    const std::vector<GR_Point2d> start = Tool().GetManipulator().GetLattice();
    // Shift held on the keyboard: a drag of (30, 7) pixels turns to 0 degrees, its length kept.
    manager->keys = 1;
    const UT_Point corner = Screen(start[2]);
    // The events carry no modifier bits here; Shift reaches the tool through the manager's key
    // state alone, which is why it is set before the drag and cleared after it.
    DragPixels(corner, {corner.x + 30, corner.y + 7});
    manager->keys = 0;
    const GR_Point2d moved = Tool().GetManipulator().GetLattice()[2] - start[2];
    const double degrees = std::atan2(moved.y, moved.x) * 180.0 / 3.141592653589793;
    // The remainder is the signed distance to the nearest multiple of 15, so an angle a hair below
    // a multiple gives almost 0 and not almost 15.
    EXPECT_NEAR(std::remainder(degrees, 15.0), 0.0, 1e-6) << degrees;
    // The length of (30, 7) is about 30.8 pixels, scaled to model units because the lattice is
    // kept in those. The tolerance leaves room for whole pixel positions.
    EXPECT_NEAR(std::hypot(moved.x, moved.y), std::hypot(30.0, 7.0) * pickingView.ops.ScreenLengthToModel(1.0), 0.5);

    // Alt in the event on edge handle 2 (corners 0 and 1): placed about the edge's middle.
    ASSERT_TRUE(Tool().SelectAll());
    const std::vector<GR_Point2d> lattice = Tool().GetManipulator().GetLattice();
    const GR_Point2d middle = (lattice[0] + lattice[1]) * 0.5;
    const UT_Point edge = Screen(middle);
    DragPixels(edge, {edge.x + 20, edge.y}, 4);
    const std::vector<GR_Point2d> spread = Tool().GetManipulator().GetLattice();
    // Corners placed at middle + d and middle - d keep their mean on the middle, whatever d is.
    // The drag is horizontal, so both must also share one y, while corner 2, which is not on this
    // edge, must not change at all.
    EXPECT_NEAR((spread[0].x + spread[1].x) / 2, middle.x, 1e-6);
    EXPECT_NEAR((spread[0].y + spread[1].y) / 2, middle.y, 1e-6);
    EXPECT_NEAR(spread[1].y, spread[0].y, 1e-6) << "both on the line of the drag";
    EXPECT_EQ(spread[2], lattice[2]);
}

TEST_F(LatticeToolTest, ARubberRectangleSelectsTheStrokesItEnclosesAndSetsTheLattice) {
    (void)AddLine({40, 40}, {80, 60});
    (void)AddLine({150, 150}, {170, 170});
    // The rectangle from (30, 30) to (100, 70) holds the whole first line and stays clear of the
    // second, which starts at (150, 150).
    DragPixels(Screen({30, 30}), Screen({100, 70}));
    ASSERT_FALSE(Tool().GetSelection().IsEmpty());
    EXPECT_EQ(Tool().GetSelection().GetLayerSelections().size(), 1U);
    const std::vector<GR_Point2d> lattice = Tool().GetManipulator().GetLattice();
    ASSERT_EQ(lattice.size(), 4U);
    // The order of the corners is left open: each x must be near 40 or 80 and each y near 40 or
    // 60, the bounds of the enclosed line.
    for (const GR_Point2d corner : lattice) {
        EXPECT_TRUE(std::abs(corner.x - 40) < 1.0 || std::abs(corner.x - 80) < 1.0) << corner.x;
        EXPECT_TRUE(std::abs(corner.y - 40) < 1.0 || std::abs(corner.y - 60) < 1.0) << corner.y;
    }
    // A rectangle over empty canvas empties the selection.
    DragPixels(Screen({100, 120}), Screen({130, 140}));
    EXPECT_TRUE(Tool().GetSelection().IsEmpty());
    EXPECT_TRUE(Tool().GetManipulator().GetLattice().empty());
}

TEST_F(LatticeToolTest, TheCursorFollowsTheHandleAndTheAltKey) {
    (void)AddLine({40, 40}, {120, 100});
    ASSERT_TRUE(Tool().SelectAll());
    const std::vector<GR_Point2d> lattice = Tool().GetManipulator().GetLattice();
    const UT_Point corner = Screen(lattice[0]);
    const UT_Point edge = Screen((lattice[0] + lattice[1]) * 0.5);
    const UT_Point away = Screen({160, 160});
    EXPECT_EQ(Tool().GetCursorId(away), DT_LatticeTool::kLatticeCursor);
    EXPECT_EQ(Tool().GetCursorId(corner), DT_LatticeTool::kHandleCursor);
    EXPECT_EQ(Tool().GetCursorId(edge), DT_LatticeTool::kHandleCursor);
    // Alt changes the cursor away from the handles and on an edge handle, but not on a corner,
    // since spreading applies to edges.
    manager->keys = 4;
    EXPECT_EQ(Tool().GetCursorId(away), DT_LatticeTool::kLassoCursor);
    EXPECT_EQ(Tool().GetCursorId(corner), DT_LatticeTool::kHandleCursor);
    EXPECT_EQ(Tool().GetCursorId(edge), DT_LatticeTool::kSpreadCursor);
    manager->keys = 0;
}

TEST_F(LatticeToolTest, SelectAllOnAnEmptyDrawingAnswersFalse) {
    // With nothing to select, the call must report false and must not leave a lattice behind.
    EXPECT_FALSE(Tool().SelectAll());
    EXPECT_FALSE(Tool().HasSelection());
    EXPECT_TRUE(Tool().GetManipulator().GetLattice().empty());
}

TEST_F(LatticeToolTest, AStateFromAnotherDrawingResetsTheTool) {
    (void)AddLine({40, 60}, {140, 90});
    ASSERT_TRUE(Tool().SelectAll());
    DB_MemFile state;
    {
        // The block ends the archive's life before the buffer is rewound and handed to the next
        // one.
        DB_Archive archive(&state, true);
        ASSERT_TRUE(Tool().WriteSelection(archive));
    }
    // The same drawing takes its state back.
    state.Rewind();
    {
        DB_Archive archive(&state, true);
        EXPECT_TRUE(Tool().ReadSelection(archive));
    }
    EXPECT_EQ(Tool().GetManipulator().GetLattice().size(), 4U);

    // Another cell holds another drawing or none, so the same bytes must now be refused. The
    // refusal also has to empty the tool: a lattice kept from the first drawing would belong to
    // strokes that are not in this cell.
    GoTo(vectorId, 3);
    state.Rewind();
    {
        DB_Archive archive(&state, true);
        EXPECT_FALSE(Tool().ReadSelection(archive));
    }
    EXPECT_TRUE(Tool().GetManipulator().GetLattice().empty());
    EXPECT_FALSE(Tool().HasSelection());
}

}  // namespace
