/*
 * Tests the strip of drawings pinned to the light table, whose items must stay in step with the
 * entries of a separate control object. The grid's selection supplies the drawings; clicks, menu
 * commands, level updates and drops then change the entries, which the tests read back by the key
 * of an item. The strip works on a grid, a control and a project passed by pointer, so these are
 * made before it and must outlive its use of them. The menu tests also put their own services
 * behind a global pointer before the strip is built.
 */
#include "tests/dopesheet/GridTestSupport.h"

#include "dopesheet/DS_SLTListBox.h"

#include "gui/UI_ActionTable.h"
#include "gui/UI_MenuDefinition.h"
#include "render/views/JyxAppCommandInterface.h"
#include "tests/gui/ProgramResources.h"

#include "platform/GUT_CmdUI.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_Command.h"
#include "scene/AS_DopeSheetUpdateData.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

#include <string>

namespace {

// Has no command to offer and gives the kind Levels, so if the strip accepts a drop from it, that
// must come from the grid's selection and its own-drag flag.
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
        // The grid has to exist before the strip is handed its pointer below.
        MakeGrid(10).resize(1000, 300);
        strip = std::make_unique<DS_SLTListBox>(nullptr);
        strip->SetGrid(grid.get());
        strip->SetControl(&control);
        strip->SetProject(&project);
        strip->resize(400, 140);
        strip->show();
    }
    // Removes the strip while the grid, control and project it was given still exist.
    void TearDown() override { strip.reset(); }

    // Both elements, frames 0 to 3: one drawing each.
    void PinAll() {
        grid->SetCurrentCell(0, 0);
        grid->SelectFrames(0, 0, 3);
        // This has to add to the selection of row 0, not replace it; the two pins expected by the
        // tests depend on that.
        grid->SelectFrames(1, 0, 3);
        // Must answer true even when the drawings are pinned already, since the first test calls
        // this helper twice.
        ASSERT_TRUE(strip->AddSelection());
    }

    AS_VectorGraphicLevelObj* first = nullptr;
    AS_VectorGraphicLevelObj* second = nullptr;
    DS_StaticLightTableControl control;
    std::unique_ptr<DS_SLTListBox> strip;
};

TEST_F(LightTableListTest, ASelectionPinsEachDrawingOnceAndStartsTheRefresh) {
    // Two rows of four frames are eight selected cells, but they show two drawings, hence two
    // items.
    PinAll();
    EXPECT_EQ(strip->count(), 2);
    EXPECT_EQ(control.GetEntries().size(), 2U);
    EXPECT_TRUE(strip->GetRefreshTimer().isActive());
    EXPECT_EQ(strip->GetRefreshTimer().interval(), 5000);
    EXPECT_EQ(strip->visualItemRect(strip->item(0)).size(), QSize(70, 112));
    // QRect's right edge is left + width - 1, so the + 1 means that the items touch: with a width
    // of 70, an item at x 0 ends at 69 and the next starts at 70.
    EXPECT_EQ(strip->visualItemRect(strip->item(1)).left(), strip->visualItemRect(strip->item(0)).right() + 1);
    PinAll();  // pinned already: no second item
    EXPECT_EQ(strip->count(), 2);
}

TEST_F(LightTableListTest, ClicksInTheTopAreasToggleVisibilityAndPlacement) {
    PinAll();
    // Click positions are in the strip's coordinates, so the points below are offsets from the
    // item's corner.
    const QPoint origin = strip->visualItemRect(strip->item(0)).topLeft();
    const DS_LightTableKey key = strip->KeyAt(0);
    // Items are 70 wide, so x 34 is the last column of the left half, which toggles visibility,
    // and x 35 below is the first of the right half, which toggles placement.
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
    // The request also makes item 1 the current entry, and OnHideAllOthers and OnRemove below act
    // on that entry.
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
    // The same object is used again while its flag is still true, so the handler must actively
    // switch it off once the list is empty.
    strip->OnUpdateRemoveAll(&command);
    EXPECT_FALSE(command.enabled);
    EXPECT_TRUE(control.GetEntries().empty());
}

TEST_F(LightTableListTest, RemovingALevelOrChangingTheProjectRemovesItsPins) {
    PinAll();
    // The level stays in the scene; the strip is merely told of a removal. It must therefore drop
    // the pins by the ids in the notice.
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
    // Takes the strip off the local project before that project is destroyed at the end of the
    // test.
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
    // With the flag set, the same source and selection are accepted. The options returned here are
    // what Drop is given next.
    const DS_PasteOptions options = strip->DragEnter({}, source);
    EXPECT_TRUE(options.selectionFlags[2]);
    EXPECT_TRUE(strip->Drop(options, source));
    // Row 0 alone is selected, so its four frames pin one drawing.
    EXPECT_EQ(strip->count(), 1);
    grid->SetOwnDrag(false);
}

}  // namespace

