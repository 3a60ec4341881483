/*
 * Drives GR_DrawingAccess through its change bracket: a test opens a change with BeginChange,
 * edits strokes, layers or nodes through the access, closes it with EndChange, and compares the
 * drawing with the reports a listener recorded. Strokes made directly on a layer form the starting
 * state and bypass the access, while strokes made through the access stay pending and join their
 * layer at EndChange. Reports arrive during the edits as well as at the end, so their order and
 * the state seen at that moment matter. The version id links the drawing to the access's segment
 * index, and several tests change one without the other. The last test has a debug form, which
 * expects an abort, and a release form, which expects the call to be tolerated.
 */
#include "../DrawingTestSupport.h"

#include "drawing/access/GR_DrawingAccess.h"

#include "drawing/GR_Component.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_SegmentGrid.h"
#include "drawing/GR_StrokePathEntry.h"
#include "drawing/GR_TextNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A line drawn in a visible style: the clean-up at the end of a change keeps it whatever
// the fills beside it.
GR_ColoredBezierPath2d DrawnLine(GR_Point2d a, GR_Point2d b) {
    GR_ColoredBezierPath2d path = LinePath(a, b);
    // The thickness of 1.0 is the "before" value that the restyling tests look for in
    // firstThickness, after they set 5.0 on the stroke.
    path.SetLineStyle(GR_LineStyle(4, UT_UniqueId(5), 1.0F));
    return path;
}

// Keeps every report with what the node showed when it came: whether the node was still in
// the tree and, for a layer, its stroke count and the thickness of its first stroke.
class RecordingListener : public GR_DrawingAccess::GR_Listener {
public:
    // The defaults tell cases apart: strokeCount stays -1 for a node that holds no layer and is 0
    // for an empty layer, and firstThickness stays -1 whenever there is no first stroke. The tests
    // compare node by address and do not read through it, because a reported node may have left
    // the tree since.
    struct Report {
        GR_NodeChange change;
        UT_Node* node = nullptr;
        bool inTree = false;
        int strokeCount = -1;
        float firstThickness = -1.0F;
    };
    // Takes its snapshot while the access is still inside the call, so a report keeps the old
    // stroke count or style even though the edit goes on right afterwards.
    void OnChange(GR_VectorDrawingObj* drawing, UT_Node* node, const GR_NodeChange& change) override {
        Report report{change, node};
        // A move carries two paths and the node is looked up at the second, where it lands; the
        // other kinds are looked up at the first. A removal with inTree true was therefore
        // reported before the node was taken out.
        report.inTree = drawing->GetLayerNodeAtPath(change.kind == GR_NodeChange::kMoved ? change.secondPath
                                                                                          : change.firstPath) == node;
        // The cast gives null for a plain group node, which then keeps the -1 defaults.
        if (const auto* layerNode = dynamic_cast<const GR_LayerNode*>(node); layerNode != nullptr && layerNode->GetLayer()) {
            report.strokeCount = layerNode->GetLayer()->GetStrokeCount();
            if (report.strokeCount > 0) report.firstThickness = layerNode->GetLayer()->GetStroke(0)->GetLineStyle().GetStoredThickness();
        }
        reports.push_back(report);
    }
    std::vector<Report> reports;
};

class DrawingAccessTest : public ::testing::Test {
protected:
    DrawingAccessTest() {
        RegisterDrawingTestTypes();
        access.SetDrawing(&drawing);
        access.AddListener(&listener);
    }

