// The tracks area's repaint at a zoom of 5 pixels per frame: 300 columns of 100 rows, 10 of
// them sound rows, painted into a 1500 x 1900 picture, warm. waves:1 shows the sound rows'
// wave forms; waves:0, the peer in the same run, paints the same rows with wave forms off, so
// the difference is what the wave forms cost. rows:kept is the repaint as the tracks make it,
// the rows drawing their kept pictures; rows:direct paints every row without keeping
// pictures; rows:scrolled keeps pictures but scrolls by a column before each repaint, so
// that every row meets new calls and paints them directly, the kept pictures' worst case.
// Goal: every repaint within one 60 Hz frame, 16.7 ms. Reports ms_per_repaint beside goal_ms.
#include "timeline/TL_FrameSymbols.h"
#include "timeline/TL_LayerKinds.h"
#include "timeline/TL_LayerList.h"
#include "timeline/TL_PaintContext.h"
#include "timeline/TL_TimelineMapper.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include "bench/support/BenchApplication.h"
#include <QtWidgets/QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr std::int32_t kRows = 100;
constexpr std::int32_t kSoundEvery = 10;
constexpr std::int32_t kFrameWidth = 5;
constexpr std::int32_t kColumns = 300;
constexpr std::int32_t kFrames = 2000;
constexpr std::int32_t kFirstColumn = 400;  // scrolled into the middle of the rows
constexpr std::int32_t kWaveFormPerFrame = 62;  // 1500 entries a second at 24 frames a second
constexpr double kGoalMs = 16.7;                 // one 60 Hz frame

QApplication& TracksBenchApplication() { return BenchApplication(); }

class BenchLayerList : public TL_LayerList {
public:
    std::vector<TL_Layer*> rows;
    bool waveForms = false;
    [[nodiscard]] std::int32_t GetRowCount() const override { return static_cast<std::int32_t>(rows.size()); }
    [[nodiscard]] TL_Layer* GetRow(std::int32_t position) const override { return rows[static_cast<std::size_t>(position)]; }
    [[nodiscard]] std::int32_t GetLayerCount() const override { return GetRowCount(); }
    [[nodiscard]] TL_Layer* GetLayer(std::int32_t row) const override { return GetRow(row); }
    [[nodiscard]] bool IsShowingWaveForms() const override { return waveForms; }
};

// A synthetic sound's wave form, made once as a sound keeps it: 2000 frames of entries.
const std::vector<MMX_WaveFormEntry>& SyntheticWaveForm() {
    static const std::vector<MMX_WaveFormEntry> table = [] {
        std::vector<MMX_WaveFormEntry> entries;
        const std::int32_t count = kFrames * kWaveFormPerFrame;
        entries.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            const auto value = static_cast<std::int8_t>(100.0 * std::sin(0.05 * i));
            entries.push_back({value, static_cast<std::int8_t>(-value / 2)});
        }
        return entries;
    }();
    return table;
}

// A sound row over the synthetic sound: the entries of the asked frames are copied out of
// its table, as a sound level hands them out, one vector filled per paint.
class SyntheticSoundLayer : public TL_SoundLayer {
public:
    using TL_SoundLayer::TL_SoundLayer;

protected:
    void ReadWaveForm(std::int32_t firstFrame, std::int32_t lastFrame,
                      std::vector<MMX_WaveFormEntry>& entries) const override {
        const std::vector<MMX_WaveFormEntry>& table = SyntheticWaveForm();
        entries.assign(table.begin() + static_cast<std::ptrdiff_t>(firstFrame) * kWaveFormPerFrame,
                       table.begin() + static_cast<std::ptrdiff_t>(lastFrame + 1) * kWaveFormPerFrame);
    }
};

enum class RowsMode : std::int64_t { kDirect = 0, kKept = 1, kScrolled = 2 };

void BM_TrackRowsRepaint(benchmark::State& state) {
    TracksBenchApplication();
    BenchLayerList list;
    list.waveForms = state.range(0) != 0;
    const auto mode = static_cast<RowsMode>(state.range(1));
    std::vector<std::unique_ptr<TL_Layer>> rows;
    for (std::int32_t i = 0; i < kRows; ++i) {
        const TL_Colour colour = TL_MakeColour(40 + i, 120, 200);
        if (i % kSoundEvery == 0) {
            rows.push_back(std::make_unique<SyntheticSoundLayer>(
                nullptr, TL_RowState{.name = u"Sound", .depth = 0, .length = kFrames, .colour = colour}, nullptr,
                &list));
        } else {
            auto row = std::make_unique<TL_ElementLayer>(
                nullptr, nullptr, TL_RowState{.name = u"Drawing", .length = kFrames, .colour = colour}, false);
            for (std::int32_t run = 0; run < kFrames; run += 4) row->GetTrack().AddRun(run, 4);
            for (std::int32_t frame = 0; frame < kFrames; ++frame)
                row->GetTrack().SetSymbol(frame, GetDrawingSymbol(frame % 4 == 0 ? 1 : 2));
            rows.push_back(std::move(row));
        }
        list.rows.push_back(rows.back().get());
    }
    QWidget widget;
    QImage image(kColumns * kFrameWidth, kRows * 19, QImage::Format_RGB32);
    TL_TimelineMapper mapper;
    std::int32_t repaints = 0;
    const auto repaint = [&] {
        QPainter painter(&image);
        TL_PaintContext context(&painter, &widget);
        context.SetKeepsRowPictures(mode != RowsMode::kDirect);
        const std::int32_t firstColumn = kFirstColumn + (mode == RowsMode::kScrolled ? repaints++ % 2 : 0);
        const std::int32_t x = -firstColumn * kFrameWidth;
        for (std::int32_t i = 0; i < kRows; ++i) {
            rows[static_cast<std::size_t>(i)]->PaintTrack(context, nullptr, x, i * 19, kFrameWidth, i == 3,
                                                          TL_CellsSelection(), false, firstColumn, kColumns, mapper);
        }
    };
    repaint();  // warm
    double total = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        repaint();
        const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - begin;
        total += spent.count();
        state.SetIterationTime(spent.count() / 1000.0);
    }
    state.counters["ms_per_repaint"] = total / static_cast<double>(state.iterations());
    state.counters["goal_ms"] = kGoalMs;
}

}  // namespace

BENCHMARK(BM_TrackRowsRepaint)
    ->ArgNames({"waves", "rows"})
    ->Args({0, static_cast<std::int64_t>(RowsMode::kKept)})
    ->Args({1, static_cast<std::int64_t>(RowsMode::kKept)})
    ->Args({0, static_cast<std::int64_t>(RowsMode::kDirect)})
    ->Args({1, static_cast<std::int64_t>(RowsMode::kDirect)})
    ->Args({0, static_cast<std::int64_t>(RowsMode::kScrolled)})
    ->Args({1, static_cast<std::int64_t>(RowsMode::kScrolled)})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
