// The wait of a user who draws in the Drawing view and looks at the Camera view: from the
// release of a brush stroke dragged over the Drawing view of the program's main window, shown
// at 1920x1080, to the Camera view's next repaint (the paint that renders its canvas again).
// The goal is one frame of a 60 Hz display, with room for the paint itself: at most 50 ms.
// Beside it, in the same run, the time from the release to the Drawing view's own repaint.
// Needs a display (run under xvfb-run -s "-screen 0 1920x1080x24"); without one it says why
// it skips.
#include "app/CViewHolder.h"
#include "app/WqApplication.h"
#include "app/WqConfig.h"
#include "app/WqStartup.h"
#include "gui/UI_ActionTable.h"
#include "gui/command/GUT_Action.h"
#include "render/views/CScrollDrawView.h"
#include "render/views/JyxCanvasImplementation.h"
#include "scene/CAnimationSetObj.h"
#include "scene/document/JyxDocument.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_Config.h"
#include "platform/UT_Registry.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEvent>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr double kGoalMs = 50.0;  // one 60 Hz frame (16.7 ms) and the paint of both views
// A repaint that has not come by then never comes: the run fails rather than hangs.
constexpr qint64 kGiveUpMs = 10000;
constexpr int kModalGuardMs = 500;
constexpr int kStrokeSteps = 12;  // the moves of one stroke, as a hand's mouse reports them

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
    int paints = 0;
};

// The program's main window on a new project with the brush chosen, made once for the run.
class DrawingWindow {
public:
    DrawingWindow() {
        if (std::getenv("DISPLAY") == nullptr) {
            m_error = "needs a display (xvfb-run)";
            return;
        }
        const QDir home(m_folder.path());
        (void)home.mkpath(QStringLiteral("config"));
        (void)home.mkpath(QStringLiteral("cache"));
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toLocal8Bit());
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, home.filePath(QStringLiteral("settings")).toStdU16String());
        WqStartup();
        // The program's own configuration, so that the stored "no introduction" is read.
        UT_Config::SetInstance(new WqConfig());
        PR_Preferences::Instance().Reset();
        (void)PR_Preferences::WriteInt(u"General", u"showIntroductionDlg", 0);
        m_application = std::make_unique<WqApplication>(m_argc, m_argv);
        // A modal window that waits for the user would hold the run: it is closed and named.
        m_modalGuard.setInterval(kModalGuardMs);
        QObject::connect(&m_modalGuard, &QTimer::timeout, &m_modalGuard, [this] { CloseModalWindow(); });
        m_modalGuard.start();
        if (!QTest::qWaitFor([&] { return m_application->GetDocument() != nullptr; }, 20000)) {
            m_error = "the program did not open its project";
            return;
        }
        QWidget* window = m_application->GetMainWindow();
        window->setGeometry(0, 0, kScreenWidth, kScreenHeight);
        window->showMaximized();
        (void)QTest::qWaitForWindowExposed(window);
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window);
        m_drawing = Host(JyxApplication::kDrawingView);
        m_camera = Host(JyxApplication::kCameraView);
        if (m_drawing == nullptr || m_camera == nullptr) {
            m_error = "the layout shows no Drawing view and Camera view";
            return;
        }
        // The Drawing view shows the picture its stroke drew without rendering it again: its
        // repaint is its next paint. The Camera view's is the paint that renders its canvas.
        m_drawing->GetCanvasWidget()->installEventFilter(&m_drawingPaints);
        GUT_Action* brush = m_application->GetActionTable().FindAction(QStringLiteral("OnBrushTool"));
        if (brush == nullptr) {
            m_error = "no brush command";
            return;
        }
        brush->activateAction();
        QApplication::processEvents();
        // The first stroke makes the drawing in the empty cell; the timed ones add to it.
        (void)Stroke();
    }
    ~DrawingWindow() {
        m_modalGuard.stop();
        if (m_drawing != nullptr) m_drawing->GetCanvasWidget()->removeEventFilter(&m_drawingPaints);
        if (m_application && m_application->GetDocument() != nullptr)
            m_application->GetDocument()->GetAnimationSet()->SetModified(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_application.reset();
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    }
    DrawingWindow(const DrawingWindow&) = delete;
    DrawingWindow& operator=(const DrawingWindow&) = delete;

    [[nodiscard]] const std::string& Error() const { return m_error; }
    [[nodiscard]] const std::string& ModalWindow() const { return m_modalWindow; }
    [[nodiscard]] QSize DrawingSize() const { return m_drawing->GetCanvasWidget()->size(); }
    [[nodiscard]] QSize CameraSize() const { return m_camera->GetCanvasWidget()->size(); }

    // The milliseconds from a stroke's release to the repaints of the Camera view and of the
    // Drawing view; negative for a repaint that never came.
    struct Waits {
        double camera = -1.0;
        double drawing = -1.0;
    };
    Waits Stroke() {
        QWidget* canvas = m_drawing->GetCanvasWidget();
        const QRect area = canvas->rect();
        const QPoint from(area.width() / 4, area.height() / 3 + (m_strokes % 5) * 12);
        const QPoint to(3 * area.width() / 4, area.height() / 2 + (m_strokes % 5) * 12);
        ++m_strokes;
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= kStrokeSteps; ++step) {
            const QPoint at = from + (to - from) * step / kStrokeSteps + QPoint(0, (step % 2) * 20);
            QTest::mouseMove(canvas, at);
        }
        QApplication::processEvents();
        const int cameraBefore = m_camera->GetBackEnd()->GetActivationCount();
        const int drawingBefore = m_drawingPaints.paints;
        QElapsedTimer clock;
        clock.start();
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
        Waits waits;
        while (clock.elapsed() < kGiveUpMs && (waits.camera < 0.0 || waits.drawing < 0.0)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            const double now = static_cast<double>(clock.nsecsElapsed()) / 1.0e6;
            if (waits.camera < 0.0 && m_camera->GetBackEnd()->GetActivationCount() != cameraBefore) waits.camera = now;
            if (waits.drawing < 0.0 && m_drawingPaints.paints != drawingBefore)
                waits.drawing = now;
        }
        return waits;
    }
    // The strokes drawn since the last call taken back, so that every run draws on the same
    // drawing.
    void Undo(int count) {
        UT_CommandHistory* history = m_application->GetDocument()->GetAnimationSet()->GetCommandHistory();
        for (int i = 0; i < count; ++i) (void)history->Undo();
        QApplication::processEvents();
    }

