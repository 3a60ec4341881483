// Storing and loading a vector drawing of 10,000 strokes in four layers (every third stroke
// shares the path of the one before it, so a third of the records name their path by index),
// through a drawing file: the store writes the stream into memory and the file and flushes it
// to disk; the load reads the file and builds the drawing (strokes, path store, tangents).
// Beside each, the same bytes written and flushed, or read, with the C library.
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_RegisterDrawingTypes.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"

#include "geometry/GR_Bezier2d.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"
#include "persistence/DB_RegisterPersistenceTypes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// A single drawing, built afresh for each benchmark that needs one, is either streamed through an
// archive over a memory file or reduced to plain bytes, and both routes use the same two C library
// helpers and the same temporary file. The difference between an archive benchmark and its raw
// partner is therefore the cost of the archive and the drawing objects. Building the drawing stays
// outside the timed loops. The raw read writes nothing itself: it needs the file that one of the
// benchmarks registered before it has left behind.
constexpr int kStrokes = 10'000;
constexpr int kLayers = 4;

void SetUpOnce() {
    // The initialiser of a function-local static runs once per process, so each benchmark can call
    // this first, in whatever order or selection they run, without registering the types twice.
    static const bool done = [] {
        DB_RegisterPersistenceTypes();
        GR_RegisterDrawingTypes();
        return true;
    }();
    (void)done;
}

// Two cubic segments with distinct coordinates per stroke.
GR_ColoredBezierPath2d StrokePath(int i) {
    GR_ColoredBezierPath2d path;
    // Strokes start on a grid of 100 columns at a pitch of 10 units, so no two start at the same
    // point: stroke 250 starts at x = 500, y = 20.
    const double x = (i % 100) * 10.0;
    const double y = (i / 100) * 10.0;
    GR_Bezier2d curve(3, 1, 1);
    curve.SetControlPoint(0, {x, y});
    curve.SetControlPoint(1, {x + 2.3, y + 4.1});
    curve.SetControlPoint(2, {x + 5.7, y + 3.9});
    curve.SetControlPoint(3, {x + 8.0, y});
    path.AppendSegment(curve);
    // The second segment starts exactly where the first ended, at (x + 8, y), so the two form one
    // connected path.
    curve.SetControlPoint(0, {x + 8.0, y});
    curve.SetControlPoint(1, {x + 9.1, y - 2.2});
    curve.SetControlPoint(2, {x + 6.4, y - 5.3});
    curve.SetControlPoint(3, {x + 3.3, y - 6.6});
    path.AppendSegment(curve);
    path.SetLineStyle(GR_LineStyle(GR_LineStyle::kThickLine, UT_UniqueId(i % 7), 2.0F));
    return path;
}

std::unique_ptr<GR_VectorDrawingObj> MakeDrawing() {
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    std::vector<GR_Layer*> layers;
    for (int l = 0; l < kLayers; ++l) {
        auto layer = std::make_unique<GR_Layer>(drawing.get());
        // The plain pointer is taken before the layer is moved into its node; after the move the
        // local owner is empty and could no longer give it.
        layers.push_back(layer.get());
        std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
        (void)drawing->InsertLayerNode(UT_NodePath{0, static_cast<std::uint32_t>(l)}, node);
    }
    for (int i = 0; i < kStrokes; ++i) {
        // Multiplying before dividing spreads the strokes evenly over the layers in order: strokes
        // 0 to 2,499 give 0, stroke 2,500 gives 10,000 / 10,000 = 1, and stroke 9,999 gives 3. The
        // largest product, 39,996, fits an int.
        GR_Layer* layer = layers[static_cast<std::size_t>(i * kLayers / kStrokes)];
        // The count check matters when a layer's first stroke falls on a remainder of 2, as there
        // is no stroke before it to copy. This happens once: stroke 5,000 opens the third layer
        // and 5,000 % 3 is 2, so it gets a path of its own, leaving 3,332 copies.
        if (i % 3 == 2 && layer->GetStrokeCount() > 0)
            layer->AddStroke(std::make_unique<GR_VectorStroke>(*layer->GetStroke(layer->GetStrokeCount() - 1)));
        else
            (void)layer->CreateStroke(StrokePath(i));
    }
    return drawing;
}

