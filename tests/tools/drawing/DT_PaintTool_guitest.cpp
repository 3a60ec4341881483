// The paint bucket and unpaint tools under the drawing tool manager, on a view with a picking
// canvas: filling and unfilling regions, lines, gap closing, placement drags and their undo.
#include "tests/tools/drawing/PaintToolTestSupport.h"

#include "tools/drawing/DT_BasePaintTool.h"
#include "tools/drawing/DT_PaintTool.h"
#include "tools/drawing/DT_UnpaintTool.h"
#include "tools/framework/DT_DrawingToolOptions.h"

#include "bitmap/BM_PixelMap.h"
#include "color/CM_Texture.h"

#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr std::int32_t kPaintTool = ToInt(DT_ToolId::kPaint);
constexpr std::int32_t kUnpaintTool = ToInt(DT_ToolId::kUnpaint);
const std::vector<UT_Point> kBox = {{40, 40}, {160, 40}, {160, 120}, {40, 120}};
constexpr UT_Point kInside{100, 80};

class PaintToolTest : public PickingToolTest {
protected:
    DT_BasePaintTool& Tool() const { return *dynamic_cast<DT_BasePaintTool*>(manager->GetCurrentTool()); }
    void Choose(std::int32_t tool, const UT_UniqueId& color) {
        manager->SetCurrentTool(tool);
        UsePenColor(color);
    }
};

TEST_F(PaintToolTest, AClickFillsTheClosedRegionOnceAndUnpaintTakesTheFillAway) {
    (void)AddPolygon(kBox);
    Choose(kPaintTool, fillColor);
    ASSERT_NE(dynamic_cast<DT_PaintTool*>(manager->GetCurrentTool()), nullptr);
    EXPECT_EQ(Tool().GetCursorId(kInside), 31);
    History().Clear();
    GR_VectorDrawingObj& drawing = *DrawingAt(0);
    const std::vector<std::uint8_t> empty = BytesOf(drawing);

    Click(kInside);
    EXPECT_EQ(FillAt(kInside), fillColor);
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), Text("IDS_DT_PAINT_TOOL"));
    const std::vector<std::uint8_t> painted = BytesOf(drawing);
    ExpectUndoAndRedoRestore(drawing, empty, painted);

    // The region has that solid colour already: nothing changes, nothing is recorded.
    Click(kInside);
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(BytesOf(drawing), painted);

    // Outside every region nothing happens either.
    Click({10, 10});
    EXPECT_EQ(History().GetUndoCount(), 1U);

    Choose(kUnpaintTool, fillColor);
    ASSERT_NE(dynamic_cast<DT_UnpaintTool*>(manager->GetCurrentTool()), nullptr);
    EXPECT_EQ(Tool().GetCursorId(kInside), 34);
    Click(kInside);
    EXPECT_EQ(FillAt(kInside), UT_UniqueId(-1));
    ASSERT_EQ(History().GetUndoCount(), 2U);
    EXPECT_EQ(History().GetUndoLabel(), Text("IDS_DT_UNPAINT_TOOL"));
    ExpectUndoAndRedoRestore(drawing, painted, BytesOf(drawing));
    Click({10, 10});  // unpaint on empty space
    EXPECT_EQ(History().GetUndoCount(), 2U);
}

TEST_F(PaintToolTest, PaintOnALineRecoloursTheJoinedLineAndUnpaintHidesIt) {
    // Two joined strokes of one style and a third of another style joined to them.
    GR_DrawingAccess& access = VectorContext().GetDrawingAccess();
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    GR_Layer* layer = access.InsertLayerAfter(3, nullptr);
    const GR_LineStyle thick(GR_LineStyle::kThickLine, lineColor, 5.0F);
    const GR_LineStyle other(GR_LineStyle::kThickLine, lineColor, 2.0F);
    for (const auto& [a, b, style] : {std::tuple{UT_Point{20, 100}, UT_Point{100, 100}, thick},
                                      std::tuple{UT_Point{100, 100}, UT_Point{180, 100}, thick},
                                      std::tuple{UT_Point{180, 100}, UT_Point{180, 20}, other}}) {
        GR_ColoredBezierPath2d path;
        path.AppendLine(Model(a), Model(b));
        path.SetLineStyle(style);
        (void)access.CreateStroke(&path, layer);
    }
    access.EndChange();
    ASSERT_EQ(layer->GetStrokeCount(), 3);
    // Every stroke of the layer: whether it belongs to the joined line, and its style.
    const auto expectStyles = [&](UT_UniqueId joinedColor, std::uint8_t joinedKind) {
        for (int i = 0; i < layer->GetStrokeCount(); ++i) {
            const GR_LineStyle style = layer->GetStroke(i)->GetLineStyle();
            const bool joined = style.GetStoredThickness() == 5.0F;
            EXPECT_EQ(style.GetColorId(), joined ? joinedColor : lineColor) << i;
            EXPECT_EQ(style.GetKind(), joined ? joinedKind : GR_LineStyle::kThickLine) << i;
        }
    };
    History().Clear();

    Choose(kPaintTool, fillColor);
    Click({60, 100});
    ASSERT_EQ(History().GetUndoCount(), 1U);
    expectStyles(fillColor, GR_LineStyle::kThickLine);

    Choose(kUnpaintTool, fillColor);
    Click({140, 100});
    ASSERT_EQ(History().GetUndoCount(), 2U);
    // The joined line is invisible now. It bounds no fill, so the drawing's clean-up takes its
    // invisible strokes away; the line of the other style stays as it was.
    int others = 0;
    for (int i = 0; i < layer->GetStrokeCount(); ++i) {
        const GR_LineStyle style = layer->GetStroke(i)->GetLineStyle();
        if (style.GetKind() == 0) continue;
        EXPECT_EQ(style.GetStoredThickness(), 2.0F) << i;
        EXPECT_EQ(style.GetColorId(), lineColor) << i;
        ++others;
    }
    EXPECT_EQ(others, 1);
}

