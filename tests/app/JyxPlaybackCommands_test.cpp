/*
 * Checks the play commands and the playing of a finished movie file. A play command hands the
 * playback control a first and a last frame and whether to play once; the tests then read the
 * control, the current cell and g_AppCommandInterface, which must agree. Stopping has to give back
 * the playback range set in the timeline. A movie file that cannot be played ends in one warning
 * and leaves no error behind.
 */
#include "app/JyxPlaybackCommands.h"

#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "timeline/TL_StrivelTimeline.h"
#include "app/WqApplication.h"
#include "app/JyxPanelBuilder.h"

#include "tests/app/AppNavigationFixture.h"
#include "tests/support/MessageRecorder.h"

#include "scene/DS_BkgAutoExtention.h"
#include "render/views/CInteractivePlaybackControl.h"
#include "render/views/CScrollDrawView.h"
#include "render/views/JyxAppServices.h"
#include "render/views/JyxCanvasImplementation.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/document/JyxDocument.h"
#include "tools/framework/DT_DrawingToolManager.h"

#include "platform/GUT_CmdUI.h"
#include "render/views/JyxAppCommandInterface.h"
#include "platform/PR_PrefsGUI.h"
#include "platform/PR_PrefsRend.h"
#include "platform/QT_MoviesError.h"
#include "platform/UT_MessageHandlerScope.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

TEST_F(Navigation, PlayStopRunsThePlaybackControlAndThePlayCommandsNeedAProjectAndASelection) {
    CInteractivePlaybackControl* playback = application->GetPlaybackControl();
    ASSERT_NE(playback, nullptr);
    // Filled by the control's own enabler, as the measure for the command's: the command must pass
    // on the same state, text and mark.
    GUT_CmdUI own;
    playback->OnUpdatePlayStop(&own);
    GUT_CmdUI ui;
    application->GetPlaybackCommands().OnUpdateFlipLoopPlayStop(&ui);
    EXPECT_EQ(ui.enabled, own.enabled);
    EXPECT_EQ(ui.text, own.text);
    EXPECT_EQ(ui.check, own.check);
    // The same command starts and stops, depending on whether playback is running, so the second
    // call below must end what this one began.
    application->GetPlaybackCommands().OnFlipLoopPlayStop();
    EXPECT_TRUE(playback->IsPlaying());
    EXPECT_TRUE(g_AppCommandInterface->IsPlaying());
    application->GetPlaybackCommands().OnFlipLoopPlayStop();
    EXPECT_FALSE(playback->IsPlaying());
    EXPECT_FALSE(g_AppCommandInterface->IsPlaying());

    // One frame to play: nothing to play.
    GoTo(0);
    for (auto enabler : {&JyxPlaybackCommands::OnUpdatePlayMovie, &JyxPlaybackCommands::OnUpdateSPPlayScene,
                         &JyxPlaybackCommands::OnUpdateDMPlaySceneAll, &JyxPlaybackCommands::OnUpdateDMPlaySceneSelection})
        EXPECT_EQ(Enabled(enabler), 0);
    // Called past its enabler: the command itself has to refuse too when there is nothing to play.
    application->GetPlaybackCommands().OnPlayMovie();
    EXPECT_FALSE(application->IsPlaying());

    // From here on the playback control taken at the start is not used again, as it goes with the
    // project.
    application->OnFileClose();
    ASSERT_EQ(application->GetDocument(), nullptr);
    for (auto enabler : {&JyxPlaybackCommands::OnUpdatePlayMovie, &JyxPlaybackCommands::OnUpdateSPPlayScene,
                         &JyxPlaybackCommands::OnUpdateDMPlaySceneAll, &JyxPlaybackCommands::OnUpdateDMPlaySceneSelection,
                         &JyxPlaybackCommands::OnUpdateFlipLoopPlayStop})
        EXPECT_EQ(Enabled(enabler), 0);
    application->GetPlaybackCommands().OnFlipLoopPlayStop();  // no playback control: nothing
    EXPECT_FALSE(application->IsPlaying());
    // Asked only when closing has left the current cell without a scene; the last frame is then
    // -1, meaning none.
    if (Cell().GetScene() == nullptr) {
        EXPECT_EQ(DS_BkgAutoExtention::GetInstance().GetLastFrame(), -1);
    }
}

