/*
 * Checks how the vector tool context turns drawing edits into undo steps and keeps its accesses on
 * the current cell's drawing. A test first calls Make(), since the context is fetched through the
 * manager. Edit() then changes the drawing through the context's own access, either between
 * BeginUndoRecording() and EndUndoRecording() or after GetOrCreateDrawing(), and the history shows
 * which step came of it. GoTo() moves to another cell, after which the context must answer for the
 * drawing found there.
 */
#include "tests/tools/framework/DrawingToolManagerTestSupport.h"

#include "tools/drawing/DT_DrawingTools.h"

#include "platform/UT_LocalizedString.h"

#include <gtest/gtest.h>

namespace {

class ToolContextTest : public ManagerTest {
protected:
    // The tools are installed before a test calls Make(), so the manager is made with them in
    // place.
    ToolContextTest() { DT_InstallDrawingTools(); }
    ~ToolContextTest() override { DT_UninstallDrawingTools(); }

    [[nodiscard]] DT_VectorToolContext& Context() const {
        return *dynamic_cast<DT_VectorToolContext*>(manager->GetToolContext(DT_DrawingToolManager::kVectorTable));
    }
    // A top-level layer with one line, added through the context's access in one change.
    void Edit() {
        GR_DrawingAccess& access = Context().GetDrawingAccess();
        GR_ColoredBezierPath2d path;
        path.AppendLine({0, 0}, {30, 20});
        path.SetLineStyle(GR_LineStyle(4, UT_UniqueId(5), 1.0F));
        access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
        (void)access.CreateStroke(&path, access.InsertLayerAfter(0, nullptr));
        access.EndChange();
    }
};

TEST_F(ToolContextTest, AnEditBetweenBeginAndEndIsOneStepUnderTheToolsLabel) {
    Make();
    bool existed = false;
    ASSERT_EQ(Context().GetOrCreateDrawing(existed), DrawingAt(0));
    EXPECT_TRUE(existed);
    const std::vector<std::uint8_t> before = BytesOf(*DrawingAt(0));

    // A recording with no edit inside must leave no step.
    Context().BeginUndoRecording(u"Nothing");
    Context().EndUndoRecording();
    EXPECT_EQ(History().GetUndoCount(), 0U);

    Context().BeginUndoRecording(u"Two layers");
    Edit();
    Edit();
    Context().EndUndoRecording();
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), u"Two layers");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(BytesOf(*DrawingAt(0)), before);
}

TEST_F(ToolContextTest, OnAnEmptyCellTheCreationIsTheStepAndItsUndoRemovesTheDrawing) {
    Make();
    GoTo(vectorId, 5);
    EXPECT_EQ(Context().GetCurrentCellKey(), (DT_DrawingKey{-1, -1, -1}));
    EXPECT_EQ(Context().GetCurrentDrawing(), nullptr);
    // Starts as the opposite of the expected answer, so the call has to write it.
    bool existed = true;
    GR_DrawingObj* made = Context().GetOrCreateDrawing(existed);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(existed);
    EXPECT_EQ(made, DrawingAt(5));
    EXPECT_EQ(Context().GetCurrentDrawing(), made);  // asked of the manager, not pushed
    const DT_DrawingKey key = Context().GetCurrentCellKey();
    EXPECT_EQ(key.scene, Scene().GetNumber());
    EXPECT_EQ(key.level, vectorId);
    EXPECT_EQ(key.drawing, Vector().GetDrawingIdAtFrame(5));
    Edit();  // the commit of a tool that made the drawing records nothing of its own
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_DT_CREATE_DRAWING", "DT_Strings"));
    // One undo takes back the creation together with the stroke that Edit() added; the cell is
    // empty again, with drawing id -1.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(DrawingAt(5), nullptr);
    EXPECT_EQ(Vector().GetDrawingIdAtFrame(5), -1);
}

TEST_F(ToolContextTest, AfterACellChangeBothAccessesFollowTheNewDrawing) {
    Make();
    // Held across both cell changes: the context binds this same object to another drawing instead
    // of handing out a new one, so a stored reference follows the cell once the context is asked
    // again.
    GR_DrawingAccess& access = Context().GetDrawingAccess();
    EXPECT_EQ(access.GetDrawing(), DrawingAt(0));
    EXPECT_EQ(Context().GetTextAccess().GetDrawing(), DrawingAt(0));
    ASSERT_NE(DrawingAt(3), DrawingAt(0));

    GoTo(vectorId, 3);
    EXPECT_EQ(Context().GetTextAccess().GetDrawing(), DrawingAt(3));  // binds the access as well
    EXPECT_EQ(access.GetDrawing(), DrawingAt(3));
    GoTo(vectorId, 0);
    EXPECT_EQ(&Context().GetDrawingAccess(), &access);
    EXPECT_EQ(access.GetDrawing(), DrawingAt(0));
    EXPECT_EQ(Context().GetTextAccess().GetDrawing(), DrawingAt(0));
}

}  // namespace