    // Goes straight to the layer: no change is opened, no report is sent and the drawing's version
    // does not move, so the access learns nothing of the stroke by itself.
    GR_VectorStroke* Line(GR_Layer& layer, GR_Point2d a, GR_Point2d b) { return layer.CreateStroke(DrawnLine(a, b)); }
    // Builds a closed outline from four separate strokes. The modulo joins the last corner to the
    // first: for (0, 0) and size 20, the stroke with i = 3 runs from (0, 20) back to (0, 0). The
    // result is the stroke along y0.
    GR_VectorStroke* Square(GR_Layer& layer, double x0, double y0, double size) {
        const GR_Point2d p[4] = {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
        GR_VectorStroke* first = nullptr;
        for (int i = 0; i < 4; ++i) {
            GR_VectorStroke* stroke = Line(layer, p[i], p[(i + 1) % 4]);
            if (first == nullptr) first = stroke;
        }
        return first;
    }

    // Members are destroyed in reverse order, so the drawing outlives the access that points to
    // it. A drawing or listener local to a test does not, and has to be detached before the test
    // ends.
    GR_VectorDrawingObj drawing;
    GR_DrawingAccess access{nullptr};
    RecordingListener listener;
};

TEST_F(DrawingAccessTest, AnEmptyChangeRenewsNothingAndAChangeRenewsTheVersionAtItsEnd) {
    GR_Layer& layer = AddLayer(drawing);
    (void)Line(layer, {0, 0}, {10, 0});
    const GR_VersionId start = drawing.GetVersionId();
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    EXPECT_TRUE(access.IsInChange());
    access.EndChange();
    EXPECT_FALSE(access.IsInChange());
    // Opening and closing without an edit must leave the version alone, or whatever compares
    // versions would take the drawing for edited.
    EXPECT_EQ(drawing.GetVersionId(), start);
    EXPECT_TRUE(listener.reports.empty());

    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    const GR_ColoredBezierPath2d path = DrawnLine({0, 5}, {10, 5});
    GR_VectorStroke* stroke = access.CreateStroke(&path, &layer);
    EXPECT_EQ(access.GetStrokeStatus(stroke), GR_StrokeStatus::Added);
    EXPECT_EQ(layer.GetStrokeCount(), 1);  // not in the layer before the end
    // Even with a stroke pending the old version stands; the new one is given when the change
    // ends.
    EXPECT_EQ(drawing.GetVersionId(), start);
    access.EndChange();
    EXPECT_EQ(layer.GetStrokeCount(), 2);
    // The very object handed out by CreateStroke joins the layer, so a pointer taken during the
    // change stays usable after it.
    EXPECT_EQ(layer.GetStroke(1), stroke);
    EXPECT_NE(drawing.GetVersionId(), start);
    // The index is brought up to date together with the version, so the next BeginChange finds
    // them equal and has no reason to rebuild.
    EXPECT_EQ(access.GetIndexVersion(), drawing.GetVersionId());
    ASSERT_EQ(listener.reports.size(), 1U);
    EXPECT_EQ(listener.reports[0].change, (GR_NodeChange{GR_NodeChange::kContentChanged, {0, 0}, {}}));
    EXPECT_EQ(listener.reports[0].strokeCount, 1);  // sent before the stroke joined
}

enum class Op { Create, Move, Remove };
// One row of the table: ops are applied in order to a single stroke within a single change, and
// the other fields say what must hold just before EndChange. An empty ops list leaves the stroke
// as it was created.
struct StatusCase {
    const char* name;
    bool existing;  // a stroke of the first layer, else one created in the change
    std::vector<Op> ops;
    GR_StrokeStatus status;
    bool headedToSecond;  // destination after the operations
};

TEST_F(DrawingAccessTest, StrokeStatusesFollowTheirTable) {
    const std::vector<StatusCase> cases = {
        {"create", false, {}, GR_StrokeStatus::Added, false},
        {"create, move", false, {Op::Move}, GR_StrokeStatus::Added, true},
        {"create, remove", false, {Op::Remove}, GR_StrokeStatus::AddedRemoved, false},
        {"create, remove, move, remove", false, {Op::Remove, Op::Move, Op::Remove}, GR_StrokeStatus::AddedRemoved, false},
        {"move", true, {Op::Move}, GR_StrokeStatus::Changed, true},
        {"move, move", true, {Op::Move, Op::Move}, GR_StrokeStatus::Changed, true},
        {"remove", true, {Op::Remove}, GR_StrokeStatus::Removed, false},
        {"move, remove: back at its source", true, {Op::Move, Op::Remove}, GR_StrokeStatus::Removed, false},
        {"remove, move: ignored", true, {Op::Remove, Op::Move}, GR_StrokeStatus::Removed, false},
        {"remove, remove", true, {Op::Remove, Op::Remove}, GR_StrokeStatus::Removed, false},
    };
    GR_VectorDrawingObj other;  // the second layer lies in another drawing: paths follow the destination
    GR_Layer& first = AddLayer(drawing);
    GR_Layer& second = AddLayer(other);
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        first.DeleteAllStrokes();
        // BeginChange rebuilds the index when the version differs from the indexed one. Without a
        // new version here, it would keep an index of the strokes just deleted.
        drawing.RenewVersionId();  // edited behind the access's back
        (void)Line(first, {20, 20}, {30, 20});  // keeps the layer in the tree
        GR_VectorStroke* existing = Line(first, {0, 0}, {4, 1});
        access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
        const GR_ColoredBezierPath2d path = DrawnLine({0, 2}, {4, 3});
        GR_VectorStroke* stroke = c.existing ? existing : access.CreateStroke(&path, &first);
        EXPECT_EQ(stroke->GetPathEntry()->drawing, &drawing);
        for (Op op : c.ops) {
            if (op == Op::Move) access.MoveStrokeToLayer(stroke, &second);
            if (op == Op::Remove) access.RemoveStroke(stroke);
        }
        // These checks run before EndChange. The destination and the drawing that owns the path
        // follow each operation at once, while GetLayer keeps naming the first layer until the
        // change ends.
        EXPECT_EQ(access.GetStrokeStatus(stroke), c.status);
        EXPECT_EQ(stroke->GetDestinationLayer(), c.headedToSecond ? &second : &first);
        EXPECT_EQ(stroke->GetPathEntry()->drawing, c.headedToSecond ? &other : &drawing);
        EXPECT_EQ(stroke->GetLayer(), &first);
        access.EndChange();
        const bool gone = c.status == GR_StrokeStatus::Removed || c.headedToSecond;
        // The first layer starts each row with two strokes, the anchor and the existing one. An
        // existing stroke that leaves makes it 1. A created stroke that stays makes it 3, as in
        // "create"; one that is moved or removed again leaves it at 2, as in "create, move" and
        // "create, remove".
        const int expectedFirst = c.existing ? (gone ? 1 : 2) : (c.status == GR_StrokeStatus::Added && !gone ? 3 : 2);
        EXPECT_EQ(first.GetStrokeCount(), expectedFirst);
        EXPECT_EQ(second.GetStrokeCount(), c.headedToSecond ? 1 : 0);
        // The second layer is shared by the rows, so it is emptied for the next row to count from
        // zero again.
        second.DeleteAllStrokes();
    }
}

