/*
 * Checks the quick Flash export: which frames it takes, where the movie goes, how long the file
 * lives and when its menu command is enabled. The fixture replaces two ends of the path: a factory
 * gives the command a logging exporter that still does the real export, and an opener collects the
 * URLs meant for the desktop. One log and one URL list serve all exports of a test, so expected
 * counts add up from step to step. The active window, the playback settings and the global cell
 * iterator decide the range, so the tests set them before each export.
 */
#include "app/JyxExportCommands.h"
#include "app/JyxApplication.h"
#include "app/WqApplication.h"
#include "app/JyxPanelBuilder.h"
#include "tests/app/AppTestSupport.h"

#include "commands/SPO_SettingsMgr.h"
#include "dopesheet/CDopeSheetView.h"
#include "export/EX_FlashExporter.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_RenderRange.h"
#include "scene/CAnimationSetObj.h"
#include "scene/document/JyxDocument.h"
#include "timeline/TL_StrivelTimeline.h"
#include "tools/framework/DT_DrawingToolManager.h"

#include "platform/GUT_CmdUI.h"
#include "platform/PL_KeyModifiers.h"
#include "platform/PL_WindowRef.h"
#include "platform/PR_PrefsGUI.h"
#include "platform/PR_PrefsRend.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ShellOpen.h"
#include "tests/support/MessageRecorder.h"

#include <QtCore/QUrl>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Range = JyxExportCommands::QuickExportRange;

// What the quick export handed to its exporter.
struct ExportLog {
    std::vector<Range> ranges;
    std::vector<UT_String> paths;
    // Runs before the real export starts, while the command is still at work, which lets a test
    // call back into the commands from inside an export. Empty means nothing extra happens.
    std::function<void()> duringExport;  // runs inside Export
};

// The Flash exporter, telling the log what it was set up with.
class LoggingExporter : public EX_FlashExporter {
public:
    explicit LoggingExporter(ExportLog& log) : m_log(log) {}
    bool Setup(std::int32_t formatId, const UT_String& path, const AS_RenderRange& range, VL_View* view) override {
        // Logged before the base class sets up, so the entry is there even when Setup returns
        // false. The order is single-scene flag, first frame, last frame.
        m_log.ranges.push_back(Range{range.IsSingleScene(), range.GetFirstFrame(), range.GetLastFrame()});
        m_log.paths.push_back(path);
        return EX_FlashExporter::Setup(formatId, path, range, view);
    }
    bool Export(UT_Progress* progress, UT_String* messages, std::int32_t* flags) override {
        if (m_log.duringExport) m_log.duringExport();
        return EX_FlashExporter::Export(progress, messages, flags);
    }

private:
    // Held by reference: exporters come and go while the log collects from all of them, so it has
    // to outlive each one. The fixture's member does.
    ExportLog& m_log;
};

// The edition's application with a new project in the second level's layout, its quick
// export logged and the desktop's opener replaced.
class QuickExport : public AppProjectTest {
protected:
    void SetUp() override {
        AppProjectTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function. Without this
        // test the next line could use an application that was not made.
        if (IsSkipped() || HasFatalFailure()) return;
        // Each call makes a fresh exporter, all writing to the fixture's log.
        application->GetExportCommands().SetFlashExporterFactory([this] { return std::make_unique<LoggingExporter>(log); });
        UT_SetUrlOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // The opener set in SetUp captures this fixture, so it is taken out before the fixture
        // goes away.
        UT_SetUrlOpener({});
        AppProjectTest::TearDown();
    }
    void ActivateMainWindow() {
        application->GetMainWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(application->GetMainWindow()));
    }
    [[nodiscard]] static bool Enabled(void (JyxExportCommands::*enabler)(GUT_CmdUI*) const) {
        return FillFromTarget(enabler).enabled;
    }
    static bool Exists(const UT_String& path) { return std::filesystem::exists(P(path)); }
    // The cast picks the UTF-16 string inside UT_String, so the path is built from its characters
    // without passing through a narrow encoding.
    static std::filesystem::path P(const UT_String& path) { return std::filesystem::path(static_cast<const std::u16string&>(path)); }

    ExportLog log;
    std::vector<QUrl> opened;
};

