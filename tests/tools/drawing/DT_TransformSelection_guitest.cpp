/*
 * Checks what DT_TransformSelection() and the manager's flip and rotate commands do to selected
 * strokes and texts. The fixture installs the tools, makes a manager and offers it to the undo
 * steps; helpers then build layers and texts, and a test selects some, runs the operation and
 * reads back geometry, layer order, selection or history. Strokes are transformed into new layers,
 * and their sources are deleted or kept; texts are changed in place. A pointer to a source layer
 * can therefore be out of date after an operation that deletes its sources.
 */
#include "tests/render/views/ViewTestSupport.h"
#include "tests/tools/framework/DrawingToolManagerTestSupport.h"

#include "tools/drawing/DT_DrawingTools.h"
#include "tools/drawing/DT_TransformSelection.h"
#include "tools/framework/DT_Selection.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/text/GR_TextLayer.h"
#include "platform/UT_LocalizedString.h"

#include <QPointF>
#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

using Segment = std::pair<GR_Point2d, GR_Point2d>;

class TransformSelectionTest : public ManagerTest {
protected:
    // The order matters: the tools are installed before Make(), services can take the manager's
    // address only once it exists, and the history is cleared last so the tests count from 0. The
    // members services and scope are already built when this body runs.
    TransformSelectionTest() {
        DT_InstallDrawingTools();
        Make();
        services.toolManager = manager.get();  // undo steps restore its selection
        History().Clear();
    }
    ~TransformSelectionTest() override { DT_UninstallDrawingTools(); }

    [[nodiscard]] DT_VectorToolContext& Context() const {
        return *dynamic_cast<DT_VectorToolContext*>(manager->GetToolContext(DT_DrawingToolManager::kVectorTable));
    }
    [[nodiscard]] DT_DrawingSelection& Selection() const { return manager->GetSelection().GetDrawingSelection(); }
    [[nodiscard]] GR_VectorDrawingObj& Drawing() const { return *DrawingAt(0); }

    static GR_ColoredBezierPath2d LinePath(const Segment& segment) {
        GR_ColoredBezierPath2d path;
        path.AppendLine(segment.first, segment.second);
        // The 4 is the line kind that Visible() lets through, so strokes made here show up in its
        // result.
        path.SetLineStyle(GR_LineStyle(4, UT_UniqueId(5), 1.0F));
        return path;
    }
    // A new top layer, or a new layer in a new top-level group, holding the lines.
    GR_Layer* AddLayer(const std::vector<Segment>& lines, bool grouped = false) {
        // Goes through the access without an undo recording and so adds no step: a test can build
        // its layers and still expect a count of 1 after one operation.
        GR_DrawingAccess& access = Context().GetDrawingAccess();
        access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
        GR_Layer* layer = nullptr;
        if (grouped) {
            // Index one past the last child of the root, or 0 when there is no root yet. With one
            // layer present top is 1: the group goes to {0, 1} and its layer to {0, 1, 0}.
            const auto top = static_cast<unsigned>(Drawing().GetLayerRoot() != nullptr ? Drawing().GetLayerRoot()->GetChildCount() : 0);
            EXPECT_NE(access.InsertGroup(UT_NodePath{0, top}), nullptr);
            GR_LayerNode* node = access.InsertLayer(0, UT_NodePath{0, top, 0});
            layer = node != nullptr ? node->GetLayer() : nullptr;
        } else {
            layer = access.InsertLayerAfter(0, nullptr);
        }
        for (const Segment& line : lines) {
            const GR_ColoredBezierPath2d path = LinePath(line);
            (void)access.CreateStroke(&path, layer);
        }
        access.EndChange();
        return layer;
    }
    GR_TextLayer* AddText() {
        auto textLayer = std::make_unique<GR_TextLayer>();
        GR_TextLayer* text = textLayer.get();
        std::unique_ptr<UT_Node> node = std::make_unique<GR_TextNode>(std::move(textLayer));
        EXPECT_TRUE(Drawing().InsertTextNode(UT_NodePath{0, 0}, node));
        return text;
    }
    // The end points of the layer's visible strokes.
    static std::vector<Segment> Visible(const GR_Layer& layer) {
        std::vector<Segment> lines;
        for (int i = 0; i < layer.GetStrokeCount(); ++i) {
            const GR_VectorStroke* stroke = layer.GetStroke(i);
            // Strokes of another kind are passed over, so a size of 1 means one visible stroke,
            // not one stroke in the layer.
            if (stroke->GetLineStyle().GetKind() != 4) continue;
            const GR_BezierPath2d& path = stroke->GetPath();
            lines.emplace_back(path.GetPoint(0), path.GetPoint(path.GetPointCount() - 1));
        }
        return lines;
    }
    [[nodiscard]] std::set<GR_Layer*> SelectedLayers() const {
        std::set<GR_Layer*> layers;
        for (const auto& [layer, entry] : Selection().GetLayerSelections()) layers.insert(layer);
        return layers;
    }
    static void ExpectNear(GR_Point2d actual, QPointF expected, double tolerance) {
        EXPECT_NEAR(actual.x, expected.x(), tolerance);
        EXPECT_NEAR(actual.y, expected.y(), tolerance);
    }
    // The lines' end points, mapped when a transform is given, rounded to 1/1024 and sorted.
    static std::multiset<std::pair<double, double>> EndPoints(const std::vector<Segment>& lines,
                                                              const QTransform* transform = nullptr) {
        // Sorting makes the order of strokes and their direction irrelevant, and the multiset
        // keeps an end point shared by two lines twice. Rounding takes up the small errors of a
        // turn: 10.0001 * 1024 is 10240.1, which rounds to 10240 and gives 10 again, while 7.25
        // stays exact.
        std::multiset<std::pair<double, double>> points;
        for (const Segment& line : lines) {
            for (const GR_Point2d point : {line.first, line.second}) {
                const QPointF mapped = transform != nullptr ? transform->map(QPointF(point.x, point.y))
                                                            : QPointF(point.x, point.y);
                points.insert({std::round(mapped.x() * 1024) / 1024, std::round(mapped.y() * 1024) / 1024});
            }
        }
        return points;
    }
    static UT_String ToolText(const char* key) { return UT_GetLocalizedString(key, "DT_Strings"); }

