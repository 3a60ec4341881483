#include "../DrawingTestSupport.h"

#include "drawing/edit/GR_Merge.h"

#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/GR_GraphicOps.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kMergeScene = 1;
const UT_UniqueId kRed = UT_UniqueId(0, 101);
const UT_UniqueId kBlue = UT_UniqueId(0, 102);
const UT_UniqueId kOpaqueFill = UT_UniqueId(0, 201);
const UT_UniqueId kOtherOpaqueFill = UT_UniqueId(0, 202);
const UT_UniqueId kTranslucentFill = UT_UniqueId(0, 203);

// What one square of a test layer draws: a fill inside (none for an empty id) and its four
// edges as lines of a colour (kind 0: no line).
struct Shape {
    double x0 = 0;
    double y0 = 0;
    double size = 10;
    UT_UniqueId fill = GR_Color::NoColorId();
    std::uint8_t lineKind = 0;
    UT_UniqueId lineColor;
};

Shape Fill(double x0, double y0, double size, const UT_UniqueId& fill) { return {x0, y0, size, fill, 0, {}}; }
Shape Outline(double x0, double y0, double size, const UT_UniqueId& color, std::uint8_t kind = GR_LineStyle::kThinLine) {
    return {x0, y0, size, GR_Color::NoColorId(), kind, color};
}

// Keeps, for every report, its change and the stroke statuses pending when it came.
class StatusListener : public GR_DrawingAccess::GR_Listener {
public:
    explicit StatusListener(const GR_DrawingAccess& access) : m_access(access) {}
    void OnChange(GR_VectorDrawingObj* /*drawing*/, UT_Node* node, const GR_NodeChange& change) override {
        reports.push_back({change, node, m_access.IsInChange(), m_access.GetStrokeStatuses().size()});
    }
    struct Report {
        GR_NodeChange change;
        UT_Node* node = nullptr;
        bool inChange = false;
        std::size_t pendingStrokes = 0;
    };
    std::vector<Report> reports;

private:
    const GR_DrawingAccess& m_access;
};

class MergeTest : public ::testing::Test {
protected:
    MergeTest() {
        RegisterDrawingTestTypes();
        paletteList.OnSceneAdded(kMergeScene);
        CM_Palette* palette = paletteList.CreatePalette(u"Merge", u"Plain");
        const UT_UniqueId version = palette->GetFlavours()[0].version;
        const auto add = [&](const UT_UniqueId& id, CM_ColorRGBA value) {
            auto color = std::make_unique<CM_Color>(version, u"c", CM_Color::kSolid, id, true);
            color->AddGradientStop(version, {0.0, value});
            palette->AppendColor(std::move(color));
        };
        add(kRed, {255, 0, 0, 255});
        add(kBlue, {0, 0, 255, 255});
        add(kOpaqueFill, {0, 200, 0, 255});
        add(kOtherOpaqueFill, {200, 200, 0, 255});
        add(kTranslucentFill, {0, 0, 200, 128});
        (void)graphicOps.SetPaletteList(&paletteList, kMergeScene);
        access.SetDrawing(&drawing);
    }

    // A new top layer of the drawing drawing the shapes.
    static GR_Layer& AddShapes(GR_VectorDrawingObj& target, const std::vector<Shape>& shapes, std::int16_t attribute = 0) {
        GR_Layer& layer = AddLayer(target, attribute);
        for (const Shape& shape : shapes) {
            const GR_Point2d p[4] = {{shape.x0, shape.y0},
                                     {shape.x0 + shape.size, shape.y0},
                                     {shape.x0 + shape.size, shape.y0 + shape.size},
                                     {shape.x0, shape.y0 + shape.size}};
            const UT_SharePtr<GR_Color> fill =
                shape.fill == GR_Color::NoColorId() ? UT_SharePtr<GR_Color>() : GR_Color::CreateFromId(shape.fill);
            for (int i = 0; i < 4; ++i) {
                GR_ColoredBezierPath2d path = LinePath(p[i], p[(i + 1) % 4]);
                path.SetLineStyle(GR_LineStyle(shape.lineKind, shape.lineColor, 1.0F));
                path.SetSideColor(0, fill.Get());  // counter-clockwise: the inside is on the left
                EXPECT_NE(layer.CreateStroke(path), nullptr);
            }
        }
        return layer;
    }
    GR_Layer& AddShapes(const std::vector<Shape>& shapes, std::int16_t attribute = 0) {
        return AddShapes(drawing, shapes, attribute);
    }

