// Edits that bracket their own change, and the stroke queries.
#include "../DrawingTestSupport.h"

#include "drawing/access/GR_DrawingAccess.h"

#include "drawing/GR_Contour.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const GR_LineStyle kBulkDrawn(4, UT_UniqueId(5), 1.0F);

// Gives each line the same style, so the tests differ in geometry and colour alone.
GR_ColoredBezierPath2d BulkLine(GR_Point2d a, GR_Point2d b) {
    GR_ColoredBezierPath2d path = LinePath(a, b);
    path.SetLineStyle(kBulkDrawn);
    return path;
}

// Binds an access to an initially empty drawing. Tests may add layers and strokes straight to the
// drawing afterwards, because the access was given its address and works on the same object.
class BulkTest : public ::testing::Test {
protected:
    BulkTest() {
        RegisterDrawingTestTypes();
        access.SetDrawing(&drawing);
    }

    GR_VectorDrawingObj drawing;
    GR_DrawingAccess access{nullptr};
};

TEST_F(BulkTest, AddingALayerWithoutStrokesGivesNullAndLeavesTheTree) {
    GR_Layer& existing = AddLayer(drawing);
    (void)existing.CreateStroke(BulkLine({0, 0}, {10, 0}));
    // The stored bytes serve as a fingerprint: comparing them shows that a call left the drawing's
    // stored content unchanged, beyond what the layer count can tell.
    const Bytes before = StoreBytes(drawing);
    std::vector<GR_ColoredBezierPath2d*> none;
    EXPECT_EQ(access.AddLayerWithStrokes(none, 0, nullptr), nullptr);
    EXPECT_EQ(drawing.GetLayerCount(), 1);
    EXPECT_EQ(StoreBytes(drawing), before);

    // The paths are allocated here and not deleted by the test. The call empties the list, so the
    // caller keeps no pointers to free.
    std::vector<GR_ColoredBezierPath2d*> paths{new GR_ColoredBezierPath2d(BulkLine({0, 5}, {10, 5})),
                                               new GR_ColoredBezierPath2d(BulkLine({5, -5}, {5, 10}))};
    GR_Layer* added = access.AddLayerWithStrokes(paths, 3, &existing);
    EXPECT_TRUE(paths.empty());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetAttribute(), 3);
    // The new layer comes right after the existing one under the root, at index 1.
    EXPECT_EQ(drawing.GetLayerAtPath({0, 1}), added);
    // They meet at (5, 5), which splits each into two.
    EXPECT_EQ(added->GetStrokeCount(), 4);  // the two lines cut each other
    // The vertical line also passes through (5, 0) on the existing layer's line, but that line
    // stays whole: cutting stays within the new layer.
    EXPECT_EQ(existing.GetStrokeCount(), 1);
}

TEST_F(BulkTest, MergedLayersTakeTheirCommonKindOrZero) {
    // Different kinds, 0 and 9, fall back to 0; equal kinds, 9 and 9, are kept.
    for (const auto& [first, second, merged] : {std::tuple<std::int16_t, std::int16_t, std::int16_t>{0, 9, 0}, {9, 9, 9}}) {
        GR_VectorDrawingObj fresh;
        GR_DrawingAccess freshAccess(nullptr);
        GR_Layer& a = AddLayer(fresh, first);
        GR_Layer& b = AddLayer(fresh, second);
        (void)a.CreateStroke(BulkLine({0, 0}, {10, 0}));
        (void)b.CreateStroke(BulkLine({0, 5}, {10, 5}));
        freshAccess.SetDrawing(&fresh);
        // The lines run parallel at y = 0 and y = 5, so nothing is cut and the merged layer holds
        // the plain sum of strokes.
        freshAccess.MergeLayers({&a, &b});
        ASSERT_EQ(fresh.GetLayerCount(), 1);
        GR_Layer* layer = fresh.GetFirstLayerNode()->GetLayer();
        EXPECT_EQ(layer->GetAttribute(), merged);
        EXPECT_EQ(layer->GetStrokeCount(), 2);
    }
    // An empty list has no common kind and gives 0 as well.
    EXPECT_EQ(GR_DrawingAccess::GetCommonLayerKind({}), 0);
}

