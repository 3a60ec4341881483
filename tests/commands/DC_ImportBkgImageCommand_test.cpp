#include "tests/commands/ImportTestSupport.h"

#include "commands/DC_DelImportBkgImageCommand.h"
#include "commands/DC_ImportBkgImageCommand.h"

#include "scene/AS_BaseLevelElement.h"
#include "scene/DS_BkgAutoExtention.h"

#include "drawing/GR_BitmapDrawingObj.h"

#include <gtest/gtest.h>

namespace {

// Counts the activations the commands ask for.
class ToolSwitch : public DC_ToolActivation {
public:
    [[nodiscard]] bool IsActive() const override { return active; }
    void SetActive(bool on) override { active = on; }
    bool active = false;
};

class ImportBkgImageTest : public ImportTest {
protected:
    ImportBkgImageTest() { ResetExtension(); }
    ~ImportBkgImageTest() override { ResetExtension(); }

    static void ResetExtension() {
        DS_BkgAutoExtention::GetInstance().SetBackgroundLevels({});
        DS_BkgAutoExtention::GetInstance().ClearImportedLevels();
    }
    static std::vector<std::int32_t> BackgroundList() {
        return DS_BkgAutoExtention::GetInstance().GetBackgroundLevelIds(1);
    }

    // Imports the file at the application's current cell as the application does at user
    // levels 2 and 3 (or 1 with hidden false) and records the copy of the undo it returns.
    // The import's level id, -1 when nothing was imported.
    std::int32_t Import(const UT_String& file, bool hidden = true) {
        DC_ImportBkgImageCommand command(project.get(), true, 1, AS_CellIterator(Global()), file, &tools, hidden,
                                         hidden, true);
        std::unique_ptr<UT_Command> undo = command.Execute();
        auto* removal = dynamic_cast<DC_DelImportBkgImageCommand*>(undo.get());
        if (removal == nullptr) return -1;
        History().Record(std::make_unique<DC_DelImportBkgImageCommand>(*removal), u"background");
        return removal->GetNewLevelId();
    }
    [[nodiscard]] bool Live(std::int32_t id) const {
        for (const std::int32_t live : DC_ImportBkgImageCommand::GetImportedLevels(Scene(1)))
            if (live == id) return true;
        for (std::int32_t i = 0; i < Scene(1).GetLevelCount(); ++i)
            if (!Scene(1).GetEntry(i).removed && Scene(1).GetEntry(i).level->GetId() == id) return true;
        return false;
    }
    [[nodiscard]] std::int32_t Entry(std::int32_t id) const { return Order(1).FindLevelIndex(id); }
    // What an import that is undone or fails must leave as it was: the live levels and the
    // composition order.
    [[nodiscard]] std::pair<std::vector<std::int32_t>, std::vector<std::uint8_t>> Scene1() const {
        std::vector<std::int32_t> ids;
        for (std::int32_t i = 0; i < Scene(1).GetLevelCount(); ++i)
            if (!Scene(1).GetEntry(i).removed) ids.push_back(Scene(1).GetEntry(i).level->GetId());
        return {ids, OrderBytes(Order(1))};
    }
    // The import's marks on its level: locked, element type 2, hidden in the scene and, in
    // hidden mode, in the exposure sheet.
    void ExpectBackgroundLevel(std::int32_t id, bool hidden) const {
        ASSERT_TRUE(Live(id));
        AS_BitmapLevelObj& level = Bitmap(id);
        EXPECT_TRUE(level.IsLocked());
        EXPECT_EQ(level.GetCompositingMode(), DC_ImportBkgImageCommand::kBackgroundElementType);
        EXPECT_FALSE(Order(1).IsVisibleAt(Entry(id)));
        EXPECT_EQ(Order(1).IsShownAt(Entry(id)), !hidden);
        const auto* content = dynamic_cast<const GR_BitmapDrawingObj*>(level.GetContentAtFrame(0));
        ASSERT_NE(content, nullptr);
        EXPECT_NE(content->GetBitmap(), nullptr);
    }

