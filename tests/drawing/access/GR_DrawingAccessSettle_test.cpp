// What a change does to the strokes when it ends: crossing strokes cut, layers cleaned and
// fill colours carried over to the regions the cuts make.
#include "../DrawingTestSupport.h"

#include "drawing/access/GR_DrawingAccess.h"

#include "drawing/GR_ColorLookup.h"
#include "drawing/GR_Component.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_SegmentGrid.h"
#include "drawing/GR_StrokePathEntry.h"

#include "geometry/GR_BezierPathIntersection.h"

#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <map>
#include <vector>

namespace {

// Kind 4 is a drawn line, which the clean-up keeps even between unpainted regions, so strokes in
// this style do not vanish from the counts below.
const GR_LineStyle kDrawn(4, UT_UniqueId(5), 1.0F);

GR_ColoredBezierPath2d Line(GR_Point2d a, GR_Point2d b, const GR_LineStyle& style = kDrawn) {
    GR_ColoredBezierPath2d path = LinePath(a, b);
    path.SetLineStyle(style);
    return path;
}

// One closed stroke through the points (counter-clockwise points: side 0 is the inside).
GR_ColoredBezierPath2d Polygon(std::initializer_list<GR_Point2d> points, GR_Color* inside = nullptr,
                               GR_Color* outside = nullptr, const GR_LineStyle& style = kDrawn) {
    GR_ColoredBezierPath2d path;
    for (GR_Point2d p : points) (void)path.AddPoint(p, true);
    (void)path.AddPoint(*points.begin(), true);
    // A null colour leaves that side unpainted.
    path.SetSideColor(0, inside);
    path.SetSideColor(1, outside);
    path.SetLineStyle(style);
    return path;
}

// The corners run counter-clockwise from (x0, y0), which makes the inside side 0; the stroke
// starts and ends at that first corner.
GR_ColoredBezierPath2d Square(double x0, double y0, double size, GR_Color* inside = nullptr, GR_Color* outside = nullptr) {
    return Polygon({{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}}, inside, outside);
}

// Stricter than ==: 0.0 and -0.0 compare equal as numbers but differ here. Pieces of one cut must
// share the very same point, not merely a close one.
bool SameBits(GR_Point2d a, GR_Point2d b) {
    return std::bit_cast<std::uint64_t>(a.x) == std::bit_cast<std::uint64_t>(b.x) &&
           std::bit_cast<std::uint64_t>(a.y) == std::bit_cast<std::uint64_t>(b.y);
}

// Colour lookup over the test palette list.
class TestColorLookup : public GR_ColorLookup {
public:
    // The list is borrowed, so it must outlive the lookup.
    explicit TestColorLookup(const CM_PaletteListInterface* list) : m_list(list) {}
    [[nodiscard]] const CM_PaletteListInterface* GetColorList() const override { return m_list; }
    [[nodiscard]] std::int32_t GetColorContext() const override { return 0; }

private:
    const CM_PaletteListInterface* m_list;
};

// All paths go into one change and so settle against each other when it ends; call this once per
// path to have each settle against the finished result of the one before. It returns void because
// ASSERT_NE needs that.
void DrawInto(GR_DrawingAccess& access, GR_Layer& layer, const std::vector<GR_ColoredBezierPath2d>& paths,
              std::uint32_t kind = GR_DrawingAccess::kOrdinaryChange) {
    access.BeginChange(kind);
    for (const GR_ColoredBezierPath2d& path : paths) ASSERT_NE(access.CreateStroke(&path, &layer), nullptr);
    access.EndChange();
}

// Gives each test an empty drawing with an access already set to it. Tests that need a different
// starting point build a drawing of their own beside it.
class SettleTest : public ::testing::Test {
protected:
    SettleTest() {
        RegisterDrawingTestTypes();
        access.SetDrawing(&drawing);
    }

    void Draw(GR_Layer& layer, const std::vector<GR_ColoredBezierPath2d>& paths,
              std::uint32_t kind = GR_DrawingAccess::kOrdinaryChange) {
        DrawInto(access, layer, paths, kind);
    }

