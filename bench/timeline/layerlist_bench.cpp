// The layer list's row rebuild, as the timeline runs it before every paint after a change:
// BM_LayerListRebuild/0 rebuilds 200 drawing elements over 2000 frames (a new drawing every 4
// frames, so 500 exposure runs each), BM_LayerListRebuild/1 a 5-deep tree of keyed pegs over
// 50 drawing leaves of 1000 frames (peg marks with the keys of every descendant). The peer in
// the same run, BM_LayerListRebuildClean, is the rebuild with both marks clear that precedes
// every other paint. Goal: each rebuild within one 60 Hz frame, 16.7 ms. Reports ms_per_rebuild.
#include "timeline/TL_StrivelLayerList.h"

#include "drawing/GR_RegisterDrawingTypes.h"
#include "functions/CSpline.h"
#include "persistence/DB_RegisterPersistenceTypes.h"
#include "platform/UT_Config.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_RegisterDrawingTypes.h"
#include "scene/AS_RegisterSceneTypes.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "tests/scene/SceneTestLevels.h"

#include <QtWidgets/QApplication>

#include "bench/support/BenchApplication.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Times TL_StrivelLayerList::Rebuild over synthetic projects held by BenchScene. MakeScene adds
// levels, each recorded with its depth in entries, and then calls Attach, which loads those
// entries into the scene's composition order and connects the list. The benchmarks differ in
// whether the rows are invalidated before each rebuild. Each sums its own clock readings around
// Rebuild alone, and ReportMilliseconds turns the sum into the average.
constexpr int kWideElements = 200;
constexpr int kWideFrames = 2000;
constexpr int kRunLength = 4;
// Drawing names count up from the letter a, so 20 drawings run from Da to Dt; more than 26 would
// pass z.
constexpr int kDrawingsPerLevel = 20;
constexpr int kPegDepth = 5;
constexpr int kLeaves = 50;
constexpr int kDeepFrames = 1000;
constexpr int kKeyEvery = 50;

class LayerListBenchConfig : public UT_Config {
public:
    UT_String GetApplicationName() const override { return u"Bench"; }
    UT_String GetVersionText() const override { return u"1.0"; }
    UT_String GetRegistryKey() const override { return u"Software\\Bench\\"; }
    UT_String GetDragMimeType() const override { return u"application/x-bench.dd"; }
    UT_String GetTempFolderName() const override { return u"LayerListBenchTemp"; }
    UT_String GetMessageBoxTitle() const override { return u"Bench"; }

protected:
    bool FillTables() override {
        SetInt(2, 100000);
        return true;
    }
};

// Called by both benchmarks, but the static initialiser runs the registrations once per process.
// The comma operator fixes their order: the configuration is installed before any type is
// registered.
void LayerListBenchSetUp() {
    (void)BenchApplication();
    static const bool registered = (UT_Config::SetInstance(new LayerListBenchConfig()), DB_RegisterPersistenceTypes(),
                                    AS_RegisterSceneTypes(), AS_RegisterDrawingTypes(), GR_RegisterDrawingTypes(), true);
    static_cast<void>(registered);
}

// A project whose current scene holds only the bench's levels, and a list attached to it.
struct BenchScene {
    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
    AS_CellIteratorObservable cell;
    TL_StrivelLayerList list;
    // One id and depth per level, in the order added. The order matters: it becomes the
    // composition order in Attach.
    std::vector<StoredEntry> entries;

    BenchScene() {
        project.CreateDefaultPalette();
        scene = project.CreateBaseScene(u"Scene 1");
        cell.SetScene(scene, scene->GetCompositionOrder());
    }
    // Detaches the list while the project and the cell it was attached to still exist.
    ~BenchScene() { list.Attach(nullptr, nullptr, false); }

