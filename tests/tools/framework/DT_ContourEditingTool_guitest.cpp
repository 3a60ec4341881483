// The contour editing tool: the anchor table, picking and snapping, the selection record, the
// gestures on anchors, handles and segments, inserting and deleting anchors, and the commit
// as one undo step (counted here; the undo itself is tested with the drawing tools).
#include "tests/tools/framework/ContourEditingTestSupport.h"

#include "tools/framework/DT_DrawingToolOptions.h"
#include "tools/framework/DT_VectorDrawingCommandInterface.h"

#include "persistence/DB_Exception.h"
#include "platform/UT_LocalizedString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>

namespace {

using Tool = DT_ContourEditingTool;

// The undo step of a drawing edit: it counts what it records; its undo does nothing.
class ContourCountingCommand : public DT_VectorDrawingCommandInterface {
public:
    std::unique_ptr<UT_Command> Execute() override { return nullptr; }
    void RecordChange(GR_VectorDrawingObj* /*drawing*/, UT_Node* /*node*/, const GR_NodeChange& /*change*/) override {
        // Only the number of changes is kept; the drawing, node and change passed in are neither
        // stored nor touched.
        ++m_records;
    }
    [[nodiscard]] std::size_t GetRecordCount() const override { return m_records; }
    void Store(DB_Archive& /*archive*/) const override {}
    void Load(DB_Archive& /*archive*/) override {}

private:
    std::size_t m_records = 0;
};

// Has the signature InstallMaker expects. State, scene and flag are ignored, because the counting
// command restores nothing.
std::unique_ptr<DT_VectorDrawingCommandInterface> makeContourCountingCommand(std::unique_ptr<DB_MemFile> /*state*/,
                                                                             std::int32_t /*scene*/, bool /*withState*/) {
    return std::make_unique<ContourCountingCommand>();
}

class ContourToolTest : public ContourToolTestBase {
protected:
    void SetUp() override {
        // Installed before the view opens, so no edit can run without a maker. If opening fails
        // the test is skipped, but GoogleTest still calls TearDown, which removes the maker again.
        DT_VectorDrawingCommandInterface::InstallMaker(&makeContourCountingCommand);
        if (!OpenView()) GTEST_SKIP() << "no OpenGL context";
    }
    void TearDown() override {
        // The manager goes first, so that whatever it still does while being destroyed finds the
        // maker installed. The maker is set through a static call and would otherwise outlast this
        // fixture.
        manager.reset();
        DT_VectorDrawingCommandInterface::InstallMaker(nullptr);
    }

    // Returns the raw selection record and leaves the result of WriteSelection in written, so a
    // test can tell an empty record from a real one.
    [[nodiscard]] std::vector<std::uint8_t> SelectionBytes() {
        DB_MemFile file;
        {
            // The inner block ends the archive before the bytes are copied out of the file.
            DB_Archive archive(&file, true);
            written = Tool().WriteSelection(archive);
        }
        return {file.GetData(), file.GetData() + file.GetSize()};
    }
    // The rewind matters: after the write the file stands at its end, and the archive would find
    // nothing to read. An exception from ReadSelection passes through to the caller.
    bool ReadSelectionBytes(const std::vector<std::uint8_t>& bytes) {
        DB_MemFile file;
        file.Write(bytes.data(), bytes.size());
        file.Rewind();
        DB_Archive archive(&file, false);
        return Tool().ReadSelection(archive);
    }
    // Finds an anchor by its exact model position, null if there is none. The pointer leads into
    // the tool's own table, so fetch it again after an edit or a new selection.
    [[nodiscard]] const Tool::AnchorPointsCanvasObj* Entry(double x, double y) {
        // Before :: the compiler considers only types and namespaces, so Tool:: is the alias,
        // while Tool() is the fixture's accessor.
        const Tool::AnchorTable& table = Tool().GetAnchorTable();
        const auto found = table.find(GR_Point2d{x, y});
        return found != table.end() ? &found->second : nullptr;
    }

