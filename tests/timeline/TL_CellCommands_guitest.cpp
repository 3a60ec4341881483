// The cell commands' questions for a table of selected rows and cells: whether the extend
// command extends a peg or exposures and applies, and whether the selected cells may be deleted
// (on a scene, with no timeline window; the rows measure their check box, so a QApplication
// runs).
#include "tests/timeline/LayerListSupport.h"

#include "timeline/TL_CellCommands.h"

#include "scene/AS_CameraLevelObj.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace cell_commands_tests {

std::string Id(const AS_DopeSheetLevelObj& level) { return std::to_string(level.GetId()); }

// P (a 5-frame peg), S (a one-frame peg), A (a drawing) and C (a camera) at the top level.
class CellCommandsTest : public LayerListTest {
protected:
    CellCommandsTest() {
        AS_PegLevelObj& p = Peg(u"P", 0, 5);
        AS_PegLevelObj& still = Peg(u"S", 0, 1);
        a = &Drawing(u"A", 0, "AB");
        auto camera = CreateDefaultCameraLevel(u"C", scene->NewLevelId());
        const std::int32_t cameraId = camera->GetId();
        EXPECT_TRUE(scene->AddLevel(std::move(camera)));
        Place(Id(p) + ":1 " + Id(still) + ":1 " + Id(*a) + ":1 " + std::to_string(cameraId) + ":1");
        AttachAndBuild();
        cell.SetCurrentCell(0, 1, ColumnOf(*a).index);
        cell.SelectCurrentCell();
    }
    // The rows at the display positions, the first one current, with the cells first..first+count-1
    // when count is given.
    void SelectShown(std::initializer_list<std::int32_t> positions, std::optional<TL_CellsSelection> cells = {}) {
        TL_Selection selection;
        for (const std::int32_t position : positions) {
            if (cells) selection.AddRow(position, *cells);
            else selection.AddRow(position);
        }
        if (positions.size() > 0) selection.SetCurrentRow(*positions.begin());
        list.SetSelection(selection);
    }

    AS_VectorGraphicLevelObj* a = nullptr;
};

TEST_F(CellCommandsTest, EachSelectionDecidesTheExtendFormAndWhetherItsCellsMayBeDeleted) {
    ASSERT_EQ(ShownNames(), "P S A C");
    const TL_CellsSelection twoCells(0, 2);
    struct Case {
        const char* what;
        std::initializer_list<std::int32_t> selected;
        std::optional<TL_CellsSelection> cells;
        bool pegForm;
        bool extendable;
        bool deletable;
    } const cases[] = {
        {"a peg of five frames extends its duration", {0}, {}, true, true, false},
        {"a peg of one frame cannot be extended", {1}, {}, true, false, false},
        {"a drawing extends its exposures", {2}, {}, false, true, false},
        {"a drawing's cells may be deleted", {2}, twoCells, false, true, true},
        {"a camera's cells alone may not", {3}, twoCells, false, true, false},
        {"nothing selected", {}, {}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectShown(c.selected, c.cells);
        bool enabled = !c.extendable;
        EXPECT_EQ(TL_CellCommands::GetExtendMode(list, enabled), c.pegForm);
        EXPECT_EQ(enabled, c.extendable);
        EXPECT_EQ(TL_CellCommands::CanDeleteCells(list), c.deletable);
    }
}

}  // namespace cell_commands_tests