TEST_F(PaintToolTest, GapClosingSizesFollowTheOptionAndCloseOnlyGapsNarrowerThanThem) {
    // The view maps one pixel to one drawing unit; a view 20 times as far out to 20 units.
    VS_Matrix4 far;
    far.SetScale(0.1F / PickingView::kSide, 0.1F / PickingView::kSide, 1.0F);
    GR_GraphicOps zoomedOut = pickingView.ops;
    zoomedOut.SetProjectionMatrix(far);
    struct Case {
        std::int32_t option;
        double length;
        double farLength;
    };
    for (const Case c : {Case{0, 0.0, 0.0}, Case{1, 2.0, 40.0}, Case{2, 4.0, 80.0}, Case{3, 8.0, 100.0}}) {
        SCOPED_TRACE(c.option);
        EXPECT_NEAR(DT_BasePaintTool::GapLengthFor(pickingView.ops, c.option), c.length, 1e-9);
        EXPECT_NEAR(DT_BasePaintTool::GapLengthFor(zoomedOut, c.option), c.farLength, 1e-4);
    }
    EXPECT_EQ(DT_BasePaintTool::kMaxGap, 100.0);

    (void)AddPolygon(kBox, 0.0F, 3.0);  // hairlines: the gap is the distance itself
    Choose(kPaintTool, fillColor);
    CountingCursors cursors;
    History().Clear();
    for (const std::int32_t option : {0, 1, 2}) {
        SCOPED_TRACE(option);
        manager->GetOptions()->SetGapClosing(option);
        cursors.waits = 0;
        Click(kInside);
        EXPECT_EQ(cursors.waits, option != 0 ? 1 : 0);
        EXPECT_EQ(FillAt(kInside) == fillColor, option == 2);
        EXPECT_EQ(History().GetUndoCount(), option == 2 ? 1U : 0U);
    }
    manager->GetOptions()->SetGapClosing(0);
}

// A QTransform of the same mapping, for comparing placements.
QTransform asTransform(const GR_Matrix2d& m) { return {m.GetA(), m.GetB(), m.GetC(), m.GetD(), m.GetTx(), m.GetTy()}; }

void expectSameMapping(const GR_Matrix2d& actual, const QTransform& expected) {
    for (const QPointF p : {QPointF(0, 0), QPointF(1, 0), QPointF(0, 1), QPointF(-1, 0.5)}) {
        const QPointF a = asTransform(actual).map(p);
        const QPointF e = expected.map(p);
        EXPECT_NEAR(a.x(), e.x(), 1e-9) << p.x() << ", " << p.y();
        EXPECT_NEAR(a.y(), e.y(), 1e-9) << p.x() << ", " << p.y();
    }
}

