/*
 * Checks which drops the grid accepts, which action it offers for them and where it draws its drop
 * bar. A source that only names its kinds and a message with the pointer and modifier keys go into
 * DragEnter, which answers with paste options. Drop then takes those options and reports an event
 * if one of their flags is set. The flags stand for copy, move and link, in that order. Whether
 * the dragged cells are the grid's own is state on the grid, so SetOwnDrag has to be called before
 * DragEnter.
 */
#include "tests/dopesheet/GridTestSupport.h"

#include "commands/DD_SelectionKindTags.h"
#include "platform/UT_Command.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_MediaLinkLevelObj.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A drag holding levels or a file of the given kinds.
class TaggedSource : public DD_DropSource {
public:
    TaggedSource(std::string levels, std::string files) : m_levels(std::move(levels)), m_files(std::move(files)) {}
    // The kind follows from which text is filled: a source without level tags counts as external
    // files, even if its file tags are empty too.
    Kind GetKind() const override { return m_levels.empty() ? Kind::ExternalFiles : Kind::Levels; }
    std::string GetLevelKindTags() const override { return m_levels; }
    std::string GetFileKindTags() const override { return m_files; }
    // No command is needed, since the grid passes an accepted drop on to its observers and the
    // tests look only at the options and that report.
    std::unique_ptr<UT_Command> BuildCommand(CDopeSheetObj*, const DS_PasteOptions&) override { return nullptr; }

private:
    std::string m_levels;
    std::string m_files;
};

class GridDropTest : public DopeSheetGridTest {
protected:
    void SetUp() override {
        first = AddSquareLevel(*scene, red, 30.0, 4);
        second = AddSquareLevel(*scene, red, 30.0, 4);
        // The tests aim at cells by pixel, so the grid is sized and shown before any cell geometry
        // is read.
        DS_DopeSheetGrid& g = MakeGrid(10);
        g.resize(1200, 300);
        g.show();
    }
    QPoint CentreOf(int frame, int element) const { return grid->CellGeometryAt(frame, element).center(); }
    // With no modifier the message asks for a move; the link cases pass alt instead.
    DD_DragMessage At(QPoint point, bool control = false, bool alt = false) const {
        DD_DragMessage message;
        message.x = point.x();
        message.y = point.y();
        message.control = control;
        message.alt = alt;
        return message;
    }
    // The grid's own cells (frames 0 to 1 of row 0) being dragged.
    void SelectOwnCells() {
        grid->SetCurrentCell(0, 0);
        grid->SelectFrames(0, 0, 1);
        // The flag stays set until it is cleared, so a test that switches between own and foreign
        // drags has to reset it.
        grid->SetOwnDrag(true);
    }

    AS_VectorGraphicLevelObj* first = nullptr;
    AS_VectorGraphicLevelObj* second = nullptr;
};