    FakeCommandServices services;
    // Declared after services, so it is built after it and destroyed before it; the address it is
    // given stays valid throughout.
    ServicesScope scope{&services};
};

TEST_F(TransformSelectionTest, PartOfALayerMovesIntoANewLayerDirectlyAboveIt) {
    GR_Layer* below = AddLayer({{{0, 0}, {10, 0}}});
    GR_Layer* a = AddLayer({{{0, 20}, {10, 20}}, {{0, 40}, {10, 40}}});
    (void)AddLayer({{{0, 60}, {10, 60}}});
    Selection().SelectStrokes({a->GetStroke(0)});
    // Copied by value, because the operation deletes the stroke these points come from.
    const std::vector<Segment> picked = {{a->GetStroke(0)->GetPath().GetPoint(0), a->GetStroke(0)->GetPath().GetPoint(1)}};
    const std::vector<std::uint8_t> before = BytesOf(Drawing());

    // The flag before the label tells whether the sources are deleted; true takes the stroke out
    // of a, and a itself stays because its second stroke remains.
    DT_TransformSelection(Context(), Selection(), GR_Matrix2d::Translation({100, 0}), true, u"Shift");

    ASSERT_EQ(Drawing().GetLayerCount(), 4);
    EXPECT_EQ(Drawing().GetLayerAt(0), below);
    EXPECT_EQ(Drawing().GetLayerAt(1), a);
    GR_Layer* copy = Drawing().GetLayerAt(2);
    ASSERT_EQ(Visible(*copy).size(), 1U);
    EXPECT_EQ(Visible(*copy)[0].first.x, picked[0].first.x + 100);
    ASSERT_EQ(Visible(*a).size(), 1U) << "the selected stroke of the source is deleted";
    EXPECT_EQ(Visible(*a)[0].first.y, 40);
    EXPECT_EQ(SelectedLayers(), std::set<GR_Layer*>{copy});
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), UT_String(u"Shift"));
    ExpectUndoAndRedoRestore(Drawing(), before, BytesOf(Drawing()));
}

