// The close-gap tool under the drawing tool manager: a table of small drawings and the
// connectors a drag across them adds, the undo step, the message about hidden strokes, and a
// region closed by it that the paint bucket then fills.
#include "tests/tools/drawing/PaintToolTestSupport.h"

#include "tools/drawing/DT_CloseGapTool.h"
#include "tools/framework/DT_DrawingToolOptions.h"
#include "tests/support/TestFolder.h"

#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_Registry.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr std::int32_t kCloseGapTool = ToInt(DT_ToolId::kCloseGap);
constexpr std::int32_t kPaintBucket = ToInt(DT_ToolId::kPaint);
constexpr char16_t kHiddenKey[] = u"IDS_DT_ADDED_STROKE_NOT_VISIBLE_WITHOUT_SHOW_STROKE";

// Counts the messages with a check box and ticks the box when asked to.
class TickingHandler : public UT_MessageHandler {
public:
    int ShowMessage(UT_MessageKind /*kind*/, const UT_String& /*title*/, const UT_String& /*text*/,
                    const UT_String& /*first*/, const UT_String& /*second*/, const UT_String& /*third*/) override {
        return 0;
    }
    int ShowMessageWithCheckBox(UT_MessageKind kind, const UT_String& /*text*/, bool& checked) override {
        ++shown;
        lastKind = kind;
        checked = tickBox;
        return 0;
    }
    int shown = 0;
    UT_MessageKind lastKind = UT_MessageKind::Critical;
    bool tickBox = false;
};

class CloseGapToolTest : public PickingToolTest {
protected:
    void SetUp() override {
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, m_folder.Path() / "settings");
        PickingToolTest::SetUp();
        if (IsSkipped()) return;
        Use(kCloseGapTool);
        manager->GetOptions()->SetShowStrokes(true);
    }
    void TearDown() override {
        PickingToolTest::TearDown();
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    }

    // One stroke through the screen points, in a new top layer, unrecorded.
    GR_VectorStroke* AddStroke(const std::vector<UT_Point>& points) {
        GR_DrawingAccess& access = VectorContext().GetDrawingAccess();
        GR_ColoredBezierPath2d path;
        for (const UT_Point& p : points) (void)path.AddPoint(Model(p), true);
        path.SetLineStyle(GR_LineStyle(GR_LineStyle::kThickLine, lineColor, 1.0F));
        access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
        GR_Layer* layer = access.InsertLayerAfter(4, nullptr);
        GR_VectorStroke* stroke = access.CreateStroke(&path, layer);
        access.EndChange();
        return stroke;
    }
    // Press at the first point, a drag through every 3 pixels of the polyline, release.
    void DragAlong(const std::vector<UT_Point>& corners) {
        std::vector<UT_Point> points;
        for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
            const UT_Point a = corners[i];
            const UT_Point b = corners[i + 1];
            const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) / 3 + 1;
            for (int k = 1; k <= steps; ++k)
                points.push_back({a.x + (b.x - a.x) * k / steps, a.y + (b.y - a.y) * k / steps});
        }
        (void)Press(corners.front());
        (void)DragThrough(points);
        (void)Release(corners.back());
    }
    // The layer of connectors (code 8) on top; null when the top layer is another.
    [[nodiscard]] GR_Layer* ConnectorLayer() const {
        GR_VectorDrawingObj& drawing = *DrawingAt(0);
        if (drawing.GetLayerCount() == 0) return nullptr;
        GR_Layer* top = drawing.GetLayerAt(drawing.GetLayerCount() - 1);
        return top->GetAttribute() == DT_CloseGapTool::kGapLayerCode ? top : nullptr;
    }
    static bool HasAnchorAt(const GR_BezierPath2d& path, GR_Point2d point) {
        for (int k = 0; k < path.GetAnchorCount(); ++k) {
            const GR_Point2d a = path.GetPoint(static_cast<int>(path.GetAnchorIndex(k)));
            if (std::abs(a.x - point.x) <= 2 * kStoredStep && std::abs(a.y - point.y) <= 2 * kStoredStep) return true;
        }
        return false;
    }
    // Every stroke outside the connector layer.
    [[nodiscard]] std::vector<GR_VectorStroke*> DrawnStrokes() const {
        std::vector<GR_VectorStroke*> strokes;
        GR_VectorDrawingObj& drawing = *DrawingAt(0);
        for (int i = 0; i < drawing.GetLayerCount(); ++i) {
            GR_Layer* layer = drawing.GetLayerAt(i);
            if (layer->GetAttribute() == DT_CloseGapTool::kGapLayerCode) continue;
            for (int s = 0; s < layer->GetStrokeCount(); ++s) strokes.push_back(layer->GetStroke(s));
        }
        return strokes;
    }

    TestFolder m_folder;
};