    // Two cubic segments meeting smoothly at (100, 100): handles (80, 100) and (120, 100).
    static GR_ColoredBezierPath2d smoothPair() {
        // By point index: 0, 3 and 6 are the anchors, 2 and 4 the handles on either side of the
        // middle one, each 20 away. The tests below rely on these indices.
        return Cubics({{20, 100}, {40, 130}, {80, 100}, {100, 100}, {120, 100}, {160, 130}, {180, 100}});
    }

    bool written = false;
};


TEST_F(ContourToolTest, LoadingJoinsExactlyMeetingEndsOnlyAndStraightEndsShowNoHandle) {
    // The smallest gap the 1/1024 grid can hold. Ends this close must still remain two anchors.
    const double near = 140.0 + 1.0 / 1024.0;
    Layer({Polyline({{20, 20}, {60, 20}}), Polyline({{60, 20}, {60, 60}}), Polyline({{100, 20}, {140, 20}}),
           Polyline({{near, 20}, {near, 60}})});
    ASSERT_TRUE(Tool().SelectAll());
    const Tool::AnchorPointsCanvasObj* joint = Entry(60, 20);
    ASSERT_NE(joint, nullptr);
    std::set<GR_VectorStroke*> strokes;
    // A set, because what counts is how many different strokes meet here, not how many end records
    // there are.
    for (const auto& [end, record] : joint->m_ends) strokes.insert(end.GetStroke());
    EXPECT_EQ(strokes.size(), 2U);
    ASSERT_NE(Entry(140, 20), nullptr);
    ASSERT_NE(Entry(near, 20), nullptr);
    EXPECT_EQ(Entry(140, 20)->m_ends.begin()->first.GetStroke()->GetPath().GetFirstPoint(), (GR_Point2d{100, 20}));
    // A pending handle lying on the anchor itself means that there is no handle to show.
    for (const auto& [end, record] : joint->m_ends) EXPECT_EQ(record.pendingHandle, (GR_Point2d{60, 20}));
    // Four strokes have eight ends, and only the pair at (60, 20) is shared, which leaves seven.
    EXPECT_EQ(Tool().GetAnchorTable().size(), 7U);
}

TEST_F(ContourToolTest, CapabilitiesAndTheSelectionRecord) {
    // A mask is accepted only if all its bits are: 2 alone passes, 4 alone does not, so 2 | 4
    // fails. The empty mask asks for nothing and passes.
    for (const auto& [mask, expected] : std::vector<std::pair<std::uint32_t, bool>>{
             {0, true}, {2, true}, {8, true}, {1 | 2 | 8, true}, {4, false}, {16, false}, {2 | 4, false}})
        EXPECT_EQ(Tool().Supports(mask), expected) << mask;

    const std::vector<std::uint8_t> empty = SelectionBytes();
    EXPECT_FALSE(written);
    // Just the four-byte count, being zero. Reading it back reports that nothing was selected.
    EXPECT_EQ(empty, (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_FALSE(ReadSelectionBytes(empty));

    Layer({Polyline({{20, 20}, {60, 20}, {60, 60}})});
    Click(40, 20);  // the component
    Click(60, 60);  // one anchor
    ASSERT_EQ(Tool().GetAnchorTable().size(), 3U);
    const std::vector<std::uint8_t> bytes = SelectionBytes();
    EXPECT_TRUE(written);
    // After the count come 17 bytes per anchor: two doubles for the position and one byte for the
    // selected flag. Three anchors make 4 + 51 = 55 bytes; the third record starts at 38 and has
    // its flag at 54.
    ASSERT_EQ(bytes.size(), 4U + 3U * 17U);
    EXPECT_EQ(bytes[0], 3U);
    // records by position: (20, 20), (60, 20), (60, 60) selected
    double x = 0.0;
    // Copied rather than read through a pointer, because offset 38 is not aligned for a double.
    std::memcpy(&x, &bytes[4 + 2 * 17], sizeof x);
    EXPECT_EQ(x, 60.0);
    EXPECT_EQ(bytes[4 + 16], 0U);
    EXPECT_EQ(bytes[4 + 2 * 17 + 16], 1U);

    Tool().Deselect();
    EXPECT_FALSE(Tool().HasSelection());
    EXPECT_TRUE(ReadSelectionBytes(bytes));
    EXPECT_EQ(Tool().GetAnchorTable().size(), 3U);
    ASSERT_NE(Entry(60, 60), nullptr);
    EXPECT_TRUE(Entry(60, 60)->m_selected);
    EXPECT_FALSE(Entry(20, 20)->m_selected);

    // a record that is not a number is skipped; a cut record is refused
    std::vector<std::uint8_t> odd = bytes;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Overwrites the x of the first record, (20, 20). The two records left still name the stroke,
    // and with it all three of its anchors are loaded, so the table has its full size again.
    std::memcpy(&odd[4], &nan, sizeof nan);
    EXPECT_TRUE(ReadSelectionBytes(odd));
    EXPECT_EQ(Tool().GetAnchorTable().size(), 3U);
    // 30 bytes hold the count, one whole record (up to 21) and 9 bytes of the second, although the
    // count promises three. The failed read must leave nothing selected, neither the part already
    // read nor the selection from before.
    const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + 30);
    EXPECT_ANY_THROW((void)ReadSelectionBytes(cut));
    EXPECT_FALSE(Tool().HasSelection());
}

TEST_F(ContourToolTest, AnAnchorWinsOverANearerHandleAndUnselectedHandlesAreNeverPicked) {
    Layer({Cubics({{50, 100}, {60, 130}, {140, 130}, {150, 100}}), Polyline({{64, 130}, {64, 170}})});
    ASSERT_TRUE(Tool().SelectAll());
    // The handle at (60, 130) is 1 away and the anchor at (64, 130) is 3 away, yet the anchor is
    // picked.
    std::optional<GR_AnchorData> picked = Tool().Pick(Screen(61, 130));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->kind, GR_AnchorData::Kind::kAnchor);
    EXPECT_EQ(picked->anchor, (GR_Point2d{64, 130}));
    picked = Tool().Pick(Screen(140, 132));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->kind, GR_AnchorData::Kind::kHandle);
    EXPECT_EQ(picked->anchor, (GR_Point2d{150, 100}));
    EXPECT_EQ(picked->handle, (GR_Point2d{140, 130}));

