// The drag source front: the actions it offers, the action it reports and the data it carries.
#include "commands/DD_DragObject.h"
#include "commands/DD_DragPayload.h"
#include "commands/DD_DragSource.h"
#include "commands/DD_NativeDragSource.h"
#include "scene/DS_PasteOptions.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include <QtCore/QMimeData>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

using DragFlags = std::array<bool, 3>;  // copy, move, link

// Answers every drag with a scripted action and keeps what it was offered.
class ScriptedDragSource : public DD_NativeDragSource {
public:
    explicit ScriptedDragSource(Qt::DropAction answer) : m_answer(answer) {}
    // Takes over the payload, so a test can read it after StartDrag has returned. The scripted
    // answer comes back whatever actions were offered, which lets a case answer with an action
    // outside the offer.
    Qt::DropAction Exec(std::unique_ptr<QMimeData> data, Qt::DropActions actions, Qt::DropAction preferred) override {
        ++runs;
        offered = actions;
        first = preferred;
        carried = std::move(data);
        return m_answer;
    }

    // Tells a drag refused before it reached the native source (0) from one that ran and was
    // cancelled (1).
    int runs = 0;
    Qt::DropActions offered;
    Qt::DropAction first = Qt::IgnoreAction;
    std::unique_ptr<QMimeData> carried;

private:
    Qt::DropAction m_answer;
};

// The drag types are registered before the object is built. Its lists hold no levels, which is
// enough to travel through a payload; the scene number 4 is read back at the far end by the test
// of the carried object.
DD_DragObject EmptyLevelsDrag() {
    DD_RegisterDragTypes();
    return DD_DragObject(std::make_unique<DD_DragLevelList>(u"dragged", 4), std::make_unique<DD_DragLevelDescriptorList>(),
                         std::make_unique<DD_DragBmpList>());
}

DS_PasteOptions WithFlags(DragFlags flags) {
    DS_PasteOptions options;
    options.selectionFlags = flags;
    return options;
}

struct DragSourceCase {
    DragFlags offered;
    Qt::DropActions actions;
    Qt::DropAction preferred;
    Qt::DropAction taken;  // what the drop answers
    DragFlags reported;
};

// Move is preferred when its flag is set, else copy, else link. With all three flagged, move is
// preferred, yet a drop that answers link is reported as {F, F, T}: the report follows the answer,
// not the preference.
TEST(DD_DragSource, OffersTheFlaggedActionsAndReportsTheOneTaken) {
    constexpr bool T = true;
    constexpr bool F = false;
    const DragSourceCase cases[] = {
        {{T, F, F}, Qt::CopyAction, Qt::CopyAction, Qt::CopyAction, {T, F, F}},
        {{F, T, F}, Qt::MoveAction, Qt::MoveAction, Qt::MoveAction, {F, T, F}},
        {{F, F, T}, Qt::LinkAction, Qt::LinkAction, Qt::LinkAction, {F, F, T}},
        {{T, T, T}, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction, Qt::LinkAction, {F, F, T}},
        {{T, F, T}, Qt::CopyAction | Qt::LinkAction, Qt::CopyAction, Qt::CopyAction, {T, F, F}},
        {{T, T, F}, Qt::CopyAction | Qt::MoveAction, Qt::MoveAction, Qt::IgnoreAction, {F, F, F}},  // cancelled
        {{T, F, F}, Qt::CopyAction, Qt::CopyAction, Qt::MoveAction, {F, F, F}},  // an action never offered
    };
    const DD_DragObject object = EmptyLevelsDrag();
    for (const DragSourceCase& c : cases) {
        ScriptedDragSource native(c.taken);
        DD_DragSource source;
        source.SetNativeSource(&native);
        // All three flags start set, so the rows that expect {F, F, F} pass only if StartDrag
        // resets them.
        DS_PasteOptions result = WithFlags({T, T, T});  // cleared before the drag
        // True means that the drag ran, not that something was dropped: the cancelled row expects
        // it too and shows the cancel only by its cleared flags.
        EXPECT_TRUE(source.StartDrag(result, WithFlags(c.offered), object));
        EXPECT_EQ(native.runs, 1);
        EXPECT_EQ(native.offered, c.actions);
        EXPECT_EQ(native.first, c.preferred);
        EXPECT_EQ(result.selectionFlags, c.reported);
    }
}

