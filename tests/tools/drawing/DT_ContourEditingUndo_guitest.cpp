// The contour editing tool with the real undo step of drawing edits: an edit is undone and
// redone to the same bytes, strokes sharing a path in two layers are replaced together, and
// the tool follows an undo made behind its back without touching strokes that are gone.
#include "tests/tools/framework/ContourEditingTestSupport.h"

#include "tools/drawing/DT_DrawingTools.h"

#include "platform/UT_LocalizedString.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class ContourUndoTest : public ContourToolTestBase {
protected:
    ContourUndoTest() { DT_InstallDrawingTools(); }
    ~ContourUndoTest() override { DT_UninstallDrawingTools(); }
    void SetUp() override {
        if (!OpenView()) GTEST_SKIP() << "no OpenGL context";
    }
    void TearDown() override { manager.reset(); }

    [[nodiscard]] std::set<std::pair<double, double>> AnchorKeys() {
        std::set<std::pair<double, double>> keys;
        for (const auto& [key, entry] : Tool().GetAnchorTable()) keys.emplace(key.x, key.y);
        return keys;
    }
};

TEST_F(ContourUndoTest, AnUndoByTheMenuWhileAnchorsAreShownReloadsThemFromTheRestoredDrawing) {
    Layer({Polyline({{20, 20}, {80, 20}, {80, 80}})});
    ASSERT_TRUE(Tool().SelectAll());
    Tool().DeselectAllAnchors();
    const std::vector<std::uint8_t> before = BytesOf(Drawing());
    DragTo(80, 20, 100, 40);
    const std::vector<std::uint8_t> after = BytesOf(Drawing());
    ASSERT_NE(after, before);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_DT_CONTOUR_EDITING", "DT_Strings"));
    ASSERT_EQ(AnchorKeys().size(), 3U);

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(BytesOf(Drawing()), before);
    EXPECT_EQ(AnchorKeys(), (std::set<std::pair<double, double>>{{20, 20}, {80, 20}, {80, 80}}));

    // a drag right after the undo works on the restored strokes
    DragTo(80, 80, 90, 90);
    const std::vector<std::uint8_t> moved = BytesOf(Drawing());
    ASSERT_NE(moved, before);
    ExpectUndoAndRedoRestore(Drawing(), before, moved);
    EXPECT_EQ(AnchorKeys().size(), 3U);
}

TEST_F(ContourUndoTest, StrokesSharingAPathInTwoLayersAreReplacedTogether) {
    GR_ColoredBezierPath2d line = Polyline({{20, 50}, {180, 50}});
    GR_Layer* lines = Layer({line});
    GR_ColoredBezierPath2d edge = line;
    edge.SetLineStyle(GR_LineStyle(2, UT_UniqueId(5), 1.0F));
    GR_Layer* edges = Layer({edge});
    std::set<GR_VectorStroke*> sharing;
    lines->GetStroke(0)->GetStrokesSharingPath(sharing);
    ASSERT_EQ(sharing.size(), 2U);
    (void)edges;

    const std::vector<std::uint8_t> before = BytesOf(Drawing());
    Click(100, 50);                 // selects both layers' components
    Click(60, 50, kControl);        // an anchor in every stroke on the path
    std::vector<GR_BezierPath2d> paths = Paths();
    ASSERT_EQ(paths.size(), 2U);
    EXPECT_EQ(paths[0], paths[1]);
    EXPECT_EQ(paths[0].GetSegmentCount(), 2);
    const std::vector<std::uint8_t> inserted = BytesOf(Drawing());

    Press(120, 50);  // a segment of the selected components
    Move(120, 60);
    Move(120, 75);
    Release(120, 75);
    paths = Paths();
    ASSERT_EQ(paths.size(), 2U);
    EXPECT_EQ(paths[0], paths[1]);
    EXPECT_EQ(paths[0].GetSegmentCount(), 2);
    const std::vector<std::uint8_t> bent = BytesOf(Drawing());
    ASSERT_NE(bent, inserted);
    ExpectUndoAndRedoRestore(Drawing(), inserted, bent);
    ASSERT_TRUE(History().Undo());
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(BytesOf(Drawing()), before);
}

}  // namespace
