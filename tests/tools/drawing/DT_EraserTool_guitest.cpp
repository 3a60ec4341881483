// The eraser under the drawing tool manager: its feedback colour, the regions a stroke lays
// into the drawing with their undo step, its own pen, and the brush mode that changes nothing.
#include "tests/tools/drawing/PaintToolTestSupport.h"

#include "tools/drawing/DT_BrushSelectionTool.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_PenStyleManager.h"
#include "platform/PR_Preferences.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int32_t kEraserTool = ToInt(DT_ToolId::kEraser);
constexpr std::int32_t kBrushSelectionTool = ToInt(DT_ToolId::kBrushSelection);
constexpr std::int32_t kBrushTool = ToInt(DT_ToolId::kBrush);

class EraserTest : public PickingToolTest {
protected:
    EraserTest() : savedUseScene(PR_Preferences::Instance().GetUseSceneBGColor()),
                   savedViewColor(PR_Preferences::Instance().GetUIColor(PR_Preferences::UIColor::DrawingViewBG)) {}
    ~EraserTest() override {
        PR_Preferences::Instance().SetUseSceneBGColor(savedUseScene);
        PR_Preferences::Instance().SetUIColor(PR_Preferences::UIColor::DrawingViewBG, savedViewColor);
    }
    [[nodiscard]] DT_BrushSelectionTool& Eraser() const {
        return *dynamic_cast<DT_BrushSelectionTool*>(manager->GetCurrentTool());
    }
    // A layer of the code with one line between the screen points.
    GR_Layer* LayerWithLine(std::int16_t code, UT_Point a, UT_Point b) {
        GR_DrawingAccess& access = VectorContext().GetDrawingAccess();
        GR_ColoredBezierPath2d path;
        path.AppendLine(Model(a), Model(b));
        path.SetLineStyle(GR_LineStyle(4, UT_UniqueId(5), 1.0F));
        access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
        GR_Layer* layer = access.InsertLayerAfter(code, nullptr);
        (void)access.CreateStroke(&path, layer);
        access.EndChange();
        return layer;
    }
    // A press, a drag through ten points on the way, a release.
    void Stroke(UT_Point from, UT_Point to) {
        (void)Press(from);
        std::vector<UT_Point> points;
        for (int k = 1; k <= 10; ++k)
            points.push_back({from.x + (to.x - from.x) * k / 10, from.y + (to.y - from.y) * k / 10});
        (void)DragThrough(points);
        (void)Release(to);
    }
    static bool HoldsEraserColor(const GR_Layer& layer) {
        for (int i = 0; i < layer.GetStrokeCount(); ++i)
            for (const int side : {0, 1})
                if (const GR_Color* color = layer.GetStroke(i)->GetSideColor(side);
                    color != nullptr && color->GetColorId() == UT_UniqueId(GR_DrawingAccess::kEraserColorId))
                    return true;
        return false;
    }

    bool savedUseScene;
    CM_ColorRGBA savedViewColor;
};

TEST_F(EraserTest, TheLiveStrokeShowsTheBackgroundTheDrawingViewShows) {
    Use(kEraserTool);
    EXPECT_EQ(Eraser().GetMode(), DT_BrushSelectionTool::kEraserMode);
    EXPECT_EQ(Eraser().GetCursorId({0, 0}), 46);
    Scene().SetBackgroundColor(0xff204060U);  // red 0x60, green 0x40, blue 0x20
    PR_Preferences& preferences = PR_Preferences::Instance();
    preferences.SetUIColor(PR_Preferences::UIColor::DrawingViewBG, CM_ColorRGBA(255, 0, 0, 0));
    struct Case {
        bool useScene;
        CM_ColorRGBA expected;
    };
    for (const Case c : {Case{true, {255, 0, 0, 255}}, Case{false, {0x60, 0x40, 0x20, 0xff}}}) {
        SCOPED_TRACE(c.useScene);
        preferences.SetUseSceneBGColor(c.useScene);
        ASSERT_TRUE(Press({20, 20}));
        const CM_ColorRGBA shown = Eraser().GetFeedbackColor();
        EXPECT_EQ(shown.r, c.expected.r);
        EXPECT_EQ(shown.g, c.expected.g);
        EXPECT_EQ(shown.b, c.expected.b);
        EXPECT_EQ(shown.a, c.expected.a);
        manager->Reset();
    }
}