TEST_F(DrawingAccessTest, AStrokeCreatedAndRemovedInOneChangeIsOnlyDeleted) {
    GR_Layer& layer = AddLayer(drawing);
    (void)Line(layer, {0, 0}, {10, 0});
    const std::size_t paths = drawing.GetStoredPathCount();
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    const GR_ColoredBezierPath2d path = DrawnLine({0, 5}, {10, 5});
    GR_VectorStroke* stroke = access.CreateStroke(&path, &layer);
    // The path enters the drawing's store as soon as the stroke is created, although the layer
    // does not have the stroke yet. That entry has to be given back when the change drops the
    // stroke.
    EXPECT_EQ(drawing.GetStoredPathCount(), paths + 1);
    access.RemoveStroke(stroke);
    access.EndChange();
    EXPECT_EQ(drawing.GetStoredPathCount(), paths);
    EXPECT_EQ(layer.GetStrokeCount(), 1);
    // The layer itself was never modified, so listeners must not hear of it. The status table is
    // empty again once the change is closed.
    EXPECT_TRUE(listener.reports.empty());
    EXPECT_TRUE(access.GetStrokeStatuses().empty());
}

TEST_F(DrawingAccessTest, ASingleKnotStrokeIsDroppedAtTheEndAndItsLayerStillReported) {
    GR_Layer& kept = AddLayer(drawing);
    (void)Line(kept, {0, 0}, {10, 0});
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    // One point gives the path a single knot and no segment. Creating a stroke from it succeeds;
    // the stroke is dropped later, when the change ends.
    GR_ColoredBezierPath2d dot;
    (void)dot.AddPoint({3, 3}, true);
    ASSERT_NE(access.CreateStroke(&dot, &kept), nullptr);
    // A null neighbour means the end of the layer list: with one layer present the new one lands
    // at {0, 1}.
    GR_Layer* fresh = access.InsertLayerAfter(0, nullptr);
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(access.CreateStroke(&dot, fresh), nullptr);
    access.EndChange();
    EXPECT_EQ(kept.GetStrokeCount(), 1);
    EXPECT_EQ(drawing.GetLayerCount(), 1);  // the new layer stayed empty and left
    ASSERT_EQ(listener.reports.size(), 3U);
    EXPECT_EQ(listener.reports[0].change, (GR_NodeChange{GR_NodeChange::kInserted, {0, 1}, {}}));
    // The kept layer is reported although its stroke count ends where it began, because a stroke
    // was headed there. The new layer gets no content report; its insertion and removal are the
    // reports it has.
    EXPECT_EQ(listener.reports[1].change, (GR_NodeChange{GR_NodeChange::kContentChanged, {0, 0}, {}}));
    EXPECT_EQ(listener.reports[2].change, (GR_NodeChange{GR_NodeChange::kRemoved, {0, 1}, {}}));
}

TEST_F(DrawingAccessTest, ALayerIsReportedOnceBeforeItsFirstModification) {
    GR_Layer& layer = AddLayer(drawing);
    GR_VectorStroke* stroke = Line(layer, {0, 0}, {10, 0});
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    // Two edits of the same stroke follow, a new style and then a side colour, to show that the
    // second one sends no further report for the layer.
    GR_LineStyle thick = stroke->GetLineStyle();
    thick.SetThickness(5.0F);
    (void)access.SetStrokeLineStyle(stroke, thick);
    UT_SharePtr<GR_Color> red = GR_Color::CreateFromId(UT_UniqueId(9));
    access.SetStrokeFillColor(stroke, red.Get(), 1);
    access.EndChange();
    ASSERT_EQ(listener.reports.size(), 1U);
    EXPECT_EQ(listener.reports[0].change.kind, GR_NodeChange::kContentChanged);
    // The listener saw 1.0 while the stroke ends at 5.0, which proves that the report came before
    // the new style was written.
    EXPECT_EQ(listener.reports[0].firstThickness, 1.0F);
    EXPECT_EQ(stroke->GetLineStyle().GetStoredThickness(), 5.0F);
    // A lone line bounds no region: the fill step leaves both its sides unpainted.
    EXPECT_EQ(stroke->GetSideColor(1), nullptr);
    EXPECT_EQ(stroke->GetSideColor(0), nullptr);
}

