/*
 * Checks the parts of the clipboard that need no system clipboard: which levels a selection
 * gathers, which options a paste starts from, and which kinds of level can be cut. The fixtures
 * build small scenes from numbered levels, select columns through the cell iterator and call the
 * static helpers directly. The options test needs no scene, only a clipboard object.
 */
#include "sceneplanning/SP_SceneCellClipboard.h"

#include "tests/sceneplanning/SceneSelectionFixture.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_SoundLevel.h"
#include "scene/FX_Factory.h"

#include <vector>

namespace {

using Positions = std::vector<AS_ViewPosition>;

// Peg 1 with drawings 2 and 3 below it and drawing 4 below drawing 2; then drawing 5 on its own.
class GatherLevelsTest : public SceneSelectionFixture {
protected:
    GatherLevelsTest() {
        Peg(1);
        Drawing(2);
        Drawing(3);
        Drawing(4);
        Drawing(5);
        // Each entry is a level id and its depth, in column order. Level 4 at depth 3 follows
        // level 2 and so becomes its child, which puts level 3 in the fourth column.
        Arrange("1:1 2:2 4:3 3:2 5:1");
    }
    [[nodiscard]] Positions Gather() {
        Positions out;
        EXPECT_TRUE(SP_SceneCellClipboard::GatherSelectedLevels(Cell(), out));
        return out;
    }
    // Keeps the order of the ids given. The comparison is by order too, so expected ids must be
    // listed as they are gathered.
    [[nodiscard]] Positions At(std::initializer_list<std::int32_t> ids) {
        Positions positions;
        for (const std::int32_t id : ids) positions.push_back({1, Column(id)});
        return positions;
    }
};

TEST_F(GatherLevelsTest, APegBringsItsChildElementsButNotTheirChildren) {
    Cell().SelectColumn(1, Column(1));
    EXPECT_EQ(Gather(), At({1, 2, 3}));
    Cell().AddColumn(1, Column(3));  // a child selected too: still once
    EXPECT_EQ(Gather(), At({1, 2, 3}));
    Cell().AddColumn(1, Column(5));
    EXPECT_EQ(Gather(), At({1, 2, 3, 5}));
}

TEST_F(GatherLevelsTest, NothingWithoutACurrentLevel) {
    // Without a current level the call reports failure and leaves the output empty.
    Cell().Reset(nullptr, nullptr);
    Positions out;
    EXPECT_FALSE(SP_SceneCellClipboard::GatherSelectedLevels(Cell(), out));
    EXPECT_TRUE(out.empty());
}

TEST(SP_SceneCellClipboard, PasteOptionsStartFromTheExposureSheetsWithVelocityOffAndExposureExtended) {
    SP_SceneCellClipboard clipboard;
    DS_PasteOptions stored;
    // Stores options that differ from the initial ones, so the reset below has something to undo.
    stored.pasteMode = DS_PasteOptions::kMerge;
    clipboard.StorePasteOptions(stored);
    ASSERT_TRUE(clipboard.HasStoredPasteOptions());
    clipboard.InitPasteOptions();
    EXPECT_FALSE(clipboard.HasStoredPasteOptions());
    const DS_PasteOptions& options = clipboard.GetPasteOptions();
    EXPECT_EQ(options.pasteMode, DS_PasteOptions::kOverwrite);
    EXPECT_FALSE(options.velocity);
    EXPECT_TRUE(options.autoExtendExposure);
    EXPECT_TRUE(options.motion);
}

class CutLevelsTest : public SceneSelectionFixture {};

TEST_F(CutLevelsTest, OnlyDrawingPegAndMediaLevelsCanBeCut) {
    Drawing(1);
    Peg(2);
    Add(AS_MediaLinkLevelObj::CreateWithNewContent(u"Clip", 3));
    Add(CreateDefaultCameraLevel(u"Camera", 4));
    Add(AS_SoundLevel::CreateWithNewContent(u"Voice", 5));
    Add(AS_EffectLevel::Create(u"Tint", 6, FX_Factory::Instance().Create(FX_Factory::kColorTransformCode)));
    // All levels sit at depth 1, so no level is gathered as another's child and each case tests
    // its own type alone.
    Arrange("1:1 2:1 3:1 4:1 5:1 6:1");
    const std::pair<std::int32_t, bool> cases[] = {{1, true}, {2, true}, {3, true}, {4, false}, {5, false}, {6, false}};
    for (const auto& [id, cut] : cases) {
        Cell().SelectColumn(1, Column(id));
        EXPECT_EQ(SP_SceneCellClipboard::CanCutCells(Cell()), cut) << "level " << id;
    }
    Cell().Reset(nullptr, nullptr);
    EXPECT_FALSE(SP_SceneCellClipboard::CanCutCells(Cell()));
}

}  // namespace