TEST_F(EraserTest, AStrokeErasesWhatItCrossesInTheLayersItReachesInOneStep) {
    Use(kEraserTool);
    SetPen(3, 6);
    GR_Layer* first = LayerWithLine(4, {20, 30}, {80, 30});
    GR_Layer* far = LayerWithLine(3, {150, 170}, {190, 170});
    GR_Layer* second = LayerWithLine(2, {50, 10}, {50, 60});
    GR_VectorDrawingObj& drawing = *DrawingAt(0);
    ASSERT_EQ(drawing.GetLayerCount(), 3);
    History().Clear();
    const std::vector<std::uint8_t> before = BytesOf(drawing);

    Stroke({30, 25}, {70, 35});

    // The outlines went into a new top layer and into the two layers they reach; the drawing's
    // settling then unpainted the regions they bound and took the lines under them away, so the
    // outlines left again with the new layer. The far layer is as it was.
    ASSERT_EQ(drawing.GetLayerCount(), 3);
    for (GR_Layer* layer : {first, second, far}) EXPECT_FALSE(HoldsEraserColor(*layer));
    EXPECT_EQ(first->GetStrokeCount(), 2);
    EXPECT_EQ(second->GetStrokeCount(), 2);
    EXPECT_EQ(far->GetStrokeCount(), 1);
    const GR_Point2d crossing = Model({50, 30});
    for (GR_Layer* layer : {first, second})
        for (int i = 0; i < layer->GetStrokeCount(); ++i)
            EXPECT_GT(layer->GetStroke(i)->GetPath().GetBoundingBox().DistanceTo(crossing), 2.0);
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), Text("IDS_DT_ERASER_TOOL"));
    ExpectUndoAndRedoRestore(drawing, before, BytesOf(drawing));
    // The pen keeps its own colour: only the outlines carry the eraser's.
    EXPECT_NE(Eraser().GetPenStyle().GetLineColorId(), UT_UniqueId(GR_DrawingAccess::kEraserColorId));

    // In an empty cell there is nothing to erase: nothing is made or recorded.
    GoTo(vectorId, 5);
    Stroke({30, 25}, {70, 35});
    EXPECT_EQ(DrawingAt(5), nullptr);
    EXPECT_EQ(History().GetUndoCount(), 1U);
}

TEST_F(EraserTest, TheEraserPenIsCurrentWhileTheEraserIsAndTheBrushPenAfterwards) {
    GR_PenStyleManager& pens = GR_PenStyleManager::Instance();
    pens.Initialize();
    KeyboardManager& m = Use(kBrushTool);
    EXPECT_TRUE(pens.IsFirstPenCurrent());
    m.SetCurrentTool(kEraserTool);
    EXPECT_FALSE(pens.IsFirstPenCurrent());
    EXPECT_EQ(GR_PenStyleManager::GetCurrentPenStyle(), &pens.GetSecondPen());
    m.SetCurrentTool(kBrushTool);
    EXPECT_TRUE(pens.IsFirstPenCurrent());
    m.SetCurrentTool(kEraserTool);
    manager->Reset();
    EXPECT_TRUE(pens.IsFirstPenCurrent());

    // The brush mode never switches pens.
    m.SetCurrentTool(kBrushSelectionTool);
    EXPECT_TRUE(pens.IsFirstPenCurrent());
}

TEST_F(EraserTest, TheBrushModeDrawsTheStrokeAndChangesNothing) {
    Use(kBrushSelectionTool);
    ASSERT_EQ(Eraser().GetMode(), DT_BrushSelectionTool::kFeedbackMode);
    EXPECT_EQ(Eraser().GetCursorId({0, 0}), 47);
    (void)LayerWithLine(4, {20, 30}, {80, 30});
    History().Clear();
    GR_VectorDrawingObj& drawing = *DrawingAt(0);
    const std::vector<std::uint8_t> before = BytesOf(drawing);
    Stroke({30, 25}, {70, 35});
    EXPECT_NE(Eraser().GetStroke(), nullptr);
    EXPECT_EQ(BytesOf(drawing), before);
    EXPECT_EQ(History().GetUndoCount(), 0U);
}

}  // namespace
