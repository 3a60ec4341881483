// The wait of a user who lip-syncs a minute of speech in the real main window: from the sound
// menu's "Show Lip-Sync" command (which computes the mouth shapes of a clip without them) on a
// sound element holding a 60-second recording spoken by
// the speech synthesiser (the espeak-ng program) to the exposure sheet painted with the mouth
// pictures. Beside it, in the same run, the lip-sync driver alone on the same clip. The goal is
// under 4 s in the window and within 1.3 times the driver alone. Needs a display (run under
// xvfb-run) and espeak-ng; without them the benchmarks say why they skip.
#include "app/WqApplication.h"
#include "app/WqStartup.h"
#include "commands/DC_CreateLevelCommand.h"
#include "commands/DC_ImportSoundCommand.h"
#include "dopesheet/CDopeSheetView.h"
#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_DopeSheetViewImpl.h"
#include "gui/command/GUT_Action.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_SoundBank.h"
#include "scene/AS_SoundClip.h"
#include "scene/AS_SoundLevel.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/CLipSyncProgressCallBack.h"
#include "scene/LipsyncComputeClip.h"
#include "scene/document/JyxDocument.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_Registry.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// The libraries are built with the sanitizers in the test build; the program's run leaves the
// display's and the drivers' blocks at exit, which are no finding of this benchmark.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

constexpr int kFps = 24;
const char* const kSentences[] = {
    "Bob will show you the wide open valley, fifty feet away.",
    "The jaguar and the kitten found a lantern in the jungle.",
    "My nephew ate a peanut sandwich under the umbrella.",
    "Suddenly the walrus began to juggle a dozen pebbles.",
    "A famous penguin explored the palace with a violet ribbon.",
};

class SilentProgress : public CLipSyncProgressCallBack {
public:
    void Start() override {}
    void Finish() override {}
    void SetPartCount(int /*count*/) override {}
    void StartPart(int /*stepCount*/) override {}
    [[nodiscard]] bool Progress(int /*step*/) override { return true; }
};

