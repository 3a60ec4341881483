// Edits of the exposure sheet and the timeline on the real main window, each from where the
// user reaches it: Edit › Elements › Extend Media, the light-table strip's context menus, and
// an element dropped on the timeline's layers. Edit › Undo and Edit › Redo give back the
// project's bytes.
#include "app/JyxApplication.h"
#include "app/WqApplication.h"
#include "app/JyxPanelBuilder.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ProjectState.h"

#include "dopesheet/CDopeSheetView.h"
#include "dopesheet/DS_DopeSheetViewImpl.h"
#include "dopesheet/DS_SLTListBox.h"
#include "dopesheet/DS_StaticLightTableControl.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_MediaManager.h"
#include "scene/AS_MediaObj.h"
#include "scene/AS_MediaSegment.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/TB_Node.h"
#include "scene/document/JyxDocument.h"
#include "timeline/TL_DDDragObject.h"
#include "timeline/TL_StrivelLayerList.h"
#include "timeline/TL_StrivelTimeline.h"

#include "platform/PL_KeyModifiers.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_MessageHandlerScope.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sheet_and_timeline_edits_test {

// Each test puts its elements straight into the current scene, makes an edit through a menu
// command, a strip menu or a timeline drop, and checks the result in the scene's objects. The
// fixture gives access to the open project, selects cells and turns the project's state into bytes
// for comparison. The order matters: the sheet or timeline must be rebuilt after elements are
// added, and the history is cleared and the first bytes taken just before the edit. The undo count
// then tells of that edit alone, and undo must lead back to exactly those bytes.
class SheetAndTimelineEdits : public AppProjectTest {
protected:
    void SetUp() override {
        AppProjectTest::SetUp();
        // A skip or fatal failure in the base set-up returns only from that call, so it is checked
        // here before application is used.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(ShowTheMainWindowActive(*application));
        // The sheet tests use this pointer without checking it again.
        ASSERT_NE(application->GetPanelBuilder().GetExposureSheet(), nullptr);
    }

    // The document is looked up at each call and nothing is cached, so these accessors need an
    // open document with a current scene.
    [[nodiscard]] CAnimationSetObj& Project() const { return *application->GetDocument()->GetAnimationSet(); }
    [[nodiscard]] CDopeSheetObj& Scene() const { return *Project().GetCurrentScene(); }
    [[nodiscard]] UT_CommandHistory& History() const { return *Project().GetCommandHistory(); }
    [[nodiscard]] std::vector<std::uint8_t> Bytes() const { return test_support::ProjectStateBytes(Project()); }
    // A vector element of one drawing shown from frame `first` for `frames` frames.
    AS_VectorGraphicLevelObj& AddDrawing(const UT_String& name, std::int32_t first, std::int32_t frames) const {
        auto level = AS_VectorGraphicLevelObj::Create(name, Scene().NewLevelId());
        // The third argument is a length, not a last frame: first 2 with 2 frames exposes the
        // drawing at frames 2 and 3.
        level->SetCells(level->NewDrawingNamed(u"1")->GetId(), first, frames);
        // The reference is taken before the move, since the pointer is empty afterwards. The scene
        // then owns the element, and the reference is good only while the scene keeps it.
        AS_VectorGraphicLevelObj& added = *level;
        EXPECT_TRUE(Scene().AddLevel(std::move(level)));
        return added;
    }
    // Selects frames first..last of the element in the exposure sheet, as a drag over its cells.
    static void SelectCells(const AS_DopeSheetLevelObj& level, std::int32_t first, std::int32_t last) {
        // This iterator is shared by the whole program. The caller must first Reset() it to the
        // current scene, or the row is looked up in another composition order.
        AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
        const AS_ViewPosition row = cell.GetCompositionOrder()->GetViewPosition(3, level.GetId());
        // A negative index means that the element is not in the order, and no selection may be
        // built from it.
        ASSERT_GE(row.index, 0);
        cell.SelectRange(3, first, row.index, last, row.index);
        cell.SetWholeColumnMode(false);
        cell.SetCurrentCell(first, 3, row.index);
        // Observers are told once, after the range, the column mode and the current cell all
        // agree. The events are then processed so that the views catch up before a command reads
        // the selection.
        cell.NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
        QApplication::processEvents();
    }
    // Edit › Undo then Edit › Redo: the bytes before the edit, then those after it.
    void ExpectUndoAndRedoGiveBackTheBytes(const std::vector<std::uint8_t>& before,
                                           const std::vector<std::uint8_t>& after) const {
        // Running undo first and redo last leaves the project in its edited state, which lets a
        // caller go on testing from there.
        ASSERT_NO_FATAL_FAILURE(Choose("editUndo"));
        EXPECT_TRUE(Bytes() == before);
        ASSERT_NO_FATAL_FAILURE(Choose("editRedo"));
        EXPECT_TRUE(Bytes() == after);
    }
};

