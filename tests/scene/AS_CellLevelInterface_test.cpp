/*
 * Checks through a recording implementation that removing cells becomes a delete of the same frame
 * and count, except in sub-mode 2, where nothing is deleted.
 */
#include "scene/AS_CellLevelInterface.h"
#include "scene/DS_PasteOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingCells : public AS_CellLevelInterface {
public:
    void ClearCells(std::int32_t, bool, std::int32_t) override {}
    void DeleteCells(std::int32_t frame, std::int32_t count, const DS_PasteOptions&) override {
        deleted.push_back({frame, count});
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> deleted;
};

}  // namespace

TEST(AS_CellLevelInterface, RemovingDeletesTheCellsUnlessTheSubModeLeavesThemUnchanged) {
    for (const std::int32_t subMode : {0, 1, 2, 3}) {
        // A fresh recorder for each sub-mode keeps one round's deletes out of the next.
        RecordingCells cells;
        DS_PasteOptions options;
        options.subMode = subMode;
        cells.RemoveCells(4, 3, options, 100);
        const std::vector<std::pair<std::int32_t, std::int32_t>> expected =
            subMode == 2 ? std::vector<std::pair<std::int32_t, std::int32_t>>{}
                         : std::vector<std::pair<std::int32_t, std::int32_t>>{{4, 3}};
        EXPECT_EQ(cells.deleted, expected) << "sub-mode " << subMode;
        // The length stays 3 even in sub-mode 2, where no cells are deleted.
        EXPECT_EQ(cells.AdjustRemoveLength(4, 3, options, 100), 3);
    }
}