TEST_F(TransformSelectionTest, ALayerInsideAGroupGetsItsCopyInTheSameGroupAndTheGroupIsSelected) {
    (void)AddLayer({{{0, 0}, {10, 0}}});
    GR_Layer* inner = AddLayer({{{0, 20}, {10, 20}}}, true);
    ASSERT_NE(inner, nullptr);
    UT_Node* group = inner->GetNode()->GetParent();
    ASSERT_NE(group, Drawing().GetLayerRoot());
    Selection().SelectStrokes({inner->GetStroke(0)});

    // kept sources: the copy lands right after its source inside the group
    DT_TransformSelection(Context(), Selection(), GR_Matrix2d::Scaling(2, 2), false, u"Grow");
    ASSERT_EQ(group->GetChildCount(), 2);
    EXPECT_EQ(group->GetChild(0), inner->GetNode());
    auto* copyNode = dynamic_cast<GR_LayerNode*>(group->GetChild(1));
    ASSERT_NE(copyNode, nullptr);
    // Doubling about the origin takes (0, 20)-(10, 20) to (0, 40)-(20, 40).
    EXPECT_EQ(Visible(*copyNode->GetLayer()), (std::vector<Segment>{{{0, 40}, {20, 40}}}));
    // One stroke was selected, yet both layers of the group are selected afterwards; the next call
    // therefore transforms the source and the copy together.
    EXPECT_EQ(SelectedLayers(), (std::set<GR_Layer*>{inner, copyNode->GetLayer()})) << "the whole group";

    // deleted sources leave the group holding the copies alone
    DT_TransformSelection(Context(), Selection(), GR_Matrix2d::Translation({5, 0}), true, u"Shift");
    ASSERT_EQ(Drawing().GetLayerRoot()->GetChildCount(), 2);
    UT_Node* after = Drawing().GetLayerRoot()->GetChild(1);
    ASSERT_EQ(after->GetChildCount(), 2);
    std::set<GR_Layer*> inGroup;
    for (int i = 0; i < after->GetChildCount(); ++i)
        inGroup.insert(dynamic_cast<GR_LayerNode*>(after->GetChild(i))->GetLayer());
    EXPECT_EQ(SelectedLayers(), inGroup);
    // The former source comes first, moved from x 0..10 to 5..15, so the order within the group is
    // kept.
    EXPECT_EQ(Visible(*dynamic_cast<GR_LayerNode*>(after->GetChild(0))->GetLayer()),
              (std::vector<Segment>{{{5, 20}, {15, 20}}}));
}

TEST_F(TransformSelectionTest, TextsAloneMoveInPlaceOneStepEachAndRenewTheVersion) {
    GR_TextLayer* first = AddText();
    GR_TextLayer* second = AddText();
    ASSERT_TRUE(Selection().SelectTextLayer(*first));
    ASSERT_TRUE(Selection().SelectTextLayer(*second));
    const GR_VersionId version = Drawing().GetVersionId();
    const GR_Matrix2d move = GR_Matrix2d::Translation({7, -3});

    // For texts the flag and the label make no difference here: both texts stay in the drawing and
    // selected, and the step is called Move Text.
    DT_TransformSelection(Context(), Selection(), move, true, u"Nudge");

    for (GR_TextLayer* text : {first, second}) {
        EXPECT_EQ(text->GetPlacement().GetTx(), 7);
        EXPECT_EQ(text->GetPlacement().GetTy(), -3);
    }
    EXPECT_NE(Drawing().GetVersionId(), version);
    EXPECT_EQ(Drawing().GetLayerCount(), 0);
    EXPECT_EQ(Selection().GetTextLayers(), (std::vector<GR_TextLayer*>{first, second}));
    // Two texts give two steps, so two undos are needed to bring both placements back.
    ASSERT_EQ(History().GetUndoCount(), 2U);
    EXPECT_EQ(History().GetUndoLabel(), UT_String(u"Move Text"));
    ASSERT_TRUE(History().Undo());
    ASSERT_TRUE(History().Undo());
    auto* restored = dynamic_cast<GR_TextNode*>(Drawing().GetTextNodeAtPath(UT_NodePath{0, 0}));
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->GetTextLayer()->GetPlacement().IsIdentity());
}

