/*
 * Exercises the factory through which an importer plug-in builds vector drawings. Line style,
 * points and side colours gather in one current path, strokes go into a layer of the open drawing,
 * and finished drawings wait in the factory until TakeDrawings hands them over. The full order is
 * BeginDrawing, BeginChange, AddLayer, strokes, EndChange, EndDrawing; some tests leave steps out
 * or use handles of an ended drawing and expect null, zero or no effect. The fixture supplies a
 * project with a palette, because colour handles count only when a palette holds them.
 */
#include "import/plugins/IM_DrawingFactoryImpl.h"
#include "import/plugins/IM_FrameworkImpl.h"
#include "import/plugins/IM_MessageHandlerImpl.h"
#include "import/plugins/IM_PaletteManagerImpl.h"

#include "tests/scene/ProjectTestSupport.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"

#include "platform/UT_Progress.h"

#include <gtest/gtest.h>

#include <vector>

namespace im_drawing_factory_test {

// The factory over a framework of its own, whose current project has a palette.
class FactoryTest : public ProjectTest {
protected:
    FactoryTest() {
        // The palette has to exist before PaletteColor takes palette 0, and the framework is
        // handed the project once it is fully set up.
        m_project->CreateDefaultPalette();
        m_project->CreateBaseScene(u"Scene 1");
        SetCurrentAnimationSet(m_project.get());
        m_project->SelectScene(1);
        m_framework.SetCurrentProject(m_project.get());
    }

    // A drawing begun with one layer of tag 101, inside a change; strokes draw thin lines (a
    // stroke drawing nothing between equal colours is cleaned away when the change ends).
    GR_Layer* BeginWithLayer() {
        m_factory.SetStrokeStyle(GR_LineStyle::kThinLine);
        m_factory.BeginDrawing();
        (void)m_factory.BeginChange();
        // The change is still open on return; strokes added afterwards are settled when the test
        // calls EndChange or EndDrawing.
        return m_factory.AddLayer(kTag);
    }
    static std::vector<float> Points(std::initializer_list<float> values) { return values; }

    // A new colour of the project's first palette.
    CM_Color& PaletteColor() {
        CM_Palette& palette = *m_framework.GetPaletteList()->GetPalette(0);
        auto color = std::make_unique<CM_Color>(palette.GetCurrentFlavourVersion(), u"c", CM_Color::kSolid,
                                                UT_UniqueId::New(), true);
        // Taken before the move, which empties the pointer; the palette then owns the colour and
        // the reference stays usable while it does.
        CM_Color& made = *color;
        palette.AppendColor(std::move(color));
        return made;
    }