TEST_F(SheetAndTimelineEdits, ExtendMediaFromTheElementsMenuPlaysTheSegmentFromItsStartAndUndoesToTheSameBytes) {
    MessageRecorder messages;
    // Messages go to the recorder until the test ends, so the check near the end can show that
    // neither run of the command raised one.
    const UT_MessageHandlerScope scope(&messages);
    // The manager is given the address of this local node, so the test unregisters it by its id
    // before it goes out of scope.
    TB_Node walkNode(UT_UniqueId(0x10u, 0x1u), u"Walk cycle", u"Global/Walk cycle", true);
    AS_MediaManager& media = *Project().GetMediaManager();
    ASSERT_TRUE(media.RegisterTemplateNode(&walkNode));
    AS_MediaObj* walk = media.GetOrCreateForTemplate(walkNode);
    ASSERT_NE(walk, nullptr);
    auto template_ = std::make_unique<CDopeSheetObj>();
    template_->Init(1, u"Template", nullptr);
    auto drawn = AS_VectorGraphicLevelObj::Create(u"Walk", template_->NewLevelId());
    // The template's one drawing covers frames 0 to 9, which makes the media 10 frames long.
    drawn->SetCells(drawn->NewDrawingNamed(u"1")->GetId(), 0, 10);
    ASSERT_TRUE(template_->AddLevel(std::move(drawn)));
    walk->SetScene(std::move(template_));
    auto created = AS_MediaLinkLevelObj::CreateWithNewContent(u"Crowd", Scene().NewLevelId());
    created->SetMediaManager(&media);
    created->SetMediaCells(walk, 4, 0, 1);  // media frame 5 at frame 0
    AS_MediaLinkLevelObj& crowd = *created;
    ASSERT_TRUE(Scene().AddLevel(std::move(created)));
    AS_CellIteratorObservable::GetGlobal().Reset(&Scene(), Scene().GetCompositionOrder());
    // The element was added behind the sheet's back, so the grid is rebuilt before a cell of it is
    // selected.
    application->GetPanelBuilder().GetExposureSheet()->GetImpl().RebuildGrid();
    ASSERT_NO_FATAL_FAILURE(SelectCells(crowd, 0, 0));
    History().Clear();
    const std::vector<std::uint8_t> before = Bytes();

    ASSERT_NO_FATAL_FAILURE(Choose("dopeSheetExtendMedia"));
    ASSERT_EQ(crowd.GetSegments().size(), 1U);
    // The segment showed one frame at offset 4. Extended, it starts at offset 0 and runs for the
    // media's 10 frames from frame 0, so it stops at 10.
    EXPECT_EQ(crowd.GetSegments().front().GetStop(), 10);
    EXPECT_EQ(crowd.GetSegments().front().GetOffset(), 0);
    EXPECT_EQ(History().GetUndoCount(), 1U);
    const std::vector<std::uint8_t> after = Bytes();
    // Without a change here, the undo and redo comparisons would pass without proving anything.
    EXPECT_FALSE(after == before);
    ASSERT_NO_FATAL_FAILURE(ExpectUndoAndRedoGiveBackTheBytes(before, after));
    // Played from its start already: a second time records nothing.
    ASSERT_NO_FATAL_FAILURE(Choose("dopeSheetExtendMedia"));
    // The redo has put the one entry back on the undo side, so a count of 1 means that the second
    // call added none.
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_TRUE(Bytes() == after);
    EXPECT_TRUE(messages.texts.empty());
    (void)media.UnregisterTemplateNode(walkNode.GetId());
}

TEST_F(SheetAndTimelineEdits, TheLightTableStripsMenusChangeThePinnedDrawingsAndLeaveTheSceneAlone) {
    AS_VectorGraphicLevelObj& a = AddDrawing(u"A", 0, 2);
    AS_CellIteratorObservable::GetGlobal().Reset(&Scene(), Scene().GetCompositionOrder());
    application->GetPanelBuilder().GetExposureSheet()->GetImpl().RebuildGrid();
    ASSERT_NO_FATAL_FAILURE(SelectCells(a, 0, 1));
    DS_SLTListBox* strip = application->GetPanelBuilder().GetExposureSheet()->GetImpl().GetLightTableList();
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(strip->GetControl(), nullptr);
    ASSERT_NO_FATAL_FAILURE(Choose("dopeSheetSendToLightTable"));
    // Both selected cells show the same drawing, so two cells give a single pin.
    ASSERT_EQ(strip->count(), 1);
    History().Clear();
    const std::vector<std::uint8_t> before = Bytes();
    // The key is kept by value because it is still needed to ask the control about the pin after
    // its removal.
    const DS_LightTableKey key = strip->KeyAt(0);

    // The strip's items as the right button opens them: on the pin, then on the free space.
    const auto choose = [&](bool onItem, const QString& text) {
        // The free space is taken 5 pixels from the viewport's right edge at half its height,
        // beyond the single pin.
        const QPoint at = onItem ? strip->visualItemRect(strip->item(0)).center()
                                 : QPoint(strip->viewport()->width() - 5, strip->viewport()->height() / 2);
        strip->OnContextMenuRequested(at);
        QMenu* menu = strip->GetShownMenu();
        ASSERT_NE(menu, nullptr);
        // The signal is sent by hand so that the items' enabled states are brought up to date
        // before they are read.
        emit menu->aboutToShow();
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == text) chosen = action;
        ASSERT_NE(chosen, nullptr) << text.toStdString();
        ASSERT_TRUE(chosen->isEnabled()) << text.toStdString();
        menu->hide();
        chosen->trigger();
        QApplication::processEvents();
    };
    ASSERT_NO_FATAL_FAILURE(choose(true, QStringLiteral("Show/Hide")));
    // A hidden pin keeps its entry in the control, so Find() still returns it; only removal makes
    // it return null.
    EXPECT_EQ(strip->GetControl()->Find(key)->visible, 0);
    ASSERT_NO_FATAL_FAILURE(choose(false, QStringLiteral("Show All")));
    EXPECT_EQ(strip->GetControl()->Find(key)->visible, 1);
    ASSERT_NO_FATAL_FAILURE(choose(false, QStringLiteral("Overlay All")));
    EXPECT_EQ(strip->GetControl()->Find(key)->overlay, 1);
    ASSERT_NO_FATAL_FAILURE(choose(true, QStringLiteral("Remove from Light Table")));
    EXPECT_EQ(strip->count(), 0);
    EXPECT_EQ(strip->GetControl()->Find(key), nullptr);
    // The light table is no part of the scene: nothing to undo, the same bytes.
    EXPECT_EQ(History().GetUndoCount(), 0U);
    EXPECT_TRUE(Bytes() == before);
}