    ToolSwitch tools;
};

TEST_F(ImportBkgImageTest, ASecondBackgroundReplacesTheFirstAndUndoRedoSwapThemBack) {
    const std::int32_t own = AddBitmapLevel(u"Own", 2);   // a visible bitmap element: replaced too
    const std::int32_t kept = AddBitmapLevel(u"Kept", 2); // hidden in the scene: kept
    Order(1).SetVisibleAt(Entry(kept), false);
    const std::int32_t first = Import(WriteImage("first.png", 6, 4));
    ASSERT_GE(first, 0);
    EXPECT_FALSE(Live(own));
    EXPECT_TRUE(Live(kept));
    ExpectBackgroundLevel(first, true);
    EXPECT_EQ(BackgroundList(), std::vector<std::int32_t>{first});
    EXPECT_TRUE(tools.active);

    const std::int32_t second = Import(WriteImage("second.png", 8, 2));
    ASSERT_GE(second, 0);
    EXPECT_FALSE(Live(first));
    ExpectBackgroundLevel(second, true);
    EXPECT_EQ(BackgroundList(), std::vector<std::int32_t>{second});
    EXPECT_EQ(DC_ImportBkgImageCommand::GetImportedLevels(Scene(1)), std::vector<std::int32_t>{second});

    // Undo brings the first background back, as the auto-extension's level.
    ASSERT_TRUE(History().Undo());
    EXPECT_FALSE(Live(second));
    ExpectBackgroundLevel(first, true);
    EXPECT_EQ(BackgroundList(), std::vector<std::int32_t>{first});
    EXPECT_EQ(DC_ImportBkgImageCommand::GetImportedLevels(Scene(1)), std::vector<std::int32_t>{first});

    // Redo brings back the same level, hidden in the scene as the import left it.
    ASSERT_TRUE(History().Redo());
    EXPECT_FALSE(Live(first));
    ExpectBackgroundLevel(second, true);
    EXPECT_EQ(Bitmap(second).GetName(), u"second.png");
    EXPECT_EQ(BackgroundList(), std::vector<std::int32_t>{second});

    ASSERT_TRUE(History().Undo());
    ASSERT_TRUE(History().Undo());
    EXPECT_TRUE(Live(own));
    EXPECT_FALSE(Live(first));
    EXPECT_FALSE(Live(second));
    EXPECT_TRUE(DC_ImportBkgImageCommand::GetImportedLevels(Scene(1)).empty());
    ASSERT_TRUE(History().Redo());
    ExpectBackgroundLevel(first, true);
}

TEST_F(ImportBkgImageTest, ASceneWithoutVisibleBitmapLevelsOnlyGainsTheNewOneAndUndoGivesItBack) {
    const auto before = Scene1();
    const std::int32_t id = Import(WriteImage("back.png"), false);
    ASSERT_GE(id, 0);
    EXPECT_EQ(Scene1().first.size(), before.first.size() + 1);
    ExpectBackgroundLevel(id, false);
    EXPECT_TRUE(BackgroundList().empty());  // not registered at the first user level
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Scene1(), before);
    ASSERT_TRUE(History().Redo());
    ExpectBackgroundLevel(id, false);  // a redone import hides its level again
}

TEST_F(ImportBkgImageTest, TheCurrentCellKeepsItsColumnAndFrame) {
    const std::int32_t ink = AddVectorLevel(1, u"Ink");
    for (const bool hidden : {true, false}) {
        Global().AssignSelection(CellAt(ink, 2));
        ASSERT_EQ(Global().GetCurrentLevelId(), ink);
        ASSERT_GE(Import(WriteImage("back.png"), hidden), 0);
        EXPECT_EQ(Global().GetCurrentLevelId(), ink) << hidden;
        EXPECT_EQ(Global().GetCurrentFrame(), 2) << hidden;
        EXPECT_TRUE(Global().IsSingleCell()) << hidden;
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Global().GetCurrentLevelId(), ink) << hidden;
        EXPECT_EQ(Global().GetCurrentFrame(), 2) << hidden;
    }
}

TEST_F(ImportBkgImageTest, AnImageThatCannotBeInsertedPutsTheReplacedLevelsBackAndGivesNull) {
    const std::int32_t own = AddBitmapLevel(u"Own", 2);
    const std::int32_t first = Import(WriteImage("first.png"));
    ASSERT_GE(first, 0);
    const auto before = Scene1();
    const std::size_t steps = History().GetUndoCount();
    messages.texts.clear();
    for (const UT_String& file : {WriteText("broken.png"), WriteText("notes.txt")}) {
        EXPECT_EQ(Import(file), -1);
        EXPECT_EQ(Scene1(), before);
        EXPECT_EQ(History().GetUndoCount(), steps);
        EXPECT_EQ(BackgroundList(), std::vector<std::int32_t>{first});
        EXPECT_EQ(DC_ImportBkgImageCommand::GetImportedLevels(Scene(1)), std::vector<std::int32_t>{first});
    }
    EXPECT_FALSE(Live(own));
    ASSERT_EQ(messages.texts.size(), 2u);  // the insertion's report, once per attempt
    EXPECT_EQ(UT_CStringFromWString(messages.texts[0]).find("The following errors"), 0u);
}

}  // namespace
