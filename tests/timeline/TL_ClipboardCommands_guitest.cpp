// The clipboard commands on a scene, with no timeline window (the rows measure their check box,
// so a QApplication runs): a table of selections and the cells each gives the commands, and
// whether copy and cut apply to them.
#include "tests/timeline/LayerListSupport.h"

#include "timeline/TL_ClipboardCommands.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "platform/UT_CommandHistory.h"

#include <gtest/gtest.h>

namespace clipboard_commands_tests {

std::string Id(const AS_DopeSheetLevelObj& level) { return std::to_string(level.GetId()); }

// A, B (locked), K (camera) and C, side by side at the top level; 4 frames each.
class ClipboardCommandsTest : public LayerListTest {
protected:
    ClipboardCommandsTest() {
        AS_VectorGraphicLevelObj& a = Drawing(u"A", 0, "AAAA");
        AS_VectorGraphicLevelObj& b = Drawing(u"B", 0, "BBBB");
        b.SetLocked(true);
        auto camera = CreateDefaultCameraLevel(u"K", scene->NewLevelId());
        const std::int32_t cameraId = camera->GetId();
        EXPECT_TRUE(scene->AddLevel(std::move(camera)));
        AS_VectorGraphicLevelObj& c = Drawing(u"C", 0, "CCCC");
        Place(Id(a) + ":1 " + Id(b) + ":1 " + std::to_string(cameraId) + ":1 " + Id(c) + ":1");
        AttachAndBuild();
    }
    // The range as "first frame-last frame first column-last column", or "none".
    [[nodiscard]] std::string RangeText() const {
        const std::optional<AS_CellIterator> range = TL_ClipboardCommands::Range(list);
        if (!range) return "none";
        const AS_CellRef start = range->GetSelectionStartCell();
        const AS_CellRef end = range->GetSelectionEndCell();
        return std::to_string(start.frame) + "-" + std::to_string(end.frame) + " " + std::to_string(start.column) +
               "-" + std::to_string(end.column);
    }
};

TEST_F(ClipboardCommandsTest, EachSelectionGivesItsCellsAndWhetherCopyAndCutApply) {
    ASSERT_EQ(ShownNames(), "A B K C");
    const std::int32_t a = list.GetRowEntry(0), b = list.GetRowEntry(1), k = list.GetRowEntry(2),
                       c = list.GetRowEntry(3);
    const auto columns = [](std::int32_t first, std::int32_t last) {
        return std::to_string(first) + "-" + std::to_string(last);
    };
    struct Case {
        const char* what;
        std::int32_t row0, frame0, row1, frame1;  // the cells selected; row0 -1: none
        std::string range;
        bool copy, cut;
    } const cases[] = {
        {"frames of one drawing", 0, 1, 0, 2, "1-2 " + columns(a, a), true, true},
        {"two adjacent rows, one locked: copied, not cut", 0, 0, 1, 3, "0-3 " + columns(a, b), true, false},
        {"the camera alone: nothing to copy", 2, 0, 2, 1, "0-1 " + columns(k, k), false, false},
        {"the camera with a drawing", 2, 0, 3, 0, "0-0 " + columns(k, c), true, true},
        {"no selection", -1, 0, -1, 0, "none", false, false},
    };
    for (const Case& x : cases) {
        SCOPED_TRACE(x.what);
        if (x.row0 < 0) list.SetSelection(TL_Selection());
        else list.SelectCells(x.row0, x.frame0, x.row1, x.frame1);
        EXPECT_EQ(RangeText(), x.range);
        EXPECT_EQ(TL_ClipboardCommands::CanCopy(list), x.copy);
        EXPECT_EQ(TL_ClipboardCommands::CanCut(list), x.cut);
    }
}

TEST_F(ClipboardCommandsTest, ACutIsOneUndoStepAndACancelledCutSpecialChangesNothing) {
    UT_CommandHistory& history = *project.GetCommandHistory();
    list.GetHost().askPasteOptions = [](int, DS_PasteOptions&) { return false; };
    list.SelectCells(3, 1, 3, 2);
    TL_ClipboardCommands::Cut(list, true);
    EXPECT_TRUE(history.IsUndoEmpty());
    TL_ClipboardCommands::Cut(list, false);
    EXPECT_EQ(history.GetUndoCount(), 1U);
    const auto* c = dynamic_cast<const AS_DrawingLevelObj*>(scene->GetLevel(list.GetRowLevelId(3)));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetDrawingAtFrame(1), nullptr);
    ASSERT_TRUE(history.Undo());
    EXPECT_NE(c->GetDrawingAtFrame(1), nullptr);
    EXPECT_NE(c->GetDrawingAtFrame(2), nullptr);
}

}  // namespace clipboard_commands_tests