namespace {

// The application's menu loading over an empty action table: the strip's menus name their
// commands inline.
class StripMenuServices : public JyxAppCommandInterface {
public:
    CCanvasViewInterface* GetFocusedCanvasView() override { return nullptr; }
    bool IsDopeSheetActive() override { return true; }
    bool IsDrawingViewActive() override { return false; }
    void RefreshAllEditorsLater(CCanvasViewInterface* /*view*/) override {}
    CToolManagerInterface* GetCurrentToolManager() override { return nullptr; }
    bool IsPlaying() override { return false; }
    bool IsArtLibraryVisible() override { return false; }
    void OnToolChanged(bool /*textTool*/) override {}
    void NotifyCanvasHosts(bool /*active*/) override {}
    void LoadMenus(const UT_String& file, QWidget* parent, UI_MenuMap& map) override {
        // Clears the map first, so menus from an earlier load can't remain in it.
        map.clear();
        UI_LoadMenuDefinition(file, table, parent, &map);
    }
    UI_ActionTable table;
};

class LightTableMenusTest : public LightTableListTest {
protected:
    void SetUp() override {
        previous = g_AppCommandInterface;
        // Must come before the base SetUp, which builds the strip; its menus are loaded through
        // these services.
        g_AppCommandInterface = &services;
        LightTableListTest::SetUp();
    }
    void TearDown() override {
        // The reverse of SetUp: the strip goes first, while the services are still in place.
        LightTableListTest::TearDown();
        g_AppCommandInterface = previous;
    }
    // Each entry's visibility and placement in list order, "v/o" per entry, then the count.
    [[nodiscard]] std::string State() {
        std::string state;
        for (int i = 0; i < strip->count(); ++i) {
            const DS_LightTableEntry* entry = control.Find(strip->KeyAt(i));
            state += std::to_string(entry->visible) + "/" + std::to_string(entry->overlay) + " ";
        }
        return state + "(" + std::to_string(strip->count()) + ")";
    }
    // Opens the context menu over the item (or the free space for -1) and chooses the item
    // with the text.
    void Choose(int position, const QString& text) {
        const QPoint at = position >= 0 ? strip->visualItemRect(strip->item(position)).center()
                                        : QPoint(strip->viewport()->width() - 5, 50);
        strip->OnContextMenuRequested(at);
        QMenu* menu = strip->GetShownMenu();
        ASSERT_NE(menu, nullptr);
        // Shows that the position picks the menu: the element menu over an item, the general one
        // elsewhere.
        ASSERT_EQ(menu, position >= 0 ? strip->GetElementMenu() : strip->GetAllMenu());
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == text) chosen = action;
        // Stops a mistyped or missing entry here, before a null action would be triggered.
        ASSERT_NE(chosen, nullptr) << text.toStdString();
        menu->hide();
        chosen->trigger();
    }

    ProgramResources resources;
    StripMenuServices services;
    JyxAppCommandInterface* previous = nullptr;
};

// The cases run in order on one strip, and each expected state builds on the one before, so moving
// or removing a row changes what the later rows should say. For instance, "Hide All Others" on
// item 1 turns "1/0 1/0" into "0/0 1/0", and the "Show All" after it starts from there.
TEST_F(LightTableMenusTest, EachMenuCommandChangesTheLightTableAndLeavesTheHistoryAlone) {
    ASSERT_NE(strip->GetElementMenu(), nullptr);
    ASSERT_NE(strip->GetAllMenu(), nullptr);
    EXPECT_EQ(strip->GetElementMenu()->parent(), strip.get());
    PinAll();
    ASSERT_EQ(State(), "1/0 1/0 (2)");
    const struct {
        int position;  // the item right-clicked; -1 the free space
        const char* text;
        const char* after;
    } cases[] = {
        {1, "Show/Hide", "1/0 0/0 (2)"},
        {0, "Show All", "1/0 1/0 (2)"},
        {1, "Hide All Others", "0/0 1/0 (2)"},
        {-1, "Show All", "1/0 1/0 (2)"},
        {-1, "Hide All", "0/0 0/0 (2)"},
        {-1, "Overlay All", "0/1 0/1 (2)"},
        {0, "Underlay All", "0/0 0/0 (2)"},
        {0, "Remove from Light Table", "0/0 (1)"},
        {-1, "Remove All", "(0)"},
    };
    // Taken before the loop, so a command that added an undo step would be caught in its own pass.
    const std::size_t steps = project.GetCommandHistory()->GetUndoCount();
    for (const auto& c : cases) {
        // An ASSERT inside Choose leaves Choose alone; this wrapper makes such a failure end the
        // test too.
        ASSERT_NO_FATAL_FAILURE(Choose(c.position, QString::fromLatin1(c.text))) << c.text;
        EXPECT_EQ(State(), c.after) << c.text;
        EXPECT_EQ(project.GetCommandHistory()->GetUndoCount(), steps) << c.text;  // display state only
    }
    EXPECT_TRUE(control.GetEntries().empty());
}

}  // namespace
