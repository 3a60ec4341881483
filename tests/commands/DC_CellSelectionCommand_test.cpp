#include "tests/commands/CommandTestSupport.h"

#include "commands/DC_CellSelectionCommand.h"
#include "commands/DC_CreateLevelCommand.h"

#include "scene/AS_CellIteratorObservable.h"

namespace {

constexpr std::int32_t kEntries = AS_CellIterator::kGlobalViewKind;

class CellSelectionCommandTest : public CommandTest {
protected:
    CellSelectionCommandTest() {
        for (const char16_t* name : {u"Ink", u"Paint", u"Shade"}) (void)AddVectorLevel(1, name);
        global.SetScene(&Scene(1), &Order(1));
    }
    ~CellSelectionCommandTest() override { global.SetScene(nullptr, nullptr); }

    // The cell (frame, column) made current and alone selected.
    void StandOn(std::int32_t frame, std::int32_t column) {
        global.SelectRange(kEntries, frame, column, frame, column);
        global.SetCurrentCell(frame, kEntries, column);
    }
    [[nodiscard]] std::pair<AS_CellRef, AS_CellRef> Selected() const {
        return {global.GetSelectionStartCell(), global.GetSelectionEndCell()};
    }

    AS_CellIteratorObservable& global = AS_CellIteratorObservable::GetGlobal();
};

// An import is one group: the cell the user stood on is recorded first, the cell the import
// left last. Whatever the user did in between, the undo ends on the first and the redo on the
// second, the steps' own moves of the current cell notwithstanding.
TEST_F(CellSelectionCommandTest, AnUndoGivesBackTheCellFromBeforeTheStepAndARedoTheCellItLeft) {
    StandOn(1, 1);
    const AS_CellRef before = global.GetCurrentCell();
    const auto beforeSelection = Selected();
    History().BeginGroup();
    DC_CellSelectionCommand::RecordBefore(History(), project.get());
    DC_CreateLevelCommand create(project.get(), true, 1, u"Imported", kDC_VectorLevelKind, {kEntries, 0}, 0, 1);
    ASSERT_TRUE(History().Execute(create, u"create"));
    StandOn(2, 3);
    const AS_CellRef after = global.GetCurrentCell();
    const auto afterSelection = Selected();
    DC_CellSelectionCommand::RecordAfter(History(), project.get());
    History().EndGroup(u"import");
    ASSERT_EQ(History().GetUndoCount(), 1U);

    StandOn(0, 2);  // the user moves on
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(global.GetCurrentCell(), before);
    EXPECT_EQ(Selected(), beforeSelection);

    StandOn(0, 0);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(global.GetCurrentCell(), after);
    EXPECT_EQ(Selected(), afterSelection);

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(global.GetCurrentCell(), before);
    EXPECT_EQ(Selected(), beforeSelection);
}

// Without a scene of the project under the global cell nothing is recorded; a command whose
// scene is gone is refused.
TEST_F(CellSelectionCommandTest, NothingIsRecordedOffTheProjectAndAGoneSceneRefuses) {
    global.SetScene(nullptr, nullptr);
    History().BeginGroup();
    DC_CellSelectionCommand::RecordBefore(History(), project.get());
    DC_CellSelectionCommand::RecordAfter(History(), project.get());
    History().EndGroup(u"nothing");
    EXPECT_EQ(History().GetUndoCount(), 0U);

    DC_CellSelectionCommand gone(project.get(), 99, AS_CellIterator(), std::nullopt);
    EXPECT_EQ(gone.Execute(), nullptr);
}

}  // namespace