// The arguments are whether the exposure sheet is active, the selected cells, and the playback
// start and end counted from 0. Playback 4 to 9 becomes frames 5 to 10, and 0 to 0 is the single
// frame 1. A start after the end, or -1 for both, gives no range. With the sheet active the
// playback frames 4 and 9 are ignored, and -1, -1 stands for the whole scene.
TEST(QuickExportRange, TheExposureSheetGivesTheSceneOrTheSelectionElseThePlaybackFramesCountFromOne) {
    AS_CellIterator none;  // nothing selected
    EXPECT_EQ(JyxExportCommands::ChooseQuickExportRange(true, none, 4, 9), (Range{false, -1, -1}));
    EXPECT_EQ(JyxExportCommands::ChooseQuickExportRange(false, none, 0, 0), (Range{true, 1, 1}));
    EXPECT_EQ(JyxExportCommands::ChooseQuickExportRange(false, none, 4, 9), (Range{true, 5, 10}));
    EXPECT_EQ(JyxExportCommands::ChooseQuickExportRange(false, none, 9, 4), std::nullopt);
    EXPECT_EQ(JyxExportCommands::ChooseQuickExportRange(false, none, -1, -1), std::nullopt);
}

TEST_F(QuickExport, TheRangeFollowsTheActiveWindowAndTheMovieGoesToTheDesktopUntilTheNextExport) {
    ActivateMainWindow();
    ASSERT_NE(application->GetPanelBuilder().GetExposureSheet(), nullptr);
    ASSERT_TRUE(application->GetPanelBuilder().GetExposureSheet()->isActiveWindow());
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    ASSERT_NE(cell.GetScene(), nullptr);

    // The exposure sheet active: one cell or none selected is the whole scene, several the selection.
    // (The export's progress window takes the activation while the movie is built: the sheet's
    // window is made active again before each export.)
    cell.SelectCurrentCell();
    application->GetExportCommands().OnQuickFlashExport();
    ActivateMainWindow();
    // Several cells are selected here, so the second logged range differs from the whole scene's:
    // its first frame is 0 instead of -1.
    cell.SelectRange(1, 0, 0, 2, 0);
    application->GetExportCommands().OnQuickFlashExport();
    ActivateMainWindow();
    cell.ClearSelection();
    application->GetExportCommands().OnQuickFlashExport();
    const std::vector<Range> sheet = {{false, -1, -1}, {false, 0, -1}, {false, -1, -1}};
    EXPECT_EQ(log.ranges, sheet);

    // Each movie is written in the temporary folder, handed to the desktop and deleted by the next.
    ASSERT_EQ(log.paths.size(), 3u);
    ASSERT_EQ(opened.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(P(log.paths[i]).extension(), ".swf");
        EXPECT_EQ(opened[i], QUrl::fromLocalFile(UT_QStringFromWString(log.paths[i])));
        // Only the last of the three files is left, since each export removes the file of the one
        // before.
        EXPECT_EQ(Exists(log.paths[i]), i == 2) << i;
    }
    EXPECT_EQ(application->GetExportCommands().GetQuickExportFile(), log.paths[2]);

    // Another window active: the playback frames, counted from 0, become frames from 1.
    // (Closing the progress window gives the activation back to the main window.)
    auto other = std::make_unique<QWidget>();
    other->show();
    const auto activateOther = [&] {
        other->activateWindow();
        // Activation arrives through the event loop, so events are run until Qt reports this
        // window as the active one.
        return RunUntil([&] { return QApplication::activeWindow() == other.get(); });
    };
    SPO_SettingsMgr* settings = application->GetPanelBuilder().GetTimeline()->GetSettings();
    ASSERT_NE(settings, nullptr);
    // Playback frames 2 to 5, counted from 0, must reach the exporter as 3 to 6.
    settings->SetCustomPlaybackRange(2, 5);
    ASSERT_TRUE(activateOther());
    application->GetExportCommands().OnQuickFlashExport();
    ASSERT_EQ(log.ranges.size(), 4u);
    EXPECT_EQ(log.ranges.back(), (Range{true, 3, 6}));

    // A start after the end, or no range at all, exports nothing.
    MessageRecorder messages;
    // Declared after the recorder, so it is destroyed first and the handler never points to a dead
    // recorder.
    const UT_MessageHandlerScope scope(&messages);
    for (const auto& [start, end] : {std::pair{5, 2}, std::pair{-1, -1}}) {
        settings->SetCustomPlaybackRange(start, end);
        ASSERT_TRUE(activateOther());
        application->GetExportCommands().OnQuickFlashExport();
    }
    // Still four: a refused export does not get as far as setting up an exporter. The fourth movie
    // is removed all the same.
    EXPECT_EQ(log.ranges.size(), 4u);
    EXPECT_EQ(messages.texts, (std::vector<UT_String>{u"Nothing to export", u"Nothing to export"}));
    EXPECT_EQ(opened.size(), 4u);
    EXPECT_FALSE(Exists(log.paths[3]));  // the next quick export took the last movie away
    EXPECT_FALSE(application->GetExportCommands().IsExportBusy());

    // The last movie goes with the application.
    settings->SetCustomPlaybackRange(0, 1);
    ASSERT_TRUE(activateOther());
    application->GetExportCommands().OnQuickFlashExport();
    // Copied, because the path is checked after the application that holds it is gone.
    const UT_String last = application->GetExportCommands().GetQuickExportFile();
    ASSERT_TRUE(Exists(last));
    other.reset();
    application->GetDocument()->GetAnimationSet()->SetModified(false);
    // Carries out pending deleteLater calls while the application still exists, instead of leaving
    // them until after its destruction.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    application.reset();
    EXPECT_FALSE(Exists(last));
}

