/*
 * Drives a cell iterator over one level whose exposures form runs with a gap, and checks where
 * drawing-wise steps stop. The fixture fills the scene first and then puts an iterator on its
 * order, starting at frame 0. A step returns true when it moved and false when nowhere is left to
 * go, so the tests follow chains of moves to their end.
 */
#include "scene/AS_CellIterator.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CDopeSheetObj.h"

#include "tests/scene/DrawingTestSupport.h"

#include <memory>

namespace {

// One vector level exposing A at 0..2, B at 3..4, nothing at 5 and A again at 6..7.
class CellIteratorDrawingTest : public DrawingTest {
protected:
    CellIteratorDrawingTest() {
        scene.Init(1, u"Scene", nullptr);
        auto owned = AS_VectorGraphicLevelObj::Create(u"Walk", 2001);
        // The raw pointer is taken before the move, since owned is null once the scene has the
        // level.
        level = owned.get();
        scene.AddLevel(std::move(owned));
        const std::int32_t a = level->CreateDrawingNamed(u"A");
        const std::int32_t b = level->CreateDrawingNamed(u"B");
        level->SetCells(a, 0, 3);
        level->SetCells(b, 3, 2);
        level->SetCells(a, 6, 2);
        iterator = AS_CellIterator(&scene, scene.GetCompositionOrder());
    }

    CDopeSheetObj scene;
    AS_VectorGraphicLevelObj* level = nullptr;
    AS_CellIterator iterator;
};

TEST_F(CellIteratorDrawingTest, DrawingStepsSkipRunsOfTheSameDrawing) {
    ASSERT_TRUE(iterator.NextDrawing());
    EXPECT_EQ(iterator.GetCurrentFrame(), 3);
    EXPECT_EQ(iterator.GetCurrentCellName(), u"B");
    // From 3 the step passes 4, which shows the same drawing, and the empty 5, and stops at A's
    // second run.
    ASSERT_TRUE(iterator.NextDrawing());
    EXPECT_EQ(iterator.GetCurrentFrame(), 6);
    EXPECT_FALSE(iterator.NextDrawing());
    ASSERT_TRUE(iterator.PrevDrawing());
    EXPECT_EQ(iterator.GetCurrentFrame(), 3);  // the start of B's run
    ASSERT_TRUE(iterator.PrevDrawing());
    EXPECT_EQ(iterator.GetCurrentFrame(), 0);
    EXPECT_FALSE(iterator.PrevDrawing());
}

TEST_F(CellIteratorDrawingTest, DrawingStepsInTheSelectionStayInsideIt) {
    iterator.SetSelection(1, 0, 0, 4, 0);
    iterator.SetCurrentCell(0, 1, 0);
    ASSERT_TRUE(iterator.NextDrawingInSelection());
    EXPECT_EQ(iterator.GetCurrentFrame(), 3);
    // The next run starts at 6, past the selection's last frame 4.
    EXPECT_FALSE(iterator.NextDrawingInSelection());
    iterator.SetCurrentFrame(4);
    // Frame 4 lies inside B's run; the step goes to the start of the run before it, 0, and not to
    // B's own start at 3.
    ASSERT_TRUE(iterator.PrevDrawingInSelection());
    EXPECT_EQ(iterator.GetCurrentFrame(), 0);
}

TEST_F(CellIteratorDrawingTest, ExposureStartGoesBackOverEmptyCellsToTheRunStart) {
    iterator.SetCurrentFrame(5);
    ASSERT_TRUE(iterator.GoToExposureStart());
    EXPECT_EQ(iterator.GetCurrentFrame(), 3);
    EXPECT_FALSE(iterator.GoToExposureStart());
}

TEST_F(CellIteratorDrawingTest, ADrawingMadeAtTheCurrentCellIsShownThere) {
    iterator.SetCurrentFrame(5);
    EXPECT_EQ(iterator.GetCurrentDrawing(), nullptr);
    AS_DopeSheetDrawingObj* drawing = iterator.CreateDrawingAtCurrentCell();
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(iterator.GetCurrentDrawing(), drawing);
    // The new drawing fills frame 5 and must not replace A's run, which still begins at 6.
    EXPECT_EQ(level->GetDrawingIdAtFrame(6), level->FindDrawingId(u"A"));
}

}  // namespace