TEST(DD_DragSource, OptionsWithoutAnActionOrASourceRunNoDrag) {
    const DD_DragObject object = EmptyLevelsDrag();
    ScriptedDragSource native(Qt::CopyAction);
    DD_DragSource source(&native);
    DS_PasteOptions result = WithFlags({true, false, false});
    EXPECT_FALSE(source.StartDrag(result, WithFlags({false, false, false}), object));
    EXPECT_EQ(native.runs, 0);
    // The result went in with its copy flag set, and it must have no target even though the drag
    // was refused.
    EXPECT_FALSE(result.IsTargetSet());
    // All three actions are flagged here, so the lack of a native source is the one reason left to
    // refuse.
    DD_DragSource unbound;
    EXPECT_FALSE(unbound.StartDrag(result, WithFlags({true, true, true}), object));
}

TEST(DD_DragSource, TheDragCarriesTheObjectWithTheOfferedOptions) {
    const DD_DragObject object = EmptyLevelsDrag();
    ScriptedDragSource native(Qt::MoveAction);
    DD_DragSource source(&native);
    DS_PasteOptions offered = WithFlags({false, true, false});
    offered.motion = false;
    offered.drawingMode = 1;
    DS_PasteOptions result;
    ASSERT_TRUE(source.StartDrag(result, offered, object));
    ASSERT_NE(native.carried, nullptr);
    const QByteArray bytes = native.carried->data(DD_GetDragMimeType());
    ASSERT_FALSE(bytes.isEmpty());

    // The payload is read in two steps: first the head with options, version and descriptors, then
    // the content, which needs the version found in the head.
    const std::unique_ptr<DD_DragEnterData> head = DD_ReadDragEnterPayload(bytes);
    ASSERT_NE(head, nullptr);
    EXPECT_FALSE(head->options.motion);
    EXPECT_EQ(head->options.drawingMode, 1);
    // The payload holds the options that were offered; the action taken goes only into the result.
    EXPECT_EQ(head->options.selectionFlags, (DragFlags{false, true, false}));
    EXPECT_EQ(head->version, DD_DragObject::kVersion);
    EXPECT_EQ(head->sourceId, native.GetDragId());
    EXPECT_EQ(head->geometry, (DD_DragGeometry{}));
    ASSERT_NE(dynamic_cast<DD_DragLevelDescriptorList*>(head->descriptor.get()), nullptr);
    // The mime data stays owned by the native source here, so that source has to outlive the drop
    // object.
    DD_QtDragObject drop(native.carried.get(), head->version);
    const std::unique_ptr<CPersistentObjBase> content = drop.GetData();
    const auto* levels = dynamic_cast<const DD_DragLevelList*>(content.get());
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->GetSceneNumber(), 4);
}

TEST(DD_DragSource, TheDragValuesAndIdOfTheNativeSourceTravel) {
    const DD_DragObject object = EmptyLevelsDrag();
    ScriptedDragSource native(Qt::CopyAction);
    // The id and the values are set before StartDrag, because they are written into the payload
    // while the drag runs.
    const UT_UniqueId id(0x11223344u, 0x55667788u);
    native.SetDragId(id);
    // Each of these numbers has an exact float value, so the geometry can be compared for equality
    // after its trip through the bytes.
    native.SetDragValues(DD_DragGeometry{1.5f, -2.0f, 0.0f, 4.0f, 8.25f, 16.0f});
    DD_DragSource source(&native);
    DS_PasteOptions result;
    ASSERT_TRUE(source.StartDrag(result, WithFlags({true, false, false}), object));
    const std::unique_ptr<DD_DragEnterData> head = DD_ReadDragEnterPayload(native.carried->data(DD_GetDragMimeType()));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->sourceId, id);
    EXPECT_EQ(head->geometry, (DD_DragGeometry{1.5f, -2.0f, 0.0f, 4.0f, 8.25f, 16.0f}));
}

}  // namespace