    std::vector<GR_Layer*> Layers() const {
        std::vector<GR_Layer*> layers;
        for (int i = 0; i < drawing.GetLayerCount(); ++i) layers.push_back(drawing.GetLayerAt(i));
        return layers;
    }

    static std::vector<GR_VectorStroke*> StrokesOf(const GR_Layer& layer) {
        std::vector<GR_VectorStroke*> strokes;
        for (int i = 0; i < layer.GetStrokeCount(); ++i) strokes.push_back(layer.GetStroke(i));
        return strokes;
    }

    CM_PaletteList paletteList{true};
    GR_GraphicOps graphicOps;
    GR_VectorDrawingObj drawing;
    GR_DrawingAccess access{&graphicOps};
};

struct LevelCase {
    const char* name;
    std::vector<std::vector<Shape>> layers;  // bottom first
    std::vector<int> levels;                 // the level of each layer
};

TEST_F(MergeTest, LevelsFollowTheOverlapRules) {
    const std::vector<LevelCase> cases = {
        {"one layer", {{Outline(0, 0, 10, kRed), Fill(20, 0, 10, kOpaqueFill)}}, {0}},
        {"apart", {{Outline(0, 0, 10, kRed)}, {Fill(50, 0, 10, kTranslucentFill)}, {Outline(100, 0, 10, kBlue)}},
         {0, 0, 0}},
        {"fill over a line", {{Outline(0, 0, 10, kRed)}, {Fill(5, 5, 10, kOpaqueFill)}}, {0, 1}},
        {"line over a fill", {{Fill(5, 5, 10, kOpaqueFill)}, {Outline(0, 0, 10, kRed)}}, {0, 0}},
        {"lines of one colour", {{Outline(0, 0, 10, kRed)}, {Outline(5, 5, 10, kRed)}}, {0, 0}},
        {"lines of one colour, thick and thin",
         {{Outline(0, 0, 10, kRed, GR_LineStyle::kThickLine)}, {Outline(5, 5, 10, kRed)}}, {0, 0}},
        {"lines of two colours", {{Outline(0, 0, 10, kRed)}, {Outline(5, 5, 10, kBlue)}}, {0, 1}},
        {"a layer of two line colours over one colour",
         {{Outline(0, 0, 10, kRed)}, {Outline(5, 5, 10, kRed), Outline(50, 50, 10, kBlue)}}, {0, 1}},
        {"translucent fill over a fill", {{Fill(0, 0, 10, kOpaqueFill)}, {Fill(5, 5, 10, kTranslucentFill)}}, {0, 1}},
        {"opaque fill over a fill", {{Fill(0, 0, 10, kOpaqueFill)}, {Fill(5, 5, 10, kOtherOpaqueFill)}}, {0, 0}},
        {"fill under a translucent fill", {{Fill(0, 0, 10, kTranslucentFill)}, {Fill(5, 5, 10, kOpaqueFill)}}, {0, 0}},
        {"a chain whose ends do not overlap",
         {{Outline(0, 0, 10, kRed)}, {Fill(8, 0, 10, kOpaqueFill)}, {Fill(16, 0, 10, kTranslucentFill)}}, {0, 1, 2}},
        {"weight 0 carries the level up",
         {{Outline(0, 0, 10, kRed)}, {Fill(8, 0, 10, kOpaqueFill)}, {Fill(16, 0, 10, kOtherOpaqueFill)}}, {0, 1, 1}},
        {"the longest chain decides",
         {{Outline(0, 0, 10, kRed)},
          {Fill(8, 0, 10, kOpaqueFill)},
          {Fill(16, 0, 10, kTranslucentFill)},
          {Fill(0, 0, 30, kTranslucentFill)}},
         {0, 1, 2, 3}},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.name);
        GR_VectorDrawingObj scratch;
        access.SetDrawing(&scratch);
        std::vector<std::vector<GR_Layer*>> expected;
        std::vector<GR_BoundingBox> boxPerLevel;
        for (std::size_t i = 0; i < c.layers.size(); ++i) {
            GR_Layer& layer = AddShapes(scratch, c.layers[i]);
            const auto level = static_cast<std::size_t>(c.levels[i]);
            if (expected.size() <= level) {
                expected.resize(level + 1);
                boxPerLevel.resize(level + 1);
            }
            expected[level].push_back(&layer);
            boxPerLevel[level].Unite(layer.GetBoundingBox());
        }
        GR_Merge merge(&access);
        merge.ComputeLevels();
        EXPECT_EQ(merge.GetLevels(), expected);

        // The merge makes one layer per level, on top, drawing what the layers of that level
        // drew (strokes crossing within a level may be cut, so their number may change).
        merge.Merge(nullptr);
        EXPECT_TRUE(merge.GetLevels().empty());
        EXPECT_TRUE(merge.GetGraph().GetNodes().empty());
        ASSERT_EQ(scratch.GetLayerCount(), static_cast<int>(expected.size()));
        for (std::size_t level = 0; level < expected.size(); ++level) {
            const GR_BoundingBox box = scratch.GetLayerAt(static_cast<int>(level))->GetBoundingBox();
            const GR_BoundingBox& want = boxPerLevel[level];
            EXPECT_EQ((std::array<double, 4>{box.GetXMin(), box.GetYMin(), box.GetXMax(), box.GetYMax()}),
                      (std::array<double, 4>{want.GetXMin(), want.GetYMin(), want.GetXMax(), want.GetYMax()}))
                << "level " << level;
        }
        access.SetDrawing(nullptr);  // before the scratch drawing goes
    }
    access.SetDrawing(&drawing);
}

