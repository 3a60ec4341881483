// The stroke tool and the cutting line under the drawing tool manager: the invisible stroke
// in its own layer, the message about hidden strokes, the cutting line across layers, and
// gestures too short to make a curve.
#include "tests/tools/drawing/CutterToolTestSupport.h"

#include "tools/drawing/DT_StrokeTool.h"
#include "tools/framework/DT_DrawingToolOptions.h"
#include "tests/support/TestFolder.h"

#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_Registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <tuple>

namespace {

constexpr std::int32_t kStrokeTool = ToInt(DT_ToolId::kStroke);
constexpr std::int32_t kCuttingLineTool = ToInt(DT_ToolId::kCutter);

// Counts the messages with a check box and how many layers the drawing had when each came.
class LayerCountingHandler : public UT_MessageHandler {
public:
    // Takes a callback rather than a number, because the count has to be read at the moment a
    // message comes, not when the handler is built.
    explicit LayerCountingHandler(std::function<int()> layers) : m_layers(std::move(layers)) {}
    int ShowMessage(UT_MessageKind /*kind*/, const UT_String& /*title*/, const UT_String& /*text*/,
                    const UT_String& /*first*/, const UT_String& /*second*/, const UT_String& /*third*/) override {
        return 0;
    }
    // Leaves the box unchecked and answers 0. The count is read before returning, so it shows the
    // drawing as it was while the tool waited for the answer.
    int ShowMessageWithCheckBox(UT_MessageKind /*kind*/, const UT_String& /*text*/, bool& checked) override {
        ++shown;
        layersWhenShown = m_layers();
        checked = false;
        return 0;
    }
    int shown = 0;
    // No drawing has -1 layers, so the comparison with a real count fails if the message never
    // came.
    int layersWhenShown = -1;

private:
    std::function<int()> m_layers;
};

// Gives the tests a settings store in a folder of their own. The folder is set before the base
// SetUp() and put back after the base TearDown(), so both run with that store in place.
class StrokeToolTest : public RegionToolTest {
protected:
    void SetUp() override {
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, m_folder.Path() / "settings");
        UT_ResetDisabledMessages();  // the notice of hidden strokes comes once a run: this one
        RegionToolTest::SetUp();
    }
    void TearDown() override {
        RegionToolTest::TearDown();
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    }
    TestFolder m_folder;
};

TEST_F(StrokeToolTest, EachModeIsMadeByItsIdAndAction) {
    // Mode and cursor differ together: the stroke tool is mode 0 with cursor 18, the cutting line
    // mode 1 with cursor 17, both from the one class DT_StrokeTool.
    for (const auto& [id, mode, cursor] : {std::tuple{kStrokeTool, 0, 18}, std::tuple{kCuttingLineTool, 1, 17}}) {
        Use(id);
        auto* tool = dynamic_cast<DT_StrokeTool*>(manager->GetCurrentTool());
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->GetMode(), mode);
        EXPECT_EQ(tool->GetCursorId({0, 0}), cursor);
        EXPECT_TRUE(tool->Supports(0));
        EXPECT_FALSE(tool->Supports(CDrawTool::kDeletes));
    }
    manager->OnCutterTool();
    EXPECT_EQ(manager->GetCurrentToolId(), kCuttingLineTool);
    manager->OnStrokeTool();
    EXPECT_EQ(manager->GetCurrentToolId(), kStrokeTool);
}

TEST_F(StrokeToolTest, AStrokeIsTheOnlyOpenInvisibleStrokeOfANewLayerThenTheMessageComes) {
    Use(kStrokeTool);
    (void)AddSquare({150, 150}, {200, 200});
    GR_VectorDrawingObj& drawing = *DrawingAt(0);
    LayerCountingHandler handler([&drawing] { return drawing.GetLayerCount(); });
    UT_MessageHandlerScope scope(&handler);
    // The hidden pass comes first and expects one message; the pass with strokes shown expects
    // none. The second pass starts with the layer of the first still there, hence the count and
    // bytes taken anew inside the loop.
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        manager->GetOptions()->SetShowStrokes(shown);
        handler.shown = 0;
        History().Clear();
        const int layers = drawing.GetLayerCount();
        const std::vector<std::uint8_t> before = BytesOf(drawing);
        // The gesture comes back to a point next to its start.
        DragAlong({{40, 40}, {100, 40}, {100, 100}, {40, 100}, {40, 43}});
        ASSERT_EQ(drawing.GetLayerCount(), layers + 1);
        GR_Layer* top = drawing.GetLayerAt(drawing.GetLayerCount() - 1);
        EXPECT_EQ(top->GetAttribute(), DT_StrokeTool::kStrokeLayerCode);
        ASSERT_EQ(top->GetStrokeCount(), 1);
        const GR_VectorStroke& stroke = *top->GetStroke(0);
        EXPECT_EQ(stroke.GetLineStyle().GetKind(), DT_StrokeTool::kInvisibleLineKind);
        // The gesture starts at (40, 40) and ends at (40, 43); a gap of 3 must stay open and not
        // be joined into a closed curve.
        EXPECT_NE(stroke.GetPath().GetFirstPoint(), stroke.GetPath().GetLastPoint());
        ASSERT_EQ(History().GetUndoCount(), 1U);
        EXPECT_EQ(History().GetUndoLabel(), Text("IDS_DT_STROKE_TOOL"));
        EXPECT_EQ(handler.shown, shown ? 0 : 1);
        if (!shown) {
            // The new layer was already counted when the message came, so the stroke is in the
            // drawing before the user is told.
            EXPECT_EQ(handler.layersWhenShown, layers + 1);
        }
        ExpectUndoAndRedoRestore(drawing, before, BytesOf(drawing));
        EXPECT_FALSE(dynamic_cast<DT_StrokeTool&>(*manager->GetCurrentTool()).IsRecording());
    }
}

