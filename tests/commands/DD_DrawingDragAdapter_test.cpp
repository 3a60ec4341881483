/*
 * Builds drags from drawing levels and from cell columns, then checks both what they describe and
 * what they change when dropped, merged or applied to a level. The fixture fills scene 1 with
 * vector levels whose drawings each fill one frame, and the adapters are made from those levels or
 * from their columns. A level has to be in its scene before a column drag is built, because the
 * drag is given view positions looked up by level id. Drawing and level counts taken before each
 * operation are the measure of what it did.
 */
#include "commands/DD_DrawingDragAdapter.h"

#include "scene/AS_CommonDrawingLevel.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/DD_DragDataStore.h"
#include "scene/DD_DragFrame.h"
#include "scene/DD_DragSequence.h"

#include "tests/commands/CommandTestSupport.h"

#include <gtest/gtest.h>

namespace drawing_drag_test {

// Adds a way to make levels with a known number of drawings and a way to take a drag apart into
// its run and its frames.
class DrawingDragTest : public CommandTest {
protected:
    // A vector level of scene 1 with drawings "1".."n", each shown once.
    AS_VectorGraphicLevelObj& AddDrawings(const UT_String& name, int count, char16_t firstName = u'1') {
        CDopeSheetObj& scene = Scene(1);
        auto level = AS_VectorGraphicLevelObj::Create(name, scene.NewLevelId());
        for (int i = 0; i < count; ++i) {
            // The name is a single character counted up from firstName: with u'1' and a count of 3
            // the drawings are "1", "2" and "3" on frames 0, 1 and 2.
            AS_DopeSheetDrawingObj* drawing = level->NewDrawingNamed(UT_String(1, static_cast<char16_t>(firstName + i)));
            level->SetCell(drawing->GetId(), i);
        }
        // The reference is taken before the level moves into the scene, since the local pointer is
        // empty afterwards.
        AS_VectorGraphicLevelObj& kept = *level;
        (void)scene.AddLevel(std::move(level));
        return kept;
    }
    // The one dragged level's run and the cell names of its frames.
    static void Inspect(const DD_DragObject& drag, std::pair<std::int32_t, std::int32_t>& run,
                        std::vector<UT_String>& cellNames) {
        // The ASSERT macros need a function returning void, hence the out parameters. A failed one
        // leaves only this helper, not the test that called it. Cell names are appended, so a
        // caller that inspects twice has to clear its vector in between.
        const DD_DragLevelDescriptorList* descriptors = drag.GetLevelDescriptors();
        const DD_DragLevelList* levels = drag.GetDragLevels();
        ASSERT_NE(descriptors, nullptr);
        ASSERT_NE(levels, nullptr);
        ASSERT_EQ(descriptors->Count(), 1);
        ASSERT_EQ(levels->Count(), 1);
        ASSERT_EQ(descriptors->LevelAt(0)->RunCount(), 1);
        run = descriptors->LevelAt(0)->GetRun(0);
        ASSERT_EQ(levels->At(0)->ItemCount(), 1);
        const auto* sequence = dynamic_cast<const DD_DragSequence*>(levels->At(0)->GetItem(0));
        ASSERT_NE(sequence, nullptr);
        for (std::size_t i = 0; i < sequence->Count(); ++i) {
            const auto* frame = dynamic_cast<const DD_DragFrame*>(sequence->At(i));
            ASSERT_NE(frame, nullptr);
            cellNames.push_back(frame->GetCellName());
        }
    }
};

TEST_F(DrawingDragTest, AWholeLevelDragsEveryDrawingAsOneRunAndOneDrawingAsARunOfOne) {
    AS_VectorGraphicLevelObj& level = AddDrawings(u"Walk", 5);
    const DD_DrawingDragAdapter all(Scene(1), level);
    std::pair<std::int32_t, std::int32_t> run;
    std::vector<UT_String> names;
    Inspect(all, run, names);
    // A run is a first frame and a length: five drawings give (0, 5), covering frames 0 to 4.
    EXPECT_EQ(run, std::make_pair(0, 5));
    // Five empty names: the frames of a drawing drag do not carry the names "1" to "5" as cell
    // names.
    EXPECT_EQ(names, std::vector<UT_String>(5));
    EXPECT_EQ(all.GetDragLevels()->GetName(), u"Walk");
    EXPECT_EQ(all.GetDragLevels()->GetSceneNumber(), Scene(1).GetNumber());
    EXPECT_EQ(all.GetDataObject(), nullptr);
    EXPECT_EQ(all.GetLevelDescriptors()->GetKindTags(), "VEC");

    // The drawing comes from frame 2, but its run still starts at 0, so the place it was picked
    // from does not travel in the run.
    const DD_DrawingDragAdapter one(Scene(1), level, *level.GetDrawingAtFrame(2));
    names.clear();
    Inspect(one, run, names);
    EXPECT_EQ(run, std::make_pair(0, 1));
    EXPECT_EQ(names.size(), 1U);
}

TEST_F(DrawingDragTest, ADrawingDragDropsIntoAnotherSceneAsANewLevel) {
    AS_VectorGraphicLevelObj& level = AddDrawings(u"Walk", 3);
    DD_DrawingDragAdapter drag(Scene(1), level);
    const std::int32_t entries = Order(2).GetViewCount(1);
    // The drop has already happened when this returns; the command handed back is its undo, which
    // is why the view count can be checked without executing anything.
    std::unique_ptr<UT_Command> undo = drag.CreateDropCommand(project.get(), &Scene(2), &Order(2), DS_PasteOptions(),
                                                              true, 1, 0, 0, false);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(Order(2).GetViewCount(1), entries + 1);
}

// The peg is the first of the two dragged columns, so the merge has to pass over a level of
// another kind and go on to the next one.
TEST_F(DrawingDragTest, MergingAPegAndAVectorLevelIntoAVectorLevelMergesTheVectorLevelOnly) {
    const std::int32_t peg = AddPegLevel(1, u"Peg");
    AS_VectorGraphicLevelObj& walk = AddDrawings(u"Walk", 3);
    const AS_CompositionOrder& order = Order(1);
    const std::int32_t pegColumn = order.GetViewPosition(1, peg).index;
    const std::int32_t walkColumn = order.GetViewPosition(1, walk.GetId()).index;
    DD_CellItrDragAdapter drag(&Scene(1), &Order(1),
                               {AS_ViewPosition{1, pegColumn}, AS_ViewPosition{1, walkColumn}}, 0, 2,
                               DS_CellCopyOptions());
    // The target starts without drawings or cells and lies in another scene than the dragged
    // columns.
    AS_VectorGraphicLevelObj& target = [&]() -> AS_VectorGraphicLevelObj& {
        auto level = AS_VectorGraphicLevelObj::Create(u"Target", Scene(2).NewLevelId());
        AS_VectorGraphicLevelObj& kept = *level;
        (void)Scene(2).AddLevel(std::move(level));
        return kept;
    }();
    const std::int32_t before = target.GetBank()->GetDrawingCount();
    DD_TemplateMergeRecord record;
    EXPECT_TRUE(drag.MergeIntoDrawingLevel(DS_PasteOptions(), target, record));
    // The record names the level that was merged, not the first one in the drag.
    EXPECT_EQ(record.name, u"Walk");
    EXPECT_EQ(target.GetBank()->GetDrawingCount(), before + 3);
    // The three drawings arrive in the bank only; merging exposes none of them on a frame of the
    // target.
    EXPECT_EQ(target.GetExposureCount(), 0);
}

TEST_F(DrawingDragTest, ApplyingToATemplateLevelKeepsTheLevelsAndReplacingNothingGivesNoCommand) {
    const std::int32_t peg = AddPegLevel(1, u"Peg");
    AS_VectorGraphicLevelObj& walk = AddDrawings(u"Walk", 3);
    const std::int32_t pegColumn = Order(1).GetViewPosition(1, peg).index;
    const std::int32_t walkColumn = Order(1).GetViewPosition(1, walk.GetId()).index;
    DD_CellItrDragAdapter drag(&Scene(1), &Order(1),
                               {AS_ViewPosition{1, pegColumn}, AS_ViewPosition{1, walkColumn}}, 0, 2,
                               DS_CellCopyOptions());
    // Its one drawing is called "x", which cannot clash with the dragged "1" to "3".
    AS_VectorGraphicLevelObj& other = AddDrawings(u"Other", 1, u'x');
    // Counted after the target level was added, so any difference later comes from applying the
    // drag.
    const std::int32_t levels = Scene(1).GetLevelCount();
    const std::int32_t entries = Order(1).GetViewCount(1);
    AS_CellIterator cell(&Scene(1), &Order(1));
    DD_TemplateMergeRecord record;
    (void)drag.ApplyToTemplateLevel(project.get(), Scene(1), cell, DS_PasteOptions(), other, &record);
    EXPECT_EQ(record.name, u"Walk");
    EXPECT_EQ(Scene(1).GetLevelCount(), levels);  // the peg went through a level of its own, gone again
    EXPECT_EQ(Order(1).GetViewCount(1), entries);

    // A drag whose levels hold nothing of the target's kind replaces nothing.
    DD_CellItrDragAdapter pegOnly(&Scene(1), &Order(1), {AS_ViewPosition{1, Order(1).GetViewPosition(1, peg).index}},
                                  0, 2, DS_CellCopyOptions());
    // The record is optional: null is passed here, while the call above asks for it.
    EXPECT_EQ(pegOnly.ApplyToTemplateLevel(project.get(), Scene(1), cell, DS_PasteOptions(), other, nullptr), nullptr);
    EXPECT_EQ(Scene(1).GetLevelCount(), levels);
    EXPECT_EQ(Order(1).GetViewCount(1), entries);
}

}  // namespace drawing_drag_test