TEST_F(MergeTest, EveryStrokeMovesInOneChangeAndTheEmptiedLayersLeave) {
    GR_Layer& line = AddShapes({Outline(0, 0, 10, kRed)}, 3);
    GR_Layer& fill = AddShapes({Fill(5, 5, 10, kOpaqueFill)}, 3);
    GR_Layer& apart = AddShapes({Outline(100, 0, 10, kBlue)}, 3);
    GR_Layer& empty = AddLayer(drawing, 3);
    std::vector<GR_VectorStroke*> levelZero = StrokesOf(line);
    const std::vector<GR_VectorStroke*> fromApart = StrokesOf(apart);
    levelZero.insert(levelZero.end(), fromApart.begin(), fromApart.end());
    const std::vector<GR_VectorStroke*> levelOne = StrokesOf(fill);

    StatusListener listener(access);
    access.AddListener(&listener);
    GR_Merge(&access).Merge(nullptr);
    access.RemoveListener(&listener);

    // The layer that had no stroke stays; the others went with the change that emptied them.
    const std::vector<GR_Layer*> layers = Layers();
    ASSERT_EQ(layers.size(), 3U);
    EXPECT_EQ(layers[0], &empty);
    EXPECT_EQ(StrokesOf(*layers[1]), levelZero);  // layer order, then stroke order
    EXPECT_EQ(StrokesOf(*layers[2]), levelOne);
    for (const GR_VectorStroke* stroke : levelZero) EXPECT_EQ(stroke->GetLayer(), layers[1]);
    EXPECT_EQ(layers[1]->GetAttribute(), 3);
    EXPECT_FALSE(access.IsInChange());

    // One change: both layers are added while the strokes of the lower level still wait, and
    // the old layers leave only after that.
    std::vector<std::size_t> pendingAtInsertion;
    std::size_t removals = 0;
    for (const StatusListener::Report& report : listener.reports) {
        EXPECT_TRUE(report.inChange);
        if (report.change.kind == GR_NodeChange::kInserted) {
            EXPECT_EQ(removals, 0U);
            pendingAtInsertion.push_back(report.pendingStrokes);
        }
        if (report.change.kind == GR_NodeChange::kRemoved) ++removals;
    }
    EXPECT_EQ(pendingAtInsertion, (std::vector<std::size_t>{0, levelZero.size()}));
    EXPECT_EQ(removals, 3U);
}