std::string FilePath() { return (std::filesystem::temp_directory_path() / "pv_drawingstream_bench.bin").string(); }

void WriteAndFlush(const std::string& path, const std::uint8_t* data, std::size_t size) {
    // Opening with "wb" truncates the file, so it holds the bytes of the latest write alone,
    // however often the benchmarks repeat.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(data, 1, size, file);
    // The order counts: fflush hands the C library's buffer to the kernel, and fsync can force to
    // disk only what the kernel already has.
    std::fflush(file);
    ::fsync(::fileno(file));
    std::fclose(file);
}

std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    // The offset at the end of the file gives the size for the buffer, so the position must go
    // back to the start before the read.
    std::fseek(file, 0, SEEK_END);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::ftell(file)));
    std::fseek(file, 0, SEEK_SET);
    std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return bytes;
}

void BM_StoreDrawing(benchmark::State& state) {
    SetUpOnce();
    const auto drawing = MakeDrawing();
    const std::string path = FilePath();
    for (auto _ : state) {
        // A new memory file and archive in each pass keep one pass's stream from being appended to
        // the last one's; setting them up counts as part of the store.
        DB_MemFile file;
        DB_Archive writer(&file, false);
        (void)writer.WriteObject(*drawing);
        WriteAndFlush(path, file.GetData(), static_cast<std::size_t>(file.GetSize()));
        state.counters["bytes"] = file.GetSize();
    }
    state.SetItemsProcessed(state.iterations() * kStrokes);
}
BENCHMARK(BM_StoreDrawing)->Unit(benchmark::kMillisecond);

void BM_WriteSameBytesRaw(benchmark::State& state) {
    SetUpOnce();
    const auto drawing = MakeDrawing();
    DB_MemFile file;
    DB_Archive writer(&file, false);
    (void)writer.WriteObject(*drawing);
    const std::string path = FilePath();
    // The stream was made once above, so only the file write and the flush are timed here.
    for (auto _ : state) WriteAndFlush(path, file.GetData(), static_cast<std::size_t>(file.GetSize()));
    state.SetItemsProcessed(state.iterations() * kStrokes);
}
BENCHMARK(BM_WriteSameBytesRaw)->Unit(benchmark::kMillisecond);

void BM_LoadDrawing(benchmark::State& state) {
    SetUpOnce();
    const auto drawing = MakeDrawing();
    const std::string path = FilePath();
    {
        // Writing the file here keeps the load independent of whether the store benchmark ran, and
        // the block frees the writer before timing starts.
        DB_MemFile file;
        DB_Archive writer(&file, false);
        (void)writer.WriteObject(*drawing);
        WriteAndFlush(path, file.GetData(), static_cast<std::size_t>(file.GetSize()));
    }
    for (auto _ : state) {
        const std::vector<std::uint8_t> bytes = ReadAll(path);
        DB_MemFile file;
        // Copying the bytes into the memory file is timed as part of the load, which the raw read
        // does not have to do.
        file.Write(bytes.data(), bytes.size());
        DB_Archive reader(&file, false);
        auto loaded = reader.ReadNewObjectOf<GR_VectorDrawingObj>();
        benchmark::DoNotOptimize(loaded.get());
        state.PauseTiming();  // freeing the drawing is not part of the load
        loaded.reset();
        state.ResumeTiming();
    }
    // Items are strokes, so five passes count as 50,000 and the reported rate is strokes per
    // second.
    state.SetItemsProcessed(state.iterations() * kStrokes);
}
BENCHMARK(BM_LoadDrawing)->Unit(benchmark::kMillisecond);

void BM_ReadSameBytesRaw(benchmark::State& state) {
    SetUpOnce();
    const std::string path = FilePath();
    for (auto _ : state) {
        const std::vector<std::uint8_t> bytes = ReadAll(path);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * kStrokes);
}
BENCHMARK(BM_ReadSameBytesRaw)->Unit(benchmark::kMillisecond);

}  // namespace
