// The wait of a user who lip-syncs a minute of speech in the real main window: from the sound
// menu's "Show Lip-Sync" command (which computes the mouth shapes of a clip without them) on a
// sound element holding a 60-second recording spoken by
// the speech synthesiser (the espeak-ng program) to the exposure sheet painted with the mouth
// pictures. Beside it, in the same run, the lip-sync driver alone on the same clip. The goal is
// under 4 s in the window and within 1.3 times the driver alone. Needs a display (run under
// xvfb-run) and espeak-ng; without them the benchmarks say why they skip.
#include "app/WqApplication.h"
#include "app/WqConfig.h"
#include "app/WqStartup.h"
#include "app/JyxPanelBuilder.h"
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
#include "scene/MMX_SoundBufferSettings.h"
#include "scene/document/JyxDocument.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_Config.h"
#include "platform/UT_Registry.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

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

constexpr int kFps = 24;  // as the user sets the project for lip-sync
constexpr int kSentenceCount = 20;
constexpr double kLeastSeconds = 60.0;
constexpr int kModalGuardMs = 500;
const char* const kSentences[] = {
    "Bob will show you the wide open valley, fifty feet away.",
    "The jaguar and the kitten found a lantern in the jungle.",
    "My nephew ate a peanut sandwich under the umbrella.",
    "Suddenly the walrus began to juggle a dozen pebbles.",
    "A famous penguin explored the palace with a violet ribbon.",
};

using SilentProgress = CSilentLipSyncProgress;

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

        // A minute of speech: the sentences said again and again, a little past 60 s (each takes
        // about three seconds).
        QString text;
        for (int i = 0; i < kSentenceCount; ++i) text += QString::fromLatin1(kSentences[i % 5]) + QLatin1Char(' ');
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
        // The program's own configuration, as its start gives it: without it the preferences
        // have no key in the settings store, so that the stored "no introduction" below would
        // never be read and the introduction dialog would hold the run.
        UT_Config::SetInstance(new WqConfig());
        // The preferences read so far are dropped, so that the program reads the stored "no
        // introduction".
        PR_Preferences::Instance().Reset();
        (void)PR_Preferences::WriteInt(u"General", u"showIntroductionDlg", 0);
        m_application = std::make_unique<WqApplication>(m_argc, m_argv);
        // Any other modal window that waits for the user would hold the run as well: it is
        // named and closed, and the benchmark reports it in place of a time.
        m_modalGuard.setInterval(kModalGuardMs);
        QObject::connect(&m_modalGuard, &QTimer::timeout, &m_modalGuard, [this] { CloseModalWindow(); });
        m_modalGuard.start();
        if (!QTest::qWaitFor([&] { return m_application->GetDocument() != nullptr; }, 20000)) {
            m_error = "the program did not open its project";
            return;
        }
        m_application->GetMainWindow()->show();
        (void)QTest::qWaitForWindowExposed(m_application->GetMainWindow());

        CAnimationSetObj& project = *m_application->GetDocument()->GetAnimationSet();
        project.SetFrameRateAndCameraSize(kFps, project.GetCameraWidth(), project.GetCameraHeight());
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
        m_frameRate = project.GetFrameRate();
        if (Seconds() < kLeastSeconds) {
            m_error = "the recording is shorter than a minute";
            return;
        }
        m_grid = m_application->GetPanelBuilder().GetExposureSheet()->GetImpl().GetGrid();
        m_grid->SetShowThumbnails(true);
        m_command = m_application->GetActionTable().FindAction(QStringLiteral("dopeSheetShowLipSync"));
        if (m_command == nullptr) {
            m_error = "no lip-sync command";
            return;
        }
        if (!FocusSheet()) m_error = "the exposure sheet is not shown or gets no focus";
    }
    ~LipSyncWindow() {
        m_modalGuard.stop();
        if (m_application && m_application->GetDocument() != nullptr)
            m_application->GetDocument()->GetAnimationSet()->SetModified(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_application.reset();
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    }
    LipSyncWindow(const LipSyncWindow&) = delete;
    LipSyncWindow& operator=(const LipSyncWindow&) = delete;

    [[nodiscard]] const std::string& Error() const { return m_error; }
    // The modal window that opened while a run was timed, if any: that run's time is void.
    [[nodiscard]] const std::string& ModalWindow() const { return m_modalWindow; }
    [[nodiscard]] const AS_SoundClip& Clip() const { return m_level->GetClips().front(); }
    // The project's frame rate, at which the window computes the shapes.
    [[nodiscard]] int FrameRate() const { return m_frameRate; }
    // The clip's length in seconds of sound.
    [[nodiscard]] double Seconds() const {
        const MMX_SoundBufferSettings params = Clip().GetParams();
        return static_cast<double>(params.stopTime) - params.startTime;
    }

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
    // The clip's shapes dropped and hidden, so that the next run computes them again (undoing
    // the command would only hide them).
    void Forget() {
        if (AS_SoundClip* clip = m_level->FindClipAt(Clip().GetStartFrame())) {
            clip->SetLipSyncShown(false);
            clip->ResetLipSync(false);
        }
        m_application->GetDocument()->GetAnimationSet()->GetCommandHistory()->Clear();
        m_grid->viewport()->repaint();
        QApplication::processEvents();
        (void)FocusSheet();
    }

private:
    // The menu's commands go to the view that has the keyboard focus: the sheet, as after the
    // user's click on it. The progress window takes the activation with it when it closes, so
    // the main window is made active again before every run.
    bool FocusSheet() {
        QWidget* window = m_application->GetMainWindow();
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window);
        m_grid->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        return m_grid->isVisible() && m_grid->hasFocus();
    }
    void CloseModalWindow() {
        QWidget* modal = QApplication::activeModalWidget();
        // A progress window is modal but holds nothing: the work it reports runs on.
        if (modal == nullptr || modal->inherits("QProgressDialog")) return;
        if (m_modalWindow.empty()) {
            m_modalWindow = "a modal window opened: \"" + modal->windowTitle().toStdString() + "\" (" +
                            modal->metaObject()->className() + ")";
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    QTemporaryDir m_folder;
    QTimer m_modalGuard;
    int m_argc = 1;
    char m_name[20] = "plumvale-animation";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<WqApplication> m_application;
    AS_SoundLevel* m_level = nullptr;
    DS_DopeSheetGrid* m_grid = nullptr;
    GUT_Action* m_command = nullptr;
    std::int32_t m_column = 0;
    int m_frameRate = 0;
    std::string m_error;
    std::string m_modalWindow;
};

LipSyncWindow& Window() {
    static LipSyncWindow* window = new LipSyncWindow();  // lives to the end of the run
    return *window;
}

void SetSeconds(benchmark::State& state, const LipSyncWindow& window) {
    state.counters["clip_seconds"] = window.Seconds();
    state.counters["frames_per_second"] = window.FrameRate();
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
        const bool computed = window.Clip().HasLipSync() && window.Clip().IsLipSyncShown();
        window.Forget();
        if (!computed || !window.ModalWindow().empty()) {
            state.SkipWithError(!window.ModalWindow().empty() ? window.ModalWindow().c_str() : "no mouth shapes");
            break;  // a skipped run neither resumes nor goes on timing
        }
        state.ResumeTiming();
    }
    SetSeconds(state, window);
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
        LipsyncComputeClip(clip, window.FrameRate(), progress);
        benchmark::DoNotOptimize(clip.GetCodes().data());
    }
    SetSeconds(state, window);
}
BENCHMARK(BM_TheLipSyncDriverAloneOnTheSameClip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