TEST_F(TransformSelectionTest, KeepingTheSourcesAddsSelectedCopies) {
    GR_Layer* a = AddLayer({{{0, 0}, {10, 0}}});
    Selection().SelectWholeLayer(*a);
    const std::vector<std::uint8_t> before = BytesOf(Drawing());

    DT_TransformSelection(Context(), Selection(), GR_Matrix2d::Translation({0, 50}), false, u"Copy");

    ASSERT_EQ(Drawing().GetLayerCount(), 2);
    EXPECT_EQ(Visible(*a), (std::vector<Segment>{{{0, 0}, {10, 0}}}));
    GR_Layer* copy = Drawing().GetLayerAt(1);
    EXPECT_EQ(Visible(*copy), (std::vector<Segment>{{{0, 50}, {10, 50}}}));
    EXPECT_EQ(SelectedLayers(), std::set<GR_Layer*>{copy});
    ExpectUndoAndRedoRestore(Drawing(), before, BytesOf(Drawing()));
}

TEST_F(TransformSelectionTest, ALockedDrawingIsLeftAloneWithNoStep) {
    GR_Layer* a = AddLayer({{{0, 0}, {10, 0}}});
    GR_TextLayer* text = AddText();
    Selection().SelectWholeLayer(*a);
    ASSERT_TRUE(Selection().SelectTextLayer(*text));
    // Locked after building and selecting, so the selection is not empty and the lock alone stops
    // the operations.
    manager->GetCurrentDrawing()->SetLocked(true);
    const std::vector<std::uint8_t> before = BytesOf(Drawing());
    const GR_VersionId version = Drawing().GetVersionId();

    DT_TransformSelection(Context(), Selection(), GR_Matrix2d::Translation({0, 50}), true, u"Move");
    manager->OnFlipHorizontal();  // through the context's operation as well

    EXPECT_EQ(BytesOf(Drawing()), before);
    EXPECT_EQ(Drawing().GetVersionId(), version);
    EXPECT_TRUE(text->GetPlacement().IsIdentity());
    EXPECT_EQ(History().GetUndoCount(), 0U);
    EXPECT_EQ(SelectedLayers(), std::set<GR_Layer*>{a});
}

TEST_F(TransformSelectionTest, AHorizontalFlipMapsTheLeftEdgeOntoTheRightEdge) {
    GR_Layer* a = AddLayer({{{10, 20}, {50, 40}}});
    Selection().SelectWholeLayer(*a);
    const GR_Point2d centre = Selection().GetBoundingBox().GetCenter();
    // Qt applies the last call first: move the centre to the origin, mirror x, move back. The box
    // runs from (10, 20) to (50, 40), so the centre is (30, 30) and x becomes 60 - x; (10, 20)
    // lands on (50, 20).
    const QTransform flip = QTransform::fromTranslate(centre.x, centre.y).scale(-1, 1).translate(-centre.x, -centre.y);
    const std::vector<std::uint8_t> before = BytesOf(Drawing());

    manager->OnFlipHorizontal();

    ASSERT_EQ(Drawing().GetLayerCount(), 1) << "the emptied source leaves";
    const std::vector<Segment> lines = Visible(*Drawing().GetLayerAt(0));
    ASSERT_EQ(lines.size(), 1U);
    ExpectNear(lines[0].first, flip.map(QPointF(10, 20)), 1e-9);
    ExpectNear(lines[0].second, flip.map(QPointF(50, 40)), 1e-9);
    EXPECT_EQ(lines[0].first.x, 50);
    EXPECT_EQ(History().GetUndoLabel(), ToolText("IDS_DT_FLIP_HORIZONTAL"));
    EXPECT_EQ(SelectedLayers(), std::set<GR_Layer*>{Drawing().GetLayerAt(0)});
    const std::vector<std::uint8_t> after = BytesOf(Drawing());
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(BytesOf(Drawing()), before);
    // This works because services hands the manager to the undo steps; the layer is back and the
    // selection covers it again.
    ASSERT_EQ(Selection().GetLayerSelections().size(), 1U) << "undo gives the selection back";
    EXPECT_EQ(Selection().GetBoundingBox(), GR_BoundingBox(10, 20, 50, 40));
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(BytesOf(Drawing()), after);
}

