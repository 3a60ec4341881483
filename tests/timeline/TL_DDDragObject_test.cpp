// Drag objects of the timeline over the drag layer's objects: what each kind owns (run under
// AddressSanitizer, a wrong delete or a leak fails), the cell drag of a selection, and the
// list of accepted kinds.
#include "timeline/TL_DDDragObject.h"
#include "timeline/TL_DDDragObjectTypes.h"

#include "commands/DD_DragObject.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/DD_DragObjectType.h"

#include "tests/scene/SquareLevelSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A drag of no levels that reports its own destruction.
class CountedDrag : public DD_DragObject {
public:
    // Both lists start empty and the third argument is null, so the destructor count is the one
    // thing this drag adds. The counter is held by address and must outlive the drag.
    explicit CountedDrag(int& deleted)
        : DD_DragObject(std::make_unique<DD_DragLevelList>(), std::make_unique<DD_DragLevelDescriptorList>(), nullptr),
          m_deleted(&deleted) {}
    ~CountedDrag() override { ++*m_deleted; }

private:
    int* m_deleted;
};

TEST(TL_DDDragObject, ADroppedObjectOwnsAndDeletesItsDrag) {
    int deleted = 0;
    auto drag = std::make_unique<CountedDrag>(deleted);
    // Both raw pointers are read before the move below, which leaves the unique_ptr null. They
    // serve later to compare identity.
    DD_DragLevelDescriptorList* descriptors = drag->GetLevelDescriptors();
    DD_DragObject* raw = drag.get();
    {
        const TL_DDDragObject dropped(std::move(drag), nullptr);
        EXPECT_EQ(dropped.GetDrag(), raw);
        EXPECT_EQ(dropped.GetDescriptors(), descriptors);
        EXPECT_EQ(dropped.GetProject(), nullptr);
        // Still 0 while the object lives: taking over the drag must not destroy it. Once the scope
        // ends the count must be exactly 1, since 0 would be a leak and 2 a double delete.
        EXPECT_EQ(deleted, 0);
    }
    EXPECT_EQ(deleted, 1);
}

TEST(TL_DDDragObject, AnObjectOfDescriptorsOnlyOwnsNothing) {
    // The list lives on the stack, so a delete by the drag object would be an invalid free that
    // AddressSanitizer reports.
    DD_DragLevelDescriptorList descriptors;
    descriptors.Add(std::make_unique<DD_DragVectorLevelDescriptor>(0));
    {
        const TL_DDDragObject passing(&descriptors);
        EXPECT_EQ(passing.GetDrag(), nullptr);
        EXPECT_EQ(passing.GetProject(), nullptr);
        EXPECT_EQ(passing.GetReceiver(), nullptr);
        EXPECT_EQ(passing.GetDescriptors(), &descriptors);
    }
    EXPECT_EQ(descriptors.GetKindTags(), "VEC");  // still whole after the object went
    const TL_DDDragObject none(nullptr);
    EXPECT_EQ(none.GetDescriptors(), nullptr);
}

class TimelineCellDragTest : public ProjectTest {
protected:
    TimelineCellDragTest() {
        project.CreateDefaultPalette();
        scene = project.CreateBaseScene(u"Scene 1");
        SetCurrentAnimationSet(&project);
        color = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(255, 0, 0, 255));
    }
    // This body runs before the members are destroyed, so the current animation set is cleared
    // while the project still exists and never points at a dead one.
    ~TimelineCellDragTest() override { SetCurrentAnimationSet(nullptr); }

    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
    UT_UniqueId color;
};

TEST_F(TimelineCellDragTest, TheCellDragOfColumnsCarriesTheirLevelsAndTheProject) {
    const AS_VectorGraphicLevelObj* first = AddSquareLevel(*scene, color, 10.0, 4);
    const AS_VectorGraphicLevelObj* second = AddSquareLevel(*scene, color, 20.0, 4);
    AS_CompositionOrder& order = *scene->GetCompositionOrder();
    const std::vector<AS_ViewPosition> columns{order.GetViewPosition(3, first->GetId()),
                                               order.GetViewPosition(3, second->GetId())};
    // A negative index stops the test here, before a drag is built from an unusable column.
    ASSERT_GE(columns[0].index, 0);
    ASSERT_GE(columns[1].index, 0);
    const TL_DDDragObject drag(scene, &order, columns, 1, 2, &project);
    ASSERT_NE(drag.GetDrag(), nullptr);
    // Unlike the dropped object above, which returns its drag's own list here, a cell drag answers
    // null, so the descriptors are read through GetDrag().
    EXPECT_EQ(drag.GetDescriptors(), nullptr);
    EXPECT_EQ(drag.GetProject(), &project);
    const DD_DragLevelDescriptorList* dragged = drag.GetDrag()->GetLevelDescriptors();
    ASSERT_NE(dragged, nullptr);
    EXPECT_EQ(dragged->GetKindTags(), "VECVEC");
    ASSERT_NE(dragged->LevelAt(0), nullptr);
    ASSERT_EQ(dragged->LevelAt(0)->RunCount(), 1);
    // The pair is the 1 and 2 given to the constructor, held as a single run.
    EXPECT_EQ(dragged->LevelAt(0)->GetRun(0), std::make_pair(1, 2));
}

TEST(TL_DDDragObjectTypes, CopiesKeepTheKindsInOrder) {
    TL_DDDragObjectTypes kinds;
    // Index 8 is added first and last, so the copy must keep insertion order, not table order: 8,
    // 0, 2, 8.
    for (const std::size_t i : {8u, 0u, 2u, 8u}) kinds.Add(&kDD_DragObjectTypes[i]);
    const TL_DDDragObjectTypes copy(kinds);
    ASSERT_EQ(copy.GetCount(), 4);  // a kind added twice stays twice
    for (std::int32_t i = 0; i < copy.GetCount(); ++i) EXPECT_EQ(copy.GetAt(i), kinds.GetAt(i));
    EXPECT_EQ(copy.GetAt(0)->className, "DD_DragVectorLevelDescriptor");
    EXPECT_EQ(copy.GetAt(1)->className, "DD_DragBitmapLevelDescriptor");
    // With four entries the valid indexes are 0 to 3; one past the end and a negative index both
    // give null.
    EXPECT_EQ(copy.GetAt(4), nullptr);
    EXPECT_EQ(copy.GetAt(-1), nullptr);
}

}  // namespace