    Tool().DeselectAllAnchors();
    picked = Tool().Pick(Screen(140, 132));
    // Without the handle the pick may find the curve or nothing, so only the kind is ruled out.
    EXPECT_TRUE(!picked || picked->kind != GR_AnchorData::Kind::kHandle);
    picked = Tool().Pick(Screen(64, 150));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->kind, GR_AnchorData::Kind::kComponent);
    EXPECT_FALSE(Tool().Pick(Screen(180, 20)));
}

TEST_F(ContourToolTest, SnappingToContoursRoundsToTheGridWithinTenPixels) {
    Layer({Polyline({{64.25, 130}, {64.25, 170}})});
    EXPECT_EQ(Tool().SnapScreenPoint(Screen(67, 150)), Model(67, 150));  // off: the point as it is
    manager->GetToolContext(DT_DrawingToolManager::kVectorTable)->GetOptions()->SetSnapToContour(true);
    // The contour is 5.75 away at x = 70 and attracts the point; at x = 80, further down, it is
    // 15.75 away and beyond the ten pixels.
    const GR_Point2d snapped = Tool().SnapScreenPoint(Screen(70, 150));
    EXPECT_EQ(snapped.x, 64.25);
    // Holds only if y is a whole multiple of 1/1024. The x of 64.25 is on that grid already (65792
    // / 1024), so it can be compared exactly.
    EXPECT_EQ(std::floor(snapped.y * 1024.0), snapped.y * 1024.0);
    EXPECT_NEAR(snapped.y, Model(70, 150).y, 1.0);
    EXPECT_EQ(Tool().SnapScreenPoint(Screen(80, 150)), Model(80, 150));
    manager->GetToolContext(DT_DrawingToolManager::kVectorTable)->GetOptions()->SetSnapToContour(false);
}