TEST_F(DrawingAccessTest, RestylingAStrokeOnItsWayOutReportsTheLayerStillHoldingIt) {
    GR_Layer& source = AddLayer(drawing);
    GR_Layer& target = AddLayer(drawing);
    // This is the source layer's one stroke, so moving it away leaves the layer empty, and the end
    // of the change removes it.
    GR_VectorStroke* stroke = Line(source, {0, 0}, {10, 0});
    (void)Line(target, {0, 5}, {10, 5});
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    access.MoveStrokeToLayer(stroke, &target);
    GR_LineStyle thick = stroke->GetLineStyle();
    thick.SetThickness(5.0F);
    (void)access.SetStrokeLineStyle(stroke, thick);
    // Checked with the change still open: both layers have been reported by now, the one still
    // holding the stroke and the one it is headed for.
    ASSERT_EQ(listener.reports.size(), 2U);
    EXPECT_EQ(listener.reports[0].node, source.GetNode());
    EXPECT_EQ(listener.reports[0].firstThickness, 1.0F);  // what undo must give back
    EXPECT_EQ(listener.reports[1].node, target.GetNode());
    access.EndChange();
    EXPECT_EQ(drawing.GetLayerCount(), 1);
    EXPECT_EQ(target.GetStrokeCount(), 2);
}

TEST_F(DrawingAccessTest, AnInsertedLayerLeftEmptyIsReportedInsertedThenRemoved) {
    (void)Line(AddLayer(drawing), {0, 0}, {1, 1});
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    // The first argument becomes the layer's attribute and the second is its place, here in front
    // of the layer that already exists.
    GR_LayerNode* node = access.InsertLayer(3, {0, 0});
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetLayer()->GetAttribute(), 3);
    access.EndChange();
    ASSERT_EQ(listener.reports.size(), 2U);
    EXPECT_EQ(listener.reports[0].change, (GR_NodeChange{GR_NodeChange::kInserted, {0, 0}, {}}));
    EXPECT_EQ(listener.reports[1].change, (GR_NodeChange{GR_NodeChange::kRemoved, {0, 0}, {}}));
    // The empty layer is still found at its path when its removal is reported, so a listener can
    // read it one last time.
    EXPECT_TRUE(listener.reports[1].inTree);
    EXPECT_EQ(drawing.GetLayerCount(), 1);
}

TEST_F(DrawingAccessTest, RemovingTheOnlyLayerOfAGroupRemovesTheGroupAfterIt) {
    (void)Line(AddLayer(drawing), {0, 0}, {1, 1});
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    UT_Node* group = access.InsertGroup({0, 1});
    ASSERT_NE(group, nullptr);
    // The path {0, 1, 0} goes through the group at {0, 1}, so the layer becomes the group's first
    // and sole child.
    GR_LayerNode* node = access.InsertLayer(0, {0, 1, 0});
    ASSERT_NE(node, nullptr);
    const GR_ColoredBezierPath2d path = DrawnLine({0, 5}, {10, 5});
    ASSERT_NE(access.CreateStroke(&path, node->GetLayer()), nullptr);
    access.EndChange();
    ASSERT_EQ(drawing.GetLayerRoot()->GetChildCount(), 2);
    ASSERT_EQ(node->GetLayer()->GetStrokeCount(), 1);
    // Forgets the reports of the set-up, so that the indices below count from the removal.
    listener.reports.clear();

    // No change is open around this call, yet the reports are there as soon as it returns. The
    // layer's content comes first, then the layer, then the group it leaves empty, each node
    // reported while it is still in the tree.
    EXPECT_TRUE(access.RemoveNodeAt({0, 1, 0}));
    ASSERT_EQ(listener.reports.size(), 3U);
    EXPECT_EQ(listener.reports[0].change, (GR_NodeChange{GR_NodeChange::kContentChanged, {0, 1, 0}, {}}));
    EXPECT_EQ(listener.reports[1].change, (GR_NodeChange{GR_NodeChange::kRemoved, {0, 1, 0}, {}}));
    EXPECT_EQ(listener.reports[2].change, (GR_NodeChange{GR_NodeChange::kRemoved, {0, 1}, {}}));
    EXPECT_EQ(listener.reports[2].node, group);
    EXPECT_TRUE(listener.reports[1].inTree);
    EXPECT_TRUE(listener.reports[2].inTree);
    EXPECT_EQ(drawing.GetLayerRoot()->GetChildCount(), 1);
}

TEST_F(DrawingAccessTest, RemovingALayerDropsThePendingStrokesHeadedThere) {
    GR_Layer& kept = AddLayer(drawing);
    GR_Layer& doomed = AddLayer(drawing);
    GR_VectorStroke* staying = Line(kept, {0, 0}, {10, 0});
    GR_VectorStroke* leaving = Line(doomed, {0, 5}, {10, 5});
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    // Sets up each way a pending stroke can touch the doomed layer: one moving in, one moving out,
    // one created there, and a copy of one of its strokes headed for the kept layer.
    access.MoveStrokeToLayer(staying, &doomed);
    access.MoveStrokeToLayer(leaving, &kept);
    const GR_ColoredBezierPath2d path = DrawnLine({0, 9}, {10, 9});
    (void)access.CreateStroke(&path, &doomed);
    (void)access.CopyStroke(leaving, &kept);
    EXPECT_TRUE(access.RemoveNode(doomed.GetNode()));
    EXPECT_EQ(access.GetStrokeStatuses().size(), 1U);  // the copy
    // The move into the removed layer is undone, so the stroke's destination is again the layer it
    // never left.
    EXPECT_EQ(staying->GetDestinationLayer(), &kept);
    access.EndChange();
    EXPECT_EQ(drawing.GetLayerCount(), 1);
    // The two are the staying stroke and the copy. The copy survives although the stroke it was
    // made from goes with its layer.
    EXPECT_EQ(kept.GetStrokeCount(), 2);
    EXPECT_EQ(access.GetSegmentIndex()->GetStrokeCount(), 2U);
}

