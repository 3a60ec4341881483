/*
 * Checks where repeated pastes of the same copied content land. Copy puts a copy source and a zero
 * offset for the current cell into the tool context; Paste then asks DT_ComputePasteOffset for a
 * displacement, and that call also advances the offset stored for the open drawing. The order of
 * OpenDrawing, Copy and Paste therefore decides the expected numbers. The last two tests leave the
 * context aside and pass a local offset to DT_PastePlacement and DT_AdvancePasteOffset.
 */
#include "tools/framework/DT_PastePlacement.h"
#include "tools/framework/DT_ToolContext.h"

#include "canvas/VS_Matrix4.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/render/GR_GraphicOps.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A 512 by 256 pixel view at one pixel per drawing unit: the drawing's origin at the view's
// centre, drawing y up, screen y down.
GR_GraphicOps unitView() {
    GR_GraphicOps ops;
    ops.SetViewport(0, 0, 512, 256);
    VS_Matrix4 projection = VS_Matrix4::MakeIdentity();
    // Clip space is 2 wide, so x = 10 becomes 10 * 2 / 512 and lands 10 pixels right of centre
    // 256, at 266. Both factors are powers of two and exact in float, which lets expectPoint
    // compare to 1e-9.
    projection.Scale(2.0f / 512, 2.0f / 256, 1.0f);
    ops.SetProjectionMatrix(projection);
    return ops;
}

// One copied line from (0, 0) to (20, 10): its anchor is (10, 5), on screen (266, 123).
DT_LayerCopyMap copiedLine() {
    DT_LayerCopyMap content;
    auto path = std::make_unique<GR_ColoredBezierPath2d>();
    path->AppendLine({0, 0}, {20, 10});
    content[UT_NodePath{0, 0}].paths.push_back(std::move(path));
    return content;
}

void expectPoint(GR_Point2d actual, GR_Point2d expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

class PastePlacementTest : public ::testing::Test {
protected:
    // A drawing has to be current before Copy runs, because Copy stores its offset under the
    // context's current cell key.
    PastePlacementTest() { OpenDrawing(kFirst); }

    void OpenDrawing(const DT_SourceReference& source) { context.SetCurrentDrawing(nullptr, source); }
    // What the select tool's copy does.
    void Copy(const UT_UniqueId& id) {
        // Old records go first, then the copying cell gets a zero record. That record makes the
        // first paste in the same drawing step to (5, -5), while a drawing without a record takes
        // the content in place.
        context.ClearPasteOffsets();
        context.SetCopySource(id);
        context.SetPasteOffset(context.GetCurrentCellKey(), DT_PasteOffset{});
    }
    GR_Point2d Paste(const UT_UniqueId& id) { return DT_ComputePasteOffset(context, ops, kView, content, id); }

    static constexpr DT_SourceReference kFirst{1, 4, 7};
    static constexpr DT_SourceReference kSecond{1, 4, 8};
    static constexpr UT_IntRect kView{{0, 0}, {511, 255}};
    DT_VectorToolContext context{nullptr, nullptr, nullptr};
    GR_GraphicOps ops = unitView();
    DT_LayerCopyMap content = copiedLine();
};

TEST_F(PastePlacementTest, RepeatedPastesStepFiveScreenPixelsRightAndDown) {
    const UT_UniqueId id(3, 9);
    Copy(id);
    expectPoint(Paste(id), {5, -5});
    expectPoint(Paste(id), {10, -10});
    DT_PasteOffset stored;
    ASSERT_TRUE(context.FindPasteOffset(DT_DrawingKey::FromSource(kFirst), stored));
    EXPECT_EQ(stored, (DT_PasteOffset{0, 0, 10, -10}));

    // the same content in another drawing lands in place first, then steps on
    OpenDrawing(kSecond);
    expectPoint(Paste(id), {0, 0});
    expectPoint(Paste(id), {5, -5});
    OpenDrawing(kFirst);
    // The two pastes in the second drawing left this record at (10, -10), so the next step gives
    // (15, -15).
    expectPoint(Paste(id), {15, -15});
}

TEST_F(PastePlacementTest, ContentCopiedElsewhereLandsInPlaceAndClearsEveryRecord) {
    const UT_UniqueId id(3, 9);
    Copy(id);
    expectPoint(Paste(id), {5, -5});
    OpenDrawing(kSecond);
    expectPoint(Paste(id), {0, 0});

    const UT_UniqueId foreign(4, 1);
    // An id that differs from the stored copy source drops the records of both drawings, becomes
    // the source and leaves a zero record for the open drawing.
    expectPoint(Paste(foreign), {0, 0});
    EXPECT_EQ(context.GetCopySource(), foreign);
    DT_PasteOffset stored;
    EXPECT_FALSE(context.FindPasteOffset(DT_DrawingKey::FromSource(kFirst), stored));
    ASSERT_TRUE(context.FindPasteOffset(DT_DrawingKey::FromSource(kSecond), stored));
    EXPECT_EQ(stored, DT_PasteOffset{});
    // the foreign content is the copy source now
    expectPoint(Paste(foreign), {5, -5});
}

TEST_F(PastePlacementTest, FallbacksShiftTheBaseThenDoubleTheStepThenCentre) {
    const GR_Point2d anchor{0, 0};  // on screen (256, 128)
    struct Case {
        const char* name;
        UT_IntRect view;
        DT_PasteOffset before;
        bool centred;
        DT_PasteOffset after;
        GR_Point2d displacement;
    };
    // The third row traces the first fallback: step (20, -20) would grow to (25, -25), on screen
    // (281, 153), outside (280, 150). The base moves to (15, 0) and the step restarts at (5, -5),
    // giving (20, -5), on screen (276, 133). In the last row the view's centre is (50, 25), so the
    // displacement is (50 - 256, 128 - 25).
    const std::vector<Case> cases = {
        {"next step fits", {{250, 100}, {280, 150}}, {0, 0, 5, -5}, false, {0, 0, 10, -10}, {10, -10}},
        {"right and bottom bounds are inside", {{250, 100}, {261, 133}}, {}, false, {0, 0, 5, -5}, {5, -5}},
        {"base moves 15 pixels right, step restarts", {{250, 100}, {280, 150}}, {0, 0, 20, -20}, false,
         {15, 0, 5, -5}, {20, -5}},
        {"base back to zero with a double step", {{250, 100}, {280, 150}}, {15, 0, 10, -10}, false,
         {0, 0, 10, -10}, {10, -10}},
        {"centred, record kept", {{0, 0}, {101, 51}}, {15, 0, 10, -10}, true, {15, 0, 10, -10}, {-206, 103}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DT_PasteOffset offset = c.before;
        // No row expects (99, 99), so a displacement left unwritten fails the check.
        GR_Point2d displacement{99, 99};
        EXPECT_EQ(DT_PastePlacement(ops, anchor, c.view, offset, displacement), c.centred);
        EXPECT_EQ(offset, c.after);
        expectPoint(displacement, c.displacement);
    }
}

TEST_F(PastePlacementTest, AdvancingAddsOneScreenStepAndGivesBasePlusStep) {
    DT_PasteOffset offset{2, 3, 0, 0};
    expectPoint(DT_AdvancePasteOffset(ops, offset), {7, -2});
    EXPECT_EQ(offset, (DT_PasteOffset{2, 3, 5, -5}));
}

}  // namespace