TEST_F(ContourToolTest, DraggingAnAnchorMovesItsHandlesAndKeepsStraightSegmentsStraight) {
    Layer({Polyline({{20, 20}, {80, 20}, {80, 80}}), Cubics({{20, 120}, {40, 160}, {80, 160}, {100, 120}})});
    ASSERT_TRUE(Tool().SelectAll());
    // The strokes remain loaded, but no anchor is selected, so each drag below moves just the
    // anchor it grabs.
    Tool().DeselectAllAnchors();
    DragTo(80, 20, 90, 30);
    DragTo(100, 120, 110, 110);
    const std::vector<GR_BezierPath2d> paths = Paths();
    ASSERT_EQ(paths.size(), 2U);
    // The expected shift is taken from converted points, since a screen step need not be exactly
    // the same length in the model.
    const GR_Point2d moved = Model(90, 30) - Model(80, 20);
    // The order of the strokes after an edit is not relied on: three points mean the polyline,
    // four the cubic. StartingAt then makes the point indices dependable.
    const GR_BezierPath2d line = StartingAt(paths[0].GetPointCount() == 3 ? paths[0] : paths[1], {20, 20});
    const GR_BezierPath2d curve = StartingAt(paths[0].GetPointCount() == 3 ? paths[1] : paths[0], {20, 120});
    ASSERT_EQ(line.GetPointCount(), 3);
    EXPECT_TRUE(line.IsPolyline());
    ExpectNear(line.GetPoint(1), GR_Point2d{80, 20} + moved);
    EXPECT_EQ(line.GetPoint(2), (GR_Point2d{80, 80}));
    const GR_Point2d curveMove = Model(110, 110) - Model(100, 120);
    ASSERT_EQ(curve.GetPointCount(), 4);
    // This handle belongs to the other anchor and stays, while the one at (80, 160) travels with
    // the dragged anchor.
    EXPECT_EQ(curve.GetPoint(1), (GR_Point2d{40, 160}));
    ExpectNear(curve.GetPoint(2), GR_Point2d{80, 160} + curveMove);
    ExpectNear(curve.GetPoint(3), GR_Point2d{100, 120} + curveMove);
}

TEST_F(ContourToolTest, ShiftRotatesAboutThePivotAndAltScalesWithTheDistanceFlooredAtOneHundred) {
    Layer({Polyline({{150, 100}, {150, 160}})});
    ASSERT_TRUE(Tool().SelectAll());
    Click(100, 40, kShift);  // empty space: the pivot
    const GR_Point2d pivot = Model(100, 40);
    EXPECT_EQ(Tool().GetPivot(), pivot);
    ASSERT_TRUE(Tool().HasSelection());

    // rotation: the first Shift step starts the rotation where the pointer is
    Press(150, 100, kShift);
    Move(154, 103, kShift);
    Move(120, 130, kShift);
    Release(120, 130, kShift);
    const GR_Point2d u = Model(154, 103) - pivot;
    const GR_Point2d v = Model(120, 130) - pivot;
    // Sine and cosine of the angle between the two directions, so atan2 gives it with its sign. It
    // is measured from the first Shift move, not from the press: with u = (54, 63) and v = (20,
    // 90) the cross product is 3600 and the dot product 6750, about 28 degrees.
    const double angle = std::atan2(u.CrossProduct(v) / std::hypot(u.x, u.y) / std::hypot(v.x, v.y),
                                    u.DotProduct(v) / std::hypot(u.x, u.y) / std::hypot(v.x, v.y));
    // both anchors were selected by Select All and turn together
    std::vector<GR_BezierPath2d> paths = Paths();
    ASSERT_EQ(paths.size(), 1U);
    const GR_Matrix2d turn = [&] {
        // The order matters: the pivot goes to the origin, the turn happens there, then the pivot
        // goes back.
        GR_Matrix2d m = GR_Matrix2d::Translation(-pivot);
        m.Compose(GR_Matrix2d::Rotation(angle));
        m.Compose(GR_Matrix2d::Translation(pivot));
        return m;
    }();
    const GR_Point2d first = Tool::Round(turn.TransformPoint({150, 100}));
    paths[0] = StartingAt(paths[0], first);
    ExpectNear(paths[0].GetPoint(0), first);
    ExpectNear(paths[0].GetPoint(1), Tool::Round(turn.TransformPoint({150, 160})));

    // scaling: a move, then Alt; the press distance is less than 100, so 100 divides
    const GR_Point2d start = paths[0].GetPoint(0);
    Tool().SelectAll();
    // The first move has no key and shifts the stroke by 4; only the next one, with Alt, starts
    // the scaling. The expected result therefore scales the shifted point, not the original one.
    Press(start.x, start.y);
    Move(start.x + 4, start.y);
    Move(start.x + 6, start.y, kAlt);
    Move(start.x + 26, start.y, kAlt);
    Release(start.x + 26, start.y, kAlt);
    const GR_Point2d moved = start + (Model(start.x + 4, start.y) - Model(start.x, start.y));
    const GR_Point2d s = Model(start.x + 6, start.y) - pivot;
    const GR_Point2d c = Model(start.x + 26, start.y) - pivot;
    // The start is about 80 from the pivot and the end about 87. Since 100 divides, the factor is
    // about 0.87, and the stroke shrinks although the pointer moved away.
    const double scale = std::hypot(c.x, c.y) / std::max(std::hypot(s.x, s.y), 100.0);
    paths = Paths();
    ASSERT_EQ(paths.size(), 1U);
    const GR_Point2d scaled = Tool::Round(pivot + (moved - pivot) * scale);
    // The tolerance allows about two grid steps of 1/1024.
    ExpectNear(StartingAt(paths[0], scaled).GetPoint(0), scaled, 2e-3);
}