    static constexpr std::int32_t kTag = 101;
    std::unique_ptr<CAnimationSetObj> m_project = std::make_unique<CAnimationSetObj>();
    // Declaration order matters from here on: the framework takes the addresses of both handlers
    // and the factory that of the framework, so each is built after, and destroyed before, what it
    // points to.
    IM_PaletteManagerImpl m_palettes;
    IM_MessageHandlerImpl m_messages;
    IM_FrameworkImpl m_framework{&m_palettes, &m_messages};
    IM_DrawingFactoryImpl m_factory{nullptr, &m_framework};
};

TEST_F(FactoryTest, ReportsTheStandardField) {
    EXPECT_EQ(m_factory.GetFieldSize(), 2500.0);
    // Equals 1/1024, which a double holds exactly, so an exact comparison works.
    EXPECT_EQ(m_factory.GetUnitScale(), 0.0009765625);
    EXPECT_EQ(m_factory.GetFramework(), &m_framework);
    // With no progress object there is nothing to cancel, so the answer is false.
    EXPECT_FALSE(m_factory.StepProgress());
}

TEST_F(FactoryTest, KnotIndicesNameTheAnchorsOfAStroke) {
    GR_Layer* layer = BeginWithLayer();
    ASSERT_NE(layer, nullptr);
    const std::vector<float> points = Points({0, 0, 10, 20, 30, 20, 40, 0, 50, 10, 60, 0});
    struct Case {
        const char* what;
        std::vector<std::int32_t> knots;
        int pointCount;  // of the stroke; 0 for no stroke
        GR_Point2d first;
    };
    // The gap between neighbouring knots is the degree of the segment. {0, 1, 3} gives a line from
    // point 0 to 1 and a quadratic over 1, 2 and 3: four points, three anchors. {2, 5} starts at
    // point 2, which is (30, 20), and one knot spans no segment.
    const std::vector<Case> cases = {
        {"one cubic segment", {0, 3}, 4, {0, 0}},
        {"the first two points unused", {2, 5}, 4, {30, 20}},
        {"a line and a quadratic", {0, 1, 3}, 4, {0, 0}},
        {"a single knot", {3}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GR_VectorStroke* stroke = m_factory.AddStroke(layer, static_cast<std::int32_t>(c.knots.size()), c.knots.data(),
                                                      points.data());
        if (c.pointCount == 0) {
            EXPECT_EQ(stroke, nullptr);
            continue;
        }
        ASSERT_NE(stroke, nullptr);
        const GR_BezierPath2d& path = stroke->GetPath();
        EXPECT_EQ(path.GetPointCount(), c.pointCount);
        EXPECT_EQ(path.GetAnchorCount(), static_cast<int>(c.knots.size()));
        EXPECT_EQ(path.GetPoint(0), c.first);
    }
    // An index before the first point refuses the whole stroke.
    const std::vector<std::int32_t> negative{-1, 2};
    EXPECT_EQ(m_factory.AddStroke(layer, 2, negative.data(), points.data()), nullptr);
}

TEST_F(FactoryTest, LineStyleOfTheCurrentPath) {
    struct Case {
        float width;
        std::uint8_t kind;
        float thickness;
    };
    // 0.4 becomes a thin line with stored thickness 0, 0.7 is stored as 1, and -2 as 0 while the
    // kind stays 0. A new factory for each width keeps one result out of the next.
    for (const Case& c : {Case{0.4F, GR_LineStyle::kThinLine, 0.0F}, Case{0.7F, 0, 1.0F}, Case{-2.0F, 0, 0.0F}}) {
        SCOPED_TRACE(c.width);
        IM_DrawingFactoryImpl factory(nullptr, &m_framework);
        factory.SetLineWidth(c.width);
        EXPECT_EQ(factory.GetCurrentPath().GetLineStyle().GetKind(), c.kind);
        EXPECT_EQ(factory.GetCurrentPath().GetLineStyle().GetStoredThickness(), c.thickness);
    }
    m_factory.SetStrokeStyle(2);
    // Style 7 is not accepted and leaves the 2 set before it.
    m_factory.SetStrokeStyle(7);
    EXPECT_EQ(m_factory.GetCurrentPath().GetLineStyle().GetKind(), 2);
    CM_Color& pen = PaletteColor();
    m_factory.SetPen(&pen);
    EXPECT_EQ(m_factory.GetCurrentPath().GetLineStyle().GetColorId(), pen.GetId());
    m_factory.SetPen(nullptr);
    EXPECT_EQ(m_factory.GetCurrentPath().GetLineStyle().GetColorId(), GR_Color::NoColorId());
}

TEST_F(FactoryTest, ClosePath) {
    const float a[2] = {0, 0};
    const float b[2] = {10, 0};
    const float c[2] = {10, 10};
    EXPECT_FALSE(m_factory.ClosePath()) << "no points";
    m_factory.AddPoint(a, 1);
    m_factory.AddPoint(b, 0x100);  // only the low byte counts: no anchor
    m_factory.AddPoint(c, 1);
    // The flags 1, 0x100 and 1 make anchors of a and c alone.
    EXPECT_EQ(m_factory.GetCurrentPath().GetAnchorCount(), 2);
    EXPECT_TRUE(m_factory.ClosePath());
    // The path ends at c, away from its start, so closing appends a fourth point. A second call
    // finds the ends joined and answers false.
    EXPECT_EQ(m_factory.GetCurrentPath().GetPointCount(), 4);
    EXPECT_FALSE(m_factory.ClosePath()) << "closed already";
    EXPECT_EQ(m_factory.GetCurrentPath().GetPointCount(), 4);
    m_factory.ClearPath();
    m_factory.AddPoint(a, 0);
    m_factory.AddPoint(b, 0);
    EXPECT_TRUE(m_factory.ClosePath()) << "without anchors nothing is appended";
    EXPECT_EQ(m_factory.GetCurrentPath().GetPointCount(), 2);
}

TEST_F(FactoryTest, SideArgumentsOfTheColourSlots) {
    CM_Color& red = PaletteColor();
    const double matrix[6] = {2, 0, 0, 2, 5, 6};
    m_factory.SetColorValue(5, &red, matrix);  // only 1 picks side 1 here
    // A reference to the factory's live path, so the checks below see each later setter without
    // fetching it again.
    const GR_ColoredBezierPath2d& path = m_factory.GetCurrentPath();
    ASSERT_NE(path.GetSideColor(0), nullptr);
    EXPECT_EQ(path.GetSideColor(0)->GetColorId(), red.GetId());
    EXPECT_TRUE(path.GetSideColor(0)->IsMapped());
    EXPECT_EQ(path.GetSideColor(0)->GetTextureMatrix(), GR_Matrix2d(2, 0, 0, 2, 5, 6));
    EXPECT_EQ(path.GetSideColor(1), nullptr);
    EXPECT_EQ(m_factory.GetColor(5), path.GetSideColor(1)) << "any value but 0 picks side 1 here";
    EXPECT_EQ(m_factory.GetColor(0), path.GetSideColor(0));

    m_factory.SetColorFromPalette(1, &red);
    ASSERT_NE(path.GetSideColor(1), nullptr);
    EXPECT_FALSE(path.GetSideColor(1)->IsMapped());
    // Here 3 lands on side 1, whereas SetColorValue sent 5 to side 0: the setters do not read the
    // side argument alike.
    m_factory.SetColor(3, m_factory.GetEraserColor());
    EXPECT_EQ(path.GetSideColor(1)->GetColorId(), UT_UniqueId(IM_DrawingFactoryImpl::kEraserColorId));
    // A null colour empties the side.
    m_factory.SetColorValue2(0, nullptr, nullptr);
    EXPECT_EQ(path.GetSideColor(0), nullptr);

    EXPECT_EQ(m_factory.MakeColor(nullptr), nullptr);
    GR_Color* mapped = m_factory.MakeMappedColor(&red, matrix);
    ASSERT_NE(mapped, nullptr);
    EXPECT_TRUE(mapped->IsMapped());
    EXPECT_EQ(m_factory.GetDefaultColor()->GetColorId(), UT_UniqueId(IM_DrawingFactoryImpl::kDefaultColorId));
}

TEST_F(FactoryTest, ColourHandlesOutsideThePalettesCountAsNone) {
    CM_Color loose;  // in no palette, as a handle kept from an earlier file's removed palette
    const double matrix[6] = {1, 0, 0, 1, 0, 0};
    // A valid colour is set first, so that the null found afterwards proves the slot was cleared
    // and not merely left untouched. The pen below is tested the same way.
    m_factory.SetColorFromPalette(0, &PaletteColor());
    m_factory.SetColorValue(0, &loose, matrix);
    EXPECT_EQ(m_factory.GetCurrentPath().GetSideColor(0), nullptr);
    m_factory.SetColorFromPalette(1, &loose);
    EXPECT_EQ(m_factory.GetCurrentPath().GetSideColor(1), nullptr);
    m_factory.SetPen(&PaletteColor());
    m_factory.SetPen(&loose);
    EXPECT_EQ(m_factory.GetCurrentPath().GetLineStyle().GetColorId(), GR_Color::NoColorId());
    EXPECT_EQ(m_factory.MakeColor(&loose), nullptr);
    EXPECT_EQ(m_factory.MakeMappedColor(&loose, matrix), nullptr);
}

TEST_F(FactoryTest, OnlyDrawingsWithALayerAreKept) {
    m_factory.BeginDrawing();
    m_factory.EndDrawing();
    EXPECT_EQ(m_factory.GetDrawingCount(), 0U);

    // A layer left without strokes goes with the change that closes.
    (void)BeginWithLayer();
    m_factory.EndChange();
    m_factory.EndDrawing();
    EXPECT_EQ(m_factory.GetDrawingCount(), 0U);

    GR_Layer* layer = BeginWithLayer();
    const std::vector<float> points = Points({0, 0, 100, 0});
    const std::vector<std::int32_t> knots{0, 1};
    ASSERT_NE(m_factory.AddStroke(layer, 2, knots.data(), points.data()), nullptr);
    m_factory.EndDrawing();  // the open change is closed first
    // Ownership moves to the caller, so the factory's count is back at 0 afterwards.
    std::vector<std::unique_ptr<GR_VectorDrawingObj>> drawings = m_factory.TakeDrawings();
    ASSERT_EQ(drawings.size(), 1U);
    ASSERT_EQ(drawings[0]->GetLayerCount(), 1);
    EXPECT_EQ(drawings[0]->GetLayerAt(0)->GetAttribute(), kTag);
    EXPECT_EQ(drawings[0]->GetLayerAt(0)->GetStrokeCount(), 1);
    EXPECT_EQ(m_factory.GetDrawingCount(), 0U);
}

TEST_F(FactoryTest, CallsThatNeedADrawingDoNothingWithoutOne) {
    const std::vector<float> points = Points({0, 0, 100, 0});
    const std::vector<std::int32_t> knots{0, 1};
    EXPECT_EQ(m_factory.AddLayer(kTag), nullptr);
    EXPECT_EQ(m_factory.BeginChange(), 0);
    // Ending a change that BeginChange refused with 0 has no effect either.
    m_factory.EndChange();
    EXPECT_EQ(m_factory.GetLayerCount(), 0);
    EXPECT_EQ(m_factory.GetLayer(0), nullptr);
    EXPECT_TRUE(m_factory.GetDrawingBounds().empty);

    // Layers and strokes of an ended drawing are not reached through the factory any more.
    GR_Layer* layer = BeginWithLayer();
    GR_VectorStroke* stroke = m_factory.AddStroke(layer, 2, knots.data(), points.data());
    m_factory.EndDrawing();
    // The ended drawing still waits in the factory, so its layer is alive; the handles are refused
    // because their drawing is no longer the open one.
    EXPECT_EQ(m_factory.AddStroke(layer, 2, knots.data(), points.data()), nullptr);
    EXPECT_EQ(m_factory.AddCurrentPath(layer), nullptr);
    EXPECT_EQ(m_factory.CopyStroke(layer, stroke), nullptr);
    EXPECT_EQ(m_factory.FirstChild(layer), nullptr);
    EXPECT_EQ(m_factory.NextSibling(layer, stroke), nullptr);
    EXPECT_EQ(m_factory.NextNode(stroke), nullptr);
    EXPECT_EQ(m_factory.GetDrawingCount(), 1U);
}

TEST_F(FactoryTest, WalksAndEditsTheStrokesOfALayer) {
    GR_Layer* layer = BeginWithLayer();
    // Both strokes share these points: knots 0, 1 give (0, 0) to (100, 0) and knots 1, 2 give
    // (100, 0) to (100, 100), hence the upper bounds of 100 in both directions.
    const std::vector<float> points = Points({0, 0, 100, 0, 100, 100});
    const std::vector<std::int32_t> first{0, 1};
    const std::vector<std::int32_t> second{1, 2};
    ASSERT_NE(m_factory.AddStroke(layer, 2, first.data(), points.data()), nullptr);
    ASSERT_NE(m_factory.AddStroke(layer, 2, second.data(), points.data()), nullptr);
    // The change is closed before the walk, and the strokes are fetched again through the layer
    // rather than kept from AddStroke.
    m_factory.EndChange();
    EXPECT_EQ(m_factory.GetLayerCount(), 1);
    EXPECT_EQ(m_factory.GetLayer(0), layer);
    EXPECT_EQ(m_factory.GetLayer(1), nullptr);
    GR_VectorStroke* a = m_factory.FirstChild(layer);
    ASSERT_NE(a, nullptr);
    GR_VectorStroke* b = m_factory.NextSibling(layer, a);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(m_factory.NextNode(a), b);
    EXPECT_EQ(m_factory.NextSibling(layer, b), nullptr);
    EXPECT_EQ(m_factory.NextNode(b), nullptr) << "after the last stroke";

    const SDK_DrawingBounds bounds = m_factory.GetDrawingBounds();
    EXPECT_FALSE(bounds.empty);
    EXPECT_EQ(bounds.xMax, 100.0F);
    EXPECT_EQ(bounds.yMax, 100.0F);

    // Edits outside a change bracket are kept as well.
    m_factory.SetStrokeLineKind(a, GR_LineStyle::kThickLine);
    m_factory.SetStrokeColor(a, 1, m_factory.GetDefaultColor());
    // Loads the stroke back into the current path, points, line style and side colours together,
    // which is how the two edits above are read.
    m_factory.GetStrokePath(a);
    EXPECT_EQ(m_factory.GetCurrentPath().GetPointCount(), 2);
    EXPECT_EQ(m_factory.GetCurrentPath().GetLineStyle().GetKind(), GR_LineStyle::kThickLine);
    ASSERT_NE(m_factory.GetColor(1), nullptr);
    EXPECT_EQ(m_factory.GetColor(1)->GetColorId(), UT_UniqueId(IM_DrawingFactoryImpl::kDefaultColorId));
    m_factory.EndDrawing();
    ASSERT_EQ(m_factory.GetDrawingCount(), 1U);
}

TEST_F(FactoryTest, BeginningOverAnOpenDrawingDiscardsIt) {
    GR_Layer* layer = BeginWithLayer();
    const std::vector<float> points = Points({0, 0, 100, 0});
    const std::vector<std::int32_t> knots{0, 1};
    ASSERT_NE(m_factory.AddStroke(layer, 2, knots.data(), points.data()), nullptr);
    m_factory.BeginDrawing();  // the open drawing and its pending stroke go (the sanitizers see no leak)
    // The new drawing starts without the old one's layers, and having none itself it is dropped by
    // EndDrawing.
    EXPECT_EQ(m_factory.GetLayerCount(), 0);
    m_factory.EndDrawing();
    EXPECT_EQ(m_factory.GetDrawingCount(), 0U);
    // A drawing left open when the factory goes is deleted with it.
    (void)BeginWithLayer();
}

// Reports cancellation at every query and counts the calls that let events be processed.
class CancelledProgress : public UT_Progress {
public:
    void SetRange(int, int, int) override {}
    void Step() override {}
    [[nodiscard]] bool WasCanceled() override { return true; }
    void SetValue(int) override {}
    void ProcessEvents() override { ++events; }
    void SetText(const UT_String&) override {}
    void SetTitle(const UT_String&) override {}
    void Start() override {}
    int events = 0;
};

TEST_F(FactoryTest, StepProgressReportsCancellation) {
    CancelledProgress progress;
    IM_DrawingFactoryImpl factory(&progress, &m_framework);
    // One step processes events once and passes on the cancellation.
    EXPECT_TRUE(factory.StepProgress());
    EXPECT_EQ(progress.events, 1);
}

}  // namespace im_drawing_factory_test