TEST_F(CloseGapToolTest, GesturesOverSmallDrawingsAddTheseConnectors) {
    struct Case {
        const char* name;
        std::vector<std::vector<UT_Point>> strokes;
        std::vector<UT_Point> drag;
        int connectors;
    };
    const std::vector<Case> cases = {
        {"from stroke A across a gap to stroke B", {{{40, 40}, {100, 40}}, {{110, 0}, {110, 100}}},
         {{50, 42}, {116, 42}}, 1},
        {"a C-shaped stroke, tip to tip", {{{40, 100}, {40, 40}, {100, 40}, {100, 100}}}, {{40, 102}, {100, 102}}, 1},
        {"across the closing point of a closed stroke",
         {{{40, 40}, {100, 40}, {100, 100}, {40, 100}, {40, 40}}},
         {{42, 80}, {42, 42}, {80, 42}},
         0},
        {"three strokes", {{{40, 0}, {40, 100}}, {{70, 0}, {70, 100}}, {{100, 0}, {100, 100}}}, {{30, 50}, {110, 50}},
         2},
        {"more than 20 px from every stroke", {{{40, 40}, {100, 40}}}, {{40, 70}, {100, 70}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VectorContext().GetDrawingAccess().RemoveAllStrokes();
        for (const auto& points : c.strokes) (void)AddStroke(points);
        History().Clear();
        GR_VectorDrawingObj& drawing = *DrawingAt(0);
        const int layers = drawing.GetLayerCount();
        const std::vector<std::uint8_t> before = BytesOf(drawing);
        DragAlong(c.drag);
        EXPECT_FALSE(dynamic_cast<DT_CloseGapTool&>(*manager->GetCurrentTool()).IsRecording());
        if (c.connectors == 0) {
            EXPECT_EQ(BytesOf(drawing), before);
            EXPECT_EQ(History().GetUndoCount(), 0U);
            continue;
        }
        ASSERT_EQ(drawing.GetLayerCount(), layers + 1);
        GR_Layer* layer = ConnectorLayer();
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(layer->GetStrokeCount(), c.connectors);
        const std::vector<GR_VectorStroke*> strokes = DrawnStrokes();
        for (int i = 0; i < layer->GetStrokeCount(); ++i) {
            const GR_VectorStroke& connector = *layer->GetStroke(i);
            EXPECT_EQ(connector.GetLineStyle().GetKind(), DT_CloseGapTool::kGapLineKind);
            EXPECT_EQ(connector.GetPath().GetPointCount(), 2);
            EXPECT_EQ(connector.GetSideColor(0), nullptr);
            // Both ends are anchors of the strokes the connector joins.
            for (const GR_Point2d end : {connector.GetPath().GetFirstPoint(), connector.GetPath().GetLastPoint()}) {
                bool anchored = false;
                for (GR_VectorStroke* stroke : strokes) anchored = anchored || HasAnchorAt(stroke->GetPath(), end);
                EXPECT_TRUE(anchored);
            }
        }
        ASSERT_EQ(History().GetUndoCount(), 1U);
        EXPECT_EQ(History().GetUndoLabel(), Text("IDS_DT_CLOSE_GAP_TOOL"));
        ExpectUndoAndRedoRestore(drawing, before, BytesOf(drawing));
    }
}

TEST_F(CloseGapToolTest, AHitOnAWholeNumberParameterInsertsNoAnchor) {
    (void)AddStroke({{40, 100}, {40, 40}, {100, 40}, {100, 100}});
    DragAlong({{40, 102}, {100, 102}});
    ASSERT_NE(ConnectorLayer(), nullptr);
    const std::vector<GR_VectorStroke*> strokes = DrawnStrokes();
    ASSERT_EQ(strokes.size(), 1U);
    EXPECT_EQ(strokes[0]->GetPath().GetAnchorCount(), 4);  // the connector ends at the two tips
}

TEST_F(CloseGapToolTest, TheToolShowsItsCursorAndTakesPartInNoEditCommand) {
    CDrawTool& tool = *manager->GetCurrentTool();
    EXPECT_EQ(tool.GetCursorId({10, 10}), DT_CloseGapTool::kCloseGapCursor);
    EXPECT_TRUE(tool.Supports(0));
    for (std::uint32_t bit = 1; bit <= 32; bit <<= 1) EXPECT_FALSE(tool.Supports(bit));
    EXPECT_FALSE(tool.WorksOnLockedDrawing());
    // A release without a press changes nothing.
    (void)Release({10, 10});
    EXPECT_EQ(History().GetUndoCount(), 0U);
}

TEST_F(CloseGapToolTest, HiddenStrokesBringANoticeOncePerRunUntilItsBoxIsTicked) {
    TickingHandler handler;
    const UT_MessageHandlerScope scope(&handler);
    UT_ResetDisabledMessages();
    manager->GetOptions()->SetShowStrokes(false);
    (void)AddStroke({{40, 40}, {100, 40}});
    (void)AddStroke({{110, 0}, {110, 100}});
    DragAlong({{50, 42}, {116, 42}});
    EXPECT_EQ(handler.shown, 1);
    EXPECT_EQ(handler.lastKind, UT_MessageKind::Information);
    ASSERT_NE(ConnectorLayer(), nullptr);
    // The next gaps closed in the same run are not told again.
    DragAlong({{50, 38}, {116, 38}});
    DragAlong({{50, 36}, {116, 36}});
    EXPECT_EQ(handler.shown, 1);

    // Once every message is shown again, the notice comes once more and its box silences it.
    UT_ResetDisabledMessages();
    handler.tickBox = true;
    DragAlong({{50, 44}, {116, 44}});
    EXPECT_EQ(handler.shown, 2);
    EXPECT_FALSE(UT_IsMessageEnabled(kHiddenKey));

    // With strokes shown nothing is said.
    UT_ResetDisabledMessages();
    manager->GetOptions()->SetShowStrokes(true);
    DragAlong({{50, 41}, {116, 41}});
    EXPECT_EQ(handler.shown, 2);
    UT_ResetDisabledMessages();
}

TEST_F(CloseGapToolTest, ARegionClosedByTheToolIsThenFilledByThePaintBucket) {
    const std::vector<UT_Point> box = {{40, 40}, {160, 40}, {160, 120}, {40, 120}};
    (void)AddPolygon(box, 1.0F, 25.0);  // the top edge starts 25 px after its corner
    constexpr UT_Point kInside{100, 80};
    Use(kPaintBucket);
    UsePenColor(fillColor);
    Click(kInside);
    EXPECT_NE(FillAt(kInside), fillColor);

    Use(kCloseGapTool);
    DragAlong({{42, 60}, {42, 42}, {75, 42}});
    ASSERT_NE(ConnectorLayer(), nullptr);
    Use(kPaintBucket);
    UsePenColor(fillColor);
    Click(kInside);
    EXPECT_EQ(FillAt(kInside), fillColor);
}

}  // namespace