    std::int32_t AddDrawing(int frames, int depth) {
        auto level = AS_VectorGraphicLevelObj::Create(u"E", scene->NewLevelId());
        std::vector<std::int32_t> drawings;
        for (int i = 0; i < kDrawingsPerLevel; ++i)
            drawings.push_back(level->NewDrawingNamed(UT_String(u"D") + UT_String(1, char16_t(u'a' + i)))->GetId());
        // Drawings repeat every 20 runs: frame 84 starts run 21 and shows drawing 1 again.
        // Neighbouring runs differ, so they stay separate exposures. Frame counts should be
        // multiples of the run length, or the last run would reach past the end.
        for (int frame = 0; frame < frames; frame += kRunLength)
            level->SetCells(drawings[static_cast<std::size_t>(frame / kRunLength % kDrawingsPerLevel)], frame, kRunLength);
        // Read before the move below, which leaves level empty.
        const std::int32_t id = level->GetId();
        scene->AddLevel(std::move(level));
        entries.push_back({id, depth});
        return id;
    }
    void AddPeg(int depth) {
        auto peg = CreatePegLevel(u"P", scene->NewLevelId(), kDeepFrames);
        auto rotation = std::make_unique<CSpline>();
        // Shifting the keys by the depth keeps the pegs from sharing a frame: depth 1 has keys at
        // 1, 51 up to 951, depth 5 at 5, 55 up to 955. The five pegs thus key 5 * 20 = 100
        // different frames. This holds only while the depths differ by less than kKeyEvery.
        for (int key = 0; key < kDeepFrames; key += kKeyEvery) rotation->AddKey(false, false, key + depth, 1.0, false);
        (void)peg->SetRotation(std::move(rotation));
        entries.push_back({peg->GetId(), depth});
        scene->AddLevel(std::move(peg));
    }
    // Call once, after the last level is added: entries is read here, and levels added later would
    // not reach the order. Every entry is expanded before the list is attached, so that no peg
    // hides its descendants.
    void Attach() {
        LoadOrder(*scene->GetCompositionOrder(), entries);
        AS_CompositionOrder& order = *scene->GetCompositionOrder();
        for (std::int32_t i = 0; i < order.GetCount(); ++i) order.SetExpandedAt(i, true);
        list.Attach(&project, &cell, false);
    }
};

std::unique_ptr<BenchScene> MakeScene(int shape) {
    auto bench = std::make_unique<BenchScene>();
    if (shape == 0) {
        for (int i = 0; i < kWideElements; ++i) bench->AddDrawing(kWideFrames, 1);
    } else {
        // Each peg goes one level below the previous one, and the leaves follow at depth 6, all
        // under the deepest peg. That makes 55 entries against the 200 of shape 0.
        for (int depth = 1; depth <= kPegDepth; ++depth) bench->AddPeg(depth);
        for (int i = 0; i < kLeaves; ++i) bench->AddDrawing(kDeepFrames, kPegDepth + 1);
    }
    bench->Attach();
    return bench;
}

void ReportMilliseconds(benchmark::State& state, std::chrono::steady_clock::duration total) {
    const double ms = std::chrono::duration<double, std::milli>(total).count();
    // Without iterations the result is 0 instead of a division by zero. A total of 50 ms over 20
    // iterations gives 2.5.
    state.counters["ms_per_rebuild"] = state.iterations() > 0 ? ms / static_cast<double>(state.iterations()) : 0.0;
}

void BM_LayerListRebuild(benchmark::State& state) {
    LayerListBenchSetUp();
    const std::unique_ptr<BenchScene> bench = MakeScene(static_cast<int>(state.range(0)));
    std::chrono::steady_clock::duration total{};
    for (auto _ : state) {
        // Needed on every pass, or later passes would measure the clean rebuild. It stays outside
        // the clock readings, so ms_per_rebuild leaves it out, while the benchmark's own time
        // includes it.
        bench->list.InvalidateRows(true);
        const auto start = std::chrono::steady_clock::now();
        bench->list.Rebuild(true);
        total += std::chrono::steady_clock::now() - start;
    }
    state.counters["rows"] = bench->list.GetLayerCount();
    ReportMilliseconds(state, total);
}
BENCHMARK(BM_LayerListRebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LayerListRebuildClean(benchmark::State& state) {
    LayerListBenchSetUp();
    // Uses the wide scene, so the figures compare with BM_LayerListRebuild/0. The framework's time
    // is shown in microseconds, but the counter stays in milliseconds.
    const std::unique_ptr<BenchScene> bench = MakeScene(0);
    std::chrono::steady_clock::duration total{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bench->list.Rebuild(true);
        total += std::chrono::steady_clock::now() - start;
    }
    ReportMilliseconds(state, total);
}
BENCHMARK(BM_LayerListRebuildClean)->Unit(benchmark::kMicrosecond);

}  // namespace
