// Saving and opening a project of 1,000 or 10,000 drawings (the argument; 32 strokes each, in
// 10 vector levels, each drawing exposed for 10 frames), against writing and reading the same
// files' bytes with the C library. Both sides write every file and flush it to disk (the
// save's transaction flushes its new files before it puts them in place); opening reads the
// scene file and every drawing file. BM_OpenAndReadRawInTurn runs the open and the raw read
// in every iteration and reports their ratio, open/raw.
#include "scene/AS_CommonDrawingLevel.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_RegisterSceneTypes.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DB_ProjectSaveLoad.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "tests/scene/VectorDrawingBytes.h"

#include "persistence/DB_RegisterPersistenceTypes.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_Config.h"
#include "platform/UT_StringUtils.h"

#include "tests/support/TestConfig.h"

#include "bench/scene/ProjectBenchSetUp.h"
#include "bench/support/TimeInTurn.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kLevels = 10;
constexpr int kFramesPerDrawing = 10;
constexpr std::size_t kDrawingBytes = 32;  // strokes per drawing

PL_FileSpec SpecOf(const fs::path& path) { return PL_FileSpec(UT_WStringFromCString(path.string())); }

// A folder of its own under the system's temporary folder, removed at the end.
struct BenchFolder {
    BenchFolder() : path(fs::temp_directory_path() / ("pv_project_bench_" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~BenchFolder() { fs::remove_all(path); }
    fs::path path;
};

std::unique_ptr<CAnimationSetObj> MakeProject(int drawings) {
    const int drawingsPerLevel = drawings / kLevels;
    auto project = std::make_unique<CAnimationSetObj>();
    project->CreateBaseScene(u"Scene");
    CDopeSheetObj& scene = *project->GetCurrentScene();
    for (int l = 0; l < kLevels; ++l) {
        auto level = AS_VectorGraphicLevelObj::Create(u"Level " + UT_WStringFromCString(std::to_string(l)),
                                                      scene.NewLevelId());
        const int run = kFramesPerDrawing;
        for (int d = 0; d < drawingsPerLevel; ++d) {
            AS_DopeSheetDrawingObj* drawing = level->NewDrawingNamed(UT_WStringFromCString(std::to_string(d + 1)));
            auto content = std::make_unique<GR_VectorDrawingObj>();
            SetDrawingBytes(*content, std::vector<std::uint8_t>(kDrawingBytes, static_cast<std::uint8_t>(d)));
            drawing->SetDrawing(std::move(content));
            level->SetCells(drawing->GetId(), d * run, run);
        }
        scene.AddLevel(std::move(level));
    }
    return project;
}

// Every regular file below the folder with its bytes.
std::vector<std::pair<fs::path, std::vector<char>>> ReadTree(const fs::path& root) {
    std::vector<std::pair<fs::path, std::vector<char>>> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::vector<char> bytes(entry.file_size());
        std::FILE* file = std::fopen(entry.path().c_str(), "rb");
        if (file == nullptr) continue;
        const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        bytes.resize(read);
        files.emplace_back(fs::relative(entry.path(), root), std::move(bytes));
    }
    return files;
}

// Saves a project of state.range(0) drawings into `folder`, outside the timing.
void SaveProjectInto(const fs::path& folder, benchmark::State& state) {
    const std::unique_ptr<CAnimationSetObj> project = MakeProject(static_cast<int>(state.range(0)));
    if (!DB_SaveProject(SpecOf(folder), *project)) state.SkipWithError("save failed");
}

void BM_SaveProject(benchmark::State& state) {
    ProjectBenchSetUpOnce();
    BenchFolder folder;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CAnimationSetObj> project = MakeProject(static_cast<int>(state.range(0)));
        const fs::path target = folder.path / std::to_string(round++);
        state.ResumeTiming();
        if (!DB_SaveProject(SpecOf(target), *project)) state.SkipWithError("save failed");
        state.PauseTiming();
        project.reset();
        fs::remove_all(target);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveProject)->ArgName("drawings")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_WriteSameBytesRaw(benchmark::State& state) {
    ProjectBenchSetUpOnce();
    BenchFolder folder;
    SaveProjectInto(folder.path / "model", state);
    const auto files = ReadTree(folder.path / "model");
    int round = 0;
    for (auto _ : state) {
        const fs::path target = folder.path / std::to_string(round++);
        for (const auto& [relative, bytes] : files) {
            const fs::path path = target / relative;
            fs::create_directories(path.parent_path());
            std::FILE* file = std::fopen(path.c_str(), "wb");
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fflush(file);
            ::fsync(::fileno(file));
            std::fclose(file);
        }
        state.PauseTiming();
        fs::remove_all(target);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteSameBytesRaw)->ArgName("drawings")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Opens the project and loads every drawing of it, as the timed part of an open.
void OpenAndLoad(const PL_FileSpec& file, const fs::path& folder, benchmark::State& state) {
    CAnimationSetObj project;
    if (!DB_OpenProject(file, project)) state.SkipWithError("open failed");
    project.SetPath(SpecOf(folder));
    for (CDopeSheetObj* scene : project.GetSceneOrder())
        for (std::int32_t i = 0; i < scene->GetLevelCount(); ++i)
            if (auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene->GetEntry(i).level.get()))
                level->GetBank()->LoadAllDrawings();
    benchmark::DoNotOptimize(project.GetSceneOrder().data());
}

void BM_OpenProject(benchmark::State& state) {
    ProjectBenchSetUpOnce();
    BenchFolder folder;
    SaveProjectInto(folder.path, state);
    const PL_FileSpec file = SpecOf(folder.path / "project.kxp");
    for (auto _ : state) OpenAndLoad(file, folder.path, state);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenProject)->ArgName("drawings")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReadSameBytesRaw(benchmark::State& state) {
    ProjectBenchSetUpOnce();
    BenchFolder folder;
    SaveProjectInto(folder.path, state);
    for (auto _ : state) {
        const auto files = ReadTree(folder.path);
        benchmark::DoNotOptimize(files.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadSameBytesRaw)->ArgName("drawings")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Opening and the raw read of the same files in every iteration, in turn: the counter open/raw
// is the ratio of their total times, the figure to go by on a busy machine; the goal is at most
// one and a half times the raw read at both sizes.
constexpr double kOpenGoalTimesRaw = 1.5;
void BM_OpenAndReadRawInTurn(benchmark::State& state) {
    ProjectBenchSetUpOnce();
    BenchFolder folder;
    SaveProjectInto(folder.path, state);
    const PL_FileSpec file = SpecOf(folder.path / "project.kxp");
    TimeInTurn(
        state, "open/raw",
        [&] { OpenAndLoad(file, folder.path, state); },
        [&] {
            const auto files = ReadTree(folder.path);
            benchmark::DoNotOptimize(files.data());
        });
    state.counters["goal_at_most"] = kOpenGoalTimesRaw;
}
BENCHMARK(BM_OpenAndReadRawInTurn)->ArgName("drawings")->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