// The program's window with a sound element holding the recording, made once for the run.
class LipSyncWindow {
public:
    LipSyncWindow() {
        if (std::getenv("DISPLAY") == nullptr) {
            m_error = "needs a display (xvfb-run)";
            return;
        }
        const QString speaker = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
        if (speaker.isEmpty()) {
            m_error = "needs the espeak-ng program";
            return;
        }
        const QDir home(m_folder.path());
        (void)home.mkpath(QStringLiteral("config"));
        (void)home.mkpath(QStringLiteral("cache"));
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toLocal8Bit());
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, home.filePath(QStringLiteral("settings")).toStdU16String());

        // A minute of speech: the sentences said again and again, a little past 60 s.
        QString text;
        for (int i = 0; i < 24; ++i) text += QString::fromLatin1(kSentences[i % 5]) + QLatin1Char(' ');
        const QString wave = home.filePath(QStringLiteral("minute.wav"));
        QProcess speak;
        speak.start(speaker, {QStringLiteral("-w"), wave, text});
        if (!speak.waitForFinished(120000) || speak.exitCode() != 0) {
            m_error = "espeak-ng failed";
            return;
        }
        QFile file(wave);
        if (!file.open(QIODevice::ReadOnly)) {
            m_error = "no recording";
            return;
        }
        const QByteArray bytes = file.readAll();

        WqStartup();
        // The preferences read so far are dropped, so that the program reads the stored "no
        // introduction": a modal dialog at start-up would hold the run.
        PR_Preferences::Instance().Reset();
        (void)PR_Preferences::WriteInt(u"General", u"showIntroductionDlg", 0);
        m_application = std::make_unique<WqApplication>(m_argc, m_argv);
        if (!QTest::qWaitFor([&] { return m_application->GetDocument() != nullptr; }, 20000)) {
            m_error = "the program did not open its project";
            return;
        }
        m_application->GetMainWindow()->show();
        (void)QTest::qWaitForWindowExposed(m_application->GetMainWindow());

        CAnimationSetObj& project = *m_application->GetDocument()->GetAnimationSet();
        CDopeSheetObj& scene = *project.GetCurrentScene();
        AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
        DC_CreateLevelCommand create(&project, true, 1, u"Speech", AS_DopeSheetLevelObj::kSound, AS_ViewPosition{}, 0,
                                     scene.GetNumber());
        (void)project.GetCommandHistory()->Execute(create, u"New Sound Element");
        m_level = dynamic_cast<AS_SoundLevel*>(cells.GetCurrentLevel());
        m_column = cells.GetCurrentColumn();
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
        MMX_SoundData* sound = project.GetSoundBank()->AddFromMemory(
            u"minute.wav", std::span<const std::uint8_t>(data, static_cast<std::size_t>(bytes.size())));
        if (m_level == nullptr || sound == nullptr) {
            m_error = "the sound element could not be made";
            return;
        }
        DC_ImportSoundCommand import(&project, true, cells, 0, sound, nullptr, scene.GetNumber());
        (void)project.GetCommandHistory()->Execute(import, u"Import Sound");
        if (m_level->GetClips().size() != 1) {
            m_error = "the recording was not imported";
            return;
        }
        m_grid = m_application->GetExposureSheet()->GetImpl().GetGrid();
        m_grid->SetShowThumbnails(true);
        m_command = m_application->GetActionTable().FindAction(QStringLiteral("dopeSheetShowLipSync"));
        if (m_command == nullptr) m_error = "no lip-sync command";
        QApplication::processEvents();
    }
    ~LipSyncWindow() {
        if (m_application && m_application->GetDocument() != nullptr)
            m_application->GetDocument()->GetAnimationSet()->SetModified(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_application.reset();
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    }
    LipSyncWindow(const LipSyncWindow&) = delete;
    LipSyncWindow& operator=(const LipSyncWindow&) = delete;

    [[nodiscard]] const std::string& Error() const { return m_error; }
    [[nodiscard]] const AS_SoundClip& Clip() const { return m_level->GetClips().front(); }

    // The command as the menu gives it, on the element's first cell, then the sheet painted.
    void LipSync() {
        AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
        cells.SetWholeColumnMode(false);
        cells.SetCurrentCell(0, AS_CellIterator::kGlobalViewKind, m_column);
        cells.SelectCurrentCell();
        m_command->activateAction();
        m_grid->viewport()->repaint();
        QApplication::processEvents();
    }
    // Undone, so that the next run computes the shapes again.
    void Forget() {
        UT_CommandHistory& history = *m_application->GetDocument()->GetAnimationSet()->GetCommandHistory();
        (void)history.Undo();
        history.Clear();
        QApplication::processEvents();
    }

private:
    QTemporaryDir m_folder;
    int m_argc = 1;
    char m_name[20] = "plumvale-animation";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<WqApplication> m_application;
    AS_SoundLevel* m_level = nullptr;
    DS_DopeSheetGrid* m_grid = nullptr;
    GUT_Action* m_command = nullptr;
    std::int32_t m_column = 0;
    std::string m_error;
};

LipSyncWindow& Window() {
    static LipSyncWindow* window = new LipSyncWindow();  // lives to the end of the run
    return *window;
}

void SetSeconds(benchmark::State& state, const AS_SoundClip& clip) {
    state.counters["clip_seconds"] = static_cast<double>(clip.GetStopFrame() - clip.GetStartFrame()) / kFps;
}

void BM_LipSyncInTheWindowFromTheMenuToThePaintedMouths(benchmark::State& state) {
    LipSyncWindow& window = Window();
    if (!window.Error().empty()) {
        state.SkipWithError(window.Error().c_str());
        return;
    }
    for (auto _ : state) {
        window.LipSync();
        state.PauseTiming();
        if (!window.Clip().HasLipSync()) state.SkipWithError("no mouth shapes");
        window.Forget();
        state.ResumeTiming();
    }
    SetSeconds(state, window.Clip());
}
BENCHMARK(BM_LipSyncInTheWindowFromTheMenuToThePaintedMouths)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_TheLipSyncDriverAloneOnTheSameClip(benchmark::State& state) {
    LipSyncWindow& window = Window();
    if (!window.Error().empty()) {
        state.SkipWithError(window.Error().c_str());
        return;
    }
    SilentProgress progress;
    for (auto _ : state) {
        AS_SoundClip clip = window.Clip();
        LipsyncComputeClip(clip, kFps, progress);
        benchmark::DoNotOptimize(clip.GetCodes().data());
    }
    SetSeconds(state, window.Clip());
}
BENCHMARK(BM_TheLipSyncDriverAloneOnTheSameClip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
