/*
 * Holds the answers of the vector tool context against those of the drawing tool manager that
 * hands it out. One helper asks both sides the same five questions, and the tests call it again
 * after they move to another cell, suspend the manager or create a drawing. Each test keeps one
 * context reference through these changes, so an answer remembered from an earlier cell would show
 * up as a mismatch.
 */
#include "tests/tools/framework/DrawingToolManagerTestSupport.h"

#include <gtest/gtest.h>

namespace {

using ToolContextQueriesTest = ManagerTest;

// What the vector context answers and what the manager holds must be the same thing.
void expectContextAgreesWithManager(DT_DrawingToolManager& manager, const char* when) {
    DT_ToolContext* context = manager.GetToolContext(DT_DrawingToolManager::kVectorTable);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->GetCurrentDrawingObj(), manager.GetCurrentDrawing()) << when;
    // The cast gives null both when there is no drawing and when the drawing is not a vector
    // drawing, and the context must report null in the same cases.
    EXPECT_EQ(context->GetCurrentVectorDrawing(), dynamic_cast<GR_VectorDrawingObj*>(manager.GetCurrentVectorDrawing()))
        << when;
    EXPECT_EQ(context->GetCurrentCellKey(), DT_DrawingKey::FromSource(manager.GetCurrentDrawingReference())) << when;
    EXPECT_EQ(context->IsManagerSuspended(), manager.IsSuspended()) << when;
    EXPECT_EQ(context->IsDrawingLocked(), manager.IsDrawingLocked()) << when;
}

TEST_F(ToolContextQueriesTest, TheQueriesFollowTheManagerAcrossACellChangeAndPlayback) {
    KeyboardManager& m = Make();
    expectContextAgreesWithManager(m, "at the first drawing");
    DT_ToolContext& context = *m.GetToolContext(DT_DrawingToolManager::kVectorTable);
    const AS_DopeSheetDrawingObj* first = context.GetCurrentDrawingObj();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(context.GetCurrentVectorDrawing(), DrawingAt(0));
    EXPECT_EQ(context.GetCurrentCellKey(), (DT_DrawingKey{Scene().GetNumber(), vectorId, first->GetId()}));

    GoTo(vectorId, 3);
    expectContextAgreesWithManager(m, "after moving to the second drawing");
    EXPECT_NE(context.GetCurrentDrawingObj(), first);
    EXPECT_EQ(context.GetCurrentVectorDrawing(), DrawingAt(3));

    m.Suspend();  // playback
    expectContextAgreesWithManager(m, "during playback");
    EXPECT_TRUE(context.IsManagerSuspended());
    m.Resume();
    EXPECT_FALSE(context.IsManagerSuspended());

    // This level has no drawings, so the pointer must fall to null and the key to its none value
    // instead of keeping those of the cell just left.
    GoTo(soundId, 0);
    expectContextAgreesWithManager(m, "on a level without drawings");
    EXPECT_EQ(context.GetCurrentDrawingObj(), nullptr);
    EXPECT_TRUE(context.GetCurrentCellKey().IsNone());
}

TEST_F(ToolContextQueriesTest, GetOrCreateDrawingMakesTheDrawingOfAnEmptyCellOnce) {
    KeyboardManager& m = Make();
    DT_ToolContext& context = *m.GetToolContext(DT_DrawingToolManager::kVectorTable);
    bool existed = false;
    EXPECT_EQ(context.GetOrCreateDrawing(existed), DrawingAt(0));
    EXPECT_TRUE(existed);

    GoTo(vectorId, 7);  // past the exposures: an empty cell
    expectContextAgreesWithManager(m, "on an empty cell");
    EXPECT_EQ(context.GetCurrentDrawingObj(), nullptr);
    // existed is an out flag: false here because the call creates the drawing, true on the repeat
    // below, which must return the same pointer and make no second drawing.
    GR_DrawingObj* made = context.GetOrCreateDrawing(existed);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(existed);
    expectContextAgreesWithManager(m, "after the drawing was made");
    EXPECT_EQ(context.GetCurrentVectorDrawing(), made);
    EXPECT_EQ(context.GetOrCreateDrawing(existed), made);
    EXPECT_TRUE(existed);
}

}  // namespace