// Each play command plays its frames from their first through the playback control: the movie
// the whole scene once, the scene its playback range, all every frame of the scene, the
// selection its frames; each loops as the loop switch says but the movie; stopping gives the
// playback range back.
TEST_F(Navigation, EachPlayCommandPlaysItsFramesFromTheFirst) {
    CInteractivePlaybackControl* playback = application->GetPlaybackControl();
    ASSERT_NE(playback, nullptr);
    AS_DrawingLevelObj& level = DrawingLevel();
    // Twenty cells from frame 0 on, so the last frame of the scene is 19, as the rows below
    // expect.
    level.SetCells(level.NewDrawingNamed(u"played")->GetId(), 0, 20);
    // The cells were set on the level directly, so the scene has to work out its frame range again
    // before a command asks for it.
    Scene().InvalidateFrameRange();
    // The custom range of 4 to 9 differs at both ends from the scene's 0 to 19 and from the
    // selection's 12 to 15, so each command shows which frames it took.
    application->GetPanelBuilder().GetTimeline()->SetCustomPlaybackRange(true, true);
    application->GetPanelBuilder().GetTimeline()->SetPlaybackStartFrame(4, true);
    application->GetPanelBuilder().GetTimeline()->SetPlaybackEndFrame(9, true);
    // Makes sure that the range set in the timeline has reached the playback control, since it is
    // what each stop must bring back.
    ASSERT_EQ(playback->GetRangeStart(), 4);
    ASSERT_EQ(playback->GetRangeEnd(), 9);
    struct Case {
        void (JyxPlaybackCommands::*command)();
        CInteractivePlaybackControl::PlayedFrames frames;
    };
    // Each row holds the first frame, the last frame and whether to play once, which is true for
    // the movie only.
    const Case cases[] = {{&JyxPlaybackCommands::OnPlayMovie, {0, 19, true}},
                          {&JyxPlaybackCommands::OnSPPlayScene, {4, 9, false}},
                          {&JyxPlaybackCommands::OnDMPlaySceneAll, {0, 19, false}},
                          {&JyxPlaybackCommands::OnDMPlaySceneSelection, {12, 15, false}}};
    for (const Case& c : cases) {
        // Frame 17 is the first frame of no row, so the current frame checked below can be right
        // only if the command moved it.
        GoTo(17);
        // Selected backwards, from 15 to 12, so the command has to put the ends in order to get 12
        // to 15.
        Cell().SelectRange(AS_CellIterator::kGlobalViewKind, 15, DrawingColumn(), 12, DrawingColumn());
        (application->GetPlaybackCommands().*c.command)();
        ASSERT_TRUE(playback->IsPlaying()) << c.frames.first;
        // Asserted before the optional is read, as reading an empty one is undefined.
        ASSERT_TRUE(playback->GetPlayedFrames().has_value());
        EXPECT_EQ(*playback->GetPlayedFrames(), c.frames);
        EXPECT_EQ(Cell().GetCurrentFrame(), c.frames.first);
        // While a command plays, the control's range is the played frames and no longer the
        // timeline's 4 to 9.
        EXPECT_EQ(playback->GetRangeStart(), c.frames.first);
        EXPECT_EQ(playback->GetRangeEnd(), c.frames.last);
        playback->OnStop();
        // Stopping drops the played frames, and with them gone the range is 4 to 9 again for the
        // next row.
        EXPECT_FALSE(playback->GetPlayedFrames().has_value());
        EXPECT_EQ(playback->GetRangeStart(), 4);
        EXPECT_EQ(playback->GetRangeEnd(), 9);
    }
    // A play command while another plays starts its own frames.
    application->GetPlaybackCommands().OnSPPlayScene();
    // Playback of 4 to 9 is still running here. A last frame of 19 shows that the new command took
    // over, where an ignored one would leave 9.
    application->GetPlaybackCommands().OnDMPlaySceneAll();
    EXPECT_TRUE(playback->IsPlaying());
    EXPECT_EQ(playback->GetPlayedFrames()->last, 19);
    playback->OnStop();
}

TEST_F(Navigation, AMovieThatCannotBePlayedGivesOneWarning) {
    MessageRecorder recorder;
    // Declared after the recorder it uses, so it is destroyed first and never outlives it.
    const UT_MessageHandlerScope scope(&recorder);
    const std::filesystem::path empty = world.WriteFile("empty.mov");
    struct Case {
        std::filesystem::path path;
        const char16_t* report;
    };
    // Three ways to fail: no file, a file without contents and a folder. The second row also
    // passes a report, and the warning must still be the same plain sentence.
    const Case cases[] = {{world.Path() / "missing.mov", u""}, {empty, u"12 frames written"}, {world.Path(), u""}};
    for (const Case& item : cases) {
        // Emptied for each path, so that exactly one warning is counted per attempt.
        recorder.kinds.clear();
        recorder.texts.clear();
        // An error is set beforehand, so that the zero read at the end shows that PlayMovieFile
        // cleared it.
        QT_SetMoviesStickyError(-2048);
        EXPECT_NO_THROW(application->GetPlaybackCommands().PlayMovieFile(AppTestWorld::Text(item.path), item.report)) << item.path;
        // Asserted, because front() on an empty list is undefined.
        ASSERT_EQ(recorder.texts.size(), 1U) << item.path;
        EXPECT_EQ(recorder.kinds.front(), UT_MessageKind::Warning);
        EXPECT_EQ(recorder.texts.front(), u"The movie could not be played.");
        EXPECT_EQ(QT_GetMoviesStickyError(), 0);
    }
}