TEST_F(DrawingAccessTest, LayersAreInsertedAfterAndBeforeNodes) {
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    GR_Layer* first = access.InsertLayerAfter(0, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(UT_NodePath(first->GetNode()), (UT_NodePath{0, 0}));
    // Paths are those at the time of each insertion: "after" lands at {0, 1}, "before" takes {0,
    // 0} and pushes the first layer to {0, 1}, and "bottom" takes {0, 0} again because a null
    // neighbour here means the front of the list.
    GR_Layer* after = access.InsertLayerAfter(0, first->GetNode());
    GR_Layer* before = access.InsertLayerBefore(0, first->GetNode());
    GR_Layer* bottom = access.InsertLayerBefore(0, nullptr);
    EXPECT_EQ(access.InsertLayer(0, {0, 9}), nullptr);  // no place there
    access.EndChange();
    // Four insertions, then four removals as the layers prove empty at the end. The refused
    // insertion at {0, 9} adds no report.
    ASSERT_EQ(listener.reports.size(), 8U);
    EXPECT_EQ(listener.reports[1].change.firstPath, (UT_NodePath{0, 1}));
    EXPECT_EQ(listener.reports[2].change.firstPath, (UT_NodePath{0, 0}));
    EXPECT_EQ(listener.reports[3].change.firstPath, (UT_NodePath{0, 0}));
    (void)after;
    (void)before;
    (void)bottom;
    EXPECT_EQ(drawing.GetLayerRoot(), nullptr);  // all empty: gone, and the root with them
}

TEST_F(DrawingAccessTest, MovingANodeCountsTheDestinationAfterItLeftAndNeverIntoItself) {
    // Each layer gets its index as its attribute, so the layers can be told apart after they
    // change places.
    for (int i = 0; i < 4; ++i) (void)Line(AddLayer(drawing, static_cast<std::int16_t>(i)), {0, 0}, {1.0 + i, 1});
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    // The destination comes first and the source second, and the destination is counted before the
    // node leaves. Layers 0 1 2 3 with layer 1 sent to place 3 become 0 2 1 3, so it lands at {0,
    // 2}, and that is the path reported.
    EXPECT_TRUE(access.MoveLayerNode({0, 3}, {0, 1}));
    access.EndChange();
    ASSERT_EQ(listener.reports.size(), 1U);
    EXPECT_EQ(listener.reports[0].change, (GR_NodeChange{GR_NodeChange::kMoved, {0, 1}, {0, 2}}));
    EXPECT_EQ(drawing.GetLayerAtPath({0, 2})->GetAttribute(), 1);
    EXPECT_EQ(drawing.GetLayerAtPath({0, 1})->GetAttribute(), 2);

    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    UT_Node* group = access.InsertGroup({0, 4});
    ASSERT_NE(group, nullptr);
    // Taking the first layer into the group shifts the group from {0, 4} to {0, 3}; the paths
    // below count from there.
    ASSERT_TRUE(access.MoveLayerNode({0, 4, 0}, {0, 0}));
    listener.reports.clear();
    // Taken after the group move, so the comparison covers just the three refused moves and the
    // one that leads nowhere. The last returns true but must neither alter the tree nor send a
    // report.
    const Bytes before = StoreBytes(drawing);
    EXPECT_FALSE(access.MoveLayerNode({0, 3, 0, 0}, {0, 3}));  // below itself
    EXPECT_FALSE(access.MoveLayerNode({0, 0}, {0, 7}));        // no node there
    EXPECT_FALSE(access.MoveLayerNode({0, 9}, {0, 0}));        // no such place
    EXPECT_TRUE(access.MoveLayerNode({0, 2}, {0, 2}));
    access.EndChange();
    EXPECT_EQ(StoreBytes(drawing), before);
    EXPECT_TRUE(listener.reports.empty());
}

TEST_F(DrawingAccessTest, FillingAContourWithAHoleColoursTheHoleBorderButNotWhatLiesInIt) {
    GR_Layer& layer = AddLayer(drawing);
    (void)Square(layer, 0, 0, 20);
    (void)Square(layer, 5, 5, 10);  // the hole
    (void)Square(layer, 8, 8, 4);   // inside the hole
    // The point (2, 2) lies between the outer square and the hole, and (6, 6) lies in the hole
    // outside the innermost square. The region therefore has the hole's outline nested in it, and
    // the hole has the innermost square nested in it.
    GR_Contour* region = layer.FindContourAt({2, 2});
    ASSERT_NE(region, nullptr);
    ASSERT_EQ(region->GetNestedComponents().size(), 1U);
    GR_Contour* holeBorder = region->GetNestedComponents().front()->GetOuterContour();
    GR_Contour* hole = layer.FindContourAt({6, 6});
    ASSERT_EQ(hole->GetNestedComponents().size(), 1U);
    GR_Contour* innerBorder = hole->GetNestedComponents().front()->GetOuterContour();
    UT_SharePtr<GR_Color> red = GR_Color::CreateFromId(UT_UniqueId(9));

    // The fill step at the end of an ordinary change may repaint sides, as with the lone line
    // whose colour is taken away, so it is left out here.
    access.BeginChange(2);  // no fill step
    access.SetContourFillColor(region, red.Get());
    for (const GR_StrokeSide& side : region->GetSides()) EXPECT_EQ(side.GetFillColor(), red.Get());
    for (const GR_StrokeSide& side : holeBorder->GetSides()) EXPECT_EQ(side.GetFillColor(), red.Get());
    // The hole's outline has two sides to each stroke: the one facing the region was painted
    // above, and the one facing the hole must stay bare.
    for (const GR_StrokeSide& side : hole->GetSides()) EXPECT_EQ(side.GetFillColor(), nullptr);
    for (const GR_StrokeSide& side : innerBorder->GetSides()) EXPECT_EQ(side.GetFillColor(), nullptr);
    access.EndChange();
    ASSERT_EQ(listener.reports.size(), 1U);
    EXPECT_EQ(listener.reports[0].change.kind, GR_NodeChange::kContentChanged);
}

TEST_F(DrawingAccessTest, ACopyIntoAnotherDrawingTakesItsPathIntoThatStore) {
    GR_Layer& layer = AddLayer(drawing);
    GR_VectorStroke* stroke = Line(layer, {0, 0}, {10, 3});
    UT_SharePtr<GR_Color> red = GR_Color::CreateFromId(UT_UniqueId(9));
    stroke->SetSideColor(0, red.Get());
    GR_VectorDrawingObj other;
    GR_Layer& target = AddLayer(other);
    (void)Line(target, {0, 5}, {1, 5});
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    GR_VectorStroke* copy = access.CopyStroke(stroke, &target);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(access.GetStrokeStatus(copy), GR_StrokeStatus::Added);
    // Until the change ends the copy still names the layer of its original, although its
    // destination and its path already belong to the other drawing.
    EXPECT_EQ(copy->GetLayer(), &layer);
    EXPECT_EQ(copy->GetDestinationLayer(), &target);
    EXPECT_EQ(copy->GetPathEntry()->drawing, &other);
    EXPECT_EQ(stroke->GetPathEntry()->drawing, &drawing);
    // The target's own line and the copied path make two, while the source drawing keeps its
    // single path.
    EXPECT_EQ(other.GetStoredPathCount(), 2U);
    EXPECT_EQ(drawing.GetStoredPathCount(), 1U);
    access.EndChange();
    ASSERT_EQ(target.GetStrokeCount(), 2);
    EXPECT_EQ(target.GetStroke(1), copy);
    EXPECT_EQ(copy->GetLayer(), &target);  // settled where it went
    EXPECT_EQ(copy->GetLastPoint(), GR_Point2d(10, 3));
    EXPECT_EQ(layer.GetStrokeCount(), 1);
    EXPECT_FALSE(access.GetSegmentIndex()->Contains(copy));  // the index covers this drawing only
}

TEST_F(DrawingAccessTest, TheIndexIsRebuiltOnlyWhenTheVersionMovedElsewhere) {
    GR_Layer& layer = AddLayer(drawing);
    GR_VectorStroke* first = Line(layer, {0, 0}, {10, 0});
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    const GR_SegmentGrid* index = access.GetSegmentIndex();
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->GetRows(), 128);
    EXPECT_EQ(index->GetColumns(), 128);
    // With 128 columns of width 64 the grid spans 8192 units across.
    EXPECT_DOUBLE_EQ(index->GetCellWidth(), 64.0);
    EXPECT_TRUE(index->Contains(first));
    const GR_ColoredBezierPath2d path = DrawnLine({0, 5}, {10, 5});
    GR_VectorStroke* second = access.CreateStroke(&path, &layer);
    access.EndChange();
    EXPECT_TRUE(access.GetSegmentIndex()->Contains(second));

    // A stroke added behind the access's back is not seen until the version moves.
    GR_VectorStroke* hidden = Line(layer, {0, 9}, {10, 9});
    // An empty change does not move the version, so the index still counts as current and the
    // hidden stroke stays unknown to it.
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    access.EndChange();
    EXPECT_FALSE(access.GetSegmentIndex()->Contains(hidden));
    drawing.RenewVersionId();
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    access.EndChange();
    EXPECT_TRUE(access.GetSegmentIndex()->Contains(hidden));

    // A copy that carries the same version id gets its own before the access takes it.
    GR_VectorDrawingObj copy;
    ASSERT_EQ(LoadBytes(copy, StoreBytes(drawing)), 0U);
    // Gives two drawings with different stroke objects the same version. An index matched by
    // version alone would then pass for the copy's while pointing at the strokes of the original.
    copy.SetVersionId(drawing.GetVersionId());
    access.SetDrawing(&copy);
    EXPECT_EQ(access.GetDrawing(), &copy);
    EXPECT_NE(copy.GetVersionId(), drawing.GetVersionId());
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    // The loaded copy holds the first, second and hidden strokes, and the index is built from the
    // copy's own objects rather than carried over.
    EXPECT_EQ(access.GetSegmentIndex()->GetStrokeCount(), 3U);
    EXPECT_TRUE(access.GetSegmentIndex()->Contains(copy.GetLayerAt(0)->GetStroke(0)));
    EXPECT_FALSE(access.GetSegmentIndex()->Contains(first));
    access.EndChange();
    // The copy is a local and goes before the fixture's access, so the access has to let go of it
    // here.
    access.SetDrawing(nullptr);
    EXPECT_EQ(access.GetDrawing(), nullptr);
}

