/*
 * Exercises a drawing in memory: inserting and removing tree nodes, sharing of equal paths between
 * strokes, bounding boxes, lasso hits and copying strokes out. Strokes made through a layer put
 * their path in the drawing's store, which rounds it to a grid and hands out one entry for equal
 * paths; an entry lasts as long as some stroke uses it. GetStoredPathCount and GetPathEntry make
 * that sharing visible to the tests. StoreBytes serves as a snapshot to show that a refused change
 * left the drawing as it was.
 */
#include "DrawingTestSupport.h"
#include "PaintTestSupport.h"

#include "drawing/GR_Contour.h"
#include "drawing/GR_TextNode.h"
#include "drawing/text/GR_TextLayer.h"

#include "geometry/GR_Bezier2d.h"

#include <gtest/gtest.h>

namespace {

class VectorDrawingTest : public ::testing::Test {
protected:
    VectorDrawingTest() { RegisterDrawingTestTypes(); }
};

std::unique_ptr<UT_Node> NewLayerNode(GR_VectorDrawingObj& drawing) {
    // The layer is given its drawing at once, but the node is in no tree until an insert succeeds,
    // so the caller owns it up to then.
    return std::make_unique<GR_LayerNode>(std::make_unique<GR_Layer>(&drawing));
}

GR_BezierPath2d Polyline(std::initializer_list<GR_Point2d> points) {
    GR_BezierPath2d path;
    // The path is not closed by itself; a caller that wants a ring repeats the first point at the
    // end.
    for (const GR_Point2d p : points) (void)path.AddPoint(p, true);
    return path;
}

TEST_F(VectorDrawingTest, InsertingAtTheFirstPlaceCreatesTheRootAndAMissingPredecessorRefuses) {
    GR_VectorDrawingObj drawing;
    std::unique_ptr<UT_Node> first = NewLayerNode(drawing);
    // A successful insert takes the node and leaves the unique_ptr null, so the raw pointer is
    // kept here to identify the node in the tree afterwards.
    UT_Node* firstRaw = first.get();
    const GR_VersionId before = drawing.GetVersionId();
    ASSERT_TRUE(drawing.InsertLayerNode(UT_NodePath{0, 0}, first));
    EXPECT_EQ(first, nullptr);
    ASSERT_NE(drawing.GetLayerRoot(), nullptr);
    EXPECT_EQ(drawing.GetLayerRoot()->GetFirstChild(), firstRaw);
    EXPECT_NE(drawing.GetVersionId(), before);

    // Bytes and version id are taken together before the refused inserts: a refusal may change
    // neither the content nor the id by which others notice a change.
    const Bytes stored = StoreBytes(drawing);
    const GR_VersionId after = drawing.GetVersionId();
    std::unique_ptr<UT_Node> second = NewLayerNode(drawing);
    // Children must be filled without gaps. The root has just child 0, so position 2 lacks its
    // predecessor at 1 and is refused, while {0, 1} with the same node succeeds further down.
    EXPECT_FALSE(drawing.InsertLayerNode(UT_NodePath{0, 2}, second));
    EXPECT_NE(second, nullptr);  // the caller keeps it
    EXPECT_EQ(drawing.GetVersionId(), after);
    EXPECT_EQ(StoreBytes(drawing), stored);
    EXPECT_FALSE(drawing.InsertLayerNode(UT_NodePath{0, 3, 0}, second));  // no such parent
    // A path with the root's position alone names no place under a parent, so it is refused as
    // well.
    EXPECT_FALSE(drawing.InsertLayerNode(UT_NodePath{0}, second));

    ASSERT_TRUE(drawing.InsertLayerNode(UT_NodePath{0, 1}, second));
    EXPECT_EQ(drawing.GetLayerCount(), 2);
    // Bottom and top follow child order: the first child is the bottom layer and the last is the
    // top one.
    EXPECT_EQ(drawing.GetBottomLayer(), static_cast<GR_LayerNode*>(firstRaw)->GetLayer());
    EXPECT_EQ(drawing.GetTopLayer(), drawing.GetLayerAt(1));
    EXPECT_EQ(drawing.GetLayerAt(2), nullptr);
    EXPECT_EQ(drawing.GetLastLayerNode()->GetPreviousLayerNode(), firstRaw);
}

TEST_F(VectorDrawingTest, RemovingTheOnlyLayerNodeDeletesTheRootToo) {
    GR_VectorDrawingObj drawing;
    GR_Layer& layer = AddLayer(drawing);
    (void)layer.CreateStroke(LinePath({0, 0}, {1, 1}));
    EXPECT_EQ(drawing.GetStoredPathCount(), 1U);
    GR_VectorDrawingObj other;
    // A drawing removes only nodes of its own tree. The failed call must leave the layer intact,
    // as the next line still uses it.
    EXPECT_FALSE(other.RemoveNode(layer.GetNode()));
    // Removing the node takes its layer and stroke along, which is why the path count falls to 0.
    // The reference to the layer must not be used after this.
    ASSERT_TRUE(drawing.RemoveNode(layer.GetNode()));
    EXPECT_EQ(drawing.GetLayerRoot(), nullptr);
    EXPECT_EQ(drawing.GetStoredPathCount(), 0U);
    // With the root gone the bytes equal those of a new drawing; an empty root left behind would
    // store as a present tree.
    EXPECT_EQ(StoreBytes(drawing), ByteWriter().U8(0).U8(0).U8(0).I32(0).Get());
}

TEST_F(VectorDrawingTest, VersionIdsCountFromTheSecondValueAndLoadingMarksADrawingModified) {
    // The counter is shared by the whole process and earlier tests advance it, so the expected
    // serial is given relative to a value drawn here and not as a fixed number.
    const GR_VersionId taken = GR_DrawingObj::NextVersionId();
    GR_VectorDrawingObj drawing;
    EXPECT_EQ(drawing.GetVersionId().serial, taken.serial + 2);  // the first drawing of a run gets serial 2
    EXPECT_FALSE(drawing.IsModified());

    drawing.SetPivot({3, 4});
    const Bytes stored = StoreBytes(drawing);
    GR_VectorDrawingObj loaded;
    // The pivot is set before loading to show that loading clears it: afterwards it is neither the
    // {1, 2} set here nor the {3, 4} of the stored drawing.
    loaded.SetPivot({1, 2});
    (void)LoadBytes(loaded, stored);
    EXPECT_TRUE(loaded.IsModified());
    EXPECT_FALSE(loaded.HasPivot());
    EXPECT_EQ(loaded.GetPivot(), GR_Point2d());
    EXPECT_EQ(StoreBytes(loaded), stored);  // the pivot is not stored
}

TEST_F(VectorDrawingTest, PathsEqualOnTheQuantumGridShareOneEntryForAsLongAsAStrokeUsesIt) {
    GR_VectorDrawingObj drawing;
    GR_Layer& layer = AddLayer(drawing);
    // Coordinates are rounded to multiples of 1/1024. 0.1 becomes 102/1024, and so does 0.10001;
    // 5.0 and 5.0003 both become 5120/1024.
    GR_VectorStroke* a = layer.CreateStroke(LinePath({0.1, 0.2}, {10.0, 5.0}));
    GR_VectorStroke* b = layer.CreateStroke(LinePath({0.1 + 1e-5, 0.2 - 1e-5}, {10.0, 5.0 + 3e-4}));
    // 5.01 times 1024 is 5130.24, which rounds to 5130 and not 5120, so this path gets an entry of
    // its own.
    GR_VectorStroke* c = layer.CreateStroke(LinePath({0.1, 0.2}, {10.0, 5.01}));
    ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr);
    EXPECT_EQ(a->GetPathEntry(), b->GetPathEntry());
    EXPECT_NE(a->GetPathEntry(), c->GetPathEntry());
    EXPECT_EQ(drawing.GetStoredPathCount(), 2U);
    // Strokes see the rounded path and not the coordinates they were created with.
    EXPECT_EQ(a->GetPath().GetPoint(0), GR_Point2d(std::floor(0.1 * 1024 + 0.5) / 1024, std::floor(0.2 * 1024 + 0.5) / 1024));
    std::set<GR_VectorStroke*> sharing;
    a->GetStrokesSharingPath(sharing);
    // The set includes the stroke that was asked, and leaves out the one whose path merely lies
    // close.
    EXPECT_EQ(sharing, (std::set<GR_VectorStroke*>{a, b}));