    // The colour id filling the point, -1 for none.
    static std::int64_t FillAt(GR_Layer& layer, GR_Point2d point) {
        GR_Contour* contour = layer.FindContourAt(point);
        // No region at the point and a region without colour both answer -1, so the two cannot be
        // told apart by this value.
        if (contour == nullptr) return -1;
        const UT_SharePtr<GR_Color> color = contour->GetFillColor();
        return color ? static_cast<std::int64_t>(color->GetColorId().GetLowWord()) : -1;
    }

    // A closed stroke with both ends on the point counts once. As the match is bit for bit, the
    // point should be read from a path; a computed crossing may differ in the last digits.
    static int StrokesEndingAt(const GR_Layer& layer, GR_Point2d point) {
        int count = 0;
        for (int i = 0; i < layer.GetStrokeCount(); ++i) {
            const GR_BezierPath2d& path = layer.GetStroke(i)->GetPath();
            if (SameBits(path.GetFirstPoint(), point) || SameBits(path.GetLastPoint(), point)) ++count;
        }
        return count;
    }

    // The drawing is declared before the access, so the access is destroyed first, while the
    // drawing it was set to still exists.
    GR_VectorDrawingObj drawing;
    GR_DrawingAccess access{nullptr};
    // FillAt reports these two as 10 and 11, the numbers expected throughout the tests below.
    UT_SharePtr<GR_Color> blue = GR_Color::CreateFromId(UT_UniqueId(10));
    UT_SharePtr<GR_Color> red = GR_Color::CreateFromId(UT_UniqueId(11));
};

// ---- cutting -------------------------------------------------------------------------------

TEST_F(SettleTest, CrossingStrokesOfOneLayerEndAsFourPiecesSharingTheCrossingBitForBit) {
    GR_Layer& layer = AddLayer(drawing);
    // Two changes, so the second line has to find a stroke that was settled earlier, not one
    // pending beside it.
    Draw(layer, {Line({0, 0}, {10, 7})});
    Draw(layer, {Line({0, 7}, {10, 1})});
    ASSERT_EQ(layer.GetStrokeCount(), 4);
    // The one end point that is not an original end is shared by all four.
    std::vector<GR_Point2d> inner;
    for (int i = 0; i < layer.GetStrokeCount(); ++i) {
        for (GR_Point2d p : {layer.GetStroke(i)->GetPath().GetFirstPoint(), layer.GetStroke(i)->GetPath().GetLastPoint()})
            if (p != GR_Point2d(0, 0) && p != GR_Point2d(10, 7) && p != GR_Point2d(0, 7) && p != GR_Point2d(10, 1))
                inner.push_back(p);
    }
    // Four pieces have eight ends; four are the original ends, which leaves one inner end for each
    // piece.
    ASSERT_EQ(inner.size(), 4U);
    for (GR_Point2d p : inner) EXPECT_TRUE(SameBits(p, inner.front()));
    // The lines are y = 0.7x and y = 7 - 0.6x, so 1.3x = 7 and x = 70/13, about 5.385. The
    // position may be off a little, while the sharing above must be exact.
    EXPECT_NEAR(inner.front().x, 70.0 / 13.0, 1e-3);
    EXPECT_EQ(StrokesEndingAt(layer, inner.front()), 4);
    EXPECT_EQ(access.GetSegmentIndex()->GetStrokeCount(), 4U);
    EXPECT_EQ(access.GetLastSettlePasses(), 2);
}

// Global because Qt takes a plain function as message handler, which can carry no state of its
// own.
std::vector<QString> g_debugLines;

void recordDebugLine(QtMsgType, const QMessageLogContext&, const QString& text) { g_debugLines.push_back(text); }

// The bound on passes: the change ends with the pieces of the last pass settled unchecked, and
// says so on the debug log. Lowering the bound reaches it with an ordinary crossing, which
// needs two passes (the second finds the pieces meet nothing new).
TEST_F(SettleTest, ReachingThePassBoundEndsTheChangeWithThePiecesAsTheyAre) {
    EXPECT_EQ(access.GetMaxSettlePasses(), GR_DrawingAccess::kMaxSettlePasses);
    GR_Layer& layer = AddLayer(drawing);
    access.SetMaxSettlePasses(1);
    g_debugLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordDebugLine);
    Draw(layer, {Line({0, 0}, {10, 7}), Line({0, 7}, {10, 1})});
    // Put back before the first check, so a failing ASSERT cannot leave the recorder installed for
    // other tests.
    qInstallMessageHandler(previous);
    EXPECT_EQ(access.GetLastSettlePasses(), 1);
    ASSERT_EQ(g_debugLines.size(), 1U);
    EXPECT_TRUE(g_debugLines.front().contains("settlement stopped after 1 passes"))
        << g_debugLines.front().toStdString();
    // The cut of the first pass stands: four pieces meeting at the crossing, all indexed.
    ASSERT_EQ(layer.GetStrokeCount(), 4);
    const GR_BezierPath2d& piece = layer.GetStroke(0)->GetPath();
    const GR_Point2d start = piece.GetFirstPoint();
    // A piece may run towards the crossing or away from it, so the crossing is whichever end is
    // not one of the four original ends.
    const bool startsAtAnEnd = start == GR_Point2d(0, 0) || start == GR_Point2d(10, 7) || start == GR_Point2d(0, 7) ||
                               start == GR_Point2d(10, 1);
    const GR_Point2d crossing = startsAtAnEnd ? piece.GetLastPoint() : start;
    EXPECT_NEAR(crossing.x, 70.0 / 13.0, 1e-3);
    EXPECT_EQ(StrokesEndingAt(layer, crossing), 4);
    EXPECT_EQ(access.GetSegmentIndex()->GetStrokeCount(), 4U);
    EXPECT_FALSE(access.IsInChange());