TEST_F(QuickExport, ASecondQuickExportWhileOneRunsDoesNothing) {
    // An empty scene has no playback range: give the export one.
    application->GetPanelBuilder().GetTimeline()->GetSettings()->SetCustomPlaybackRange(0, 1);
    bool busyInside = false;
    // The nested call must return at once. Otherwise it would log a second range, open a second
    // URL and enter this hook again. The hook refers to a local variable, so it may run only
    // during this test's body.
    log.duringExport = [&] {
        busyInside = application->GetExportCommands().IsExportBusy();
        application->GetExportCommands().OnQuickFlashExport();
    };
    application->GetExportCommands().OnQuickFlashExport();
    EXPECT_TRUE(busyInside);
    EXPECT_EQ(log.ranges.size(), 1u);
    EXPECT_EQ(opened.size(), 1u);
    // The busy mark must be cleared at the end, or later exports would be refused as well.
    EXPECT_FALSE(application->GetExportCommands().IsExportBusy());
}

TEST_F(QuickExport, WhileThePointerIsDownInTheDrawingViewOnlyTheQuickExportIsDisabled) {
    ActivateMainWindow();
    ASSERT_TRUE(application->IsDrawingViewActive());
    DT_DrawingToolManager* tools = application->GetDrawingToolManager();
    ASSERT_NE(tools, nullptr);
    // The four members share one signature, so the braces form a list that can be looped over.
    const auto all = {&JyxExportCommands::OnUpdateQuickFlashExport, &JyxExportCommands::OnUpdateAppExport,
                      &JyxExportCommands::OnUpdatePrintCurrentFrame, &JyxExportCommands::OnUpdatePdfDrawingExport};
    for (auto enabler : all) EXPECT_TRUE(Enabled(enabler));

    // A press without a matching release would leave the manager's button down, so the release
    // below belongs to this call.
    tools->OnPointerEvent(CToolManagerInterface::kPress, PL_KeyModifiers(), nullptr, nullptr, 0, PL_WindowRef());
    ASSERT_TRUE(tools->IsButtonDown());
    EXPECT_FALSE(Enabled(&JyxExportCommands::OnUpdateQuickFlashExport));
    EXPECT_TRUE(Enabled(&JyxExportCommands::OnUpdateAppExport));
    EXPECT_TRUE(Enabled(&JyxExportCommands::OnUpdatePrintCurrentFrame));
    EXPECT_TRUE(Enabled(&JyxExportCommands::OnUpdatePdfDrawingExport));
    tools->OnPointerEvent(CToolManagerInterface::kRelease, PL_KeyModifiers(), nullptr, nullptr, 0, PL_WindowRef());
    EXPECT_TRUE(Enabled(&JyxExportCommands::OnUpdateQuickFlashExport));

    // Without a current scene nothing can be exported.
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    // The iterator is global: its scene and order are kept here and put back at the end, so that
    // what runs afterwards finds them again.
    CDopeSheetObj* scene = cell.GetScene();
    AS_CompositionOrder* order = cell.GetCompositionOrder();
    cell.Reset(nullptr, nullptr);
    for (auto enabler : all) EXPECT_FALSE(Enabled(enabler));
    cell.Reset(scene, order);
}

}  // namespace