    (void)layer.RemoveStroke(a);
    // The entry outlives the stroke that first created it, because the second stroke still uses
    // it. It goes with the last user, which leaves the third stroke's path as the only one.
    EXPECT_EQ(drawing.GetStoredPathCount(), 2U);
    (void)layer.RemoveStroke(b);
    EXPECT_EQ(drawing.GetStoredPathCount(), 1U);
}

TEST_F(VectorDrawingTest, AStoreOfManyPathsFindsEachAfterGrowingAndAfterEntriesLeaveAndComeAgain) {
    GR_VectorDrawingObj drawing;
    GR_Layer& layer = AddLayer(drawing);
    // 400 paths, each used by two strokes made apart: the second finds the first one's entry
    // however far the store has grown in between.
    std::vector<GR_VectorStroke*> first;
    std::vector<GR_VectorStroke*> second;
    // The start x grows by 3 with each i, so all 400 paths differ, and the whole numbers used are
    // not changed by rounding to the grid.
    const auto line = [](int i) { return LinePath({i * 3.0, 1.0}, {i * 3.0 + 2.0, 2.0 + i % 7}); };
    for (int i = 0; i < 400; ++i) first.push_back(layer.CreateStroke(line(i)));
    // The second round begins only after all 400 entries exist, so each lookup runs against a
    // store that has grown since the entry was made.
    for (int i = 0; i < 400; ++i) second.push_back(layer.CreateStroke(line(i)));
    EXPECT_EQ(drawing.GetStoredPathCount(), 400U);
    for (int i = 0; i < 400; ++i) {
        ASSERT_TRUE(first[i] != nullptr && second[i] != nullptr);
        EXPECT_EQ(first[i]->GetPathEntry(), second[i]->GetPathEntry()) << i;
    }
    // Every third path loses both strokes; the others keep their entries.
    for (int i = 0; i < 400; i += 3) {
        (void)layer.RemoveStroke(first[i]);
        (void)layer.RemoveStroke(second[i]);
    }
    // The loop above removes 0, 3, up to 399, which is 134 paths, and 400 - 134 leaves 266. The
    // pointers to their strokes are not used again.
    EXPECT_EQ(drawing.GetStoredPathCount(), 266U);
    for (int i = 1; i < 400; i += 3) {
        EXPECT_EQ(first[i]->GetPathEntry(), second[i]->GetPathEntry()) << i;
        // Besides agreeing with each other, the strokes must still reach the path their entry
        // holds after its neighbours have left the store.
        EXPECT_EQ(first[i]->GetPathEntry()->path.get(), &first[i]->GetPath()) << i;
    }
    // Made again, a removed path is one new entry shared by its strokes again, and a path
    // still stored is found.
    GR_VectorStroke* again = layer.CreateStroke(line(3));
    GR_VectorStroke* againToo = layer.CreateStroke(line(3));
    GR_VectorStroke* kept = layer.CreateStroke(line(4));
    EXPECT_EQ(again->GetPathEntry(), againToo->GetPathEntry());
    EXPECT_EQ(kept->GetPathEntry(), first[4]->GetPathEntry());
    // Path 3 was removed, so its two new strokes add one entry; path 4 was still stored and adds
    // none. 266 becomes 267.
    EXPECT_EQ(drawing.GetStoredPathCount(), 267U);
    std::set<GR_VectorStroke*> sharing;
    kept->GetStrokesSharingPath(sharing);
    EXPECT_EQ(sharing, (std::set<GR_VectorStroke*>{first[4], second[4], kept}));
}