    // The next change settles as usual.
    access.SetMaxSettlePasses(GR_DrawingAccess::kMaxSettlePasses);
    g_debugLines.clear();
    qInstallMessageHandler(recordDebugLine);
    // At x = 5 the two lines stand at 3.5 and 4, left of their crossing at 5.385, so this line
    // cuts two of the four pieces and there is real work to settle.
    Draw(layer, {Line({5, -1}, {5, 9})});
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_debugLines.empty());
    EXPECT_EQ(access.GetLastSettlePasses(), 2);
}

TEST_F(SettleTest, WhatIsCutFollowsItsTable) {
    using Drawer = std::function<void(GR_DrawingAccess&, GR_Layer&, GR_Layer&)>;
    // Each row draws into a new drawing with two layers and states how many strokes each layer
    // holds afterwards.
    struct Case {
        const char* name;
        Drawer draw;
        int first;   // strokes of the first layer after the change
        int second;  // of the second layer
    };
    const std::vector<Case> cases = {
        {"a crossing stroke of another layer cuts neither",
         [](GR_DrawingAccess& x, GR_Layer& a, GR_Layer& b) {
             DrawInto(x, a, {Line({0, 0}, {10, 0})});
             DrawInto(x, b, {Line({5, -5}, {5, 5})});
         },
         1, 1},
        {"a stroke starting on another's end is not cut there",
         [](GR_DrawingAccess& x, GR_Layer& a, GR_Layer&) {
             DrawInto(x, a, {Line({0, 0}, {10, 0})});
             DrawInto(x, a, {Line({10, 0}, {10, 10})});
         },
         2, 0},
        {"a stroke ending inside another cuts that one only",
         [](GR_DrawingAccess& x, GR_Layer& a, GR_Layer&) {
             // The second line ends at (4,0), in the middle of the first: the first becomes two
             // pieces and the second stays whole, three in all.
             DrawInto(x, a, {Line({0, 0}, {10, 0})});
             DrawInto(x, a, {Line({4, 5}, {4, 0})});
         },
         3, 0},
        {"a closed stroke is not cut at its start",
         [](GR_DrawingAccess& x, GR_Layer& a, GR_Layer&) { DrawInto(x, a, {Square(0, 0, 10)}); }, 1, 0},
        {"a figure-eight is cut at its self-crossing",
         [](GR_DrawingAccess& x, GR_Layer& a, GR_Layer&) {
             // The two diagonals cross at (5,5). The one closed stroke falls into the run from its
             // start to the crossing, the loop, and the run back to the start; the first and last
             // are not joined at (0,0), hence three.
             DrawInto(x, a, {Polygon({{0, 0}, {10, 10}, {10, 0}, {0, 10}})});
         },
         3, 0},
        {"strokes sharing one path are cut alike",
         [](GR_DrawingAccess& x, GR_Layer& a, GR_Layer& b) {
             DrawInto(x, a, {Line({0, 0}, {10, 0})});
             x.BeginChange(GR_DrawingAccess::kOrdinaryChange);
             (void)x.CopyStroke(a.GetStroke(0), &b);
             x.EndChange();
             ASSERT_EQ(b.GetStrokeCount(), 1);
             // The row rests on this: the copy must share the path entry, or the cut below would
             // have no reason to reach the second layer.
             ASSERT_EQ(b.GetStroke(0)->GetPathEntry(), a.GetStroke(0)->GetPathEntry());
             // In the first layer both lines are cut in two, giving four. The second layer has no
             // crossing line, yet its stroke becomes two because its path is the one that was cut.
             DrawInto(x, a, {Line({5, -5}, {5, 5})});
         },
         4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GR_VectorDrawingObj fresh;
        GR_DrawingAccess freshAccess(nullptr);
        GR_Layer& a = AddLayer(fresh);
        GR_Layer& b = AddLayer(fresh);
        freshAccess.SetDrawing(&fresh);
        c.draw(freshAccess, a, b);
        EXPECT_EQ(a.GetStrokeCount(), c.first);
        EXPECT_EQ(b.GetStrokeCount(), c.second);
    }
}

// ---- cleaning a layer ------------------------------------------------------------------------

TEST_F(SettleTest, TwoIdenticalStrokesEndAsOneWithTheOuterColoursAndTheVisibleStyle) {
    GR_Layer& layer = AddLayer(drawing);
    // Each stroke brings one part of the result: this invisible one has red on side 1, the drawn
    // one has blue on side 0. The kept stroke must take both colours and the visible style.
    GR_ColoredBezierPath2d hidden = Line({0, 0}, {10, 0}, GR_LineStyle());
    hidden.SetSideColor(1, red.Get());
    GR_ColoredBezierPath2d drawn = Line({0, 0}, {10, 0});
    drawn.SetSideColor(0, blue.Get());
    (void)layer.CreateStroke(hidden);
    (void)layer.CreateStroke(drawn);
    // The strokes were made on the layer directly, outside a change, so nothing has merged them
    // before this call.
    access.CleanUpLayer(&layer);
    ASSERT_EQ(layer.GetStrokeCount(), 1);
    const GR_VectorStroke* kept = layer.GetStroke(0);
    EXPECT_EQ(kept->GetLineStyle(), kDrawn);
    EXPECT_EQ(kept->GetSideColor(0), blue.Get());
    EXPECT_EQ(kept->GetSideColor(1), red.Get());
    EXPECT_EQ(kept->GetLayer(), &layer);
}

TEST_F(SettleTest, InvisibleLinesFollowTheFillsBesideThem) {
    // Same id as blue but another object, so the first row shows that colours are compared by id
    // and not by address.
    const UT_SharePtr<GR_Color> blueToo = GR_Color::CreateFromId(UT_UniqueId(10));
    // For rows that are not kept, keptKind is not looked at.
    struct Case {
        const char* name;
        std::uint8_t kind;
        GR_Color* side0;
        GR_Color* side1;
        bool kept;
        std::uint8_t keptKind;
    };
    const std::vector<Case> cases = {
        {"kind 0 between one colour in two objects goes", 0, blue.Get(), blueToo.Get(), false, 0},
        {"kind 0 between two colours stays", 0, blue.Get(), red.Get(), true, 0},
        {"kind 1 between unpainted regions goes", 1, nullptr, nullptr, false, 0},
        {"kind 1 between two colours becomes kind 0", 1, blue.Get(), red.Get(), true, 0},
        {"kind 1 with one colour on both sides stays", 1, blue.Get(), blue.Get(), true, 1},
        {"a drawn line between unpainted regions stays", 4, nullptr, nullptr, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GR_VectorDrawingObj fresh;
        GR_Layer& layer = AddLayer(fresh);
        // Id 7 and thickness 3 differ from the 0 and 1 expected when kind 1 turns into kind 0, so
        // the check below shows that the whole style is replaced, not just its kind.
        GR_ColoredBezierPath2d path = Line({0, 0}, {10, 0}, GR_LineStyle(c.kind, UT_UniqueId(7), 3.0F));
        path.SetSideColor(0, c.side0);
        path.SetSideColor(1, c.side1);
        (void)layer.CreateStroke(path);
        // The layer belongs to this case's own drawing, not to the one the access was set to.
        access.CleanUpLayer(&layer);
        ASSERT_EQ(layer.GetStrokeCount(), c.kept ? 1 : 0);
        if (!c.kept) continue;
        EXPECT_EQ(layer.GetStroke(0)->GetLineStyle().GetKind(), c.keptKind);
        if (c.kind == 1 && c.keptKind == 0) {
            EXPECT_EQ(layer.GetStroke(0)->GetLineStyle(), GR_LineStyle(0, UT_UniqueId(0), 1.0F));
        }
    }
}

TEST_F(SettleTest, ASingleKnotStrokeIsDroppedAndItsEmptiedLayerRemoved) {
    GR_Layer& layer = AddLayer(drawing);
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    // One point makes no segment, so there is nothing to draw or cut.
    GR_ColoredBezierPath2d dot;
    (void)dot.AddPoint({3, 3}, true);
    (void)access.CreateStroke(&dot, &layer);
    // Creating the stroke does not list the layer as changed; the stroke is still waiting for the
    // end of the change.
    EXPECT_TRUE(access.GetChangedLayers().empty());
    access.EndChange();
    // The layer reference is not to be used from here on; the drawing is asked instead.
    EXPECT_EQ(drawing.GetLayerCount(), 0);
}

// ---- fill colours ----------------------------------------------------------------------------

TEST_F(SettleTest, FillsFollowTheirTable) {
    const UT_SharePtr<GR_Color> eraser = GR_Color::CreateFromId(UT_UniqueId(GR_DrawingAccess::kEraserColorId));
    struct Case {
        const char* name;
        std::function<void(GR_DrawingAccess&, GR_Layer&)> draw;
        std::vector<std::pair<GR_Point2d, std::int64_t>> expected;  // colour id at a point, -1 none
    };
    // The lambdas below capture these plain pointers; the share pointers that own the colours
    // outlive the table.
    GR_Color* b = blue.Get();
    GR_Color* e = eraser.Get();
    const std::vector<Case> cases = {
        {"a filled square cut edge to edge keeps its colour on both halves",
         [b](GR_DrawingAccess& x, GR_Layer& layer) {
             DrawInto(x, layer, {Square(0, 0, 10, b)});
             // The line meets the square at (5,0) and (5,10). Two cuts in a closed stroke leave
             // three pieces because its start at (0,0) stays an end; the points tested lie left of
             // the line, right of it and outside.
             DrawInto(x, layer, {Line({5, -3}, {5, 13})});
             ASSERT_EQ(layer.GetStrokeCount(), 6);  // the square in three pieces, the line in three
         },
         {{{2, 5}, 10}, {{8, 5}, 10}, {{20, 5}, -1}}},
        {"a region inheriting the eraser colour is unpainted",
         [e](GR_DrawingAccess& x, GR_Layer& layer) { DrawInto(x, layer, {Square(0, 0, 10, e)}); },
         {{{5, 5}, -1}}},
        {"a closed stroke without colours in an unpainted region leaves its inside unpainted",
         [](GR_DrawingAccess& x, GR_Layer& layer) {
             // The point (15,15) is inside the inner square and (5,5) in the ring between the two,
             // so each row checks both sides of the inner stroke.
             DrawInto(x, layer, {Square(0, 0, 30)});
             DrawInto(x, layer, {Square(10, 10, 10)});
         },
         {{{15, 15}, -1}, {{5, 5}, -1}}},
        {"a closed stroke carrying an inner colour fills its inside only",
         [b](GR_DrawingAccess& x, GR_Layer& layer) {
             DrawInto(x, layer, {Square(0, 0, 30)});
             DrawInto(x, layer, {Square(10, 10, 10, b)});
         },
         {{{15, 15}, 10}, {{5, 5}, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GR_VectorDrawingObj fresh;
        GR_DrawingAccess freshAccess(nullptr);
        GR_Layer& layer = AddLayer(fresh);
        freshAccess.SetDrawing(&fresh);
        c.draw(freshAccess, layer);
        for (const auto& [point, id] : c.expected) EXPECT_EQ(FillAt(layer, point), id) << point.x << ", " << point.y;
    }
}

TEST_F(SettleTest, MergingARedSquareOverABlueOneHidesTheBlueEdgesUnderTheRed) {
    GR_Layer& lower = AddLayer(drawing);
    GR_Layer& upper = AddLayer(drawing);
    // Blue covers 0 to 10 and red 5 to 15, so they overlap from 5 to 10 in both directions.
    Draw(lower, {Square(0, 0, 10, blue.Get())});
    Draw(upper, {Square(5, 5, 10, red.Get())});
    access.MergeLayers({&lower, &upper});
    ASSERT_EQ(drawing.GetLayerCount(), 1);
    // Fetched anew because one layer is left of the two and the references from before the merge
    // need not name it.
    GR_Layer* merged = drawing.GetFirstLayerNode()->GetLayer();
    // The first point lies in the overlap, where the upper layer's red must win; the second is in
    // red alone, the last two in blue alone.
    EXPECT_EQ(FillAt(*merged, {7, 7}), 11);
    EXPECT_EQ(FillAt(*merged, {12, 12}), 11);
    EXPECT_EQ(FillAt(*merged, {2, 2}), 10);
    EXPECT_EQ(FillAt(*merged, {8, 2}), 10);
    // The blue edges inside the red square are gone; what is left are the outlines.
    for (int i = 0; i < merged->GetStrokeCount(); ++i) {
        const GR_VectorStroke* stroke = merged->GetStroke(i);
        // The parameter counts segments, so half the segment count is the middle of the path: 0.5
        // for one segment, the corner at 1 for two.
        const GR_Point2d middle = stroke->GetPath().GetPointAt(stroke->GetPath().GetSegmentCount() / 2.0);
        // The bounds are strict, so strokes on the red outline itself, at 5 or 15, pass.
        EXPECT_FALSE(middle.x > 5 && middle.x < 15 && middle.y > 5 && middle.y < 15) << middle.x << ", " << middle.y;
        EXPECT_EQ(stroke->GetLineStyle(), kDrawn);
        EXPECT_EQ(stroke->GetLayer(), merged);
    }
}

TEST_F(SettleTest, TheTallyPicksTheLastEntryOrTheHeaviestColourOfTheLastLayer) {
    // Blue twice around the inner square, red once: kind 1 takes the last entry (red, made
    // later), kind 3 the heaviest of the last layer (blue).
    for (const auto& [kind, expected] : {std::pair<std::uint32_t, std::int64_t>{GR_DrawingAccess::kOrdinaryChange, 11},
                                         {GR_DrawingAccess::kContourEditChange, 10}}) {
        SCOPED_TRACE(kind);
        GR_VectorDrawingObj fresh;
        GR_DrawingAccess freshAccess(nullptr);
        GR_Layer& layer = AddLayer(fresh);
        freshAccess.SetDrawing(&fresh);
        // Three nested squares in one change: (2,2) lies in the outer ring, (7,7) in the middle
        // one and (15,15) in the innermost. Just the innermost depends on the kind of change.
        DrawInto(freshAccess, layer, {Square(0, 0, 30, blue.Get()), Square(5, 5, 20, blue.Get()), Square(10, 10, 10, red.Get())},
                 kind);
        EXPECT_EQ(FillAt(layer, {2, 2}), 10);
        EXPECT_EQ(FillAt(layer, {7, 7}), 10);
        EXPECT_EQ(FillAt(layer, {15, 15}), expected);
    }
}

TEST_F(SettleTest, ARepairExchangesTheSidesWhenEveryOuterBoundaryIsFilledOutside) {
    GR_VectorDrawingObj imported;
    // Counter-clockwise squares with their colour on side 1 are painted outside and empty inside,
    // the state that the repair turns round.
    GR_Layer& layer = AddLayer(imported);
    (void)layer.CreateStroke(Square(0, 0, 10, nullptr, blue.Get()));
    (void)layer.CreateStroke(Square(20, 0, 10, nullptr, red.Get()));
    // The mark must be set before SetDrawing below, since that call does the repair and clears the
    // mark.
    imported.SetNormalizationMark(GR_VectorDrawingObj::kMarkImported);
    GR_DrawingAccess repair(nullptr);
    repair.SetDrawing(&imported);
    EXPECT_EQ(imported.GetNormalizationMark(), GR_VectorDrawingObj::kMarkNone);
    // Each square gets its own colour back inside, 10 and 11, so the sides are exchanged stroke by
    // stroke and not filled with one common colour.
    EXPECT_EQ(FillAt(layer, {5, 5}), 10);
    EXPECT_EQ(FillAt(layer, {25, 5}), 11);
    for (const GR_Component* component : layer.GetTopLevelComponents())
        EXPECT_TRUE(GR_DrawingAccess::HasUniformSideColor(component->GetOuterContour(), nullptr));
}

TEST_F(SettleTest, EveryContourEndsWithOneColourObjectAndGradientsGetTheirBoxMapping) {
    FakePaletteList palette;
    palette.Add(20, kGradientRadial);
    palette.Add(21, 1);
    palette.Add(22, 0, true);
    TestColorLookup lookup(&palette);
    access.SetColorLookup(&lookup);
    const UT_SharePtr<GR_Color> radial = GR_Color::CreateFromId(UT_UniqueId(20));
    const UT_SharePtr<GR_Color> linear = GR_Color::CreateFromId(UT_UniqueId(21));
    const UT_SharePtr<GR_Color> texture = GR_Color::CreateFromId(UT_UniqueId(22));
    GR_Layer& layer = AddLayer(drawing);
    Draw(layer, {Square(0, 0, 10, radial.Get()), Square(20, 0, 20, linear.Get()), Square(50, 0, 10, texture.Get())});
    std::map<std::int64_t, GR_Matrix2d> mappings;
    for (GR_Contour* contour : layer.GetContours()) {
        const UT_SharePtr<GR_Color> color = contour->GetFillColor();
        // Holds for unpainted contours too: there the colour is null and each side must be null.
        EXPECT_TRUE(GR_DrawingAccess::HasUniformSideColor(contour, color.Get()));
        if (!color) continue;
        const std::int64_t id = color->GetColorId().GetLowWord();
        if (id == 22) {
            EXPECT_FALSE(color->IsMapped());  // a texture keeps its colour object as it is
            continue;
        }
        // Stops here if the colour has no mapping, before its matrix is read.
        ASSERT_TRUE(color->IsMapped());
        // The expected matrix comes from the contour's own box, so the radial and linear squares,
        // which differ in place and size, need different matrices.
        EXPECT_EQ(color->GetTextureMatrix(),
                  GR_MakeDefaultFillMatrix(contour->GetBoundingBox(), id == 20 ? kGradientRadial : 1));
        mappings[id] = color->GetTextureMatrix();
    }
    // Without this the loop would also pass if it had met neither gradient.
    EXPECT_EQ(mappings.size(), 2U);

    // At y = 5 the line passes through the squares at 0 to 10, 20 to 40 and 50 to 60. The pieces
    // must keep the matrix of the whole square; one fitted to their smaller boxes would make the
    // gradient jump at the cut.
    Draw(layer, {Line({-5, 5}, {70, 5})});  // cuts all three: the halves keep the mapping
    for (GR_Contour* contour : layer.GetContours()) {
        const UT_SharePtr<GR_Color> color = contour->GetFillColor();
        EXPECT_TRUE(GR_DrawingAccess::HasUniformSideColor(contour, color.Get()));
        if (!color) continue;
        const std::int64_t id = color->GetColorId().GetLowWord();
        // Looked up with contains first, since the index operator would add an entry for the
        // texture's id.
        if (mappings.contains(id)) {
            EXPECT_EQ(color->GetTextureMatrix(), mappings[id]);
        }
    }
    EXPECT_EQ(FillAt(layer, {5, 2}), 20);
    EXPECT_EQ(FillAt(layer, {5, 8}), 20);
    EXPECT_EQ(FillAt(layer, {30, 2}), 21);
    EXPECT_EQ(FillAt(layer, {55, 8}), 22);
    // The lookup is local while the access lives as long as the fixture, so the pointer is taken
    // back before the lookup is destroyed.
    access.SetColorLookup(nullptr);
}

}  // namespace

namespace {

// Copies of one filled triangle: in one change into one layer, in one change each into one
// layer, or each into a layer of its own.
enum class CopyPlacing { OneChange, ChangeEach, OwnLayers };

}  // namespace

// Copies of one shape in one layer end as one stroke filled as the shape alone is, however
// they come; copies in layers of their own stay, one in each.
TEST_F(SettleTest, CopiesOfOneShapeEndAsOneStrokePerLayer) {
    constexpr int kCopies = 60;
    for (const CopyPlacing placing : {CopyPlacing::OneChange, CopyPlacing::ChangeEach, CopyPlacing::OwnLayers}) {
        SCOPED_TRACE(static_cast<int>(placing));
        GR_VectorDrawingObj copies;
        GR_DrawingAccess copying(nullptr);
        copying.SetDrawing(&copies);
        const GR_ColoredBezierPath2d triangle = Polygon({{0, 0}, {8, 0}, {3, 7}}, blue.Get());
        // This change covers the new layer and the first copy in all three placings. With
        // ChangeEach it ends after that copy and the loop opens one for each later copy; otherwise
        // it stays open until after the loop.
        copying.BeginChange(GR_DrawingAccess::kOrdinaryChange);
        GR_Layer* layer = copying.InsertLayerAfter(0, nullptr);
        for (int i = 0; i < kCopies; ++i) {
            if (placing == CopyPlacing::ChangeEach && i > 0) copying.BeginChange(GR_DrawingAccess::kOrdinaryChange);
            // The new layer goes after the one made last, so the layers form a chain with one copy
            // in each.
            if (placing == CopyPlacing::OwnLayers && i > 0) layer = copying.InsertLayerAfter(0, layer->GetNode());
            ASSERT_NE(copying.CreateStroke(&triangle, layer), nullptr);
            if (placing == CopyPlacing::ChangeEach) copying.EndChange();
        }
        if (placing != CopyPlacing::ChangeEach) copying.EndChange();

        int layers = 0;
        for (GR_LayerNode* node = copies.GetFirstLayerNode(); node != nullptr; node = node->GetNextLayerNode()) {
            GR_Layer& each = *node->GetLayer();
            ++layers;
            ASSERT_EQ(each.GetStrokeCount(), 1);
            const GR_VectorStroke* kept = each.GetStroke(0);
            EXPECT_EQ(kept->GetPath().GetSegmentCount(), 3);
            EXPECT_EQ(kept->GetLineStyle(), kDrawn);
            // One closed stroke meets its start corner with both its ends, which makes two. A
            // leftover copy would add to the ring even if the fill still looked right.
            EXPECT_EQ(each.GetVertex({0, 0}).GetRingSize(), 2);
            // At y = 2 the triangle reaches from about 0.86 to 6.57, so (3,2) is inside, while
            // (20,20) is far outside.
            EXPECT_EQ(FillAt(each, {3, 2}), 10);
            EXPECT_EQ(FillAt(each, {20, 20}), -1);
        }
        // 60 layers when each copy has its own, else one; this also shows that the loop above did
        // visit the layers.
        EXPECT_EQ(layers, placing == CopyPlacing::OwnLayers ? kCopies : 1);
        copying.SetDrawing(nullptr);
    }
}