// A replace may delete the cell's content before the access hears of the new one: taking
// the new drawing reads nothing of the old (the sanitizer sees any read), and a new drawing
// carrying the version the index was built for still gets its own.
TEST_F(DrawingAccessTest, TakingADrawingReadsNothingOfTheOneDeletedBeforeIt) {
    GR_DrawingAccess own(nullptr);
    auto old = std::make_unique<GR_VectorDrawingObj>();
    GR_Layer& layer = AddLayer(*old);
    (void)Line(layer, {0, 0}, {10, 0});
    own.SetDrawing(old.get());
    // Even an empty change builds the index, and that gives it the version which the replacement
    // is made to share below.
    own.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    own.EndChange();
    const GR_VersionId indexed = own.GetIndexVersion();
    GR_VectorDrawingObj replacement;
    ASSERT_EQ(LoadBytes(replacement, StoreBytes(*old)), 0U);
    replacement.SetVersionId(old->GetVersionId());
    ASSERT_EQ(replacement.GetVersionId(), indexed);
    old.reset();  // the cell's old content goes first

    own.SetDrawing(&replacement);
    EXPECT_EQ(own.GetDrawing(), &replacement);
    EXPECT_NE(replacement.GetVersionId(), indexed);
    GR_VectorStroke* nearest = nullptr;
    double parameter = 0.0;
    // The point (5, 1) is one unit from the line along y = 0, well within the limit of 4.0. The
    // pointer found must be the replacement's stroke, which shows that the lookup uses an index of
    // the new drawing.
    ASSERT_TRUE(own.FindNearestStroke({5, 1}, 4.0, nearest, parameter));
    EXPECT_EQ(nearest, replacement.GetLayerAt(0)->GetStroke(0)) << "the index of the deleted drawing was taken";

    // Another drawing that never shared the index keeps its version.
    GR_VectorDrawingObj unrelated;
    const GR_VersionId ownVersion = unrelated.GetVersionId();
    own.SetDrawing(&unrelated);
    EXPECT_EQ(unrelated.GetVersionId(), ownVersion);
    // Both later drawings are destroyed before this access, since they were declared after it.
    own.SetDrawing(nullptr);
}