TEST_F(VectorDrawingTest, TheStoreStraightensFlatCurvesAndKeepsAnEvenAnchorListAsAStep) {
    GR_VectorDrawingObj drawing;
    GR_ColoredBezierPath2d path;
    // All four control points lie on the x axis, so the cubic can be replaced by the line from (0,
    // 0) to (3, 0) without changing its shape.
    GR_Bezier2d flat(3, 1, 1);
    flat.SetControlPoint(0, {0, 0});
    flat.SetControlPoint(1, {1, 0});
    flat.SetControlPoint(2, {2, 0});
    flat.SetControlPoint(3, {3, 0});
    path.AppendSegment(flat);
    path.AppendLine({3, 0}, {3, 3});
    GR_VectorStroke* stroke = AddLayer(drawing).CreateStroke(path);
    ASSERT_NE(stroke, nullptr);
    // Three points remain: (0, 0), (3, 0) and (3, 3). Had the cubic been kept, its two inner
    // control points would make it five. With lines only, each point is an anchor, hence the step
    // of 1.
    EXPECT_EQ(stroke->GetPath().GetPointCount(), 3);
    EXPECT_EQ(stroke->GetPath().GetAnchorStep(), 1U);
}

TEST_F(VectorDrawingTest, ThePathOrderComparesCountsThenPointsThenDegrees) {
    // This cubic has the same four points as the polyline below but one segment against three, so
    // the segment count alone decides between them.
    GR_BezierPath2d cubic;
    GR_Bezier2d curve(3, 1, 1);
    curve.SetControlPoint(0, {0, 0});
    curve.SetControlPoint(1, {0, 1});
    curve.SetControlPoint(2, {1, 1});
    curve.SetControlPoint(3, {1, 0});
    cubic.AppendSegment(curve);
    const GR_BezierPath2d fourPoints = Polyline({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    struct Case {
        const char* what;
        GR_BezierPath2d p;
        GR_BezierPath2d q;
    };
    // In each case the lower ranking criteria point the other way or are equal. The first path has
    // fewer points but larger coordinates; (0, 9) comes before (1, 0) because x is compared before
    // y; in the last case the first points decide, although the second points would reverse the
    // result.
    const Case cases[] = {
        {"fewer points", Polyline({{5, 5}, {6, 6}}), Polyline({{0, 0}, {1, 1}, {2, 2}})},
        {"fewer segments", cubic, fourPoints},
        {"smaller x", Polyline({{0, 9}, {1, 1}}), Polyline({{1, 0}, {1, 1}})},
        {"smaller y at equal x", Polyline({{1, 0}, {1, 1}}), Polyline({{1, 1}, {0, 0}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(GR_VectorDrawingObj::ComparePaths(c.p, c.q));
        EXPECT_FALSE(GR_VectorDrawingObj::ComparePaths(c.q, c.p));
    }
    // A path must not order before itself, nor before an equal copy at another address. A sorted
    // lookup treats two keys as the same when neither precedes the other, so sharing by content
    // depends on this.
    EXPECT_FALSE(GR_VectorDrawingObj::ComparePaths(fourPoints, fourPoints));
    const GR_BezierPath2d copy = fourPoints;
    EXPECT_FALSE(GR_VectorDrawingObj::ComparePaths(fourPoints, copy));
}

TEST_F(VectorDrawingTest, CopiesShareTheirEntryAndAdoptionMovesAStrokeToAnotherStore) {
    GR_VectorDrawingObj source;
    GR_Layer& layer = AddLayer(source);
    GR_VectorStroke* stroke = layer.CreateStroke(LinePath({0, 0}, {4, 0}));
    // Copying a stroke refers to the existing entry and adds none, but the copy gets a serial of
    // its own.
    auto copy = std::make_unique<GR_VectorStroke>(*stroke);
    EXPECT_EQ(copy->GetPathEntry(), stroke->GetPathEntry());
    EXPECT_NE(copy->GetSerial(), stroke->GetSerial());

    GR_VectorDrawingObj target;
    GR_Layer& into = AddLayer(target);
    // Adoption moves just the copy to the target's store. The original stroke still uses the
    // source's entry, so each store holds one path until that stroke is removed.
    target.AdoptStroke(*copy);
    copy->SetLayer(&into);
    copy->SetDestinationLayer(&into);
    EXPECT_EQ(target.GetStoredPathCount(), 1U);
    EXPECT_EQ(source.GetStoredPathCount(), 1U);
    into.AddStroke(std::move(copy));
    (void)layer.RemoveStroke(stroke);
    EXPECT_EQ(source.GetStoredPathCount(), 0U);
    // The source store is empty by now, so this shows that the adopted stroke does not depend on
    // the drawing it was copied from.
    EXPECT_EQ(into.GetStroke(0)->GetPath().GetLastPoint(), GR_Point2d(4, 0));
}

TEST_F(VectorDrawingTest, TheBoxUnitesTheLayersAndTheScreenBoxIsEmpty) {
    GR_VectorDrawingObj drawing;
    EXPECT_TRUE(drawing.GetBoundingBox().IsEmpty());
    (void)AddLayer(drawing).CreateStroke(LinePath({0, 0}, {2, 1}));
    (void)AddLayer(drawing).CreateStroke(LinePath({-1, 3}, {1, 3}));
    // The first layer spans (0, 0) to (2, 1) and the second (-1, 3) to (1, 3). The second box has
    // no height, yet it must still extend the union.
    const GR_BoundingBox box = drawing.GetBoundingBox();
    EXPECT_EQ(box.GetMin(), GR_Point2d(-1, 0));
    EXPECT_EQ(box.GetMax(), GR_Point2d(2, 3));
    alignas(16) const unsigned char context[16] = {};  // the vector drawing never looks at it
    EXPECT_TRUE(drawing.GetScreenBoundingBox(*reinterpret_cast<const GR_GraphicOps*>(context)).IsEmpty());
}

TEST_F(VectorDrawingTest, ALassoTouchesADrawingWhenAStrokeLiesInsideOrCrossesIt) {
    GR_VectorDrawingObj drawing;
    (void)AddLayer(drawing).CreateStroke(LinePath({1, 1}, {2, 2}));
    // The stroke lies wholly within this ring and crosses none of its edges, so an edge test alone
    // would miss it.
    const GR_BezierPath2d around = Polyline({{0, 0}, {5, 0}, {5, 5}, {0, 5}, {0, 0}});
    // The steep edge from (1.5, 0) to (1.6, 5) cuts the stroke near (1.53, 1.53), leaving one end
    // inside the ring and the other outside.
    const GR_BezierPath2d across = Polyline({{1.5, 0}, {1.6, 5}, {9, 5}, {1.5, 0}});
    const GR_BezierPath2d elsewhere = Polyline({{10, 10}, {15, 10}, {15, 15}, {10, 10}});
    EXPECT_TRUE(drawing.IntersectsPath(around));
    EXPECT_TRUE(drawing.IntersectsPath(across));
    EXPECT_FALSE(drawing.IntersectsPath(elsewhere));
}

// A lasso drawn inside a fill or around a text box that no stroke crosses.
class LassoOnFillsTest : public PaintFixture {};

TEST_F(LassoOnFillsTest, ALassoInsideAFillOrAroundATextBoxTouchesTheDrawingAndOneInAnUnfilledShapeDoesNot) {
    GR_Layer& shape = AddLayer(drawing);
    (void)Rectangle(shape, 0, 0, 100, 100);
    GR_Layer& open = AddLayer(drawing);
    (void)Rectangle(open, 300, 0, 400, 100);  // never painted
    GR_Paint paint(&access, false, 0.0, 100.0);
    // Painting at (50, 50) fills the first rectangle only. The second has the same size and stays
    // unfilled, so the two differ in nothing but fill and position.
    GR_Contour* filled = paint.PaintAt(50, 50, nullptr);
    ASSERT_NE(filled, nullptr);
    EXPECT_EQ(drawing.FindFilledContourAt({50, 50}), filled);
    // The point lies inside a closed outline, but only contours that carry a fill are found; (200,
    // 50) lies between the two shapes.
    EXPECT_EQ(drawing.FindFilledContourAt({350, 50}), nullptr);  // a region without fill
    EXPECT_EQ(drawing.FindFilledContourAt({200, 50}), nullptr);

    auto text = std::make_unique<GR_TextLayer>();
    text->SetWidth(50);
    text->SetFixedWidth(true);
    text->Translate({500, 0});  // box (500, 0)-(550, 100)
    std::unique_ptr<UT_Node> node = std::make_unique<GR_TextNode>(std::move(text));
    ASSERT_TRUE(drawing.InsertTextNode(UT_NodePath{0, 0}, node));

    const auto Ring = [](std::initializer_list<GR_Point2d> points) {
        GR_BezierPath2d path;
        for (const GR_Point2d p : points) (void)path.AddPoint(p, true);
        return path;
    };
    // The first two rings are the same square moved by 300, and neither touches a stroke, so only
    // the fill can make their results differ. The ring around the text box contains it whole,
    // while the next runs from x 520 to 600 and leaves the box at 550.
    const struct {
        const char* what;
        GR_BezierPath2d lasso;
        bool touches;
    } cases[] = {
        {"inside the fill", Ring({{20, 20}, {30, 20}, {30, 30}, {20, 30}, {20, 20}}), true},
        {"inside the unfilled shape", Ring({{320, 20}, {330, 20}, {330, 30}, {320, 30}, {320, 20}}), false},
        {"around the text box", Ring({{490, -10}, {560, -10}, {560, 110}, {490, 110}, {490, -10}}), true},
        {"across the text box", Ring({{520, 50}, {600, 50}, {600, 60}, {520, 60}, {520, 50}}), true},
        {"beside everything", Ring({{700, 20}, {710, 20}, {710, 30}, {700, 20}}), false},
    };
    for (const auto& c : cases) EXPECT_EQ(drawing.IntersectsPath(c.lasso), c.touches) << c.what;
}

TEST_F(VectorDrawingTest, StrokesCopyOutAsColouredPathsInLayerOrder) {
    GR_VectorDrawingObj drawing;
    GR_ColoredBezierPath2d red = LinePath({0, 0}, {1, 0});
    // The colour is set on side 1 and the flag byte to 1, so that a copy carrying over geometry
    // alone would be noticed.
    red.SetSideColor(1, GR_Color::CreateFromId(UT_UniqueId(3)).Get());
    red.SetFlagByte2(1);
    (void)AddLayer(drawing).CreateStroke(red);
    (void)AddLayer(drawing).CreateStroke(LinePath({0, 0}, {0, 1}));
    std::vector<std::unique_ptr<GR_ColoredBezierPath2d>> paths;
    drawing.CopyStrokesAsPaths(paths);
    ASSERT_EQ(paths.size(), 2U);
    // Layer order puts the coloured stroke of the first layer at index 0 and the plain one of the
    // second layer at index 1.
    EXPECT_EQ(paths[0]->GetSideColor(1)->GetColorId(), UT_UniqueId(3));
    EXPECT_EQ(paths[0]->GetFlagByte2(), 1);
    EXPECT_EQ(paths[1]->GetLastPoint(), GR_Point2d(0, 1));
}

}  // namespace