private:
    [[nodiscard]] CScrollDrawView* Host(JyxApplication::ViewWindow view) const {
        const CViewHolder* holder = m_application->GetViewHolder(view);
        return holder != nullptr ? dynamic_cast<CScrollDrawView*>(holder->host.data()) : nullptr;
    }
    void CloseModalWindow() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal->inherits("QProgressDialog")) return;
        if (m_modalWindow.empty())
            m_modalWindow = "a modal window opened: \"" + modal->windowTitle().toStdString() + "\"";
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    QTemporaryDir m_folder;
    QTimer m_modalGuard;
    PaintCounter m_drawingPaints;
    int m_argc = 1;
    char m_name[20] = "plumvale-animation";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<WqApplication> m_application;
    CScrollDrawView* m_drawing = nullptr;  // children of the main window
    CScrollDrawView* m_camera = nullptr;
    int m_strokes = 0;
    std::string m_error;
    std::string m_modalWindow;
};

DrawingWindow& Window() {
    static auto* window = new DrawingWindow();  // lives to the end of the run
    return *window;
}

void BM_FromAStrokesReleaseInTheDrawingViewToTheCameraViewsRepaint(benchmark::State& state) {
    DrawingWindow& window = Window();
    if (!window.Error().empty()) {
        state.SkipWithError(window.Error().c_str());
        return;
    }
    double worst = 0.0;
    double drawingWorst = 0.0;
    double total = 0.0;
    int strokes = 0;
    for (auto _ : state) {
        const DrawingWindow::Waits waits = window.Stroke();
        ++strokes;
        if (!window.ModalWindow().empty() || waits.camera < 0.0 || waits.drawing < 0.0) {
            state.SkipWithError(!window.ModalWindow().empty() ? window.ModalWindow().c_str()
                        : waits.camera < 0.0 ? "the Camera view did not repaint after the stroke"
                                             : "the Drawing view did not repaint after the stroke");
            break;
        }
        state.SetIterationTime(waits.camera / 1000.0);
        worst = std::max(worst, waits.camera);
        total += waits.camera;
        drawingWorst = std::max(drawingWorst, waits.drawing);
    }
    window.Undo(strokes);
    state.counters["goal_ms"] = kGoalMs;
    state.counters["camera_worst_ms"] = worst;
    state.counters["drawing_worst_ms"] = drawingWorst;
    const double mean = strokes > 0 ? total / strokes : 0.0;
    state.counters["camera_mean_ms"] = mean;
    // The mean is the figure of the goal; the worst shows what a loaded machine adds.
    state.counters["within_goal"] = strokes > 0 && mean <= kGoalMs ? 1.0 : 0.0;
    state.SetLabel("Drawing view " + std::to_string(window.DrawingSize().width()) + "x" +
                   std::to_string(window.DrawingSize().height()) + ", Camera view " +
                   std::to_string(window.CameraSize().width()) + "x" + std::to_string(window.CameraSize().height()) +
                   " in a " + std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + " window");
}
BENCHMARK(BM_FromAStrokesReleaseInTheDrawingViewToTheCameraViewsRepaint)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

}  // namespace