TEST_F(ContourToolTest, AReleaseWithinTwoPixelsChangesNoGeometry) {
    Layer({Polyline({{20, 20}, {80, 20}, {80, 80}}), smoothPair()});
    ASSERT_TRUE(Tool().SelectAll());
    const std::vector<std::uint8_t> before = BytesOf(Drawing());
    const std::size_t steps = History().GetUndoCount();
    // An anchor, a straight segment, a curved segment and a smooth anchor. The third point lies
    // next to the middle of the second cubic, which passes through (140, 111.25).
    for (const GR_Point2d at : {GR_Point2d{80, 20}, GR_Point2d{50, 20}, GR_Point2d{140, 110}, GR_Point2d{100, 100}}) {
        for (const std::uint32_t keys : {0U, kShift}) {
            Press(at.x, at.y, keys);
            Move(at.x + 2, at.y - 2, keys);
            Release(at.x + 2, at.y - 2, keys);
        }
    }
    EXPECT_EQ(BytesOf(Drawing()), before);
    EXPECT_EQ(History().GetUndoCount(), steps);
}

TEST_F(ContourToolTest, ASmoothPointStaysSmoothUnlessAltBreaksIt) {
    Layer({smoothPair()});
    ASSERT_TRUE(Tool().SelectAll());
    Click(100, 100);  // the middle anchor alone: its handles are shown
    ASSERT_EQ(Tool().GetSelectedPoints().size(), 1U);
    DragTo(120, 100, 120, 120);
    std::vector<GR_BezierPath2d> paths = Paths();
    ASSERT_EQ(paths.size(), 1U);
    paths[0] = StartingAt(paths[0], {20, 100});
    const GR_Point2d dragged = Model(120, 120);
    ExpectNear(paths[0].GetPoint(4), dragged);
    const GR_Point2d direction = (dragged - GR_Point2d{100, 100}) / std::hypot(dragged.x - 100, dragged.y - 100);
    // The opposite handle turns to stay in line but keeps its own length of 20. For a drag to
    // (120, 120) the direction is (0.707, 0.707), which puts it near (85.86, 85.86).
    ExpectNear(paths[0].GetPoint(2), GR_Point2d{100, 100} - direction * 20.0);

    // Selects the middle anchor again, because handles of unselected anchors cannot be picked.
    Click(100, 100);
    const GR_Point2d other = paths[0].GetPoint(2);
    const GR_Point2d handle = paths[0].GetPoint(4);
    Press(handle.x, handle.y, kAlt);
    Move(handle.x + 10, handle.y, kAlt);
    Move(handle.x + 20, handle.y, kAlt);
    Release(handle.x + 20, handle.y, kAlt);
    paths = Paths();
    ASSERT_EQ(paths.size(), 1U);
    paths[0] = StartingAt(paths[0], {20, 100});
    // Compared exactly: with Alt the opposite handle must not move at all.
    EXPECT_EQ(paths[0].GetPoint(2), other);
    EXPECT_NE(paths[0].GetPoint(4), handle);
}