TEST_F(GridDropTest, DropsAreTakenOnlyAsOwnMovesOrFileLinks) {
    struct Case {
        const char* what;
        bool own;
        std::string levels;
        std::string files;
        QPoint at;
        bool control;
        bool alt;
        std::array<bool, 3> flags;
        int subMode;
    };
    SelectOwnCells();
    grid->SetOwnDrag(false);
    // The sub mode separates two kinds of move: 0 within the element the cells came from, 1 into
    // another element. Frame 1 lies inside the selected frames 0 to 1, so a drop there is refused.
    const Case cases[] = {
        {"onto its own selection", true, "VEC", "", CentreOf(1, 0), false, false, {false, false, false}, 1},
        {"with Control", true, "VEC", "", CentreOf(5, 0), true, false, {false, false, false}, 1},
        {"a move in the first element", true, "VEC", "", CentreOf(5, 0), false, false, {false, true, false}, 0},
        {"a move to the next element", true, "VEC", "", CentreOf(5, 1), false, false, {false, true, false}, 1},
        {"levels from elsewhere", false, "VEC", "", CentreOf(5, 0), false, false, {false, false, false}, 1},
        {"a level onto another kind", true, "SND", "", CentreOf(5, 1), false, false, {false, false, false}, 1},
        {"below the last row", true, "VEC", "", QPoint(CentreOf(5, 1).x(), grid->CellGeometryAt(5, 1).bottom() + 5),
         false, false, {false, false, false}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->SetOwnDrag(c.own);
        TaggedSource source(c.levels, c.files);
        const DS_PasteOptions options = grid->DragEnter(At(c.at, c.control, c.alt), source);
        EXPECT_EQ(options.selectionFlags, c.flags);
        if (options.IsTargetSet()) {
            EXPECT_EQ(options.pasteMode, 1);
            EXPECT_EQ(options.subMode, c.subMode);
        }
        // Drop is called even with refused options. It must then return false and report nothing,
        // and clearing the log keeps events of earlier cases out of that count.
        log.events.clear();
        EXPECT_EQ(grid->Drop(options, source), options.IsTargetSet());
        EXPECT_EQ(log.OfKind(DS_GridEventKind::Drop).size(), options.IsTargetSet() ? 1U : 0U);
        grid->SetOwnDrag(false);
    }
}

TEST_F(GridDropTest, TheIndicatorIsATwoPixelBarAtTheFrameUnderThePointer) {
    SelectOwnCells();
    // Both rows end up selected while the current cell is in row 1, one below the first dragged
    // element. The pointer is in row 1 as well, so the bar is expected one row higher.
    grid->SetCurrentCell(0, 1);
    grid->SelectFrames(1, 0, 1);
    grid->SelectFrames(0, 0, 1);
    TaggedSource source("VECVEC", "");
    (void)grid->DragEnter(At(CentreOf(6, 1)), source);
    // The current element (row 1) lies one below the first selected one: row 0 is where the
    // first dragged element lands.
    const QRect cell = grid->CellGeometryAt(6, 0);
    const QRect bar = grid->GetDropIndicator();
    EXPECT_EQ(bar.width(), 2);
    // The bar starts one pixel before the cell and is two wide, so it straddles the frame's left
    // edge: for a cell starting at 180 it covers 179 and 180.
    EXPECT_EQ(bar.left(), cell.left() - 1);
    EXPECT_EQ(bar.top(), cell.top());
    grid->DragLeave();
    EXPECT_TRUE(grid->GetDropIndicator().isEmpty());

    (void)grid->DragEnter(At({CentreOf(6, 1).x(), grid->CellGeometryAt(6, 1).bottom() + 5}), source);
    EXPECT_TRUE(grid->GetDropIndicator().isEmpty());
}

TEST_F(GridDropTest, OneFileOntoAMediaLinkElementIsTakenOnlyAsALink) {
    AS_DopeSheetLevelObj* link = nullptr;
    {
        auto level = AS_MediaLinkLevelObj::CreateWithNewContent(u"Clip", scene->NewLevelId());
        // The plain pointer is taken before the level is moved into the scene, because the
        // unique_ptr is empty afterwards.
        link = level.get();
        ASSERT_TRUE(scene->AddLevel(std::move(level)));
    }
    // The grid has to learn of the added element before its row can be aimed at.
    grid->SetElementCount(ElementCount());
    const int row = RowOf(*link);
    // The new element may sit in any row, so the drawing element used for comparison is whichever
    // of rows 0 and 1 it does not occupy.
    const int other = row == 0 ? 1 : 0;
    struct Case {
        const char* what;
        std::string files;
        int element;
        bool alt;
        bool allowLinks;
        bool taken;
    };
    const Case cases[] = {
        {"plain", "VEC", row, false, true, false},  // only a link is offered, a move is asked for
        {"with Alt", "VEC", row, true, true, true},
        {"two files", "VECVEC", row, true, true, false},
        {"onto a drawing element", "VEC", other, true, true, false},
        {"links not allowed", "VEC", row, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->SetAllowLinkDrops(c.allowLinks);
        TaggedSource file("", c.files);
        const DS_PasteOptions options = grid->DragEnter(At(CentreOf(2, c.element), false, c.alt), file);
        EXPECT_FALSE(options.selectionFlags[0]);
        EXPECT_FALSE(options.selectionFlags[1]);
        // The framework takes a drop only when the flag of the action asked for is set.
        const bool asked = c.alt ? options.selectionFlags[2] : options.selectionFlags[1];
        EXPECT_EQ(asked, c.taken);
    }
}

// Only one cell of row 0 is selected, yet both elements are listed: the tags describe the view the
// cells belong to, not the selection.
TEST_F(GridDropTest, TheKindTagsOfASelectionCoverEveryColumnOfItsView) {
    AS_CompositionOrder* order = scene->GetCompositionOrder();
    const AS_CellRef first(0, 3, 0);
    const AS_CellIterator cells(scene, order, first, first);
    EXPECT_EQ(DD_GetSelectionKindTags(cells), "VECVEC");
    EXPECT_EQ(DD_GetSelectionKindTags(AS_CellIterator()), "UNK");  // no view, no columns
}

// Answers every drop with the given result, as the dope sheet does.
class DropAnswer : public DS_StrivelGridObserverInterface {
public:
    explicit DropAnswer(std::int32_t answer) : m_answer(answer) {}
    void Update(const DS_StrivelGridUpdateData& data) override {
        // The result pointer is how an observer answers a drop. It may be null, and other events
        // pass through here too, so both are checked before writing.
        if (data.kind == DS_GridEventKind::Drop && data.dropResult != nullptr) *data.dropResult = m_answer;
    }

private:
    std::int32_t m_answer;
};

TEST_F(GridDropTest, FilesFromOutsideAreOfferedACopyAndADropThatChangesNothingTakesNoAction) {
    TaggedSource outside("", "EFL");
    const DS_PasteOptions options = grid->DragEnter(At(CentreOf(2, 1)), outside);
    EXPECT_EQ(options.selectionFlags, (std::array<bool, 3>{true, false, false}));

    for (const std::int32_t answer : {1, 0}) {
        SCOPED_TRACE(answer);
        DropAnswer handler(answer);
        grid->AddObserver(&handler);
        // Preset to copy in each round, so an ignore action found afterwards must have been set by
        // the drop and cannot be left over.
        grid->ReportPerformedAction(Qt::CopyAction);
        (void)grid->DragEnter(At(CentreOf(2, 1)), outside);
        // Drop returns true for both answers. That nothing changed shows only in the performed
        // action, which turns to ignore for answer 0.
        EXPECT_TRUE(grid->Drop(options, outside));
        EXPECT_EQ(grid->GetPerformedAction(), answer == 0 ? Qt::IgnoreAction : Qt::CopyAction);
        // The handler lives for one round only, so it is taken off the grid before it is
        // destroyed.
        grid->RemoveObserver(&handler);
    }
}

}  // namespace