TEST_F(BulkTest, RemovingAllStrokesLeavesNoLayerAndNoGroup) {
    GR_Layer& top = AddLayer(drawing);
    (void)top.CreateStroke(BulkLine({0, 0}, {10, 0}));
    // These single edits are bracketed by hand with BeginChange and EndChange, unlike
    // RemoveAllStrokes below, which is called without a bracket.
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    (void)access.InsertGroup({0, 1});
    // The path {0, 1, 0} names the first child of the group just inserted at {0, 1}, so the group
    // has to be inserted first.
    GR_LayerNode* inner = access.InsertLayer(2, {0, 1, 0});
    // A local object passed by address: the access must not keep or delete it, in contrast to the
    // heap paths handed to AddLayerWithStrokes.
    GR_ColoredBezierPath2d path = BulkLine({0, 5}, {10, 5});
    (void)access.CreateStroke(&path, inner->GetLayer());
    access.EndChange();
    ASSERT_EQ(drawing.GetLayerCount(), 2);
    access.RemoveAllStrokes();
    EXPECT_EQ(drawing.GetLayerCount(), 0);
    const UT_Node* root = drawing.GetLayerRoot();
    // Either a missing root or a root without children counts as empty; what matters is that the
    // group has gone along with its layer.
    EXPECT_TRUE(root == nullptr || root->GetFirstChild() == nullptr);
}

TEST_F(BulkTest, MovingAndRemovingLayerStrokesEmptiesTheLayerOut) {
    GR_Layer& source = AddLayer(drawing);
    GR_Layer& target = AddLayer(drawing);
    (void)source.CreateStroke(BulkLine({0, 0}, {10, 0}));
    (void)target.CreateStroke(BulkLine({5, -5}, {5, 5}));
    // The moved line crosses the target's line at (5, 0), so two lines become four strokes. The
    // source layer, now empty, leaves the drawing, and so does the target once its own strokes are
    // removed.
    access.MoveLayerStrokes(&source, &target);
    ASSERT_EQ(drawing.GetLayerCount(), 1);
    EXPECT_EQ(target.GetStrokeCount(), 4);
    access.RemoveLayerStrokes(&target);
    EXPECT_EQ(drawing.GetLayerCount(), 0);
}

TEST_F(BulkTest, AppendingCopiesUnsettledIntoAnEmptyDrawingAndSettledOtherwise) {
    GR_VectorDrawingObj source;
    GR_Layer& crossing = AddLayer(source);
    const UT_SharePtr<GR_Color> red = GR_Color::CreateFromId(UT_UniqueId(9));
    GR_ColoredBezierPath2d first = BulkLine({0, 0}, {10, 0});
    // One colour object on both sides lets the test see whether the copy keeps the sharing or
    // makes a colour for each side.
    first.SetSideColor(0, red.Get());
    first.SetSideColor(1, red.Get());
    (void)crossing.CreateStroke(first);
    (void)crossing.CreateStroke(BulkLine({5, -5}, {5, 5}));

    // The source's lines cross at (5, 0) but were never cut. Into an empty drawing they are copied
    // uncut, so two strokes arrive.
    access.AppendDrawing(&source);
    ASSERT_EQ(drawing.GetLayerCount(), 1);
    GR_Layer* copied = drawing.GetFirstLayerNode()->GetLayer();
    EXPECT_EQ(copied->GetStrokeCount(), 2);  // taken as it is
    GR_Color* copiedColor = copied->GetStroke(0)->GetSideColor(0);
    ASSERT_NE(copiedColor, nullptr);
    // The copy has its own colour object with the same id. It is the copy that becomes mapped,
    // while the source's colour stays unmapped.
    EXPECT_NE(copiedColor, red.Get());
    EXPECT_EQ(copied->GetStroke(0)->GetSideColor(1), copiedColor);  // shared before, shared after
    EXPECT_EQ(copiedColor->GetColorId(), UT_UniqueId(9));
    EXPECT_TRUE(copiedColor->IsMapped());
    EXPECT_FALSE(red->IsMapped());

    access.AppendDrawing(&source);
    ASSERT_EQ(drawing.GetLayerCount(), 2);
    EXPECT_EQ(drawing.GetLayerAtPath({0, 1})->GetStrokeCount(), 4);  // cut on the way in
    // The first copy holds the same paths: strokes sharing a path are cut alike.
    EXPECT_EQ(copied->GetStrokeCount(), 4);
    // After cutting, no piece may refer to the source's colour object, or the two drawings would
    // share it.
    for (int i = 0; i < copied->GetStrokeCount(); ++i) {
        EXPECT_NE(copied->GetStroke(i)->GetSideColor(0), red.Get());
        EXPECT_NE(copied->GetStroke(i)->GetSideColor(1), red.Get());
    }
    // Appending reads the source without altering it: its colour and its two uncut strokes remain.
    EXPECT_EQ(crossing.GetStroke(0)->GetSideColor(0), red.Get());
    EXPECT_EQ(crossing.GetStrokeCount(), 2);

    // A drawing holding something else takes the copies settled, and leaves the rest alone.
    GR_VectorDrawingObj other;
    GR_DrawingAccess otherAccess(nullptr);
    // Lies far from the source's lines, so a change in its stroke count could not come from a
    // crossing.
    GR_Layer& apart = AddLayer(other);
    (void)apart.CreateStroke(BulkLine({100, 100}, {110, 100}));
    otherAccess.SetDrawing(&other);
    otherAccess.AppendDrawing(&source);
    ASSERT_EQ(other.GetLayerCount(), 2);
    EXPECT_EQ(apart.GetStrokeCount(), 1);
    EXPECT_EQ(other.GetLayerAtPath({0, 1})->GetStrokeCount(), 4);
}