TEST_F(ContourToolTest, AltClickRetractsTheHandlesAndAltDragSpreadsThem) {
    Layer({smoothPair()});
    ASSERT_TRUE(Tool().SelectAll());
    Click(100, 100, kAlt);
    std::vector<GR_BezierPath2d> paths = Paths();
    ASSERT_EQ(paths.size(), 1U);
    // No StartingAt is needed here, since reversing a path of seven points merely swaps indices 2
    // and 4, and both are expected on the anchor.
    EXPECT_EQ(paths[0].GetPoint(2), (GR_Point2d{100, 100}));
    EXPECT_EQ(paths[0].GetPoint(4), (GR_Point2d{100, 100}));

    Press(100, 100, kAlt);
    Move(100, 115, kAlt);
    Move(100, 130, kAlt);
    Release(100, 130, kAlt);
    paths = Paths();
    ASSERT_EQ(paths.size(), 1U);
    paths[0] = StartingAt(paths[0], {20, 100});
    // two directions: the first (rightward, angle 0) follows the pointer, the other half a turn away
    const GR_Point2d pointer = Model(100, 130);
    ExpectNear(paths[0].GetPoint(4), pointer);
    // The anchor is the midpoint of both handles: the pointer at (100, 130) puts the other one at
    // (100, 70).
    ExpectNear(paths[0].GetPoint(2), GR_Point2d{100, 100} * 2.0 - pointer);
}

TEST_F(ContourToolTest, AGrabInsideASegmentBendsItAndAStraightSegmentBecomesCubic) {
    Layer({Polyline({{20, 50}, {180, 50}})});
    Press(100, 50);  // selects the component and grabs its segment
    Move(100, 60);
    Move(100, 70);
    Release(100, 70);
    std::vector<GR_BezierPath2d> paths = Paths();
    ASSERT_EQ(paths.size(), 1U);
    paths[0] = StartingAt(paths[0], {20, 50});
    ASSERT_EQ(paths[0].GetPointCount(), 4);
    EXPECT_EQ(paths[0].GetSegmentDegree(0), 3U);
    const GR_Point2d grabbed = Model(100, 50);
    // Measured from the grabbed place on the segment, rounded to the grid, and not from where the
    // pointer was pressed.
    const GR_Point2d d = Model(100, 70) - Tool::Round(GR_Point2d{grabbed.x, 50});
    // A straight segment written as a cubic has its handles at a third and two thirds, here x =
    // 73.33 and 126.67. Grabbed in the middle, both move by 1.25 d, so a pull of 20 moves each by
    // 25. Each handle has a weight of 3/8 there, so the curve follows by 18.75.
    ExpectNear(paths[0].GetPoint(1), GR_Point2d{20 + 160.0 / 3.0, 50} + d * 1.25);
    ExpectNear(paths[0].GetPoint(2), GR_Point2d{20 + 320.0 / 3.0, 50} + d * 1.25);
    EXPECT_EQ(paths[0].GetPoint(0), (GR_Point2d{20, 50}));
    EXPECT_EQ(paths[0].GetPoint(3), (GR_Point2d{180, 50}));
}

