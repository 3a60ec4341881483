/*
 * Times how long it takes to bring 300 actions up to date, once through the command route and once
 * through plain virtual calls. The route benchmark builds a focused window, runs one untimed pass
 * to settle the actions, then times repeated passes. The peer keeps its enablers and actions in
 * two parallel vectors and copies each answer across by hand. Both report items per second, so
 * their rates compare directly.
 */
#include "gui/command/FocusSniffer.h"
#include "gui/command/GUT_Action.h"
#include "gui/command/GUT_CommandRoute.h"
#include "gui/command/GUT_IdleTimeValidator.h"

#include "platform/GUT_CmdUI.h"

#include <QtCore/QObject>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

// One idle-time validation pass over a toolbar's worth of actions whose commands are found
// through the focus route (a canvas host, its view object, the window, the document), beside
// the peer: the same enablers called through a hand-written table of virtual calls.

namespace {

constexpr int kActions = 300;  // about the program's number of enablers

class BenchView : public QObject {
    Q_OBJECT
public slots:
    void OnToggle() {}
    void OnUpdateToggle(GUT_CmdUI* ui) { ui->SetCheck(m_checked, false); }

private:
    // Stays true, so passes after the first find the same answer again.
    bool m_checked = true;
};

class BenchCanvasHost : public QWidget {
    Q_OBJECT
public:
    explicit BenchCanvasHost(QWidget* parent, QObject* view) : QWidget(parent), m_view(view) {}
public slots:
    void GetDelegate(QObject** result) { *result = m_view; }

private:
    // Not owned; the view is declared before the window in the benchmark and so outlives this
    // widget.
    QObject* m_view;
};

// The peer: an enabler reached through one virtual call, no lookup.
struct DirectEnabler {
    virtual ~DirectEnabler() = default;
    virtual void Update(GUT_CmdUI* ui) = 0;
};
struct DirectToggle final : DirectEnabler {
    void Update(GUT_CmdUI* ui) override {
        ui->Enable(true);
        ui->SetCheck(checked, false);
    }
    bool checked = true;
};

void BM_IdlePassThroughTheRoute(benchmark::State& state) {
    BenchView view;
    QWidget window;
    auto* canvas = new BenchCanvasHost(&window, &view);  // owned by the window
    QObject document;
    GUT_SetCommandDocument(&document);
    QToolBar toolbar(&window);
    std::vector<std::unique_ptr<GUT_Action>> actions;
    for (int i = 0; i < kActions; ++i) {
        actions.push_back(std::make_unique<GUT_Action>(QStringLiteral("Toggle"), QKeySequence(), nullptr,
                                                       QStringLiteral("ID_%1").arg(i)));
        // The leading 1 is the code Qt's SLOT() macro puts before a slot signature.
        actions.back()->SetCommand(GUT_ActionTarget(), "1OnToggle()");
        actions.back()->AddTo(&toolbar);
    }
    canvas->setFocusPolicy(Qt::StrongFocus);
    window.show();
    window.activateWindow();
    // Delivers the pending show and activation events before the focus is asked for.
    QApplication::processEvents();
    canvas->setFocus();
    QApplication::processEvents();
    if (GUT_GetFocusWidget() != canvas) {
        state.SkipWithError("the canvas did not get the focus");
        return;
    }
    GUT_IdleTimeValidator::Instance()->OnValidate();  // the first pass writes the state
    // The check mark can only come from the view's true m_checked, so it proves that the route
    // reached the view.
    if (!actions.front()->IsChecked()) {
        state.SkipWithError("the view object did not answer");
        return;
    }
    for (auto _ : state) GUT_IdleTimeValidator::Instance()->OnValidate();
    state.SetItemsProcessed(state.iterations() * kActions);
    GUT_SetCommandDocument(nullptr);
}
BENCHMARK(BM_IdlePassThroughTheRoute)->Unit(benchmark::kMicrosecond);

void BM_IdlePassThroughDirectCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<DirectEnabler>> enablers;
    std::vector<std::unique_ptr<QAction>> qactions;
    for (int i = 0; i < kActions; ++i) {
        enablers.push_back(std::make_unique<DirectToggle>());
        qactions.push_back(std::make_unique<QAction>(QStringLiteral("Toggle")));
    }
    for (auto _ : state) {
        for (int i = 0; i < kActions; ++i) {
            GUT_CmdUI ui;
            enablers[i]->Update(&ui);
            QAction& action = *qactions[i];
            if (ui.enabled != action.isEnabled()) action.setEnabled(ui.enabled);
            // Writes only on a difference. A new QAction is not checkable and ignores setChecked,
            // hence setCheckable first.
            if (ui.check != action.isChecked()) {
                action.setCheckable(true);
                action.setChecked(ui.check);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kActions);
}
BENCHMARK(BM_IdlePassThroughDirectCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Qt reads the platform name when the application is constructed, so this must come before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    GUT_InstallFocusSniffer();
    // Removes the flags it knows from argv; whatever is left ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "validation_bench.moc"