TEST_F(DrawingAccessTest, ChangeListenersKeepStructureAndLayerListenersTheirLayer) {
    GR_Layer& layer = AddLayer(drawing);
    (void)Line(layer, {0, 0}, {10, 0});
    GR_DrawingAccess::GR_ChangeListener changes;
    GR_DrawingAccess::GR_LayerListener watcher(&layer);
    access.AddListener(&changes);
    // Adding the same listener twice must not make it hear things twice; the count of three
    // further down depends on that.
    access.AddListener(&changes);
    access.AddListener(&watcher);
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    GR_Layer* top = access.InsertLayerAfter(0, nullptr);
    GR_Layer* bottom = access.InsertLayerBefore(0, nullptr);
    const GR_ColoredBezierPath2d path = DrawnLine({0, 5}, {10, 5});
    (void)access.CreateStroke(&path, top);
    (void)access.CreateStroke(&path, bottom);
    (void)access.CreateStroke(&path, &layer);
    // The insertions give bottom, layer, top. Moving place {0, 2} to {0, 0} gives top, bottom,
    // layer, so the original layer, once at {0, 0}, is now at {0, 2}.
    EXPECT_TRUE(access.MoveLayerNode({0, 0}, {0, 2}));  // the top layer to the bottom
    access.EndChange();
    // The three are two insertions and one move; the content report of the original layer is left
    // out by this listener and kept by the layer listener.
    ASSERT_EQ(changes.GetChanges().size(), 3U);  // no content reports, each once
    std::vector<GR_Layer*> added;
    changes.GetAddedLayers(drawing, added);
    EXPECT_EQ(added, (std::vector<GR_Layer*>{top, bottom}));
    EXPECT_EQ(changes.MapPath({0, 0}), (UT_NodePath{0, 2}));
    EXPECT_EQ(watcher.GetLastChange(), (GR_NodeChange{GR_NodeChange::kContentChanged, {0, 2}, {}}));
    // Both listeners are locals, while the access belongs to the fixture and outlives them, so
    // they are taken off before they are destroyed.
    access.RemoveListener(&changes);
    access.RemoveListener(&watcher);
}