TEST_F(ContourToolTest, ControlClickInsertsAnAnchorKeepingTheShape) {
    const GR_ColoredBezierPath2d curve = Cubics({{20, 60}, {60, 140}, {140, 140}, {180, 60}});
    Layer({curve});
    Click(100, 120);  // selects
    // Read after the selecting click, so that only the insertion is counted.
    const std::size_t steps = History().GetUndoCount();
    const GR_Point2d on = curve.GetPointAt(0.4);
    Click(on.x, on.y, kControl);
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_DT_CONTOUR_EDITING", "DT_Strings"));
    const std::vector<GR_BezierPath2d> paths = Paths();
    ASSERT_EQ(paths.size(), 1U);
    ASSERT_EQ(paths[0].GetSegmentCount(), 2);
    // every point of the new path lies on the old curve (within the grid and float rounding)
    for (int i = 0; i <= 100; ++i) {
        // With two segments the path parameter runs from 0 to 2, hence the factor.
        const GR_Point2d p = paths[0].GetPointAt(2.0 * i / 100.0);
        double best = 1e9;
        // The nearest of 4001 samples stands in for the true distance. They lie roughly 0.06
        // apart, so the tolerance has to cover the gap to the nearest sample as well.
        for (int k = 0; k <= 4000; ++k) {
            const GR_Point2d q = curve.GetPointAt(k / 4000.0);
            best = std::min(best, std::hypot(p.x - q.x, p.y - q.y));
        }
        EXPECT_LT(best, 2.0 / 1024.0 + 0.03) << i;
    }
    EXPECT_EQ(Tool().GetAnchorTable().size(), 3U);
}