TEST_F(TransformSelectionTest, AQuarterTurnEachWayGivesTheGeometryBack) {
    GR_Layer* a = AddLayer({{{10, 20}, {50, 40}}, {{3.5, 7.25}, {30, 1}}});
    Selection().SelectWholeLayer(*a);
    const std::vector<Segment> original = Visible(*a);
    // The box spans x 3.5 to 50 and y 1 to 40, which puts the centre at (26.75, 20.5). The turn
    // takes an offset (dx, dy) to (-dy, dx), so (10, 20) with offset (-16.75, -0.5) lands on
    // (27.25, 3.75).
    const GR_Point2d centre = Selection().GetBoundingBox().GetCenter();
    const QTransform quarter = QTransform::fromTranslate(centre.x, centre.y)
                                   .rotateRadians(1.5707963267948966)
                                   .translate(-centre.x, -centre.y);

    manager->OnRotate90CounterClockwise();
    ASSERT_EQ(Drawing().GetLayerCount(), 1);
    EXPECT_EQ(EndPoints(Visible(*Drawing().GetLayerAt(0))), EndPoints(original, &quarter));
    // A quarter turn about the centre of the box leaves that centre where it is, so the second
    // turn uses the same point and cancels the first.
    manager->OnRotate90Clockwise();
    ASSERT_EQ(Drawing().GetLayerCount(), 1);
    EXPECT_EQ(EndPoints(Visible(*Drawing().GetLayerAt(0))), EndPoints(original));
    EXPECT_EQ(History().GetUndoLabel(), ToolText("IDS_DT_ROT_90_CW"));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(History().GetUndoLabel(), ToolText("IDS_DT_ROT_90_CCW"));
    ASSERT_TRUE(History().Undo());
    // Compared without rounding: undo must give back the very coordinates, where turning back by
    // calculation may differ in the last digits.
    EXPECT_EQ(Visible(*Drawing().GetLayerAt(0)), original);
}

TEST_F(TransformSelectionTest, ATexturedFillTurnedHalfWayCarriesItsMappingTurnedWithIt) {
    const UT_SharePtr<GR_Color> texture = GR_Color::CreateMapped(UT_UniqueId(7), GR_Matrix2d::Translation({1, 2}));
    GR_DrawingAccess& access = Context().GetDrawingAccess();
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    GR_Layer* square = access.InsertLayerAfter(0, nullptr);
    const std::vector<GR_Point2d> corners{{0, 0}, {20, 0}, {20, 10}, {0, 10}};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // The remainder closes the square: the last edge, i = 3, runs from (0, 10) back to corner
        // 0.
        GR_ColoredBezierPath2d path = LinePath({corners[i], corners[(i + 1) % corners.size()]});
        // The edges run the same way round, so side 0 faces the same way on all four and the
        // square gets one fill.
        path.GetSideColorRef(0) = texture;
        (void)access.CreateStroke(&path, square);
    }
    access.EndChange();
    Selection().SelectWholeLayer(*square);
    ASSERT_TRUE(Selection().HasContours());

    manager->OnRotate180();

    ASSERT_EQ(Drawing().GetLayerCount(), 1);
    GR_Layer* turned = Drawing().GetLayerAt(0);
    const GR_Contour* region = turned->FindContourAt({10, 5});
    ASSERT_NE(region, nullptr);
    const UT_SharePtr<GR_Color> fill = region->GetFillColor();
    ASSERT_TRUE(fill);
    EXPECT_TRUE(fill->IsMapped());
    // the mapping (1, 2) followed by the half turn about the centre (10, 5)
    const GR_Point2d origin = fill->GetTextureMatrix().TransformPoint({0, 0});
    // The texture origin goes to (1, 2) by its own mapping, then to (20 - 1, 10 - 2) = (19, 8) by
    // the turn. The reverse order would give (21, 12).
    EXPECT_NEAR(origin.x, 19, 1e-9);
    EXPECT_NEAR(origin.y, 8, 1e-9);
    EXPECT_NEAR(fill->GetTextureMatrix().GetA(), -1, 1e-9);
    EXPECT_NEAR(fill->GetTextureMatrix().GetD(), -1, 1e-9);
}

}  // namespace
