// The path-point tab during playback: a peg whose motion path has 500 points, its middle point
// selected, and the current frame advancing as 24-frame-per-second playback advances it; every
// frame change reaches the tab through its host, which refreshes it. Beside it, in the same
// run, the bare rewrite of the tab's twelve line edits with fixed texts, the least a refresh
// can cost.
//
// Reported: ms_per_refresh for each (goal for the refresh: under 2 ms) and refresh_over_rewrite.
#include "sceneplanning/CSplineTabDlg.h"
#include "sceneplanning/SP_ScenePropertyTabs.h"

#include "persistence/DB_RegisterPersistenceTypes.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_Registry.h"
#include "platform/UT_ResourceFolders.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_RegisterDrawingTypes.h"
#include "scene/AS_RegisterSceneTypes.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "functions/C3DFunction.h"
#include "functions/C3DPointInsertion.h"
#include "tests/support/TestConfig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

constexpr int kPoints = 500;
constexpr std::int32_t kFrames = 2 * kPoints;  // a point every other frame
constexpr int kRefreshesPerIteration = 24;     // one second of playback
double g_refreshMs = 0.0;
double g_rewriteMs = 0.0;

struct BenchProject {
    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
    std::int32_t pegId = -1;

    BenchProject() {
        scene = project.CreateBaseScene(u"Path");
        SetCurrentAnimationSet(&project);
        auto peg = CreatePegLevel(u"Peg", scene->NewLevelId(), kFrames);
        pegId = peg->GetId();
        C3DFunction& path = *peg->GetMotionPath();
        for (int i = 1; i < kPoints - 1; ++i) {
            C3DPointInsertion record;
            record.frame = 2.0 * i;
            record.position = {static_cast<float>(i), static_cast<float>(i % 17), 0.0F};
            path.InsertPoint(record);
        }
        path.Rebuild(true);
        scene->AddLevel(std::move(peg));
    }
    ~BenchProject() { SetCurrentAnimationSet(nullptr); }
};

BenchProject& Project() {
    static BenchProject project;
    return project;
}

void SelectMiddlePoint(BenchProject& bench) {
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    cell.SetScene(bench.scene, bench.scene->GetCompositionOrder());
    AS_DopeSheetLevelObj& peg = *bench.scene->GetLevel(bench.pegId);
    cell.SelectLevel(peg);
    (void)cell.SelectPathPoint(peg, kPoints / 2);
}

void Report(benchmark::State& state, double& kept, double seconds, double refreshes) {
    kept = seconds * 1000.0 / refreshes;
    state.counters["ms_per_refresh"] = kept;
    if (g_refreshMs > 0.0 && g_rewriteMs > 0.0) state.counters["refresh_over_rewrite"] = g_refreshMs / g_rewriteMs;
}

void BM_SplineTabRewrite(benchmark::State& state) {
    BenchProject& bench = Project();
    SelectMiddlePoint(bench);
    QTabWidget tabs;
    SP_ScenePropertyTabs host(&tabs);
    host.SetProject(&bench.project);
    const QList<QLineEdit*> edits = host.GetSplineTab()->findChildren<QLineEdit*>();
    if (edits.size() < 12) {
        state.SkipWithError("the tab's form was not found");
        return;
    }
    QElapsedTimer clock;
    double refreshes = 0.0;
    clock.start();
    for (auto _ : state) {
        for (int i = 0; i < kRefreshesPerIteration; ++i)
            for (QLineEdit* edit : edits) {
                const QSignalBlocker blocker(edit);
                edit->setText(i % 2 == 0 ? QStringLiteral("12.5 wu") : QStringLiteral("-3.25 wu"));
            }
        refreshes += kRefreshesPerIteration;
    }
    Report(state, g_rewriteMs, static_cast<double>(clock.nsecsElapsed()) * 1e-9, refreshes);
    host.SetProject(nullptr);
}

void BM_SplineTabRefresh(benchmark::State& state) {
    BenchProject& bench = Project();
    SelectMiddlePoint(bench);
    QTabWidget tabs;
    SP_ScenePropertyTabs host(&tabs);
    host.SetProject(&bench.project);
    if (host.GetSplineTab() == nullptr) {
        state.SkipWithError("the tab's form was not found");
        return;
    }
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    std::int32_t frame = 0;
    QElapsedTimer clock;
    double refreshes = 0.0;
    clock.start();
    for (auto _ : state) {
        for (int i = 0; i < kRefreshesPerIteration; ++i) {
            frame = (frame + 1) % kFrames;
            cell.SetCurrentFrame(frame);
            cell.NotifyObservers(nullptr, {AS_CellIteratorObserverData::kPlaybackAdvanced, -1});
        }
        refreshes += kRefreshesPerIteration;
    }
    Report(state, g_refreshMs, static_cast<double>(clock.nsecsElapsed()) * 1e-9, refreshes);
    host.SetProject(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QTemporaryDir settingsFolder;
    UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, settingsFolder.path().toStdString());
    UT_Config::SetInstance(new TestProductConfig());
    UT_SetApplicationFolder((std::filesystem::path(PV_SOURCE_DIR) / "resources").u16string());
    PR_Preferences::Instance().Reset();
    DB_RegisterPersistenceTypes();
    AS_RegisterSceneTypes();
    AS_RegisterDrawingTypes();

    benchmark::RegisterBenchmark("BM_SplineTabRewrite", BM_SplineTabRewrite)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SplineTabRefresh", BM_SplineTabRefresh)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    AS_CellIteratorObservable::GetGlobal().SetScene(nullptr, nullptr);
    UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    return 0;
}