TEST_F(SheetAndTimelineEdits, AnElementDroppedOnTheTimelinesLayersBecomesANewElementThereAndUndoesToTheSameBytes) {
    AS_VectorGraphicLevelObj& a = AddDrawing(u"A", 2, 2);
    AS_VectorGraphicLevelObj& b = AddDrawing(u"B", 0, 1);
    TL_StrivelTimeline* timeline = application->GetPanelBuilder().GetTimeline();
    ASSERT_NE(timeline, nullptr);
    TL_StrivelLayerList& rows = timeline->GetLayerList();
    // The elements were added directly to the scene, so the rows must be made anew before either
    // can be found by its id.
    rows.InvalidateRows(true);
    rows.Rebuild(false);
    ASSERT_GE(rows.FindRowOfLevel(a.GetId()), 0);
    ASSERT_GE(rows.FindRowOfLevel(b.GetId()), 0);
    History().Clear();
    const std::vector<std::uint8_t> before = Bytes();
    const std::int32_t entries = Scene().GetCompositionOrder()->GetCount();

    TL_Selection selection;
    // A row index and a row position are different values: the index finds the layer, and the
    // layer gives the position that selections and drops work with.
    selection.AddRow(rows.GetRowPosition(rows.GetLayer(rows.FindRowOfLevel(a.GetId()))));
    rows.SetSelection(selection);
    std::unique_ptr<TL_DragObject> dragged = rows.CreateDragObject(false, false);
    // This pointer only borrows the object; dragged owns it and has to outlive the drop.
    auto* drag = dynamic_cast<TL_DDDragObject*>(dragged.get());
    ASSERT_NE(drag, nullptr);
    const std::int32_t target = rows.GetRowPosition(rows.GetLayer(rows.FindRowOfLevel(b.GetId())));
    DS_PasteOptions options;
    // The drop is first asked for with the same arguments and the same options object that
    // DropOnLayers() then receives.
    ASSERT_TRUE(rows.CanDrop(drag, options, target, PL_KeyModifiers(), false, false));
    EXPECT_EQ(rows.DropOnLayers(drag, options, target, PL_KeyModifiers(), false, false), 2);

    const AS_CompositionOrder& order = *Scene().GetCompositionOrder();
    ASSERT_EQ(order.GetCount(), entries + 1);
    // B's index is read after the drop, when the new element has already pushed it back by one. If
    // B is now at 2, the copy is at 1; a result of -1 would mean that nothing stands in front of
    // B.
    const std::int32_t at = order.FindLevelIndex(b.GetId()) - 1;  // in front of B
    ASSERT_GE(at, 0);
    const auto* copy = dynamic_cast<const AS_VectorGraphicLevelObj*>(order.GetLevelAt(at));
    ASSERT_NE(copy, nullptr);
    // A different object together with one more entry in the order shows that A was copied, not
    // moved.
    EXPECT_NE(copy, &a);
    // The copy keeps A's timing, frames 2 and 3, and takes nothing from B, which shows only at
    // frame 0.
    EXPECT_EQ(copy->GetFirstExposedFrame(), 2);
    EXPECT_EQ(copy->GetLastExposedFrame(), 3);
    EXPECT_EQ(History().GetUndoCount(), 1U);
    const std::vector<std::uint8_t> after = Bytes();
    ASSERT_NO_FATAL_FAILURE(ExpectUndoAndRedoGiveBackTheBytes(before, after));
}

}  // namespace sheet_and_timeline_edits_test