TEST_F(StrokeToolTest, AGestureTooShortForACurveChangesNothing) {
    manager->GetOptions()->SetShowStrokes(true);
    for (const std::int32_t id : {kStrokeTool, kCuttingLineTool}) {
        Use(id);
        (void)AddSquare({40, 40}, {100, 100});
        // Cleared after the square is added, so the count of 0 speaks for the press and release
        // alone.
        History().Clear();
        const std::vector<std::uint8_t> before = BytesOf(*DrawingAt(0));
        (void)Press({60, 60});
        (void)Release({60, 60});
        EXPECT_EQ(BytesOf(*DrawingAt(0)), before);
        EXPECT_EQ(History().GetUndoCount(), 0U);
    }
}

TEST_F(StrokeToolTest, OnAnEmptyCellTheStrokeCreatesTheDrawingButTheCuttingLineDoesNot) {
    manager->GetOptions()->SetShowStrokes(true);
    GoTo(vectorId, 5);
    Use(kCuttingLineTool);
    DragAlong({{40, 40}, {100, 100}});
    EXPECT_EQ(DrawingAt(5), nullptr);
    EXPECT_EQ(History().GetUndoCount(), 0U);
    Use(kStrokeTool);
    DragAlong({{40, 40}, {100, 100}});
    ASSERT_NE(DrawingAt(5), nullptr);
    EXPECT_EQ(DrawingAt(5)->GetLayerCount(), 1);
    // The step goes by the label of the drawing's creation, not by the stroke tool's.
    EXPECT_EQ(History().GetUndoLabel(), Text("IDS_DT_CREATE_DRAWING"));
}

TEST_F(StrokeToolTest, ACuttingLineDividesTheRegionsOfTheLayersItReaches) {
    Use(kCuttingLineTool);
    GR_Layer* first = AddSquare({40, 40}, {100, 100});
    Fill(first, {70, 70}, fillColor);
    GR_Layer* second = AddSquare({120, 40}, {180, 100});
    Fill(second, {150, 70}, fillColor);
    // Lies at y 200 to 260, well off the line dragged at y 70 to 72, so it must come out with its
    // stroke count unchanged.
    GR_Layer* far = AddSquare({40, 200}, {100, 260});
    Fill(far, {70, 230}, fillColor);
    GR_VectorDrawingObj& drawing = *DrawingAt(0);
    History().Clear();
    const std::vector<std::uint8_t> before = BytesOf(drawing);
    const int farStrokes = far->GetStrokeCount();

    // A listener sees the new top layer of code 0 come in with the line.
    GR_DrawingAccess::GR_ChangeListener listener;
    // Registered for the drag alone, and taken off again before the undo and redo below make
    // changes of their own; the listener is a local object passed by address.
    VectorContext().GetDrawingAccess().AddListener(&listener);
    DragAlong({{20, 70}, {200, 72}});
    VectorContext().GetDrawingAccess().RemoveListener(&listener);

    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), Text("IDS_DT_CUTTER_TOOL"));
    // A set of paths, so several insertions reported for the same place count as one.
    std::set<UT_NodePath> inserted;
    for (const GR_NodeChange& change : listener.GetChanges())
        if (change.kind == GR_NodeChange::kInserted) inserted.insert(change.firstPath);
    EXPECT_EQ(inserted.size(), 1U);
    // Each reached square is cut in two by a copy of the line, of the cutting kind.
    for (GR_Layer* layer : {first, second}) {
        int cutting = 0;
        for (int i = 0; i < layer->GetStrokeCount(); ++i)
            if (layer->GetStroke(i)->GetLineStyle().GetKind() == DT_StrokeTool::kCuttingLineKind) ++cutting;
        EXPECT_GE(cutting, 1);
        // The line crosses the first square from about (40, 70.2) to (100, 70.9), so its one
        // filled region becomes two, and both must keep a fill. The outer contour is left out of
        // the count.
        int filled = 0;
        for (const GR_Contour* contour : layer->GetContours())
            if (!contour->IsOuterContour() && contour->GetFillColor() != nullptr) ++filled;
        EXPECT_EQ(filled, 2);
    }
    EXPECT_EQ(far->GetStrokeCount(), farStrokes);
    ExpectUndoAndRedoRestore(drawing, before, BytesOf(drawing));
}

}  // namespace