TEST_F(BulkTest, TheNearestStrokeIsFoundWithinTheLimitOnly) {
    GR_Layer& layer = AddLayer(drawing);
    GR_VectorStroke* far = layer.CreateStroke(BulkLine({0, 10}, {10, 10}));
    GR_VectorStroke* near = layer.CreateStroke(BulkLine({0, 0}, {10, 0}));
    // Both outputs start with recognisable values, so that a miss can be seen to leave them
    // untouched.
    GR_VectorStroke* found = far;
    double parameter = -7.0;
    // The limit is a squared distance: the point is 3 from the near line, so 9 is too far for 8.9
    // and within 9.5. The other line is 7 away, or 49. The parameter is 4 / 10 = 0.4 along the
    // line.
    EXPECT_FALSE(access.FindNearestStroke({4, 3}, 8.9, found, parameter));
    EXPECT_EQ(found, far);
    EXPECT_EQ(parameter, -7.0);
    EXPECT_TRUE(access.FindNearestStroke({4, 3}, 9.5, found, parameter));
    EXPECT_EQ(found, near);
    EXPECT_NEAR(parameter, 0.4, 1e-6);

    GR_DrawingAccess without(nullptr);
    // Without a drawing the search reports a miss, however large the limit.
    EXPECT_FALSE(without.FindNearestStroke({4, 3}, 100.0, found, parameter));
}

