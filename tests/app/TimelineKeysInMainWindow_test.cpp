// Peg keys in the program's main window: a parent peg is added above the drawing element
// ("addPegReparent"), keyframes are inserted at frames 0, 12 and 23 ("insertKeyframe"), and
// the peg's row shows key marks there and not between them. The picture is kept in
// test-artifacts/app.
#include "tests/app/AppNavigationFixture.h"

#include "timeline/TL_ArrangeCommands.h"
#include "timeline/TL_FrameSymbols.h"
#include "timeline/TL_Layer.h"
#include "timeline/TL_StrivelTimeline.h"
#include "timeline/TL_TracksView.h"
#include "timeline/TL_KeyCommands.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/CAnimationSetObj.h"

#include "platform/UT_CommandHistory.h"
#include "app/JyxPanelBuilder.h"

#include <QtCore/QDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace timeline_keys_main_window {

// Shows that pegs keyed through the timeline's own commands turn up as key marks in its rows. The
// helpers fetch the timeline, row list and history from the running application on each call, so
// the fixture holds no pointer of its own to a row or track. The test edits the scene or runs a
// command, calls Refresh, then looks a row up by level id and reads its track.
class TimelineKeysInMainWindow : public Navigation {
protected:
    [[nodiscard]] TL_StrivelTimeline& Timeline() const { return *application->GetPanelBuilder().GetTimeline(); }
    [[nodiscard]] TL_StrivelLayerList& List() const { return Timeline().GetLayerList(); }
    [[nodiscard]] QWidget* TracksPane() const { return Timeline().GetTracksView().GetBasicImplementation()->GetWidget(); }
    [[nodiscard]] UT_CommandHistory& History() const {
        return *application->GetDocument()->GetAnimationSet()->GetCommandHistory();
    }
    // Goes from level id to row, from row to layer, and from layer to the position that
    // SelectRowAlone and GetRow are given here. The level needs a row in the list, so a newly
    // added peg is looked up only after Refresh.
    [[nodiscard]] std::int32_t PositionOf(std::int32_t levelId) const {
        return List().GetRowPosition(List().GetLayer(List().FindRowOfLevel(levelId)));
    }
    // The row shows a key of the motion path and of the rotation at the frame.
    [[nodiscard]] static bool IsKeyMark(const TL_Track& track, std::int32_t frame) {
        // Symbols are indexed from the track's start: on a track starting at frame 5, frame 12 is
        // index 7. A frame outside the track counts as having no key.
        const std::int32_t index = frame - track.GetStart();
        if (index < 0 || index >= track.GetLength()) return false;
        const auto* symbol = dynamic_cast<const TL_PegSymbol*>(track.GetSymbol(index));
        return symbol != nullptr && symbol->GetState(0) == 2 && symbol->GetState(2) == 2;
    }
    // The rows are rebuilt before the views are refreshed, and pending events run last so that the
    // widgets have caught up before anything is read or grabbed.
    void Refresh() const {
        List().InvalidateRows(true);
        List().Rebuild(true);
        Timeline().RefreshViews();
        QApplication::processEvents();
    }
};

TEST_F(TimelineKeysInMainWindow, AParentPegKeyedAtThreeFramesShowsKeyMarksThere) {
    application->GetMainWindow()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(application->GetMainWindow()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return TracksPane()->isVisible() && TracksPane()->width() > 100; }, 2000));
    Timeline().SetCustomPlaybackRange(true, true);
    Timeline().SetPlaybackEndFrame(40, true);
    AS_DrawingLevelObj& drawing = DrawingLevel();
    drawing.SetCells(drawing.CreateDrawingNamed(u"a"), 0, 24);
    Refresh();
    // Drops whatever the setup recorded, so the undo counts below start from zero.
    History().Clear();

    // "addPegReparent" on the drawing element.
    List().SelectRowAlone(PositionOf(drawing.GetId()));
    (void)TL_ArrangeCommands::AddParentPegs(List());
    Refresh();
    const AS_CompositionOrder& order = *Scene().GetCompositionOrder();
    const std::int32_t parent = order.GetParentIndex(order.FindLevelIndex(drawing.GetId()));
    ASSERT_GE(parent, 0);
    auto* peg = dynamic_cast<AS_PegLevelObj*>(order.GetLevelAt(parent));
    ASSERT_NE(peg, nullptr);
    EXPECT_EQ(History().GetUndoCount(), 1U);

    // "insertKeyframe" at three frames on the new peg.
    List().SelectRowAlone(PositionOf(peg->GetId()));
    for (const std::int32_t frame : {0, 12, 23}) {
        // AddKeyframe is given no frame; the current cell frame set here decides where the key
        // goes.
        List().SetCurrentCellFrame(frame);
        TL_KeyCommands::AddKeyframe(List());
    }
    Refresh();
    // One step for the parent peg and one for each of the three keys.
    EXPECT_EQ(History().GetUndoCount(), 4U);
    EXPECT_EQ(History().GetUndoLabel(), u"Add Keyframe");

    const TL_Layer* row = List().GetRow(PositionOf(peg->GetId()));
    ASSERT_NE(row, nullptr);
    const TL_Track& track = row->GetTrack();
    // Frame 23 needs at least 24 symbols when the track starts at 0.
    ASSERT_GE(track.GetLength(), 24);
    for (const std::int32_t frame : {0, 12, 23})
        EXPECT_TRUE(IsKeyMark(track, frame)) << frame << " start " << track.GetStart() << " length " << track.GetLength()
                                             << " peg start " << peg->GetStartFrame() << " pass " << peg->GetPassLength();
    for (const std::int32_t frame : {5, 18}) EXPECT_FALSE(IsKeyMark(track, frame)) << frame;

    const QDir folder(QStringLiteral(PV_TEST_ARTIFACTS));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(application->GetMainWindow()->grab().save(folder.filePath(QStringLiteral("timeline_peg_keys.png"))));

    // One undo takes the last key back.
    ASSERT_TRUE(History().Undo());
    Refresh();
    // The row is looked up again because Refresh has rebuilt the list since `track` was bound.
    const TL_Track& after = List().GetRow(PositionOf(peg->GetId()))->GetTrack();
    EXPECT_FALSE(IsKeyMark(after, 23));
}

}  // namespace timeline_keys_main_window
