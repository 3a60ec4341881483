// Drag and drop in the tracks and layers areas over a fake layer list: where a drag passing over
// would land, what the drop hands the list, what a drag of the selection starts, and that the
// dragged source is removed only after a move the target performed. Also the context menus.
#include "RecordingWindowImplementation.h"
#include "TimelineLayerSupport.h"
#include "TimelineWindowSupport.h"

#include "timeline/TL_DDDragObject.h"
#include "timeline/TL_LayerKinds.h"
#include "timeline/TL_LayersControl.h"
#include "timeline/TL_LayersView.h"
#include "timeline/TL_Menu.h"
#include "timeline/TL_TracksControl.h"

#include "platform/UT_Command.h"
#include "render/views/DD_DropReceiver.h"
#include "scene/DS_PasteOptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace controls_drag_drop_test {

// Records the drag-and-drop calls and answers them as set.
class DragDropLayerList : public SelectingLayerList {
public:
    struct Call {
        std::int32_t target;
        std::int32_t frame;  // tracks: the frame; layers: onto
        std::int32_t extra;  // tracks: the frame offset or -1 for a drag move; layers: after
        bool internal;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
    bool accept = true;
    std::size_t resultFlag = 1;  // the result's target flag set on acceptance
    std::int32_t performed = 2;
    bool giveDragObject = true;
    int deletedCells = 0;
    int deletedElements = 0;
    bool menuAnswer = false;
    std::vector<std::int32_t> menuIds;
    TL_SimpleMenuItem tracksItem{UT_String(u"tracksAction")};
    TL_SimpleMenuItem layersItem{UT_String(u"layersAction")};

    [[nodiscard]] std::unique_ptr<TL_DragObject> CreateDragObject(bool withChildren, bool fromFrameZero) override {
        dragArguments.push_back({withChildren, fromFrameZero});
        return giveDragObject ? std::make_unique<TL_DDDragObject>(nullptr) : nullptr;
    }
    [[nodiscard]] std::int32_t GetDropFrameCount(const TL_DDDragObject* /*drag*/) const override { return 3; }
    bool DragMove(const TL_DDDragObject* /*drag*/, DS_PasteOptions& result, std::int32_t target,
                  const PL_KeyModifiers& /*modifiers*/, std::int32_t frame, bool internal) override {
        calls.push_back({target, frame, -1, internal});
        if (accept) result.selectionFlags[resultFlag] = true;
        return accept;
    }
    std::int32_t DropOnTracks(TL_DDDragObject* /*drag*/, const DS_PasteOptions& /*options*/, std::int32_t target,
                              const PL_KeyModifiers& /*modifiers*/, std::int32_t frame, std::int32_t frameOffset,
                              bool internal) override {
        calls.push_back({target, frame, frameOffset, internal});
        return performed;
    }
    bool CanDrop(const TL_DDDragObject* /*drag*/, DS_PasteOptions& result, std::int32_t target,
                 const PL_KeyModifiers& /*modifiers*/, bool onto, bool after) override {
        calls.push_back({target, onto ? 1 : 0, after ? 1 : 0, false});
        if (accept) result.selectionFlags[resultFlag] = true;
        return accept;
    }
    std::int32_t DropOnLayers(TL_DDDragObject* /*drag*/, const DS_PasteOptions& /*options*/, std::int32_t target,
                              const PL_KeyModifiers& /*modifiers*/, bool onto, bool after) override {
        calls.push_back({target, onto ? 1 : 0, after ? 1 : 0, true});
        return performed;
    }
    void DeleteCells(bool closeGap) override {
        EXPECT_FALSE(closeGap);
        ++deletedCells;
    }
    [[nodiscard]] bool CanDeleteSelectedElements() const override { return true; }
    void DeleteSelectedElements() override { ++deletedElements; }
    bool OnMenuCommand(std::int32_t id) override {
        menuIds.push_back(id);
        return menuAnswer;
    }
    void BuildTracksMenu(std::vector<TL_MenuItem*>& menu) override { menu.push_back(&tracksItem); }
    void BuildLayersMenu(std::vector<TL_MenuItem*>& menu) override { menu.push_back(&layersItem); }