TEST_F(ContourToolTest, DeletingAnchorsBridgesTheirNeighbours) {
    struct Case {
        const char* name;
        GR_ColoredBezierPath2d path;
        std::vector<GR_Point2d> deleted;
        std::vector<std::vector<GR_Point2d>> expected;  // points of the strokes left, any order
    };
    // Expected strokes must be written in the form the comparison brings the results into: each
    // from its smaller end, sorted by first point.
    const std::vector<Case> cases = {
        {"smooth middle anchor: one cubic from the outer handles",
         smoothPair(),
         {{100, 100}},
         {{{20, 100}, {40, 130}, {160, 130}, {180, 100}}}},
        {"between straight segments: one straight segment",
         Polyline({{20, 50}, {100, 50}, {180, 80}}),
         {{100, 50}},
         {{{20, 50}, {180, 80}}}},
        {"two adjacent anchors: one bridge, the rest kept",
         Polyline({{20, 20}, {60, 20}, {100, 20}, {140, 20}, {180, 20}}),
         {{60, 20}, {100, 20}},
         {{{20, 20}, {140, 20}}, {{140, 20}, {180, 20}}}},
        {"a stroke cut in the middle keeps its two ends",
         Polyline({{20, 20}, {60, 20}, {100, 20}, {140, 20}, {180, 20}}),
         {{100, 20}},
         {{{20, 20}, {60, 20}}, {{60, 20}, {140, 20}}, {{140, 20}, {180, 20}}}},
        {"every anchor: nothing left", Polyline({{20, 20}, {60, 20}}), {{20, 20}, {60, 20}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the drawing of the previous case. The first node is fetched anew each time,
        // because the one just removed can no longer lead to the next.
        for (GR_LayerNode* node = Drawing().GetFirstLayerNode(); node != nullptr; node = Drawing().GetFirstLayerNode())
            ASSERT_TRUE(Drawing().RemoveNode(node));
        Layer({c.path});
        ASSERT_TRUE(Tool().SelectAll());
        Tool().DeselectAllAnchors();
        // Shift adds each anchor to the selection; a plain click would select that anchor alone.
        for (const GR_Point2d p : c.deleted) Click(p.x, p.y, kShift);
        ASSERT_EQ(Tool().GetSelectedPoints().size(), c.deleted.size());
        Tool().DeleteSelection(u"ignored");
        std::vector<std::vector<GR_Point2d>> left;
        for (const GR_BezierPath2d& path : Paths()) {
            std::vector<GR_Point2d> points;
            for (int i = 0; i < path.GetPointCount(); ++i) points.push_back(path.GetPoint(i));
            // A bridged stroke may come back in either direction, so each is turned to start at
            // its smaller end before sorting.
            if (points.front().LessXY(points.back())) left.push_back(points);
            else left.emplace_back(points.rbegin(), points.rend());
        }
        std::sort(left.begin(), left.end(), [](const auto& a, const auto& b) { return a.front().LessXY(b.front()); });
        EXPECT_EQ(left, c.expected);
    }
}

TEST_F(ContourToolTest, EachEditIsOneLabelledStepAndNoChangeRecordsNothing) {
    Layer({smoothPair()});
    ASSERT_TRUE(Tool().SelectAll());
    const UT_String label = UT_GetLocalizedString("IDS_DT_CONTOUR_EDITING", "DT_Strings");
    const std::size_t steps = History().GetUndoCount();
    const std::vector<std::uint8_t> before = BytesOf(Drawing());
    Click(100, 100);  // the middle anchor alone, its handles shown
    Click(120, 100);  // a handle grabbed and released in place: committed, but nothing changed
    EXPECT_EQ(History().GetUndoCount(), steps);
    EXPECT_EQ(BytesOf(Drawing()), before);
    ASSERT_EQ(Tool().GetSelectedPoints().size(), 1U);  // the handle's anchor

    // The text passed in must not reach the undo history; the step has the tool's own label.
    Tool().DeleteSelection(u"ignored");
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(History().GetUndoLabel(), label);
    ASSERT_EQ(Paths().size(), 1U);
    EXPECT_EQ(Paths()[0].GetSegmentCount(), 1);

    Tool().DeleteSelection(u"ignored");  // nothing selected: nothing
    EXPECT_EQ(History().GetUndoCount(), steps + 1);

    Tool().Deselect();
    Tool().SmoothSelection();  // nothing loaded: nothing
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
}

TEST_F(ContourToolTest, SmoothingRefitsTheLoadedStrokesAndShowsTheNewAnchorsUnselected) {
    std::vector<GR_Point2d> zigzag;
    // 17 points from x = 20 to 180, with y alternating between 100 and 103, so a smooth fit needs
    // fewer anchors.
    for (int i = 0; i <= 16; ++i) zigzag.push_back({20.0 + 10.0 * i, 100.0 + (i % 2 == 0 ? 0.0 : 3.0)});
    Layer({Polyline(zigzag)});
    ASSERT_TRUE(Tool().SelectAll());
    const std::size_t steps = History().GetUndoCount();
    Tool().SmoothSelection();
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_DT_CONTOUR_EDITING", "DT_Strings"));
    const std::vector<GR_BezierPath2d> paths = Paths();
    ASSERT_FALSE(paths.empty());
    EXPECT_LT(paths[0].GetAnchorCount(), 17);
    // Having a selection means having strokes loaded, which does not require a selected anchor.
    EXPECT_TRUE(Tool().HasSelection());
    EXPECT_TRUE(Tool().GetSelectedPoints().empty());
    for (const auto& [key, entry] : Tool().GetAnchorTable()) EXPECT_FALSE(entry.m_selected);
}

TEST_F(ContourToolTest, ThePointerlessStateFollowsAChangeMadeBehindTheToolsBack) {
    GR_Layer* layer = Layer({Polyline({{20, 20}, {60, 20}, {60, 60}})});
    ASSERT_TRUE(Tool().SelectAll());
    ASSERT_EQ(Tool().GetAnchorTable().size(), 3U);
    // another edit replaces the layer's stroke
    GR_DrawingAccess& access = dynamic_cast<DT_VectorToolContext*>(
                                   manager->GetToolContext(DT_DrawingToolManager::kVectorTable))
                                   ->GetDrawingAccess();
    // Goes straight to the drawing access, so the tool is not the one making the change. The
    // stroke removed is one whose anchors the tool still has in its table.
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    access.RemoveStroke(layer->GetStroke(0));
    const GR_ColoredBezierPath2d replacement = Polyline({{20, 20}, {60, 20}, {100, 60}});
    (void)access.CreateStroke(&replacement, access.InsertLayerAfter(0, nullptr));
    access.EndChange();
    // the kept positions that still hold anchors come back, with their selection
    const Tool::AnchorTable& table = Tool().GetAnchorTable();
    EXPECT_EQ(table.count(GR_Point2d{60, 60}), 0U);
    ASSERT_EQ(table.count(GR_Point2d{60, 20}), 1U);
    EXPECT_TRUE(table.at(GR_Point2d{60, 20}).m_selected);
    // Shows that the tool now edits the replacement and no longer refers to the removed stroke.
    DragTo(60, 20, 70, 30);
    ASSERT_EQ(Paths().size(), 1U);

    // a change of cell drops the drawing's state
    GoTo(vectorId, 3);
    EXPECT_FALSE(Tool().HasSelection());
}

}  // namespace
