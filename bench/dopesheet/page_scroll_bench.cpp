// Where the user waits: page scrolls across the exposure sheet, each timed from the scroll to
// the frame it paints. 100 page scrolls to the right and 100 back, over a scene of 100 vector
// elements x 10,000 frames in runs of 10 frames (BM_ExposureSheetPageScrollLarge). Goal: the
// 95th percentile (p95_ms) within one 60 Hz frame, 16.7 ms; mean_ms and max_ms beside it.
//
// The peer, BM_ExposureSheetPageScrollSmall, makes the same scrolls across a 3 x 24 sheet in
// the same run: a sheet that fits the window does not move, so each of its scrolls is timed to
// the repaint it asks for.

// GCC 12 takes the release of a colour reference, inlined here, for a delete of a non-heap
// object (the shared base sits at an offset in GR_Color): a false positive of optimised builds.
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"

#include "bench/dopesheet/DopeSheetBenchSheet.h"

#include "dopesheet/CDopeSheetView.h"
#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_DopeSheetViewImpl.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPageScrolls = 100;
constexpr int kPageScrollRun = 10;

// A shown exposure sheet over a scene of the given size; the first cell is current.
class PageScrollSheet : public DopeSheetBenchSheet {
public:
    PageScrollSheet(int elements, int frames) : DopeSheetBenchSheet(elements, frames, kPageScrollRun) {
        Grid().SetCurrentCell(0, 0);
        QApplication::processEvents();
    }
};

// One page scroll (direction +1 or -1) and the wait for its painted frame, in milliseconds.
double TimedPageScroll(QScrollBar& bar, QWidget& viewport, DopeSheetBenchPaintCounter& counter, int direction) {
    const int before = counter.paints;
    const auto start = std::chrono::steady_clock::now();
    const int value = bar.value();
    bar.setValue(value + direction * bar.pageStep());
    if (bar.value() == value) viewport.update();  // a sheet that cannot move still repaints
    const QDeadlineTimer deadline(2000);
    while (counter.paints == before && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void PageScrollRun(benchmark::State& state, int elements, int frames) {
    PageScrollSheet sheet(elements, frames);
    QScrollBar* bar = sheet.Grid().horizontalScrollBar();
    QWidget* viewport = sheet.Grid().viewport();
    DopeSheetBenchPaintCounter counter;
    viewport->installEventFilter(&counter);
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        bar->setValue(0);
        QApplication::processEvents();
        double total = 0.0;
        for (const int direction : {1, -1}) {
            for (int i = 0; i < kPageScrolls; ++i) {
                times.push_back(TimedPageScroll(*bar, *viewport, counter, direction));
                total += times.back();
            }
        }
        state.SetIterationTime(total / 1000.0);
    }
    viewport->removeEventFilter(&counter);
    if (times.empty()) return;
    DopeSheetBenchReportTimes(state, times);
    state.counters["scrolls"] = static_cast<double>(times.size());
}

void BM_ExposureSheetPageScrollLarge(benchmark::State& state) { PageScrollRun(state, 100, 10000); }
void BM_ExposureSheetPageScrollSmall(benchmark::State& state) { PageScrollRun(state, 3, 24); }

}  // namespace

BENCHMARK(BM_ExposureSheetPageScrollLarge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExposureSheetPageScrollSmall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
