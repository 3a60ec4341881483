// One scroll of the dope sheet with thumbnails on: the grid moves by one column, tells the
// view logic, which queues the visible cells' thumbnails again in spiral order around the
// current cell (every cell selected, so the walk covers the whole visible range), over a
// scene of 200 vector elements x 2000 frames in runs of 10 frames, and the window system's
// repaint of what the scroll uncovered is handled. Goal: under 1 ms per scroll event
// (BM_DopeSheetScrollEvent, ms_per_event); paints_per_event counts the grid's paint events
// (1 when every scroll is painted). BM_DopeSheetScrollBookkeeping times the scroll alone,
// its repaint left pending.
//
// The peer, BM_DopeSheetGridRepaint, is the grid's own repaint of the whole viewport in the
// same run (ms_per_repaint).

// GCC 12 takes the release of a colour reference, inlined here, for a delete of a non-heap
// object (the shared base sits at an offset in GR_Color): a false positive of optimised builds.
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"

#include "bench/dopesheet/DopeSheetBenchSupport.h"
#include "tests/scene/SquareDrawing.h"

#include "dopesheet/CDopeSheetView.h"
#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_DopeSheetViewImpl.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "drawing/GR_RegisterDrawingTypes.h"

#include "color/CM_PaletteList.h"


#include <QtCore/QDeadlineTimer>
#include <QtCore/QEvent>
#include <QtGui/QImage>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kScrollBenchElements = 200;
constexpr int kScrollBenchFrames = 2000;
constexpr int kScrollBenchRun = 10;

// The project, its scene and the dope sheet over it, thumbnails on and every cell selected.
class ScrollBenchSheet {
public:
    ScrollBenchSheet() {
        DopeSheetBenchApplication();
        DopeSheetBenchSetUp();
        m_project.CreateDefaultPalette();
        m_scene = m_project.CreateBaseScene(u"Bench");
        SetCurrentAnimationSet(&m_project);
        AS_CompositionOrder& order = *m_scene->GetCompositionOrder();
        for (int i = 0; i < order.GetCount(); ++i) order.SetShownAt(i, false);
        const UT_UniqueId color = AddSolidColor(*m_project.GetPaletteList(), CM_ColorRGBA(200, 30, 30, 255));
        for (int e = 0; e < kScrollBenchElements; ++e) {
            auto level = AS_VectorGraphicLevelObj::Create(u"E" + DopeSheetBenchNumber(e), m_scene->NewLevelId());
            for (int start = 0, n = 0; start < kScrollBenchFrames; start += kScrollBenchRun, ++n) {
                AS_DopeSheetDrawingObj* cell = level->NewDrawingNamed(DopeSheetBenchNumber(n + 1));
                cell->SetDrawing(MakeSquareDrawing(color, 100.0 + 10.0 * (n % 20)));
                level->SetCells(cell->GetId(), start, kScrollBenchRun);
            }
            (void)m_scene->AddLevel(std::move(level));
        }
        AS_CellIteratorObservable::GetGlobal().Reset(m_scene, m_scene->GetCompositionOrder());
        m_view = std::make_unique<CDopeSheetView>(nullptr);
        m_view->resize(1600, 700);
        m_view->show();
        DopeSheetBenchWaitExposed(*m_view);
        m_view->OnDopeSheetShowBmp();
        Grid().selectAll();
        Grid().SetCurrentCell(5, 3);
        QApplication::processEvents();
    }
    ~ScrollBenchSheet() {
        m_view.reset();
        AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr);
        SetCurrentAnimationSet(nullptr);
    }
    ScrollBenchSheet(const ScrollBenchSheet&) = delete;
    ScrollBenchSheet& operator=(const ScrollBenchSheet&) = delete;

    [[nodiscard]] DS_DopeSheetGrid& Grid() const { return *m_view->GetImpl().GetGrid(); }

private:
    CAnimationSetObj m_project;
    CDopeSheetObj* m_scene = nullptr;
    std::unique_ptr<CDopeSheetView> m_view;
};

// Scrolls by one column back and forth; with painted, each scroll's repaint is handled too.
void ScrollBenchRun(benchmark::State& state, bool painted) {
    ScrollBenchSheet sheet;
    QScrollBar* bar = sheet.Grid().horizontalScrollBar();
    DopeSheetBenchPaintCounter counter;
    sheet.Grid().viewport()->installEventFilter(&counter);
    const int step = bar->singleStep();
    int value = bar->value();
    double total = 0.0;
    for (auto _ : state) {
        value = value == 0 ? step : 0;
        const auto start = std::chrono::steady_clock::now();
        bar->setValue(value);  // the grid reports the scroll; the view logic re-queues
        if (painted) QApplication::processEvents();  // the repaint the scroll asked for
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        total += ms;
        state.SetIterationTime(ms / 1000.0);
    }
    sheet.Grid().viewport()->removeEventFilter(&counter);
    state.counters["ms_per_event"] = total / static_cast<double>(state.iterations());
    state.counters["paints_per_event"] = static_cast<double>(counter.paints) / static_cast<double>(state.iterations());
}

void BM_DopeSheetScrollEvent(benchmark::State& state) { ScrollBenchRun(state, true); }
void BM_DopeSheetScrollBookkeeping(benchmark::State& state) { ScrollBenchRun(state, false); }

void BM_DopeSheetGridRepaint(benchmark::State& state) {
    ScrollBenchSheet sheet;
    QWidget* viewport = sheet.Grid().viewport();
    QImage target(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    viewport->render(&target);  // warm: every visible thumbnail rendered
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        viewport->render(&target);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        total += ms;
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["ms_per_repaint"] = total / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_DopeSheetScrollEvent)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DopeSheetScrollBookkeeping)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DopeSheetGridRepaint)->UseManualTime()->Unit(benchmark::kMillisecond);