TEST_F(DrawingAccessTest, TextLayersAreInsertedMovedAndDeletedWithoutReports) {
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    GR_TextLayer* first = access.InsertTextLayerAfter(nullptr);
    GR_TextLayer* second = access.InsertTextLayerAfter(nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    UT_NodePath moved;
    // As with layers, the destination comes first and is counted before the node leaves: the first
    // text layer, sent from {0, 0} to {0, 2}, lands at {0, 1}, and the last argument receives that
    // path.
    EXPECT_TRUE(access.MoveTextNode({0, 2}, {0, 0}, moved));
    EXPECT_EQ(moved, (UT_NodePath{0, 1}));
    EXPECT_FALSE(access.MoveTextNode({0, 0}, {0, 5}, moved));
    // The second text layer is now in front, so this deletes it and leaves the first.
    EXPECT_TRUE(access.DeleteTextNodeAt({0, 0}));
    access.EndChange();
    EXPECT_TRUE(listener.reports.empty());
    ASSERT_NE(drawing.GetFirstTextNode(), nullptr);
    EXPECT_EQ(drawing.GetFirstTextNode()->GetTextLayer(), first);
}

TEST_F(DrawingAccessTest, NodeTreesOfAnotherDrawingAreCopiedRecordedOrUnrecorded) {
    GR_VectorDrawingObj source;
    GR_Layer& a = AddLayer(source, 2);
    (void)Line(a, {0, 0}, {10, 0});
    (void)Line(a, {0, 5}, {10, 5});
    (void)Line(AddLayer(source), {3, 3}, {4, 4});

    // Into an empty drawing: taken as they are, without a change.
    access.AppendLayerTreeUnrecorded(source);
    EXPECT_EQ(StoreBytes(drawing), StoreBytes(source));
    ASSERT_EQ(listener.reports.size(), 2U);
    EXPECT_EQ(listener.reports[1].change, (GR_NodeChange{GR_NodeChange::kInserted, {0, 1}, {}}));
    EXPECT_EQ(drawing.GetLayerAt(0)->GetStroke(0)->GetPathEntry()->drawing, &drawing);

    // Recorded: a group holding a copy of the first layer.
    UT_Node group;
    // The layer is made for the source drawing, so the copy has paths to bring over into this
    // drawing's store.
    auto* copied = new GR_LayerNode(std::make_unique<GR_Layer>(&source, 2));
    group.AppendChild(copied);
    (void)Line(*copied->GetLayer(), {0, 0}, {1, 9});
    listener.reports.clear();
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    access.CopyNodeTree({0, 2}, &group);
    access.EndChange();
    // The group is reported first and the layer in it second. The layer's strokes come with the
    // insertion and get no content report.
    ASSERT_EQ(listener.reports.size(), 2U);
    EXPECT_EQ(listener.reports[1].change, (GR_NodeChange{GR_NodeChange::kInserted, {0, 2, 0}, {}}));
    const GR_Layer* layer = drawing.GetLayerAtPath({0, 2, 0});
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetAttribute(), 2);
    ASSERT_EQ(layer->GetStrokeCount(), 1);
    EXPECT_EQ(layer->GetStroke(0)->GetPathEntry()->drawing, &drawing);
}

#ifndef NDEBUG
TEST_F(DrawingAccessTest, OpeningAChangeInsideAnOpenChangeIsAProgrammingError) {
    GR_Layer& layer = AddLayer(drawing);
    // The statement runs in a child process, so the change it opens does not exist in this one.
    // That is why the EndChange tested next still finds no change open.
    EXPECT_DEATH(
        {
            access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
            access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
        },
        "changes do not nest");
    EXPECT_DEATH(access.EndChange(), "EndChange without BeginChange");
    (void)layer;
}
#else
TEST_F(DrawingAccessTest, OpeningAChangeInsideAnOpenChangeGoesOnWithTheOpenOne) {
    GR_Layer& layer = AddLayer(drawing);
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    const GR_ColoredBezierPath2d path = DrawnLine({0, 5}, {10, 5});
    GR_VectorStroke* stroke = access.CreateStroke(&path, &layer);
    // The second opening must not discard the pending stroke, nor does it add a level: the first
    // EndChange closes the change and puts the stroke into the layer, and the second finds nothing
    // to close.
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    EXPECT_EQ(access.GetStrokeStatus(stroke), GR_StrokeStatus::Added);
    access.EndChange();
    EXPECT_EQ(layer.GetStrokeCount(), 1);
    access.EndChange();  // ignored
    EXPECT_EQ(layer.GetStrokeCount(), 1);
}
#endif

}  // namespace
