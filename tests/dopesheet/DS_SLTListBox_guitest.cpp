#include "tests/dopesheet/GridTestSupport.h"

#include "dopesheet/DS_SLTListBox.h"

#include "platform/GUT_CmdUI.h"
#include "platform/UT_Command.h"
#include "scene/AS_DopeSheetUpdateData.h"

#include <gtest/gtest.h>

namespace {

class NoCommandSource : public DD_DropSource {
public:
    Kind GetKind() const override { return Kind::Levels; }
    std::unique_ptr<UT_Command> BuildCommand(CDopeSheetObj*, const DS_PasteOptions&) override { return nullptr; }
};

class LightTableListTest : public DopeSheetGridTest {
protected:
    void SetUp() override {
        first = AddSquareLevel(*scene, red, 30.0, 4);
        second = AddSquareLevel(*scene, red, 20.0, 4);
        MakeGrid(10).resize(1000, 300);
        strip = std::make_unique<DS_SLTListBox>(nullptr);
        strip->SetGrid(grid.get());
        strip->SetControl(&control);
        strip->SetProject(&project);
        strip->resize(400, 140);
        strip->show();
    }
    void TearDown() override { strip.reset(); }

    // Both elements, frames 0 to 3: one drawing each.
    void PinAll() {
        grid->SetCurrentCell(0, 0);
        grid->SelectFrames(0, 0, 3);
        grid->SelectFrames(1, 0, 3);
        ASSERT_TRUE(strip->AddSelection());
    }

    AS_VectorGraphicLevelObj* first = nullptr;
    AS_VectorGraphicLevelObj* second = nullptr;
    DS_StaticLightTableControl control;
    std::unique_ptr<DS_SLTListBox> strip;
};

TEST_F(LightTableListTest, ASelectionPinsEachDrawingOnceAndStartsTheRefresh) {
    PinAll();
    EXPECT_EQ(strip->count(), 2);
    EXPECT_EQ(control.GetEntries().size(), 2U);
    EXPECT_TRUE(strip->GetRefreshTimer().isActive());
    EXPECT_EQ(strip->GetRefreshTimer().interval(), 5000);
    EXPECT_EQ(strip->visualItemRect(strip->item(0)).size(), QSize(70, 112));
    EXPECT_EQ(strip->visualItemRect(strip->item(1)).left(), strip->visualItemRect(strip->item(0)).right() + 1);
    PinAll();  // pinned already: no second item
    EXPECT_EQ(strip->count(), 2);
}

TEST_F(LightTableListTest, ClicksInTheTopAreasToggleVisibilityAndPlacement) {
    PinAll();
    const QPoint origin = strip->visualItemRect(strip->item(0)).topLeft();
    const DS_LightTableKey key = strip->KeyAt(0);
    strip->OnClicked(0, origin + QPoint(34, 24));
    EXPECT_EQ(control.Find(key)->visible, 0);
    EXPECT_EQ(control.Find(key)->overlay, 0);
    strip->OnClicked(0, origin + QPoint(35, 0));
    EXPECT_EQ(control.Find(key)->overlay, 1);
    strip->OnClicked(0, origin + QPoint(30, 60));  // the picture: nothing
    EXPECT_EQ(control.Find(key)->visible, 0);
    EXPECT_EQ(control.Find(key)->overlay, 1);
}

TEST_F(LightTableListTest, CommandsChangeEveryEntryOrTheContextEntry) {
    PinAll();
    strip->OnHideAll();
    for (const auto& [key, entry] : control.GetEntries()) EXPECT_EQ(entry.visible, 0);
    strip->OnShowAll();
    strip->OnContextMenuRequested(strip->visualItemRect(strip->item(1)).center());
    EXPECT_EQ(control.GetCurrentIndex(), 1);
    strip->OnHideAllOthers();
    for (const auto& [key, entry] : control.GetEntries()) EXPECT_EQ(entry.visible, key == strip->KeyAt(1) ? 1 : 0);
    strip->OnOverLayAll();
    for (const auto& [key, entry] : control.GetEntries()) EXPECT_EQ(entry.overlay, 1);
    strip->OnRemove();
    EXPECT_EQ(strip->count(), 1);
    EXPECT_EQ(control.GetEntries().size(), 1U);
    GUT_CmdUI command;
    strip->OnUpdateRemoveAll(&command);
    EXPECT_TRUE(command.enabled);
    strip->OnRemoveAll();
    strip->OnUpdateRemoveAll(&command);
    EXPECT_FALSE(command.enabled);
    EXPECT_TRUE(control.GetEntries().empty());
}

TEST_F(LightTableListTest, RemovingALevelOrChangingTheProjectRemovesItsPins) {
    PinAll();
    AS_DopeSheetUpdateData removed;
    removed.kind = AS_DopeSheetUpdateData::kLevelsChanged;
    removed.code = AS_DopeSheetUpdateData::kCodeLevelsRemoved;
    removed.levelIds = {first->GetId()};
    strip->Update(removed);
    ASSERT_EQ(strip->count(), 1);
    EXPECT_EQ(strip->KeyAt(0).level, second->GetId());
    EXPECT_EQ(control.GetEntries().size(), 1U);

    CAnimationSetObj other;
    strip->SetProject(&other);
    EXPECT_EQ(strip->count(), 0);
    EXPECT_TRUE(control.GetEntries().empty());
    strip->SetProject(nullptr);
}

TEST_F(LightTableListTest, OnlyTheDopeSheetsOwnCellDragIsTaken) {
    grid->SetCurrentCell(0, 0);
    grid->SelectFrames(0, 0, 3);
    NoCommandSource source;
    EXPECT_FALSE(strip->DragEnter({}, source).IsTargetSet());
    EXPECT_FALSE(strip->Drop(DS_PasteOptions{}, source));
    EXPECT_EQ(strip->count(), 0);
    grid->SetOwnDrag(true);
    const DS_PasteOptions options = strip->DragEnter({}, source);
    EXPECT_TRUE(options.selectionFlags[2]);
    EXPECT_TRUE(strip->Drop(options, source));
    EXPECT_EQ(strip->count(), 1);
    grid->SetOwnDrag(false);
}

}  // namespace
