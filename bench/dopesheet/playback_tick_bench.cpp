// What the exposure sheet adds to each frame of playback: the sheet marks the frame shown in
// the current element's row, so every tick of playback moves its current cell and repaints the
// two cells that change, and a frame past the visible columns turns the page. Timed from the
// tick's notice to the frame it paints, over 480 ticks (20 s at 24 fps) of a shown sheet of 30
// vector elements x 500 frames in a 1600 x 700 window (BM_ExposureSheetPlaybackTick). Goal: the 95th percentile (p95_ms) far within the 41.7 ms a
// frame lasts at 24 fps.
//
// The peer, BM_ExposureSheetFullRepaintPerTick, repaints the whole visible sheet on each tick
// of the same run, as a sheet that redrew itself for every frame shown would.

// GCC 12 takes the release of a colour reference, inlined here, for a delete of a non-heap
// object (the shared base sits at an offset in GR_Color): a false positive of optimised builds.
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"

#include "bench/dopesheet/DopeSheetBenchSheet.h"

#include "dopesheet/CDopeSheetView.h"
#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_DopeSheetViewImpl.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <QtCore/QDeadlineTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kTickElements = 30;
constexpr int kTickFrames = 500;
constexpr int kTicks = 480;   // 20 s at 24 fps
constexpr int kTickRun = 6;  // frames a drawing is held
constexpr std::int32_t kSheetView = 3;  // the view whose elements the exposure sheet shows

// The shown exposure sheet the ticks play over.
class PlaybackSheet : public DopeSheetBenchSheet {
public:
    PlaybackSheet() : DopeSheetBenchSheet(kTickElements, kTickFrames, kTickRun) { QApplication::processEvents(); }
};

// Each tick announces the next frame as playback does; fullRepaint also repaints the whole
// visible sheet. Reports the ticks' times to their painted frame.
void PlaybackTickRun(benchmark::State& state, bool fullRepaint) {
    PlaybackSheet sheet;
    AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    QWidget* viewport = sheet.Grid().viewport();
    DopeSheetBenchPaintCounter counter;
    viewport->installEventFilter(&counter);
    std::vector<double> times;
    int pages = 0;
    for (auto _ : state) {
        times.clear();
        cells.SetCurrentCell(0, kSheetView, kTickElements / 2);
        cells.NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
        sheet.Grid().horizontalScrollBar()->setValue(0);
        QApplication::processEvents();
        double total = 0.0;
        for (int frame = 1; frame <= kTicks; ++frame) {
            const int before = counter.paints;
            const int firstShown = sheet.Grid().horizontalScrollBar()->value();
            const auto start = std::chrono::steady_clock::now();
            cells.SetCurrentCell(frame, cells.GetCurrentViewKind(), cells.GetCurrentColumn());
            cells.NotifyObservers(nullptr, {AS_CellIteratorObserverData::kPlaybackAdvanced, -1});
            if (fullRepaint) viewport->update();
            const QDeadlineTimer deadline(2000);
            while (counter.paints == before && !deadline.hasExpired())
                QApplication::processEvents(QEventLoop::AllEvents, 5);
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            total += times.back();
            if (sheet.Grid().horizontalScrollBar()->value() != firstShown) ++pages;
        }
        state.SetIterationTime(total / 1000.0);
    }
    viewport->removeEventFilter(&counter);
    if (times.empty()) return;
    DopeSheetBenchReportTimes(state, times);
    state.counters["page_turns"] = pages;
}

void BM_ExposureSheetPlaybackTick(benchmark::State& state) { PlaybackTickRun(state, false); }
void BM_ExposureSheetFullRepaintPerTick(benchmark::State& state) { PlaybackTickRun(state, true); }

}  // namespace

BENCHMARK(BM_ExposureSheetPlaybackTick)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExposureSheetFullRepaintPerTick)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