TEST_F(MergeTest, TheNewLayerCarriesTheSharedAttributeOrZero) {
    struct Case {
        std::int16_t lower;
        std::int16_t upper;
        std::int16_t merged;
    };
    for (const Case& c : {Case{9, 9, 9}, Case{0, 9, 0}, Case{4, 9, 0}}) {
        GR_VectorDrawingObj scratch;
        access.SetDrawing(&scratch);
        (void)AddShapes(scratch, {Outline(0, 0, 10, kRed)}, c.lower);
        (void)AddShapes(scratch, {Outline(50, 0, 10, kRed)}, c.upper);
        GR_Merge(&access).Merge(nullptr);
        ASSERT_EQ(scratch.GetLayerCount(), 1);
        EXPECT_EQ(scratch.GetLayerAt(0)->GetAttribute(), c.merged);
        EXPECT_EQ(scratch.GetLayerAt(0)->GetStrokeCount(), 8);
        access.SetDrawing(nullptr);
    }
    access.SetDrawing(&drawing);
}

TEST_F(MergeTest, ADrawingWithoutStrokesGainsNoLayer) {
    StatusListener listener(access);
    access.AddListener(&listener);
    GR_Merge(&access).Merge(nullptr);
    EXPECT_EQ(drawing.GetLayerCount(), 0);
    EXPECT_TRUE(listener.reports.empty());

    // Layers without strokes stay as they are; the layer made for them goes again.
    GR_Layer& first = AddLayer(drawing);
    GR_Layer& second = AddLayer(drawing);
    GR_Merge(&access).Merge(nullptr);
    EXPECT_EQ(Layers(), (std::vector<GR_Layer*>{&first, &second}));
    access.RemoveListener(&listener);

    // Without an access, or an access without a drawing, nothing happens.
    GR_Merge(nullptr).Merge(nullptr);
    GR_DrawingAccess idle(nullptr);
    GR_Merge(&idle).Merge(nullptr);
}

// Shifts every stroke up by 1000 and draws it blue; refuses (null) the strokes of one layer.
class ShiftingMap : public GR_Merge::StrokeMap {
public:
    GR_ColoredBezierPath2d* Map(GR_ColoredBezierPath2d& path, GR_VectorStroke* stroke) override {
        seen.push_back(stroke);
        if (stroke->GetLayer() == refused) return nullptr;
        path = stroke->MakeColoredPath();
        GR_BezierPath2d shifted;
        const GR_BezierPath2d& original = stroke->GetPath();
        for (int i = 0; i < original.GetPointCount(); ++i) {
            const GR_Point2d p = original.GetPoint(i);
            (void)shifted.AddPoint({p.x, p.y + 1000}, original.IsAnchorPoint(i));
        }
        static_cast<GR_BezierPath2d&>(path) = shifted;
        path.GetLineStyleRef().SetColorId(kBlue);
        return &path;
    }
    std::vector<GR_VectorStroke*> seen;
    const GR_Layer* refused = nullptr;
};