TEST(PaintPlacement, TheColourMatrixCentresAndStretchesEachColourKindAsPlaced) {
    GR_BoundingBox box;
    box.AddPoint({0, 0});
    box.AddPoint({100, 40});
    const UT_UniqueId version = UT_UniqueId::New();
    const CM_Color solid(version, u"s", CM_Color::kSolid, UT_UniqueId::New(), true);
    const CM_Color linear(version, u"l", CM_Color::kLinear, UT_UniqueId::New(), true);
    const CM_Color radial(version, u"r", CM_Color::kRadial, UT_UniqueId::New(), true);
    const CM_Texture tiled(version, u"t", std::make_unique<BM_PixelMap<BM_PixelRgba32>>(32, 16), true);
    const GR_Point2d click{10, 30};

    // Radial clicked at (10, 30): centred on the click, reaching the corner (100, 0).
    const GR_Matrix2d r = DT_BasePaintTool::ComputeColorMatrix(&radial, version, box, click, click);
    const double reach = std::hypot(90.0, 30.0);
    expectSameMapping(r, QTransform().translate(10, 30).rotate(std::atan2(-30.0, 90.0) * 180 / std::numbers::pi)
                             .scale(reach, reach));
    EXPECT_NEAR(r.TransformPoint({1, 0}).x, 100.0, 1e-9);
    EXPECT_NEAR(r.TransformPoint({1, 0}).y, 0.0, 1e-9);

    // A tiled 32 x 16 texture clicked: 320 x 160, centred on the click.
    expectSameMapping(DT_BasePaintTool::ComputeColorMatrix(&tiled, version, box, click, click),
                      QTransform(320, 0, 0, 160, 10 - 160, 30 - 80));

    // A linear drag: the unit axis runs from S to P.
    const GR_Point2d s{20, 10};
    const GR_Point2d p{50, 50};
    const GR_Matrix2d l = DT_BasePaintTool::ComputeColorMatrix(&linear, version, box, s, p);
    expectSameMapping(l, QTransform().translate(20, 10).rotate(std::atan2(40.0, 30.0) * 180 / std::numbers::pi)
                             .scale(50, 50));

    // Solid, and a linear click: the default matrix of the box.
    for (const CM_Color* color : {&solid, &linear}) {
        expectSameMapping(DT_BasePaintTool::ComputeColorMatrix(color, version, box, s, color == &solid ? p : s),
                          QTransform(100, 0, 0, 100, 0, 20));
    }
    // No colour at all: the identity.
    EXPECT_TRUE(DT_BasePaintTool::ComputeColorMatrix(nullptr, version, box, s, p).IsIdentity());
}

TEST_F(PaintToolTest, AShortDragIsAClickAndFromThreePixelsTheDragPlacesTheGradient) {
    (void)AddPolygon(kBox);
    const UT_UniqueId linear = AddColor(CM_Color::kLinear);
    Choose(kPaintTool, linear);
    History().Clear();
    // 2 x 2 pixels: a click, the default placement over the region's box.
    (void)Press(kInside);
    EXPECT_TRUE(Tool().IsPlacing());
    ASSERT_TRUE(DragThrough({{102, 82}}));
    ASSERT_TRUE(Release({102, 82}));
    ASSERT_EQ(History().GetUndoCount(), 1U);
    GR_Contour* region = FilledRegionAt(kInside);
    ASSERT_NE(region, nullptr);
    const GR_BoundingBox box = region->GetBoundingBox();
    EXPECT_EQ(region->GetFillColor()->GetTextureMatrix(), GR_MakeDefaultFillMatrix(box, CM_Color::kLinear));

    // Placing the same gradient again is a new step with a new matrix.
    struct Case {
        UT_Point to;
        std::uint32_t modifiers;
        double degrees;
    };
    const double length = 30.0;
    for (const Case c : {Case{{103, 80}, 0, 0.0},
                         Case{{100 + static_cast<int>(std::lround(length * std::cos(50 * std::numbers::pi / 180))),
                               80 - static_cast<int>(std::lround(length * std::sin(50 * std::numbers::pi / 180)))},
                              kShiftHeld, 45.0},
                         Case{{100 + static_cast<int>(std::lround(length * std::cos(52.5 * std::numbers::pi / 180))),
                               80 - static_cast<int>(std::lround(length * std::sin(52.5 * std::numbers::pi / 180)))},
                              kShiftHeld, 60.0}}) {
        SCOPED_TRACE(c.degrees);
        const std::size_t steps = History().GetUndoCount();
        // Shift in the events only: held on the keyboard it would make unpaint the tool.
        (void)Press(kInside, c.modifiers);
        (void)DragThrough({c.to}, c.modifiers);
        (void)Release(c.to, c.modifiers);
        ASSERT_EQ(History().GetUndoCount(), steps + 1);
        ASSERT_NE(FilledRegionAt(kInside), nullptr);
        const GR_Matrix2d m = FilledRegionAt(kInside)->GetFillColor()->GetTextureMatrix();
        const UT_Point snapped = (c.modifiers & kShiftHeld) != 0 ? CDrawTool::SnapAngle(kInside, c.to) : c.to;
        const GR_Point2d axis = m.TransformVector({1, 0});
        const GR_Point2d expected = Model(snapped) - Model(kInside);
        EXPECT_NEAR(axis.x, expected.x, 1e-6);
        EXPECT_NEAR(axis.y, expected.y, 1e-6);
        EXPECT_NEAR(std::atan2(axis.y, axis.x) * 180 / std::numbers::pi, c.degrees, 1.0);
        EXPECT_NEAR(m.TransformPoint({0, 0}).x, Model(kInside).x, 1e-6);
        EXPECT_NEAR(m.TransformPoint({0, 0}).y, Model(kInside).y, 1e-6);
    }
    manager->Reset();
    EXPECT_FALSE(Tool().IsPlacing());
}

}  // namespace