    std::vector<std::pair<bool, bool>> dragArguments;
};

// Counts the notifications of a control.
class CountingListener : public TL_Listener {
public:
    int count = 0;
    void OnChanged(TL_Notifier& /*sender*/) override { ++count; }
};

std::unique_ptr<TL_ElementLayer> DrawingRow(std::int32_t depth) {
    return std::make_unique<TL_ElementLayer>(nullptr, nullptr,
                                             TL_RowState{.name = u"Drawing", .depth = depth, .length = 10}, false);
}

// Two drawing rows (0 .. 9), 16 pixels a column over 20 columns, in both areas.
struct DragDropFixture {
    RecordingBasicWindow window;
    DragDropLayerList list;
    std::vector<std::unique_ptr<TL_ElementLayer>> rows;
    TL_TracksControl tracks{16};
    TL_LayersControl layers;
    TL_DDDragObject passing{nullptr};

    DragDropFixture() {
        rows.push_back(DrawingRow(0));
        rows.push_back(DrawingRow(0));
        for (const auto& row : rows) list.rows.push_back(row.get());
        tracks.SetWindow(&window);
        tracks.SetLayerList(&list);
        tracks.SetSize(320, 2 * TL_TracksControl::kRowHeight);
        layers.SetWindow(&window);
        layers.SetSize(200, 2 * TL_LayersControl::kRowHeight);
        layers.SetLayerList(&list);
    }
    RecordingWindowImplementation& Native() { return *window.native; }
};

const PL_KeyModifiers kNone;

using Call = DragDropLayerList::Call;

TEST(TL_ControlsDragDrop, ADragOverTheTracksShowsWhereItLandsAndTheDropHandsTheListThatPlace) {
    DragDropFixture fixture;
    fixture.Native().dragObject = &fixture.passing;
    // Over row 1, column 2; the result asks to link.
    fixture.list.resultFlag = 2;
    fixture.tracks.OnDragEnter(40, 25, kNone, nullptr);
    EXPECT_TRUE(fixture.tracks.IsDragOver());
    EXPECT_EQ(fixture.list.calls, (std::vector<Call>{{1, 2, -1, false}}));
    EXPECT_EQ(fixture.Native().dropActions, 4);
    fixture.list.resultFlag = 1;
    fixture.tracks.OnMouseMove(56, 25, kNone, nullptr);
    EXPECT_EQ(fixture.Native().dropActions, 1);
    // The last column and a refusal take no drop.
    fixture.list.calls.clear();
    fixture.tracks.OnMouseMove(19 * 16 + 2, 25, kNone, nullptr);
    EXPECT_TRUE(fixture.list.calls.empty());
    EXPECT_EQ(fixture.Native().dropActions, 0);
    fixture.list.accept = false;
    fixture.tracks.OnMouseMove(56, 5, kNone, nullptr);
    EXPECT_EQ(fixture.Native().dropActions, 0);

    // The drop: the frame under the pointer, its offset from the (empty) selection's first frame.
    fixture.list.calls.clear();
    fixture.tracks.OnLeftRelease(88, 5, kNone, nullptr);
    EXPECT_FALSE(fixture.tracks.IsDragOver());
    EXPECT_EQ(fixture.list.calls, (std::vector<Call>{{0, 5, 5, false}}));
    EXPECT_EQ(fixture.Native().dropActions, 2);  // what the list performed

    // A drag leaving the tracks ends the feedback.
    fixture.tracks.OnDragEnter(40, 25, kNone, nullptr);
    fixture.tracks.OnDragLeave(nullptr);
    EXPECT_FALSE(fixture.tracks.IsDragOver());
}

TEST(TL_ControlsDragDrop, ADragFromTheTracksKeepsThePressedRowAndTheGrabOffset) {
    DragDropFixture fixture;
    fixture.list.SelectCells(0, 3, 0, 6);
    // Pressed on the selection at column 5, two frames after its first.
    TL_VisualControl* taken = fixture.tracks.OnLeftPress(88, 5, kNone);
    ASSERT_EQ(taken, &fixture.tracks);
    fixture.Native().capture = &fixture.tracks;
    fixture.Native().dragObject = &fixture.passing;
    fixture.tracks.OnDragEnter(9 * 16 + 3, 30, kNone, taken);  // over row 1, column 9
    EXPECT_EQ(fixture.list.calls, (std::vector<Call>{{0, 7, -1, true}}));
    fixture.list.calls.clear();
    fixture.tracks.OnLeftRelease(9 * 16 + 3, 30, kNone, taken);
    EXPECT_EQ(fixture.list.calls, (std::vector<Call>{{0, 7, 4, true}}));
}

TEST(TL_ControlsDragDrop, DraggingTheSelectionStartsADragOfIt) {
    DragDropFixture fixture;
    fixture.list.SelectCells(0, 3, 0, 6);
    TL_VisualControl* taken = fixture.tracks.OnLeftPress(88, 5, kNone);
    fixture.tracks.OnMouseMove(120, 5, kNone, taken);
    ASSERT_EQ(fixture.Native().startedDrags.size(), 1U);
    EXPECT_EQ(fixture.list.dragArguments, (std::vector<std::pair<bool, bool>>{{false, false}}));
    EXPECT_EQ(fixture.Native().dropActions, 0);  // cells are never moved by this window's drop
    // Whole rows may be moved.
    fixture.list.selection = TL_Selection(1);
    taken = fixture.tracks.OnLeftPress(88, 25, kNone);
    fixture.tracks.OnMouseMove(120, 25, kNone, taken);
    EXPECT_EQ(fixture.Native().dropActions, 1);

    // The layers start theirs with the subtrees, from frame 0, once past the threshold.
    taken = fixture.layers.OnLeftPress(100, 5, kNone);
    fixture.layers.OnMouseMove(100, 9, kNone, taken);
    EXPECT_EQ(fixture.Native().startedDrags.size(), 2U);
    fixture.layers.OnMouseMove(100, 10, kNone, taken);
    ASSERT_EQ(fixture.Native().startedDrags.size(), 3U);
    EXPECT_EQ(fixture.list.dragArguments.back(), std::make_pair(true, true));
    EXPECT_FALSE(fixture.layers.IsDraggingRows());
}

TEST(TL_ControlsDragDrop, TheDraggedSourceGoesOnlyAfterAMoveTheTargetPerformed) {
    struct Case {
        std::int32_t actions;
        bool fromThisControl;
        int deleted;
    };
    for (const Case c : {Case{1, true, 1}, Case{2, true, 0}, Case{1 | 2, true, 0}, Case{0, true, 0},
                         Case{4, true, 0}, Case{1, false, 0}}) {
        SCOPED_TRACE(c.actions);
        DragDropFixture fixture;
        fixture.Native().capture = c.fromThisControl ? static_cast<TL_VisualControl*>(&fixture.tracks) : nullptr;
        fixture.tracks.OnDragFinished(c.actions);
        EXPECT_EQ(fixture.list.deletedCells, c.deleted);
        fixture.Native().capture = c.fromThisControl ? static_cast<TL_VisualControl*>(&fixture.layers) : nullptr;
        fixture.layers.OnDragFinished(c.actions);
        EXPECT_EQ(fixture.list.deletedElements, c.deleted);
    }
}

TEST(TL_ControlsDragDrop, ADragFromElsewhereOverTheLayersShowsTheMarkerAndDropsWhereItShowed) {
    DragDropFixture fixture;
    fixture.Native().dragObject = &fixture.passing;
    fixture.list.resultFlag = 0;  // a copy
    fixture.layers.OnDragEnter(100, 8, kNone, nullptr);  // onto row 0
    EXPECT_TRUE(fixture.layers.IsExternalDrag());
    EXPECT_EQ(fixture.list.calls, (std::vector<Call>{{0, 1, 0, false}}));
    EXPECT_TRUE(fixture.layers.IsMarkerShown());
    EXPECT_EQ(fixture.Native().dropActions, 2);
    fixture.layers.OnMouseMove(100, 19 + 17, kNone, nullptr);  // after the last row: the top level
    EXPECT_EQ(fixture.list.calls.back(), (Call{-1, 1, 0, false}));
    fixture.list.accept = false;
    fixture.layers.OnMouseMove(100, 19 + 2, kNone, nullptr);  // before row 1, refused
    EXPECT_FALSE(fixture.layers.IsMarkerShown());
    EXPECT_EQ(fixture.Native().dropActions, 0);

    fixture.list.calls.clear();
    fixture.list.performed = 2;
    fixture.layers.OnLeftRelease(100, 19 + 2, kNone, nullptr);
    EXPECT_EQ(fixture.list.calls, (std::vector<Call>{{1, 0, 0, true}}));
    EXPECT_EQ(fixture.Native().dropActions, 2);
    EXPECT_FALSE(fixture.layers.IsExternalDrag());
    EXPECT_EQ(fixture.layers.GetInsertionRow(), -1);
    EXPECT_EQ(fixture.rows[1]->GetSeparatorMode(), 1);

    // A drag of this control's own rows entering it again is not a drag from elsewhere.
    fixture.Native().capture = &fixture.layers;
    fixture.layers.OnDragEnter(100, 8, kNone, &fixture.layers);
    EXPECT_FALSE(fixture.layers.IsExternalDrag());
}

// The layers view hands a drag from elsewhere to its headers, below the label above them: its
// entry, its moves, its drop and its leaving. Without one, plain moves and releases are not the
// headers' drop.
TEST(TL_ControlsDragDrop, TheLayersViewHandsADragFromElsewhereToItsHeaders) {
    DragDropFixture fixture;
    TL_LayersView view;
    auto implementation = std::make_unique<RecordingWindowImplementation>();
    RecordingWindowImplementation& native = *implementation;
    view.SetImplementation(std::move(implementation));
    view.SetLayerList(&fixture.list);
    view.OnSize();
    native.dragObject = &fixture.passing;
    fixture.list.resultFlag = 0;  // a copy
    const std::int32_t top = view.GetLayersControl().GetY();
    view.OnMouseMove(100, top + 8, kNone, nullptr);
    view.OnLeftRelease(100, top + 8, kNone, nullptr);
    view.OnDragLeave(nullptr);
    EXPECT_TRUE(fixture.list.calls.empty());

    view.OnDragEnter(100, top + 8, kNone, nullptr);  // onto row 0
    EXPECT_TRUE(view.GetLayersControl().IsExternalDrag());
    view.OnMouseMove(100, top + 19 + 2, kNone, nullptr);  // before row 1
    view.OnLeftRelease(100, top + 19 + 2, kNone, nullptr);
    EXPECT_EQ(fixture.list.calls, (std::vector<Call>{{0, 1, 0, false}, {1, 0, 0, false}, {1, 0, 0, true}}));
    EXPECT_FALSE(view.GetLayersControl().IsExternalDrag());

    fixture.list.calls.clear();
    view.OnDragEnter(100, top + 8, kNone, nullptr);
    view.OnDragLeave(nullptr);
    EXPECT_FALSE(view.GetLayersControl().IsExternalDrag());
    EXPECT_EQ(view.GetLayersControl().GetInsertionRow(), -1);
    EXPECT_EQ(fixture.list.calls.size(), 1U);  // the entry's question only: no drop
}

TEST(TL_ControlsDragDrop, ContextMenusComeFromTheListAndItsTextEntriesChangeNothing) {
    DragDropFixture fixture;
    TL_Menu tracksMenu;
    fixture.tracks.OnContextMenu(tracksMenu, 10, 10);
    ASSERT_EQ(tracksMenu.GetItemCount(), 1);
    EXPECT_EQ(tracksMenu.GetItem(0), &fixture.list.tracksItem);
    TL_Menu layersMenu;
    fixture.layers.OnContextMenu(layersMenu, 10, 10);
    ASSERT_EQ(layersMenu.GetItemCount(), 1);
    EXPECT_EQ(layersMenu.GetItem(0), &fixture.list.layersItem);

    CountingListener heard;
    fixture.tracks.AddListener(&heard);
    fixture.tracks.OnMenuCommand(7);
    EXPECT_EQ(heard.count, 0);
    fixture.list.menuAnswer = true;
    fixture.tracks.OnMenuCommand(8);
    EXPECT_EQ(heard.count, 1);
    fixture.layers.OnMenuCommand(9);
    EXPECT_EQ(fixture.list.menuIds, (std::vector<std::int32_t>{7, 8, 9}));
}

// A dropped drag that carries nothing the test looks at.
class DescriptorLessSource : public DD_DropSource {
public:
    [[nodiscard]] Kind GetKind() const override { return Kind::Levels; }
    std::unique_ptr<UT_Command> BuildCommand(CDopeSheetObj* /*scene*/, const DS_PasteOptions& /*options*/) override {
        return nullptr;
    }
};

// A drop on a timeline window tells the drag's source what was done: a move asked for that the
// control only copied is reported as a copy, so the source keeps its cells.
TEST(TL_ControlsDragDrop, AWindowReportsTheActionItsDropPerformed) {
    struct Case {
        std::int32_t performed;
        Qt::DropAction reported;
    };
    for (const Case c : {Case{1, Qt::MoveAction}, Case{2, Qt::CopyAction}, Case{0, Qt::CopyAction},
                         Case{4, Qt::LinkAction}}) {
        SCOPED_TRACE(c.performed);
        TimelineWindowHost host(1);
        host.Create();
        RecordingTimelineWindow& window = *host.windows[0];
        DescriptorLessSource source;
        window.SetDropActions(c.performed);
        DS_PasteOptions asked;
        asked.selectionFlags[1] = true;
        EXPECT_TRUE(window.Widget()->Drop(asked, source));
        EXPECT_EQ(window.Widget()->GetPerformedAction(), c.reported);
    }
}

}  // namespace controls_drag_drop_test
