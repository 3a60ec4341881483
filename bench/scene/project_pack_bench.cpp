// Packing a saved project's working folder into its project file at several deflate levels,
// each in turn with writing the archive's own bytes to disk with the C library and flushing
// them (the floor of any save): the counter pack/write is their ratio, `archive_MB` the
// project file's size and `folder_MB` the bytes packed. The drawings hold strokes of varied
// heights, which pack about as real drawings do.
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
#include "platform/UT_ZipArchive.h"

#include "tests/support/TestConfig.h"

#include "bench/scene/ProjectBenchSetUp.h"
#include "bench/support/TimeInTurn.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each level gets drawings / kLevels drawings by integer division, so 2000 gives 200 a level, and
// a count that is not a multiple of ten loses its remainder.
constexpr int kLevels = 10;
constexpr std::size_t kStrokesPerDrawing = 64;

// Owns the scratch folder for one benchmark call and deletes everything in it on destruction. The
// process id keeps concurrent processes apart, but two objects in one process would share the
// path, and the second would wipe the first's files.
struct PackFolder {
    PackFolder() : path(fs::temp_directory_path() / ("pv_pack_bench_" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        // The archive and the raw file go beside this subfolder, so neither is packed or counted
        // in its size.
        fs::create_directories(path / "project");
    }
    ~PackFolder() { fs::remove_all(path); }
    fs::path path;
};

// A saved project of `drawings` drawings in `folder`.
bool SaveModelProject(const fs::path& folder, int drawings) {
    CAnimationSetObj project;
    project.CreateBaseScene(u"Scene");
    CDopeSheetObj& scene = *project.GetCurrentScene();
    // A fixed seed gives every deflate level the same heights to pack. It runs on across drawings
    // and levels, so the drawings differ from one another.
    std::uint32_t seed = 12345;
    for (int l = 0; l < kLevels; ++l) {
        auto level = AS_VectorGraphicLevelObj::Create(u"Level " + UT_WStringFromCString(std::to_string(l)),
                                                      scene.NewLevelId());
        for (int d = 0; d < drawings / kLevels; ++d) {
            AS_DopeSheetDrawingObj* drawing = level->NewDrawingNamed(UT_WStringFromCString(std::to_string(d + 1)));
            std::vector<std::uint8_t> heights(kStrokesPerDrawing);
            for (std::uint8_t& height : heights) {
                // Unsigned arithmetic wraps modulo 2^32, as this generator needs. The height takes
                // the top eight bits because the low bits of such a sequence repeat after short
                // periods.
                seed = seed * 1664525u + 1013904223u;
                height = static_cast<std::uint8_t>(seed >> 24);
            }
            auto content = std::make_unique<GR_VectorDrawingObj>();
            SetDrawingBytes(*content, heights);
            drawing->SetDrawing(std::move(content));
            // Drawing d fills frames d * 4 to d * 4 + 3: drawing 2 covers 8 to 11, and 200
            // drawings end at frame 799.
            level->SetCells(drawing->GetId(), d * 4, 4);
        }
        scene.AddLevel(std::move(level));
    }
    return DB_SaveProject(PL_FileSpec(UT_WStringFromCString(folder.string())), project);
}

std::uintmax_t FolderBytes(const fs::path& folder) {
    std::uintmax_t bytes = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) bytes += entry.file_size();
    return bytes;
}

// Returns an empty vector when the file cannot be opened.
std::vector<char> FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Arguments: the deflate level and the number of drawings.
void BM_PackProjectFolder(benchmark::State& state) {
    // Has to come before the save, which needs the configuration and the persistent types.
    ProjectBenchSetUpOnce();
    const int level = static_cast<int>(state.range(0));
    PackFolder folder;
    if (!SaveModelProject(folder.path / "project", static_cast<int>(state.range(1)))) {
        state.SkipWithError("save failed");
        return;
    }
    const UT_String source = UT_WStringFromCString((folder.path / "project").string());
    const UT_String archive = UT_WStringFromCString((folder.path / "project.kxz").string());
    UT_String error;
    // This untimed pack produces the bytes that the raw side writes and ends the benchmark early
    // on failure.
    if (!UT_ZipArchive::PackFolder(source, archive, error, UT_String(), nullptr, level)) {
        state.SkipWithError("pack failed");
        return;
    }
    const std::vector<char> packed = FileBytes(folder.path / "project.kxz");
    const fs::path raw = folder.path / "raw.bin";
    // Gathers failures over all rounds; |= still evaluates its right side once set, so every round
    // packs.
    bool failed = false;
    TimeInTurn(
        state, "pack/write",
        [&] { failed |= !UT_ZipArchive::PackFolder(source, archive, error, UT_String(), nullptr, level); },
        [&] {
            std::FILE* file = std::fopen(raw.c_str(), "wb");
            if (file == nullptr) return;
            std::fwrite(packed.data(), 1, packed.size(), file);
            // Moves the C library's buffer to the system first, since fsync only flushes what the
            // system already holds.
            std::fflush(file);
            ::fsync(::fileno(file));
            std::fclose(file);
        });
    if (failed) state.SkipWithError("pack failed");
    state.counters["archive_MB"] = static_cast<double>(packed.size()) / 1e6;
    state.counters["folder_MB"] = static_cast<double>(FolderBytes(folder.path / "project")) / 1e6;
}
// Runs four times, at levels 1, 3, 6 and 9, each with 2000 drawings.
BENCHMARK(BM_PackProjectFolder)
    ->ArgNames({"level", "drawings"})
    ->ArgsProduct({{1, 3, 6, 9}, {2000}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