TEST_F(BulkTest, StrokesTouchingAnOutlineAreThoseInsideCrossingOrAroundIt) {
    GR_Layer& layer = AddLayer(drawing);
    GR_VectorStroke* inside = layer.CreateStroke(BulkLine({2, 2}, {3, 3}));
    GR_VectorStroke* crossing = layer.CreateStroke(BulkLine({-5, 5}, {5, 5}));
    GR_VectorStroke* outside = layer.CreateStroke(BulkLine({20, 20}, {30, 20}));
    GR_ColoredBezierPath2d around;
    // The first point is repeated at the end to close the outline, here and for the one below.
    for (GR_Point2d p : {GR_Point2d{-50, -50}, {50, -50}, {50, 50}, {-50, 50}, {-50, -50}}) (void)around.AddPoint(p, true);
    GR_VectorStroke* enclosing = layer.CreateStroke(around);
    GR_ColoredBezierPath2d outline;
    for (GR_Point2d p : {GR_Point2d{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}) (void)outline.AddPoint(p, true);

    std::set<GR_VectorStroke*> touched;
    // With false, a stroke that merely surrounds the outline is left out; with true it is
    // included. The line from x = -5 to 5 counts in both cases because it crosses the edge x = 0.
    access.FindStrokesTouchingPath(outline, touched, false);
    EXPECT_EQ(touched, (std::set<GR_VectorStroke*>{inside, crossing}));
    access.FindStrokesTouchingPath(outline, touched, true);
    EXPECT_EQ(touched, (std::set<GR_VectorStroke*>{inside, crossing, enclosing}));
    EXPECT_FALSE(touched.contains(outside));
}

// The eraser's outlines go into a new top layer and into every layer whose box meets theirs,
// in one change. The drawing's own settling makes the regions they bound unpainted and takes
// the lines under them away, so the outlines end with no fill on either side and leave again,
// the new layer with them; layers they do not reach stay as they were.
TEST_F(BulkTest, ErasingCutsAwayWhatLiesUnderTheOutlinesInTheLayersItReaches) {
    GR_Layer& low = AddLayer(drawing, 4);
    GR_Layer& middle = AddLayer(drawing, 2);
    GR_Layer& far = AddLayer(drawing, 3);
    (void)low.CreateStroke(BulkLine({0, 0}, {100, 0}));
    (void)middle.CreateStroke(BulkLine({0, 20}, {100, 20}));
    (void)far.CreateStroke(BulkLine({500, 500}, {600, 500}));
    GR_DrawingAccess::GR_ChangeListener listener;
    // Attached before the erasure so that it records the tree changes, and detached before its
    // list is read.
    access.AddListener(&listener);

    auto* outline = new GR_ColoredBezierPath2d();
    // The rectangle spans x 40 to 60 and y -10 to 30, so it cuts the lines at y = 0 and y = 20 but
    // stays clear of the one at (500, 500).
    for (const GR_Point2d p : {GR_Point2d{40, -10}, GR_Point2d{60, -10}, GR_Point2d{60, 30}, GR_Point2d{40, 30},
                               GR_Point2d{40, -10}})
        (void)outline->AddPoint(p, true);
    outline->GetSideColorRef(0) = GR_Color::CreateFromId(UT_UniqueId(GR_DrawingAccess::kEraserColorId));
    outline->GetSideColorRef(1) = GR_Color::CreateFromId(UT_UniqueId(GR_DrawingAccess::kEraserColorId));
    std::vector<GR_ColoredBezierPath2d*> paths{outline};
    access.Erase(paths);
    access.RemoveListener(&listener);
    EXPECT_TRUE(paths.empty());

    // The top layer was inserted (code 0) and left again with nothing in it.
    std::vector<std::int32_t> kinds;
    for (const GR_NodeChange& change : listener.GetChanges()) kinds.push_back(change.kind);
    // The layers that merely lose strokes add no entries here; just the temporary layer's arrival
    // and departure are listed.
    EXPECT_EQ(kinds, (std::vector<std::int32_t>{GR_NodeChange::kInserted, GR_NodeChange::kRemoved}));
    ASSERT_EQ(drawing.GetLayerCount(), 3);
    // The lines of the two layers it reached lost their pieces under the outline.
    for (GR_Layer* reached : {&low, &middle}) {
        // Each line loses the stretch from 40 to 60, leaving 0 to 40 and 60 to 100: two strokes
        // with a total width of 80.
        EXPECT_EQ(reached->GetStrokeCount(), 2);
        double covered = 0.0;
        for (int i = 0; i < reached->GetStrokeCount(); ++i) {
            const GR_VectorStroke* stroke = reached->GetStroke(i);
            EXPECT_EQ(stroke->GetSideColor(0), nullptr);
            EXPECT_EQ(stroke->GetSideColor(1), nullptr);
            const GR_BoundingBox box = stroke->GetPath().GetBoundingBox();
            covered += box.GetWidth();
            // Each piece must lie wholly on one side of the erased band; the small tolerance
            // allows for rounding at the cuts.
            EXPECT_TRUE(box.GetXMax() <= 40.0 + 1e-9 || box.GetXMin() >= 60.0 - 1e-9);
        }
        EXPECT_NEAR(covered, 80.0, 1e-6);
    }
    EXPECT_EQ(far.GetStrokeCount(), 1);

    // Nothing to erase with, or no drawing: nothing changes and the list is still emptied.
    const Bytes before = StoreBytes(drawing);
    std::vector<GR_ColoredBezierPath2d*> none;
    access.Erase(none);
    EXPECT_EQ(StoreBytes(drawing), before);
    // This access has no drawing, yet the heap path is still taken off the caller's list, so the
    // caller must not count on getting it back.
    GR_DrawingAccess detached(nullptr);
    std::vector<GR_ColoredBezierPath2d*> orphan{new GR_ColoredBezierPath2d(BulkLine({0, 0}, {1, 1}))};
    detached.Erase(orphan);
    EXPECT_TRUE(orphan.empty());
}

}  // namespace
