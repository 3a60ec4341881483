// A brush stroke in any cell of a drawing's exposure goes into that drawing as the brush's own
// step, also when the current cell moved without the manager being told; a drawing is made
// only in a cell that shows none, and undoing that gives back every cell as it was.
#include "tests/tools/framework/DrawingToolManagerTestSupport.h"

#include "tools/drawing/DT_DrawingTools.h"

#include "scene/AS_CommonDrawingLevel.h"

#include "platform/UT_LocalizedString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

class DrawingInAnExposureTest : public ManagerTest {
protected:
    DrawingInAnExposureTest() { DT_InstallDrawingTools(); }

    // The level's cell at the frame becomes current without anyone hearing of it, as when a
    // view moves the current cell and leaves the telling to a later step.
    void MoveSilently(std::int32_t levelId, std::int32_t frame) {
        AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
        const std::int32_t column =
            Scene().GetCompositionOrder()->GetViewPosition(AS_CellIterator::kGlobalViewKind, levelId).index;
        cells.SetCurrentCell(frame, AS_CellIterator::kGlobalViewKind, column);
        cells.SelectCurrentCell();
    }
    // The drawing id of each cell of the vector level, over the first `frames` frames.
    [[nodiscard]] std::vector<std::int32_t> Cells(std::int32_t frames = 10) const {
        std::vector<std::int32_t> ids;
        for (std::int32_t frame = 0; frame < frames; ++frame) ids.push_back(Vector().GetDrawingIdAtFrame(frame));
        return ids;
    }
    [[nodiscard]] std::int32_t Drawings() const { return Vector().GetBank()->GetDrawingCount(); }
    static UT_String Text(const char* key) { return UT_GetLocalizedString(key, "DT_Strings"); }
};

// The manager last heard of an empty cell or of another drawing's cell; the current cell then
// moved, untold, into a cell of an exposure. The stroke goes into
// the drawing that cell shows, under the brush's label, and undo takes exactly the stroke away.
TEST_F(DrawingInAnExposureTest, AStrokeInALaterCellOfAnExposureGoesIntoTheExposedDrawing) {
    struct Case {
        const char* name;
        std::int32_t heardFrame;  // the cell the manager was last told of
        std::int32_t frame;       // the cell drawn in
    };
    const std::vector<Case> cases = {
        {"from an empty cell to the exposure's last cell", 8, 2},
        {"from an empty cell to the exposure's first cell", 8, 0},
        {"from an empty cell to the second exposure's last cell", 6, 4},
        {"from the first drawing to the second one's last cell", 0, 4},
        {"from the second drawing to the first one's middle cell", 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GoTo(vectorId, 0);
        Make();
        GoTo(vectorId, c.heardFrame);
        History().Clear();
        MoveSilently(vectorId, c.frame);
        const std::vector<std::int32_t> cells = Cells();
        const std::int32_t drawings = Drawings();
        GR_VectorDrawingObj* exposed = DrawingAt(c.frame);
        ASSERT_NE(exposed, nullptr);
        const std::vector<std::uint8_t> before = BytesOf(*exposed);

        ASSERT_TRUE(Drag());
        EXPECT_EQ(History().GetUndoCount(), 1U);
        EXPECT_EQ(History().GetUndoLabel(), Text("IDS_DT_BRUSH_TOOL"));
        EXPECT_EQ(Cells(), cells) << "no cell changed";
        EXPECT_EQ(Drawings(), drawings) << "no drawing was made";
        ASSERT_EQ(DrawingAt(c.frame), exposed);
        EXPECT_EQ(exposed->GetLayerCount(), 1);
        EXPECT_EQ(manager->GetCurrentDrawing(), Vector().GetDrawingAtFrame(c.frame));
        const std::vector<std::uint8_t> after = BytesOf(*exposed);
        ExpectUndoAndRedoRestore(*exposed, before, after);
        EXPECT_EQ(Cells(), cells);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Cells(), cells) << "undo leaves every cell showing its drawing";
        manager.reset();
    }
}

// The manager still holds a drawing of another cell while the current cell, untold, is empty:
// the stroke makes a drawing of its own there and the held one is left alone.
TEST_F(DrawingInAnExposureTest, AStrokeInAnEmptyCellNeverGoesIntoTheDrawingHeldFromAnotherCell) {
    Make();
    History().Clear();
    GR_VectorDrawingObj* held = DrawingAt(0);
    MoveSilently(vectorId, 6);
    ASSERT_TRUE(Drag());
    EXPECT_EQ(History().GetUndoLabel(), Text("IDS_DT_CREATE_DRAWING"));
    EXPECT_EQ(held->GetLayerCount(), 0);
    ASSERT_NE(DrawingAt(6), nullptr);
    EXPECT_EQ(DrawingAt(6)->GetLayerCount(), 1);
}

// A drawing made in an empty cell (a gap inside an exposure, a gap between two, the cell
// right after the last one) is taken back by undo with its cell alone: every other cell keeps its drawing,
// and redo gives back the cells as the stroke left them.
TEST_F(DrawingInAnExposureTest, UndoingAMadeDrawingGivesBackExactlyTheCellsItFilled) {
    struct Case {
        const char* name;
        std::int32_t gap;  // the cell emptied first; -1 for none
        std::int32_t frame;
    };
    const std::vector<Case> cases = {
        {"a gap inside the first exposure", 1, 1},
        {"a gap between the two exposures", 3, 3},
        {"the cell after the last exposure", -1, 5},
    };
    const std::int32_t one = Vector().GetDrawingIdAtFrame(0);
    const std::int32_t two = Vector().GetDrawingIdAtFrame(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector().SetCells(one, 0, 3);
        Vector().SetCells(two, 3, 2);
        if (c.gap >= 0) Vector().ClearCells(c.gap, false, 1);
        GoTo(vectorId, c.frame);
        Make();
        History().Clear();
        const std::vector<std::int32_t> cells = Cells();
        const std::int32_t drawings = Drawings();
        ASSERT_TRUE(Drag());
        EXPECT_EQ(History().GetUndoLabel(), Text("IDS_DT_CREATE_DRAWING"));
        const std::vector<std::int32_t> made = Cells();
        for (std::int32_t frame = 0; frame < static_cast<std::int32_t>(cells.size()); ++frame) {
            if (frame != c.frame) EXPECT_EQ(made[frame], cells[frame]) << "frame " << frame;
        }
        EXPECT_NE(made[c.frame], AS_ExposureRecord::kEmpty);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Cells(), cells);
        EXPECT_EQ(Drawings(), drawings);
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(Cells(), made);
        ASSERT_NE(DrawingAt(c.frame), nullptr);
        EXPECT_EQ(DrawingAt(c.frame)->GetLayerCount(), 1);
        ASSERT_TRUE(History().Undo());
        manager.reset();
    }
}

}  // namespace