TEST_F(MergeTest, AStrokeMapReplacesEachStrokeAsItMoves) {
    GR_Layer& line = AddShapes({Outline(0, 0, 10, kRed)});
    GR_Layer& fill = AddShapes({Fill(5, 5, 10, kOpaqueFill)});
    GR_Layer& kept = AddShapes({Outline(100, 0, 10, kRed)});
    std::vector<GR_VectorStroke*> originals;
    for (const GR_Layer* layer : {&line, &fill, &kept}) {
        const std::vector<GR_VectorStroke*> strokes = StrokesOf(*layer);
        originals.insert(originals.end(), strokes.begin(), strokes.end());
    }
    const std::vector<GR_VectorStroke*> keptStrokes = StrokesOf(kept);
    ShiftingMap map;
    map.refused = &kept;

    GR_Merge(&access).Merge(&map);

    // Asked once per stroke, level by level.
    EXPECT_EQ(map.seen.size(), originals.size());
    EXPECT_TRUE(std::is_permutation(map.seen.begin(), map.seen.end(), originals.begin()));
    const std::vector<GR_Layer*> layers = Layers();
    ASSERT_EQ(layers.size(), 2U);
    ASSERT_EQ(layers[0]->GetStrokeCount(), 8);
    ASSERT_EQ(layers[1]->GetStrokeCount(), 4);
    for (const GR_Layer* layer : layers) {
        for (GR_VectorStroke* stroke : StrokesOf(*layer)) {
            if (std::count(keptStrokes.begin(), keptStrokes.end(), stroke) != 0) {
                // The strokes the map left alone moved as they were.
                EXPECT_LT(stroke->GetPath().GetFirstPoint().y, 1000.0);
                EXPECT_EQ(stroke->GetLineStyle().GetColorId(), kRed);
                continue;
            }
            EXPECT_EQ(std::count(originals.begin(), originals.end(), stroke), 0);
            EXPECT_GE(stroke->GetPath().GetFirstPoint().y, 1000.0);
            EXPECT_EQ(stroke->GetLineStyle().GetColorId(), kBlue);
        }
    }
    // The fill rides along on the replacement.
    for (GR_VectorStroke* stroke : StrokesOf(*layers[1])) {
        ASSERT_NE(stroke->GetSideColor(0), nullptr);
        EXPECT_EQ(stroke->GetSideColor(0)->GetColorId(), kOpaqueFill);
    }
}

TEST_F(MergeTest, WithoutAPaletteListEveryFillCountsAsOpaque) {
    (void)AddShapes({Fill(0, 0, 10, kOpaqueFill)});
    (void)AddShapes({Fill(5, 5, 10, kTranslucentFill)});
    GR_Merge withColours(&access);
    withColours.ComputeLevels();
    EXPECT_EQ(withColours.GetLevels().size(), 2U);

    (void)graphicOps.SetPaletteList(nullptr, kMergeScene);
    GR_Merge withoutColours(&access);
    withoutColours.ComputeLevels();
    EXPECT_EQ(withoutColours.GetLevels().size(), 1U);
}

TEST(MergeGraph, AnEdgeAddedTwiceKeepsTheLargerWeight) {
    GR_VectorDrawingObj drawing;
    GR_Layer& a = AddLayer(drawing);
    GR_Layer& b = AddLayer(drawing);
    GR_Merge::Graph graph;
    GR_Merge::Graph::Node* upper = graph.AddNode(&b);
    GR_Merge::Graph::Node* lower = graph.AddNode(&a);
    EXPECT_EQ(graph.AddNode(&b), upper);
    EXPECT_EQ(graph.GetNodes().size(), 2U);
    graph.AddEdge(upper, lower, 1);
    graph.AddEdge(upper, lower, 0);
    EXPECT_EQ(upper->outgoing.at(lower), 1);
    EXPECT_EQ(lower->incoming.at(upper), 1);
    graph.Clear();
    EXPECT_EQ(graph.GetNode(&a), nullptr);
    EXPECT_TRUE(graph.GetNodes().empty());
}

}  // namespace
